// Whole report section three, byte for byte, for each member kind and load
// case. The expected files were built by hand calculation
// (tests/calc/data/gj_generate.py), GBK with CR LF.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "calc/member_check.h"
#include "core/report_writer.h"
#include "tests/calc/calc_test_support.h"

namespace nq {
namespace {

using calc_test::kAlu;
using calc_test::kAluDeep;
using calc_test::kAluSlim;
using calc_test::kWeak;

struct WholeCase {
  const char* name;
  calc_test::MemberInputs in;
  const SectionProfile* profile;
};

class WholeReport : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeReport, MatchesHandCalculation) {
  const WholeCase& c = GetParam();
  Checked<MemberReport> result = calc_test::RunMember(c.in, *c.profile);
  ASSERT_TRUE(std::holds_alternative<MemberReport>(result)) << std::get<Refusal>(result).message;
  const MemberReport& report = std::get<MemberReport>(result);
  EXPECT_EQ(ReportBytes(report.lines), calc_test::ReadDataFile(std::string("gj_") + c.name + ".qvr"));
  EXPECT_EQ(report.resultBox, calc_test::ReadDataFile(std::string("gj_") + c.name + "_box.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    SectionThree, WholeReport,
    ::testing::Values(
        WholeCase{"vertical_trapezoidal", true, 0.876f, "1200", "900", "2400", &kAlu},
        WholeCase{"vertical_mixed", true, 1.25f, "1800", "1200", "1500", &kAluSlim},
        WholeCase{"vertical_wide_second", true, 1.5f, "900", "2000", "1800", &kWeak},
        WholeCase{"horizontal_trapezoidal", false, 0.876f, "1500", "2100", "900", &kAlu},
        WholeCase{"horizontal_triangular", false, 1.25f, "1200", "2400", "1200", &kAluSlim},
        WholeCase{"horizontal_mixed", false, 2.5f, "1000", "2400", "600", &kWeak},
        // Digits that tell the double quotients, W and [τ] from single values,
        // a unit as wide as the mullion is long, U above 20 mm within 1/130.
        WholeCase{"vertical_edge", true, 0.5073f, "3600.4999", "1234.4999", "3600.4999",
                  &kAluDeep},
        // Hsk - Hsl equals Wsk in single though not in double: unit 1 is
        // triangular; Qwk in its general text with seven digits.
        WholeCase{"horizontal_edge", false, 1.2345f, "1000", "1403.49999", "403.49999", &kAlu},
        WholeCase{"horizontal_fine", false, 2.067f, "1627", "1863", "460", &kAlu}),
    [](const ::testing::TestParamInfo<WholeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nq
