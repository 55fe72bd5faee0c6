// The basic wind pressure of a chosen return period from a station's
// values of the load code's table (N/m^2). The table gives the periods of
// 10, 50 and 100 years; any other period R from 10 to 100 years follows
// from the 10- and 100-year values by the code's interpolation
//   x_R = x10 + (x100 − x10)(ln R / ln 10 − 1).
#pragma once

#include <optional>
#include <string>

#include "calc/refusal.h"

namespace nq::calc {

// The periods the parameter window offers; others may be typed.
inline constexpr int kOfferedReturnPeriods[] = {10, 25, 30, 50, 100};
inline constexpr int kShortestReturnPeriod = 10;
inline constexpr int kLongestReturnPeriod = 100;

// A station's pressures, N/m^2; a value the table row lacks is nullopt.
struct StationPressures {
  std::optional<double> w10;
  std::optional<double> w50;
  std::optional<double> w100;
};

// The pressures from the texts the database gives ("" for none).
StationPressures StationPressuresOf(const std::string& w10, const std::string& w50,
                                    const std::string& w100);

// "50年一遇": a period as the parameter window lists it.
std::string ReturnPeriodCaption(int years);

// The return period in whole years from its text ("30", "30年",
// "30年一遇"); refuses
// (naming "重现期") a text that is no whole number from 10 to 100.
Result<int> ReadReturnPeriod(const std::string& text);

// The pressure of period `years` (10..100), N/m^2: the table's own value
// at 10, 50 and 100 years, otherwise the interpolation above (double
// precision, not rounded). Refuses, naming the region, when a value it
// needs is missing.
Result<double> PressureOfReturnPeriod(int years, const StationPressures& station,
                                       const std::string& region);

// The pressure as the basic-pressure box shows it: whole N/m^2.
std::string PressureBoxText(double pressure);

}  // namespace nq::calc
