// The text of a stored number: whole numbers without ".0", other numbers in
// at most 15 significant digits (the general format "%.15g"), which is what
// a cell of the grid or a box of the editor shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "data/connection.h"

namespace nq::db {
namespace {

std::string General15(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

TEST(TextFormTest, KnownValues) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {70000.0, "70000"},   {85.5, "85.5"},       {1.8, "1.8"},
      {0.1 + 0.2, "0.3"},   {-4.5, "-4.5"},       {0.0025, "0.0025"},
      {1e-4, "0.0001"},     {1.5e-5, "1.5e-05"},  {123456789012345.6, "123456789012346"},
      {1e15, "1e+15"},      {2.5e20, "2.5e+20"},  {197.31, "197.31"},
      {0.000123456, "0.000123456"}, {9.99999999999999999e-5, "0.0001"},
      {1.0 / 3.0, "0.333333333333333"}, {-0.5, "-0.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(RealText(c.value), c.text) << c.text;
}

// Every non-whole finite number reads as "%.15g" would write it: short
// decimals as typed in the editor, random quotients and random bit patterns.
TEST(TextFormTest, AgreesWithTheGeneralFormatEverywhere) {
  std::mt19937_64 random(42);
  int checked = 0;
  for (int i = 0; i < 300000; ++i) {
    double v;
    switch (i % 3) {
      case 0:
        v = static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) /
            std::pow(10.0, static_cast<int>(random() % 9));
        break;
      case 1:
        v = std::ldexp(static_cast<double>(random() >> 11), -53) *
            std::pow(10.0, static_cast<int>(random() % 24) - 8);
        break;
      default: {
        std::uint64_t bits = random();
        std::memcpy(&v, &bits, sizeof v);
        break;
      }
    }
    if (!std::isfinite(v) || (v == std::floor(v) && std::fabs(v) < 1e15)) continue;
    ASSERT_EQ(RealText(v), General15(v)) << General15(v);
    ++checked;
  }
  EXPECT_GT(checked, 200000);
}

}  // namespace
}  // namespace nq::db
