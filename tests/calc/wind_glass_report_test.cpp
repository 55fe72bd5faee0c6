// Whole report files of the wind-load and glass calculation, byte for byte
// against reports written out by hand (GBK, CR LF), and the result box.
#include <gtest/gtest.h>

#include <string>

#include "calc/wind_glass.h"
#include "core/report_writer.h"
#include "tests/calc/calc_test_support.h"

namespace nq::calc {
namespace {

using calc_test::MustRun;
using calc_test::WorkedExample;

std::string ReadFile(const std::string& name) { return calc_test::ReadDataFile(name); }

// D类 at 10 m, below z0 = 30 m, both minimum options ticked; an insulating
// float unit of 5 + 6 mm, 1500 × 1000 mm.
WindGlassInput InsulatingLowInTown() {
  WindGlassInput in;
  in.wind.pressure = "300";
  in.wind.terrain = "D类";
  in.wind.shape = "1.2";
  in.wind.height = "10";
  in.wind.min075 = true;
  in.wind.min100 = true;
  in.glass.category = "中空玻璃";
  in.glass.width = "1500";
  in.glass.height = "1000";
  in.glass.outerType = "浮法玻璃";
  in.glass.outerThickness = "5";
  in.glass.innerThickness = "6";
  return in;
}

// A类 at 4.5 m, below z0 = 5 m, neither minimum ticked; a laminated
// tempered unit of 4 + 6 mm, 2400 wide and 1600 high, so the height is the
// shorter side; the side ratio 2/3 lies between two nodes of the ψ table.
WindGlassInput LaminatedTemperedLowOnTheCoast() {
  WindGlassInput in;
  in.wind.pressure = "750";
  in.wind.terrain = "A类";
  in.wind.shape = "1.5";
  in.wind.height = "4.5";
  in.wind.min075 = false;
  in.wind.min100 = false;
  in.glass.category = "夹层玻璃";
  in.glass.width = "2400";
  in.glass.height = "1600";
  in.glass.outerType = "钢化玻璃";
  in.glass.outerThickness = "4";
  in.glass.innerThickness = "6";
  return in;
}

// One whole report: the inputs, the expected file (written by hand from the
// formulas), the result box and the design wind load.
struct WholeFileCase {
  const char* name;
  WindGlassInput (*input)();
  const char* file;
  const char* resultBox;
  float designWk;
};

class WholeFile : public ::testing::TestWithParam<WholeFileCase> {};

TEST_P(WholeFile, ReportResultBoxAndWk) {
  const WholeFileCase& c = GetParam();
  const WindGlassReport report = MustRun(c.input());
  EXPECT_EQ(calc::ReportBytes(report.lines), ReadFile(c.file));
  EXPECT_EQ(calc::BoxText(report.resultBox), c.resultBox);
  calc_test::ExpectLinesStateTheChecks(report.lines, report.resultBox, report.checks);
  EXPECT_FLOAT_EQ(report.designWk, c.designWk);
  EXPECT_EQ(report.designWk, c.designWk);
}

INSTANTIATE_TEST_SUITE_P(
    WindGlassReport, WholeFile,
    ::testing::Values(
        WholeFileCase{.name = "WorkedExample",
                      .input = WorkedExample,
                      .file = "fy_worked_example.qvr",
                      .resultBox = "风荷载标准值:Wk=1.105kN/m^2\r\n\r\n"
                                   "玻璃的强度:σw=33.576N/mm^2＞fg=28.000N/mm^2玻璃的强度不能满足!",
                      .designWk = 1.105f},
        WholeFileCase{.name = "InsulatingBelowZ0WithBothMinima",
                      .input = InsulatingLowInTown,
                      .file = "fy_insulating_d_low.qvr",
                      .resultBox = "风荷载标准值:Wk=1.000kN/m^2\r\n\r\n"
                                   "玻璃的强度:σw=18.278N/mm^2≤fg=28.000N/mm^2玻璃的强度满足!",
                      .designWk = 1.0f},
        WholeFileCase{.name = "LaminatedTemperedBelowZ0",
                      .input = LaminatedTemperedLowOnTheCoast,
                      .file = "fy_laminated_a_low.qvr",
                      .resultBox = "风荷载标准值:Wk=2.238kN/m^2\r\n\r\n"
                                   "玻璃的强度:σw=150.795N/mm^2＞fg=84.000N/mm^2玻璃的强度不能满足!",
                      .designWk = 2.238f}),
    [](const ::testing::TestParamInfo<WholeFileCase>& info) { return std::string(info.param.name); });

// A grouped width is computed with its whole value, not with the digits
// before the comma: the report is the worked example's.
TEST(WindGlassReport, GroupedSidesComputeWithTheirWholeValue) {
  WindGlassInput in = WorkedExample();
  in.glass.width = "1,200";
  in.glass.height = "1,500";
  EXPECT_EQ(calc::ReportBytes(MustRun(in).lines), ReadFile("fy_worked_example.qvr"));
}

// Blanks around the typed numbers are ignored by the reading of the boxes;
// the shape coefficient is printed as typed.
TEST(WindGlassReport, BlanksAroundNumbersReadTheSame) {
  WindGlassInput in = WorkedExample();
  in.wind.pressure = " 350 ";
  in.glass.width = "1200 ";
  in.glass.outerThickness = "5";
  const WindGlassReport report = MustRun(in);
  EXPECT_EQ(calc::ReportBytes(report.lines), ReadFile("fy_worked_example.qvr"));
}

// A run depends on its input alone: another run between two of the same
// input changes nothing, and the report carries its whole wind record.
TEST(WindGlassReport, RunDependsOnItsInputAlone) {
  const WindGlassReport first = MustRun(WorkedExample());
  WindGlassInput other = WorkedExample();
  other.wind.pressure = "700";
  other.wind.terrain = "A类";
  EXPECT_NE(MustRun(other).designWk, first.designWk);
  const WindGlassReport again = MustRun(WorkedExample());
  EXPECT_EQ(calc::LineTexts(again.lines), calc::LineTexts(first.lines));
  EXPECT_EQ(calc::BoxText(again.resultBox), calc::BoxText(first.resultBox));
  EXPECT_EQ(again.designWk, first.designWk);
  EXPECT_EQ(first.wind.designWk, first.designWk);
  EXPECT_EQ(first.wind.terrainClass, "B类");
}

}  // namespace
}  // namespace nq::calc
