// Number text with any input: typed text read whole or by its leading
// number, and every formatter for any value, pattern and digit count.
// Properties: a parsed value is finite and of its precision; a formatted
// value reads back to the same text; a finite value never gives NaN.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/number_text.h"
#include "tests/fuzz/fuzz_support.h"

using nq::fuzz::Require;
using nq::Precision;

namespace {

// Within a rounding of the largest doubles, whose 15-digit text lies
// beyond them and so does not read back.
bool NearTheLargest(double x) { return std::fabs(x) > 1.797693134862e308; }

// The number text of the general form reads back, and to the same text
// (except within a rounding of the largest doubles, whose 15-digit text
// lies beyond them).
void GeneralReadsBack(double x, Precision precision) {
  const std::string text = nq::FormatGeneral(x, precision);
  Require(!nq::fuzz::HasNonFiniteText(text), "finite value written as a number", text);
  if (NearTheLargest(x)) return;
  const std::optional<double> back = nq::ParseNumber(text, precision);
  Require(back.has_value(), "general text reads back", text);
  // A subnormal value carries fewer digits than 7 (15) can name exactly.
  const double smallest = precision == Precision::Single ? std::numeric_limits<float>::min()
                                                         : std::numeric_limits<double>::min();
  if (std::fabs(x) < smallest) return;
  if (precision == Precision::Double) {
    Require(nq::FormatGeneral(*back, precision) == text, "general text reads back unchanged", text);
    return;
  }
  // Seven digits do not always name one float (six do): the text may read
  // back as the float next to x, whose own text then differs in its last
  // digit. It must still stand within one unit of that digit of x.
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(x))) - 6);
  Require(std::fabs(*back - x) <= unit, "general text reads back within its last digit", text);
}

void CheckParsed(std::string_view text, Precision precision) {
  const std::optional<double> v = nq::ParseNumber(text, precision);
  if (!v) return;
  Require(std::isfinite(*v), "a parsed value is finite", text);
  if (precision == Precision::Single) {
    Require(static_cast<double>(static_cast<float>(*v)) == *v, "a single value is a float", text);
  }
  // Whatever was typed, a comma stands only in the usual grouping: after
  // a digit, before exactly three digits (full-width ones read as the
  // digits and commas they show).
  const std::string narrow = nq::NarrowNumberText(text);
  text = narrow;
  for (std::size_t at = text.find(','); at != std::string_view::npos; at = text.find(',', at + 1)) {
    const auto digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    Require(at > 0 && digit(at - 1) && digit(at + 1) && digit(at + 2) && digit(at + 3) &&
                !digit(at + 4),
            "a comma stands before exactly three digits", text);
  }
  GeneralReadsBack(*v, precision);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckParsed(text, Precision::Single);
  CheckParsed(text, Precision::Double);
  const double leading = nq::ParseLeadingNumber(text);
  Require(!std::isnan(leading), "the leading number is never NaN", text);

  // The box's unit after a number changes nothing of its value.
  if (const std::optional<double> alone = nq::ParseNumber(text, Precision::Double)) {
    const std::optional<double> withUnit =
        nq::ParseNumberWithUnit(std::string(text) + "米", Precision::Double, {"m", "米"});
    Require(withUnit && (*withUnit == *alone || (std::isnan(*withUnit) && std::isnan(*alone))),
            "a number followed by its unit reads as the number", text);
  }

  // A value, a pattern and a digit count from the same bytes.
  FuzzedDataProvider in(data, size);
  const double x = in.ConsumeFloatingPoint<double>();
  const Precision precision = in.ConsumeBool() ? Precision::Single : Precision::Double;
  const double value = precision == Precision::Single ? static_cast<double>(static_cast<float>(x)) : x;
  const int decimals = in.ConsumeIntegral<int>();
  const std::size_t places = in.ConsumeIntegralInRange<std::size_t>(0, 400);
  const std::string suffix = in.ConsumeRandomLengthString(8);
  std::string pattern = "0";
  if (places > 0) pattern += "." + std::string(places, '0');
  const bool plainSuffix = suffix.find_first_of("0#.") == std::string::npos;
  if (plainSuffix) pattern += suffix;

  const double rounded = nq::RoundHalfEven(value, decimals);
  if (std::isfinite(value)) {
    Require(std::isfinite(rounded), "RoundHalfEven of a finite value is finite");
    GeneralReadsBack(value, precision);
    const std::string fixed = nq::FormatFixed(value, precision, pattern);
    std::string_view digits(fixed);
    if (plainSuffix) {
      Require(digits.size() >= suffix.size() &&
                  digits.substr(digits.size() - suffix.size()) == suffix,
              "the pattern's tail is copied", fixed);
      digits.remove_suffix(suffix.size());
    }
    Require(!nq::fuzz::HasNonFiniteText(digits), "fixed text of a finite value", fixed);
    const std::size_t point = digits.find('.');
    Require(places == 0 ? point == std::string_view::npos : digits.size() - point - 1 == places,
            "exactly the pattern's decimals", fixed);
    Require(NearTheLargest(value) || nq::ParseNumber(digits, Precision::Double).has_value(),
            "fixed text reads back", fixed);
  } else {
    Require(std::isnan(rounded) == std::isnan(value), "RoundHalfEven keeps a non-finite value");
  }
  return 0;
}
