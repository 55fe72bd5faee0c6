// Refusal of unusable input: the calculation stops before any report file
// is opened with a failed nq::Result of kind kRefused, whose field is the
// box's window label (e.g. "基本风压") and whose message names it. These are
// the messages the calculations refuse with.
#pragma once

#include <string>
#include <utility>

#include "core/result.h"

namespace nq::calc {

inline Error NotANumber(std::string field) {
  std::string m = "“" + field + "”不是有效的数字,请重新输入!";
  return Refused(std::move(field), std::move(m));
}
inline Error NotPositive(std::string field) {
  std::string m = "“" + field + "”必须大于0,请重新输入!";
  return Refused(std::move(field), std::move(m));
}
// A size in mm below 1 mm: a value typed in metres or with a slipped
// exponent, which would leave a pane or member all but unloaded.
inline Error BelowOneMillimetre(std::string field) {
  std::string m = "“" + field + "”不能小于1mm,请重新输入!";
  return Refused(std::move(field), std::move(m));
}
inline Error NotNegative(std::string field) {
  std::string m = "“" + field + "”不能小于0,请重新输入!";
  return Refused(std::move(field), std::move(m));
}
// A value that must not exceed another box's value.
inline Error NotAbove(std::string field, const std::string& limitField) {
  std::string m = "“" + field + "”不能大于“" + limitField + "”,请重新输入!";
  return Refused(std::move(field), std::move(m));
}
inline Error ZeroDivisor(std::string field) {
  std::string m = "“" + field + "”不能为0,请重新输入!";
  return Refused(std::move(field), std::move(m));
}
// A choice outside the list; choices as the message lists them.
inline Error NotAChoice(std::string field, const std::string& choices) {
  std::string m = "“" + field + "”须为" + choices + ",请重新选择!";
  return Refused(std::move(field), std::move(m));
}
// A computed value that is not finite; field names the input(s) to check.
// A wind load that comes out as 0.000 kN/m^2 from positive inputs (a
// pressure or coefficient too small to mean a wind) would pass every check
// unloaded; field names the box to look at, other the second box it comes
// from.
inline Error NoWindLoad(std::string field, const std::string& other) {
  std::string m = "由“" + other + "”和“" + field + "”算得的风荷载标准值为0.000kN/m^2,请检查“" +
                  field + "”!";
  return Refused(std::move(field), std::move(m));
}
// A number typed in another unit than its box's ("1.4 m" in a box of mm):
// the message names the box's unit and the value meant.
inline Error UnitSlip(std::string field, const std::string& boxUnit, const std::string& typed,
                        const std::string& typedUnit, const std::string& meant) {
  std::string m = field + "的单位是" + boxUnit + ": " + typed + " " + typedUnit + " 应输入 " + meant;
  return Refused(std::move(field), std::move(m));
}
// A basic pressure below the smallest a station has, by all signs typed in
// kN/m^2.
inline Error PressureInKilonewtons(std::string field, const std::string& typed,
                                     const std::string& meant) {
  return UnitSlip(std::move(field), "N/m^2", typed, "kN/m^2", meant);
}
inline Error NotFinite(std::string field) {
  std::string m = "计算结果超出数值范围,请检查“" + field + "”!";
  return Refused(std::move(field), std::move(m));
}

}  // namespace nq::calc
