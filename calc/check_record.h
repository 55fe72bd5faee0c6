// The checks of one calculation as a list: what was checked, the value, its
// limit, their ratio and the verdict. Every edition's glass and member
// checks fill it; the result summaries and the JSON results read it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/number_text.h"

namespace nq::calc {

// The names of the checks.
inline constexpr std::string_view kCheckGlassStrength = "glass-strength";      // σ ≤ fg, per pane
inline constexpr std::string_view kCheckGlassDeflection = "glass-deflection";  // df ≤ a/60
inline constexpr std::string_view kCheckMemberStrength = "member-strength";    // σ ≤ fa
inline constexpr std::string_view kCheckMemberShear = "member-shear";          // τ ≤ [τ]
inline constexpr std::string_view kCheckMemberDeflection = "member-deflection";  // U ≤ [U], mm
// The 2001 edition's second deflection test, Du = U / L ≤ 1/130.
inline constexpr std::string_view kCheckMemberDeflectionRatio = "member-deflection-ratio";
// GB 55001-2021: the safety-glass rules; the value is the number of rules
// that call for safety glass where the pane is not, the limit 0 and the
// ratio that number again.
inline constexpr std::string_view kCheckSafetyGlass = "safety-glass";

struct CheckRecord {
  std::string name;
  double value = 0.0;  // in the unit of the check: N/mm^2 or mm (a ratio for Du)
  double limit = 0.0;
  double ratio = 0.0;  // value / limit
  // The verdict as the report states it (the comparison is made at the
  // precision the calculation holds its values in).
  bool ok = false;
  std::optional<int> pane;  // 1 (outer or only pane) or 2 (inner), glass strength only
  // The precision the calculation holds the value and the limit in (the
  // JSON results write each as the shortest text of that precision).
  Precision valuePrecision = Precision::Double;
  Precision limitPrecision = Precision::Double;
  // The value and the limit as the result box states the check, rounded as
  // the report rounds them ("22.114", "28.000"; a bar's as its report).
  std::string valueText = {}, limitText = {};
};

using CheckList = std::vector<CheckRecord>;

// A check of a value against its limit, each a float or a double as the
// calculation holds it (a whole number counts as a double); the ratio in
// double.
template <class Value, class Limit>
CheckRecord MakeCheck(std::string_view name, Value value, Limit limit, bool ok,
                      std::optional<int> pane = std::nullopt) {
  static_assert(std::is_arithmetic_v<Value> && std::is_arithmetic_v<Limit>);
  const double v = static_cast<double>(value);
  const double l = static_cast<double>(limit);
  CheckRecord c{std::string(name), v, l, v / l, ok, pane};
  c.valuePrecision = std::is_same_v<Value, float> ? Precision::Single : Precision::Double;
  c.limitPrecision = std::is_same_v<Limit, float> ? Precision::Single : Precision::Double;
  return c;
}

// The check with the texts its value and limit are stated with.
inline CheckRecord Stated(CheckRecord c, std::string_view valueText, std::string_view limitText) {
  c.valueText = valueText;
  c.limitText = limitText;
  return c;
}

// True when every check passed (an empty list passes).
inline bool AllChecksPass(const CheckList& checks) {
  for (const CheckRecord& c : checks) {
    if (!c.ok) return false;
  }
  return true;
}

}  // namespace nq::calc
