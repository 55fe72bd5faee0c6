// The basic pressure of a chosen return period: the table's own values at
// 10, 50 and 100 years, the code's interpolation between, worked by hand.
#include "calc/return_period.h"

#include <gtest/gtest.h>


namespace nq::calc {
namespace {

// 北京 in the table: 0.30, 0.45, 0.50 kN/m^2.
const StationPressures kBeijing{300, 450, 500};

TEST(ReturnPeriodTest, TableValuesAndTheInterpolationBetween) {
  // By hand: x_R = 300 + 200 (lg R − 1).
  //   R 25: lg 25 = 1.397940  -> 379.588 -> "380"
  //   R 30: lg 30 = 1.477121  -> 395.424 -> "395"
  //   R 20: lg 20 = 1.301030  -> 360.206 -> "360"
  // The 50-year value is the table's 450, not the formula's 439.794.
  const struct {
    int years;
    double pressure;
    const char* box;
  } cases[] = {
      {10, 300, "300"},         {50, 450, "450"},         {100, 500, "500"},
      {25, 379.58800, "380"},   {30, 395.42425, "395"},   {20, 360.20600, "360"},
  };
  for (const auto& c : cases) {
    const auto got = PressureOfReturnPeriod(c.years, kBeijing, "北京");
    ASSERT_TRUE(got) << c.years;
    EXPECT_NEAR(*got.value, c.pressure, 5e-5) << c.years;
    EXPECT_EQ(PressureBoxText(*got.value), c.box) << c.years;
  }
}

TEST(ReturnPeriodTest, AMissingValueIsRefusedNamingTheRegion) {
  // A region whose pressure the user typed in has only its 50-year value.
  const StationPressures own{std::nullopt, 460, std::nullopt};
  EXPECT_EQ(PressureOfReturnPeriod(50, own, "我的工地").value, 460);
  for (int years : {10, 30, 100}) {
    const auto got = PressureOfReturnPeriod(years, own, "我的工地");
    ASSERT_FALSE(got) << years;
    EXPECT_NE(got.error.find("我的工地"), std::string::npos) << got.error;
  }
}

TEST(ReturnPeriodTest, PeriodsAreWholeYearsFromTenToAHundred) {
  const struct {
    const char* text;
    int years;  // 0: refused
  } cases[] = {{"10", 10}, {"30年", 30}, {"25年一遇", 25}, {" 100 ", 100}, {"9", 0},   {"101", 0},
               {"25.5", 0}, {"abc", 0},  {"", 0},        {"-50", 0}};
  for (const auto& c : cases) {
    const auto got = ReadReturnPeriod(c.text);
    if (c.years == 0) {
      ASSERT_FALSE(got) << c.text;
      EXPECT_EQ(got.field, "重现期");
    } else {
      ASSERT_TRUE(got) << c.text;
      EXPECT_EQ(*got.value, c.years);
    }
  }
}

}  // namespace
}  // namespace nq::calc
