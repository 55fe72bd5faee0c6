// The GB 55001-2021 edition of the member checks: whole report sections and
// boxes of both member kinds against the hand calculation of
// tests/calc/data/gb55001_generate.py, and what the edition changes in the
// strength steps.
#include <gtest/gtest.h>

#include <string>

#include "calc/member_check.h"
#include "calc/result_json.h"
#include "calc/wind_glass.h"
#include "core/report_writer.h"
#include "tests/calc/calc_test_support.h"

namespace nq::calc {
namespace {

using calc_test::Input2012;

// Make2012 fills the input from the shared defaults, then the edition and its three own fields are
// set on top before the wind step runs. A refusal is recorded as a test failure and an empty
// record is returned, so the message reaches the test log and no absent value is read.
MemberWind2012 WindOf(const Input2012& base, const char* safetyClass, const char* topography,
                      const char* eta) {
  WindGlassInput in = calc_test::Make2012(base);
  // Make2012 has already set Gb2012, so this assignment has to come after it or the case would run
  // as the 2012 edition.
  in.edition = CodeEdition::Gb55001;
  in.wind.safetyClass = safetyClass;
  in.wind.topography = topography;
  in.wind.eta = eta;
  nq::Result<MemberWind2012> w = RunMemberWind2012(in);
  if (!w) {
    ADD_FAILURE() << w.error;
    return {};
  }
  return *w.value;
}

// One whole-report case. The texts a, b, c follow the window order, which depends on the kind:
// Wsk1, Wsk2, Hsk for a mullion, Wsk, Hsk, Hsk1 for a transom. The name is both the test's suffix
// and the middle part of the two expected file names, so renaming a case means renaming its files.
struct WholeCase {
  const char* name;
  Input2012 wind;
  const char* safetyClass;
  const char* topography;
  const char* eta;
  bool vertical;
  const char* a;
  const char* b;
  const char* c;
  const SectionProfile* profile;
  DeflectionRule rule;
};

class Whole55001Member : public ::testing::TestWithParam<WholeCase> {};

TEST_P(Whole55001Member, MatchesHandCalculation) {
  const WholeCase& c = GetParam();
  const MemberWind2012 w = WindOf(c.wind, c.safetyClass, c.topography, c.eta);
  // No edition is passed to the check itself; it travels inside w, and the summary further down
  // must give it back.
  nq::Result<MemberReport> result =
      c.vertical ? RunVerticalMemberCheck2012(w, c.rule, {c.a, c.b, c.c}, *c.profile)
                 : RunHorizontalMemberCheck2012(w, c.rule, {c.a, c.b, c.c}, *c.profile);
  ASSERT_TRUE(result) << result.error;
  const MemberReport& r = *result.value;
  calc_test::ExpectFileBytesOfTheLines(r, [&](ReportParts parts) {
    return c.vertical ? RunVerticalMemberCheck2012(w, c.rule, {c.a, c.b, c.c}, *c.profile, parts)
                      : RunHorizontalMemberCheck2012(w, c.rule, {c.a, c.b, c.c}, *c.profile, parts);
  });
  EXPECT_EQ(ReportBytes(r.lines), calc_test::ReadDataFile(std::string("gj55001_") + c.name + ".qvr"));
  EXPECT_EQ(BoxText(r.resultBox), calc_test::ReadDataFile(std::string("gj55001_") + c.name + "_box.txt"));
  calc_test::ExpectLinesStateTheChecks(r.lines, r.resultBox, r.checks);
  ASSERT_EQ(r.checks.size(), 3u);
  EXPECT_EQ(r.summary.edition, CodeEdition::Gb55001);
  ASSERT_TRUE(r.summary.wind55001);
  // One substring spans the edition and the first design factor, so their order and adjacency in
  // the JSON are part of what is expected.
  const std::string json = MemberJson(r);
  EXPECT_NE(json.find("\"edition\":\"55001\",\"designFactors\":{\"gammaW\":1.5"), std::string::npos)
      << json;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Whole55001Member,
    ::testing::Values(
        WholeCase{"vertical", {.terrain = "C类", .shape = "-1.4", .glass = "中空玻璃"}, "一级",
                  "谷口山口", "1.25", true, "1200", "900", "2400", &calc_test::kAlu,
                  DeflectionRule::Jgj214Windows},
        WholeCase{"horizontal", {.terrain = "A类", .shape = "1.0", .height = "30"}, "二级", "平坦",
                  "", false, "1000", "1600", "600", &calc_test::kAluSlim,
                  DeflectionRule::Jgj102CurtainWall},
        // B类 low down, Wo 300: the member's Wk raised to 1.0, with its basis.
        WholeCase{"vertical_low", {.pressure = "300", .height = "15", .min100 = true}, "二级",
                  "平坦", "", true, "1000", "1000", "1500", &calc_test::kAlu,
                  DeflectionRule::Jgj214Windows}),
    [](const auto& info) { return std::string(info.param.name); });

// The same member by 2012 and by 二级 on flat B类 land, where the loads are
// one: σ, τ by 1.5/1.4, the deflection the same.
TEST(Member55001, FactorsOnlyInTheStrengthSteps) {
  const Input2012 wind{.shape = "1.0"};
  const MemberWind2012 w55 = WindOf(wind, "二级", "平坦", "");
  nq::Result<MemberWind2012> w12 = RunMemberWind2012(calc_test::Make2012(wind));
  ASSERT_TRUE(w12);
  const auto run = [](const MemberWind2012& w) {
    return RunVerticalMemberCheck2012(w, DeflectionRule::Jgj214Windows, {"1200", "900", "2400"}, calc_test::kAlu)
        .value.value();
  };
  // Equal Wk and equal deflection are compared exactly, because the changed factor must not touch
  // them. Stress and shear grow by 1.5/1.4 = 1.0714, with 1e-6 allowed for rounding in the
  // quotient.
  const MemberReport a = run(w55), b = run(*w12.value);
  EXPECT_EQ(a.summary.wk, b.summary.wk);
  EXPECT_NEAR(a.summary.sigma / b.summary.sigma, 1.5 / 1.4, 1e-6);
  EXPECT_NEAR(a.summary.tau / b.summary.tau, 1.5 / 1.4, 1e-6);
  EXPECT_EQ(a.summary.deflection, b.summary.deflection);
  EXPECT_EQ(b.summary.edition, CodeEdition::Gb2012);
}

}  // namespace
}  // namespace nq::calc
