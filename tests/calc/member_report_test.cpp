// Whole report section three, byte for byte, for each member kind and load
// case. The expected files were built by hand calculation
// (tests/calc/data/gj_generate.py), GBK with CR LF.
#include <gtest/gtest.h>

#include <string>

#include "calc/member_check.h"
#include "core/report_writer.h"
#include "tests/calc/calc_test_support.h"

namespace nq::calc {
namespace {

using calc_test::kAlu;
using calc_test::kAluDeep;
using calc_test::kAluSlim;
using calc_test::kHorizontal;
using calc_test::kVertical;
using calc_test::kWeak;

struct WholeCase {
  const char* name;
  calc_test::MemberInputs in;
  const SectionProfile* profile;
};

class WholeReport : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeReport, MatchesHandCalculation) {
  const WholeCase& c = GetParam();
  nq::Result<MemberReport> result = calc_test::RunMember(c.in, *c.profile);
  ASSERT_TRUE(result) << result.error;
  const MemberReport& report = *result.value;
  EXPECT_EQ(calc::ReportBytes(report.lines), calc_test::ReadDataFile(std::string("gj_") + c.name + ".qvr"));
  EXPECT_EQ(calc::BoxText(report.resultBox), calc_test::ReadDataFile(std::string("gj_") + c.name + "_box.txt"));
  calc_test::ExpectLinesStateTheChecks(report.lines, report.resultBox, report.checks);
}

INSTANTIATE_TEST_SUITE_P(
    SectionThree, WholeReport,
    ::testing::Values(
        WholeCase{.name = "vertical_trapezoidal",
                  .in = {kVertical, 0.876f, "1200", "900", "2400"},
                  .profile = &kAlu},
        WholeCase{.name = "vertical_mixed",
                  .in = {kVertical, 1.25f, "1800", "1200", "1500"},
                  .profile = &kAluSlim},
        WholeCase{.name = "vertical_wide_second",
                  .in = {kVertical, 1.5f, "900", "2000", "1800"},
                  .profile = &kWeak},
        WholeCase{.name = "horizontal_trapezoidal",
                  .in = {kHorizontal, 0.876f, "1500", "2100", "900"},
                  .profile = &kAlu},
        WholeCase{.name = "horizontal_triangular",
                  .in = {kHorizontal, 1.25f, "1200", "2400", "1200"},
                  .profile = &kAluSlim},
        WholeCase{.name = "horizontal_mixed",
                  .in = {kHorizontal, 2.5f, "1000", "2400", "600"},
                  .profile = &kWeak},
        // Digits that tell the double quotients, W and [τ] from single values,
        // a unit as wide as the mullion is long, U above 20 mm within 1/130.
        WholeCase{.name = "vertical_edge",
                  .in = {kVertical, 0.5073f, "3600.4999", "1234.4999", "3600.4999"},
                  .profile = &kAluDeep},
        // Hsk - Hsl equals Wsk in single though not in double: unit 1 is
        // triangular; Qwk in its general text with seven digits.
        WholeCase{.name = "horizontal_edge",
                  .in = {kHorizontal, 1.2345f, "1000", "1403.49999", "403.49999"},
                  .profile = &kAlu},
        WholeCase{.name = "horizontal_fine",
                  .in = {kHorizontal, 2.067f, "1627", "1863", "460"},
                  .profile = &kAlu}),
    [](const ::testing::TestParamInfo<WholeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nq::calc
