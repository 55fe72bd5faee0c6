// Whole 2012-edition report files of the wind-load and glass calculation,
// one per glass category, byte for byte against the hand calculation of
// tests/calc/data/gb2012_generate.py (GBK, CR LF), with the result box and
// the list of checks.
#include <gtest/gtest.h>

#include <string>

#include "calc/wind_glass.h"
#include "core/report_writer.h"
#include "tests/calc/calc_test_support.h"

namespace nq::calc {
namespace {

using calc_test::Input2012;

struct WholeCase {
  const char* name;
  Input2012 in;
  int panes;
  bool allPass;
};

class Whole2012Report : public ::testing::TestWithParam<WholeCase> {};

TEST_P(Whole2012Report, MatchesHandCalculation) {
  const WholeCase& c = GetParam();
  const WindGlassReport report = calc_test::MustRun(calc_test::Make2012(c.in));
  EXPECT_EQ(calc::ReportBytes(report.lines),
            calc_test::ReadDataFile(std::string("fy2012_") + c.name + ".qvr"));
  EXPECT_EQ(calc::BoxText(report.resultBox), calc_test::ReadDataFile(std::string("fy2012_") + c.name + "_box.txt"));
  calc_test::ExpectLinesStateTheChecks(report.lines, report.resultBox, report.checks);
  // One strength check per pane, then the deflection.
  ASSERT_EQ(report.checks.size(), static_cast<size_t>(c.panes + 1));
  for (int i = 0; i < c.panes; ++i) {
    EXPECT_EQ(report.checks[i].name, "glass-strength");
    EXPECT_EQ(report.checks[i].pane, i + 1);
  }
  EXPECT_EQ(report.checks.back().name, "glass-deflection");
  EXPECT_FALSE(report.checks.back().pane);
  EXPECT_EQ(AllChecksPass(report.checks), c.allPass);
  EXPECT_EQ(report.edition, CodeEdition::Gb2012);
  ASSERT_TRUE(report.wind2012);
  EXPECT_EQ(report.designWk, static_cast<float>(report.wind2012->wk));
}

INSTANTIATE_TEST_SUITE_P(
    Categories, Whole2012Report,
    ::testing::Values(
        // B类 at 20 m, windward wall, internal pressure; single tempered 6 mm.
        WholeCase{"single", {.shape = "1.0", .outerType = "钢化玻璃", .t1 = "6"}, 1, true},
        // A类 below zmin, Wo raised to 0.30, side wall without internal
        // pressure, Wk raised to 1.0; laminated float 5 + tempered 6, wider
        // than high; 100-year pressure.
        WholeCase{"laminated",
                  {.pressure = "250", .terrain = "A类", .shape = "-1.0", .height = "4",
                   .internal = false, .min100 = true, .period = "100", .glass = "夹层玻璃",
                   .width = "2400", .glassHeight = "1600", .innerType = "钢化玻璃", .t1 = "5",
                   .t2 = "6"},
                  2, true},
        // D类 above zG, corner strip; square insulating float 5 + 6: the inner
        // pane fails.
        WholeCase{"insulating",
                  {.pressure = "450", .terrain = "D类", .shape = "-1.4", .height = "600",
                   .glass = "中空玻璃", .width = "1500", .glassHeight = "1500", .t1 = "5",
                   .t2 = "6"},
                  2, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nq::calc
