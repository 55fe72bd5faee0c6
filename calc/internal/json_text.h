// The JSON results' text: every number the shortest text that reads back
// to the same value in the precision the calculation holds it. Only calc
// uses it (nlohmann is calc's own dependency).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/number_text.h"

namespace nq::calc::json_text {

using Json = nlohmann::ordered_json;

// A value held in single precision: kept in the tree as the float's four
// bytes under a subtype of its own, so that Dump writes the shortest text
// of the float ("0.55") instead of that of its double (0.550000011920929).
constexpr std::uint64_t kSingleSubtype = 0x46;  // 'F'

inline Json Single(float x) {
  if (!std::isfinite(x)) return nullptr;
  std::uint8_t bytes[sizeof x];
  std::memcpy(bytes, &x, sizeof x);
  return Json::binary(std::vector<std::uint8_t>(bytes, bytes + sizeof x), kSingleSubtype);
}
// Only a float is a single value: a double given here would be narrowed
// and written with fewer digits than it holds.
template <class T>
Json Single(T) = delete;

namespace detail {

inline void Write(const Json& j, std::string& out) {
  switch (j.type()) {
    case Json::value_t::object: {
      out.push_back('{');
      bool first = true;
      for (const auto& [key, value] : j.items()) {
        if (!first) out.push_back(',');
        first = false;
        out += Json(key).dump();
        out.push_back(':');
        Write(value, out);
      }
      out.push_back('}');
      return;
    }
    case Json::value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const Json& value : j) {
        if (!first) out.push_back(',');
        first = false;
        Write(value, out);
      }
      out.push_back(']');
      return;
    }
    case Json::value_t::binary: {
      // Only Single makes binaries (of its subtype and four bytes).
      float x = 0.0f;
      std::memcpy(&x, j.get_binary().data(), sizeof x);
      out += FormatShortest(static_cast<double>(x), Precision::Single);
      return;
    }
    case Json::value_t::number_float: {
      const double x = j.get<double>();
      out += std::isfinite(x) ? FormatShortest(x, Precision::Double) : "null";
      return;
    }
    default:
      out += j.dump();
  }
}

}  // namespace detail

// The text of a tree whose single-precision values were given by Single;
// every other number is a double; NaN and infinities become null.
inline std::string Dump(const Json& j) {
  std::string out;
  detail::Write(j, out);
  return out;
}

}  // namespace nq::calc::json_text
