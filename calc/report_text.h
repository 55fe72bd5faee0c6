// The texts of the report lines: the stored values as number text and a
// text joined from its pieces.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_text.h"

namespace nq::calc {

// Every formula is evaluated in double from the stored values; a quantity
// is stored in single precision when it is computed.
inline double Widen(float x) { return static_cast<double>(x); }
inline float Narrow(double x) { return static_cast<float>(x); }

// Number text of a stored value, single or double: fixed decimals by the
// pattern ("0.000" unless named), or the general form.
// The text is held in place (no string made per number) and converts to a
// view or a string.
inline NumberText FixedSingle(float x, std::string_view pattern = "0.000") {
  return FormatFixedText(Widen(x), Precision::Single, pattern);
}
inline NumberText FixedDouble(double x, std::string_view pattern = "0.000") {
  return FormatFixedText(x, Precision::Double, pattern);
}
inline NumberText GeneralSingle(float x) { return FormatGeneralText(Widen(x), Precision::Single); }
inline NumberText GeneralDouble(double x) { return FormatGeneralText(x, Precision::Double); }

// A text joined from its pieces: the size summed first, then one
// allocation and the pieces appended in place.
inline void AppendAll(std::string& text, std::initializer_list<std::string_view> pieces) {
  size_t size = text.size();
  for (std::string_view p : pieces) size += p.size();
  size_t at = text.size();
  text.resize(size);
  char* out = text.data();
  for (std::string_view p : pieces) {
    if (!p.empty()) std::memcpy(out + at, p.data(), p.size());
    at += p.size();
  }
}
inline std::string Cat(std::initializer_list<std::string_view> pieces) {
  std::string text;
  AppendAll(text, pieces);
  return text;
}
}  // namespace nq::calc
