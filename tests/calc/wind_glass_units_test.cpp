// The units of the boxes: a basic pressure typed in kN/m^2 instead of
// N/m^2, in every edition and in the wind record a member check takes.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "calc/wind_glass.h"
#include "tests/calc/calc_test_support.h"

namespace nq::calc {
namespace {

WindGlassInput OfEdition(CodeEdition edition) {
  if (edition == CodeEdition::Gb2001) return calc_test::WorkedExample();
  WindGlassInput in = calc_test::Make2012({});
  if (edition == CodeEdition::Gb55001) {
    in.edition = edition;
    in.storeys = "6";
    in.glass.opening = "内平开";
    in.glass.sill = "900";
  }
  return in;
}

struct PressureCase {
  const char* typed;
  const char* message;  // "" when the pressure is taken
};

class PressureUnit
    : public ::testing::TestWithParam<std::tuple<CodeEdition, PressureCase>> {};

// Below 100 N/m^2 (the smallest R10 of the stations is 150) the pressure
// was typed in kN/m^2: refused with the unit and the value meant, also
// where the minimum boxes would raise the load (both ticked here).
TEST_P(PressureUnit, BelowOneHundredIsRefusedNamingTheUnit) {
  const auto& [edition, c] = GetParam();
  WindGlassInput in = OfEdition(edition);
  in.wind.pressure = c.typed;
  in.wind.min075 = true;
  in.wind.min100 = true;
  const Checked<WindGlassReport> run = RunWindGlass(in);
  const Checked<MemberWind2012> member = RunMemberWind2012(in);
  if (*c.message == '\0') {
    EXPECT_TRUE(std::holds_alternative<WindGlassReport>(run)) << std::get<Refusal>(run).message;
    EXPECT_TRUE(std::holds_alternative<MemberWind2012>(member));
    return;
  }
  ASSERT_TRUE(std::holds_alternative<Refusal>(run));
  EXPECT_EQ(std::get<Refusal>(run).field, "基本风压");
  EXPECT_EQ(std::get<Refusal>(run).message, c.message);
  ASSERT_TRUE(std::holds_alternative<Refusal>(member));
  EXPECT_EQ(std::get<Refusal>(member).message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEdition, PressureUnit,
    ::testing::Combine(
        ::testing::Values(CodeEdition::Gb2001, CodeEdition::Gb2012, CodeEdition::Gb55001),
        ::testing::Values(PressureCase{"0.55", "基本风压的单位是N/m^2: 0.55 kN/m^2 应输入 550"},
                          PressureCase{" 0.550 ", "基本风压的单位是N/m^2: 0.55 kN/m^2 应输入 550"},
                          PressureCase{"0.3", "基本风压的单位是N/m^2: 0.3 kN/m^2 应输入 300"},
                          PressureCase{"1.25", "基本风压的单位是N/m^2: 1.25 kN/m^2 应输入 1250"},
                          PressureCase{"99.99", "基本风压的单位是N/m^2: 99.99 kN/m^2 应输入 99990"},
                          PressureCase{"1e-30", "基本风压的单位是N/m^2: 1E-30 kN/m^2 应输入 1E-27"},
                          PressureCase{"100", ""}, PressureCase{"150", ""})));

}  // namespace
}  // namespace nq::calc
