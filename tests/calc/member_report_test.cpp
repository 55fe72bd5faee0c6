// Whole report section three, byte for byte, for each member kind and load
// case. The expected files were built by hand calculation
// (tests/calc/data/gj_generate.py), GBK with CR LF.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "calc/member_check.h"
#include "core/report_writer.h"

namespace nq {
namespace {

std::string ReadFile(const std::string& name) {
  std::ifstream in(std::string(NQ_TEST_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ProfileCells Cells(const char* lb, const char* xl, const char* dh, const char* E, const char* fa,
                   const char* Ix, const char* Wx, const char* tau, const char* t, const char* Ss) {
  return {"", lb, xl, dh, E, fa, Ix, Wx, tau, t, Ss};
}

// The same profiles and inputs as the generator's CASES table.
const ProfileCells kAlu =
    Cells("铝合金", "60系列", "LC-6001", "70000", "85.5", "45.6", "11.2", "49.6", "1.4", "7.85");
const ProfileCells kAluSlim =
    Cells("铝合金", "50系列", "LC-5002", "70000", "85.5", "12.3", "3.45", "49.6", "1.2", "2.9");
const ProfileCells kWeak =
    Cells("塑钢", "38系列", "SG-38", "70000", "85.5", "1.5", "2.2", "12.5", "1.0", "2.4");
const ProfileCells kAluDeep = Cells("铝合金", "100系列", "LC-10001", "70000", "85.5", "110.4", "26.5",
                                    "49.6454999", "2.0", "12.5");

struct WholeCase {
  const char* name;
  bool vertical;
  float wk;
  const char* a;  // Wsk1 | Wsk
  const char* b;  // Wsk2 | Hsk
  const char* c;  // Hsk  | Hsk1
  const ProfileCells* profile;
};

class WholeReport : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeReport, MatchesHandCalculation) {
  const WholeCase& c = GetParam();
  Checked<MemberReport> result =
      c.vertical ? RunVerticalMemberCheck(c.wk, {c.a, c.b, c.c}, *c.profile)
                 : RunHorizontalMemberCheck(c.wk, {c.a, c.b, c.c}, *c.profile);
  ASSERT_TRUE(std::holds_alternative<MemberReport>(result)) << std::get<Refusal>(result).message;
  const MemberReport& report = std::get<MemberReport>(result);
  EXPECT_EQ(ReportBytes(report.lines), ReadFile(std::string("gj_") + c.name + ".qvr"));
  EXPECT_EQ(report.resultBox, ReadFile(std::string("gj_") + c.name + "_box.txt"));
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
