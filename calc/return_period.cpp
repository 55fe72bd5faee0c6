/*
 * Reads station pressures and a typed return period and gives the basic pressure for that period.
 * StationPressuresOf marks unusable values as missing, ReadReturnPeriod admits only whole years in
 * range, and PressureOfReturnPeriod then picks a table value or interpolates.
 */
#include "calc/return_period.h"

#include <cmath>

#include "calc/field_names.h"
#include "core/number_text.h"

namespace nq::calc {
namespace {

constexpr const char* kReturnPeriodField = fields::kReturnPeriod;

}  // namespace

StationPressures StationPressuresOf(const std::string& w10, const std::string& w50,
                                    const std::string& w100) {
  auto value = [](const std::string& text) -> std::optional<double> {
    const std::optional<double> v = ParseNumber(text, Precision::Double);
    // Zero, negative and non-finite values count as missing, just like text that is no number, so
    // later steps test only for presence.
    if (!v || !std::isfinite(*v) || *v <= 0) return std::nullopt;
    return v;
  };
  return {value(w10), value(w50), value(w100)};
}

std::string ReturnPeriodCaption(int years) { return std::to_string(years) + "年一遇"; }

Result<int> ReadReturnPeriod(const std::string& text) {
  std::string digits = text;
  // The outer ending goes first: "30年一遇" becomes "30年", then "30". In the reverse order 年 would
  // not be last when tested and would remain.
  for (const std::string suffix : {"一遇", "年"}) {
    while (!digits.empty() && digits.back() == ' ') digits.pop_back();
    if (digits.ends_with(suffix)) digits.resize(digits.size() - suffix.size());
  }
  const std::optional<double> years = ParseNumber(digits, Precision::Double);
  // NaN is refused too, since it differs from its own floor.
  if (!years || *years != std::floor(*years) || *years < kShortestReturnPeriod ||
      *years > kLongestReturnPeriod) {
    return Refused(kReturnPeriodField, std::string("“") + kReturnPeriodField +
                                             "”须为10至100之间的整数(年),请重新输入!");
  }
  return static_cast<int>(*years);
}

Result<double> PressureOfReturnPeriod(int years, const StationPressures& station,
                                       const std::string& region) {
  auto missing = [&](const char* which) {
    return Refused(kReturnPeriodField, "地区“" + region + "”没有" + which +
                                             "年一遇的基本风压,请选择50年或直接输入基本风压!");
  };
  if (years == 50) {
    if (!station.w50) return missing("50");
    return *station.w50;
  }
  if (!station.w10) return missing("10");
  if (years == 10) return *station.w10;
  if (!station.w100) return missing("100");
  if (years == 100) return *station.w100;
  const double x10 = *station.w10, x100 = *station.w100;
  // The factor runs from 0 at 10 years to 1 at 100 years. With x10 = 300 and x100 = 500, 25 years
  // give 300 + 200 × 0.398 = 379.6.
  return x10 + (x100 - x10) * (std::log(static_cast<double>(years)) / std::log(10.0) - 1.0);
}

std::string PressureBoxText(double pressure) {
  return FormatFixed(pressure, Precision::Double, "0");
}

}  // namespace nq::calc
