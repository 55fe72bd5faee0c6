// The 2012 edition of the member checks: whole report sections and boxes of
// each member kind and deflection rule against the hand calculation of
// tests/calc/data/gb2012_generate.py, the subordinate-area factor at its
// bounds, and the refusals of the curtain-wall rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "calc/member_check.h"
#include "calc/internal/member_common.h"
#include "calc/wind_glass.h"
#include "core/report_writer.h"
#include "tests/calc/calc_test_support.h"

namespace nq::calc {
namespace {

using calc_test::Input2012;

MemberWind2012 WindOf(const Input2012& in) {
  nq::Result<MemberWind2012> w = RunMemberWind2012(calc_test::Make2012(in));
  if (!w) {
    ADD_FAILURE() << w.error;
    return {};
  }
  return *w.value;
}

nq::Result<MemberReport> Run2012(const Input2012& wind, bool vertical, DeflectionRule rule,
                              const std::string& a, const std::string& b, const std::string& c,
                              const SectionProfile& profile) {
  const MemberWind2012 w = WindOf(wind);
  const auto run = [&](ReportParts parts) {
    return vertical ? RunVerticalMemberCheck2012(w, rule, {a, b, c}, profile, parts)
                    : RunHorizontalMemberCheck2012(w, rule, {a, b, c}, profile, parts);
  };
  nq::Result<MemberReport> result = run({});
  if (const auto* report = result ? &*result.value : nullptr) {
    calc_test::ExpectFileBytesOfTheLines(*report, run);
  }
  return result;
}

const SectionProfile kSteel = calc_test::Cells("钢型材", "Q235 矩形钢管", "200×100×6", "206000", "215",
                                             "2000", "200", "125", "6", "120");

struct WholeCase {
  const char* name;
  Input2012 wind;
  bool vertical;
  const char* a;
  const char* b;
  const char* c;
  const SectionProfile* profile;
  DeflectionRule rule;
  double limit;  // [U], mm
};

class Whole2012Member : public ::testing::TestWithParam<WholeCase> {};

TEST_P(Whole2012Member, MatchesHandCalculation) {
  const WholeCase& c = GetParam();
  nq::Result<MemberReport> result = Run2012(c.wind, c.vertical, c.rule, c.a, c.b, c.c, *c.profile);
  ASSERT_TRUE(result) << result.error;
  const MemberReport& r = *result.value;
  EXPECT_EQ(calc::ReportBytes(r.lines), calc_test::ReadDataFile(std::string("gj2012_") + c.name + ".qvr"));
  EXPECT_EQ(calc::BoxText(r.resultBox), calc_test::ReadDataFile(std::string("gj2012_") + c.name + "_box.txt"));
  calc_test::ExpectLinesStateTheChecks(r.lines, r.resultBox, r.checks);
  // No ratio check in 2012: strength, shear and the rule's deflection.
  ASSERT_EQ(r.checks.size(), 3u);
  EXPECT_EQ(r.checks[2].name, "member-deflection");
  EXPECT_NEAR(r.checks[2].limit, c.limit, 1e-4);
  EXPECT_EQ(r.summary.edition, CodeEdition::Gb2012);
  EXPECT_EQ(r.summary.vertical, c.vertical);
  EXPECT_TRUE(r.summary.area && r.summary.factor);
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndRules, Whole2012Member,
    ::testing::Values(
        // Windows rule with insulating glass: L/150 of 2.4 m.
        WholeCase{"vertical_jgj214", {.shape = "-1.4", .glass = "中空玻璃"}, true, "1200", "900",
                  "2400", &calc_test::kAlu, DeflectionRule::Jgj214Windows, 16.0},
        // Curtain-wall rule, aluminium: L/180 of 1 m; A below 1 m^2.
        WholeCase{"horizontal_jgj102", {.terrain = "C类", .shape = "1.0", .height = "30"}, false,
                  "1000", "1600", "600", &calc_test::kAluSlim, DeflectionRule::Jgj102CurtainWall,
                  1000.0 / 180.0},
        // Curtain-wall rule, steel: L/250 of 7.5 m; A above 25 m^2.
        WholeCase{"vertical_steel", {.pressure = "550", .shape = "-1.4", .height = "80"}, true,
                  "7500", "7500", "7500", &kSteel, DeflectionRule::Jgj102CurtainWall, 30.0},
        // Windows rule with a single pane: L/100 of 1.5 m; Wk raised to 1.0.
        WholeCase{"horizontal_jgj214_minimum",
                  {.pressure = "300", .terrain = "D类", .shape = "1.0", .height = "10",
                   .internal = false, .min100 = true},
                  false, "1500", "2100", "900", &calc_test::kAlu, DeflectionRule::Jgj214Windows,
                  15.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A local coefficient so small that the load prints as 0.000 (and is 0 in
// the member's single precision) is refused for the glass and the member
// alike; a minimum box raises it instead.
TEST(NoWindLoad, TinyCoefficientIsRefusedUnlessAMinimumRaisesIt) {
  const Error expected = NoWindLoad("体型系数", "基本风压");
  for (const char* shape : {"1e-300", "-0.00001"}) {
    SCOPED_TRACE(shape);
    const WindGlassInput in = calc_test::Make2012({.shape = shape, .internal = false, .min075 = false});
    const nq::Result<WindGlassReport> glass = RunWindGlass(in);
    ASSERT_FALSE(glass);
    EXPECT_EQ(glass.error, expected.message);
    const nq::Result<MemberWind2012> member = RunMemberWind2012(in);
    ASSERT_FALSE(member);
    EXPECT_EQ(member.field, expected.field);
  }
  const WindGlassInput raised = calc_test::Make2012({.shape = "1e-300", .internal = false});
  ASSERT_TRUE(RunMemberWind2012(raised));
  EXPECT_FLOAT_EQ(static_cast<float>(RunMemberWind2012(raised).value->wind.wk), 0.75f);
}

TEST(SubordinateArea, FactorAtAndBetweenItsBounds) {
  const struct {
    double area, factor;
  } cases[] = {{0.5, 1.0}, {1.0, 1.0}, {10.0, 1.0 - 0.2 / 1.4}, {25.0, 0.8}, {40.0, 0.8}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SubordinateAreaFactor(c.area), c.factor) << c.area;
  // Just inside the upper bound the formula holds, 0.2 × lg 25 / 1.4 short of 0.2.
  EXPECT_NEAR(SubordinateAreaFactor(24.999), 1.0 - 0.2 * std::log10(24.999) / 1.4, 1e-15);
}

TEST(SubordinateArea, UnitAreaIsTheHatchedFigure) {
  // The trapezoid of a unit narrower than the member, the triangle of a
  // triangular unit; at w = L both give L² / 4.
  const MemberLoad2012 m =
      ComputeMemberLoad2012(WindOf({}), {1.2, 2.4, false}, {3.0, 2.4, true});
  EXPECT_DOUBLE_EQ(m.A1, 1.2 * (2 * 2.4 - 1.2) / 4);
  EXPECT_FALSE(m.whole1);
  EXPECT_DOUBLE_EQ(m.A2, 2.4 * 2.4 / 4);
  EXPECT_TRUE(m.whole2);
  const MemberLoad2012 equal =
      ComputeMemberLoad2012(WindOf({}), {2.4, 2.4, false}, {0.0, 2.4, false});
  EXPECT_DOUBLE_EQ(equal.A1, 2.4 * 2.4 / 4);
  EXPECT_DOUBLE_EQ(equal.A2, 0.0);
}

// The area block names the unit's figure by the member's own load case:
// a mullion unit as wide as it is long is trapezoidal (the trapezoid
// formula), a transom's lower unit as high as it is long triangular.
TEST(SubordinateArea, FigureFollowsTheLoadCase) {
  const auto lines = [](const nq::Result<MemberReport>& r) {
    EXPECT_TRUE(r);
    return r ? calc::LineTexts(r.value->lines)
                                                   : std::vector<std::string>{};
  };
  const auto has = [](const std::vector<std::string>& l, const std::string& line) {
    return std::find(l.begin(), l.end(), line) != l.end();
  };
  const auto mullion = lines(Run2012({}, true, DeflectionRule::Jgj214Windows, "2400", "900",
                                     "2400", calc_test::kAlu));
  EXPECT_TRUE(has(mullion, "   A1=Wsk1×(2×Hsk-Wsk1)/4"));
  EXPECT_TRUE(has(mullion, "   Ba = Wsk1/2"));
  const auto transom = lines(Run2012({}, false, DeflectionRule::Jgj214Windows, "1200", "2400",
                                     "1200", calc_test::kAlu));
  EXPECT_TRUE(has(transom, "   A1=Wsk1^2/4"));
  EXPECT_TRUE(has(transom, "   A2=Wsk1^2/4"));
}

TEST(DeflectionRule, LimitsByGlassAndMaterial) {
  const struct {
    DeflectionRule rule;
    const char* glass;
    const char* category;
    const char* material;
    int divisor;
  } cases[] = {
      {DeflectionRule::Jgj214Windows, "单片玻璃", "塑钢", "", 100},
      {DeflectionRule::Jgj214Windows, "夹层玻璃", "铝合金型材", "", 100},
      {DeflectionRule::Jgj214Windows, "中空玻璃", "钢型材", "", 150},
      {DeflectionRule::Jgj214Windows, "中空玻璃", "钢铝复合", "", 150},  // needs no material
      {DeflectionRule::Jgj102CurtainWall, "中空玻璃", "铝合金型材", "", 180},
      {DeflectionRule::Jgj102CurtainWall, "单片玻璃", "钢型材", "", 250},
      {DeflectionRule::Jgj102CurtainWall, "单片玻璃", "不锈钢", "", 250},
      // The material decides where it is given; a composite by its
      // load-bearing part.
      {DeflectionRule::Jgj102CurtainWall, "单片玻璃", "钢铝复合", "钢", 250},
      {DeflectionRule::Jgj102CurtainWall, "单片玻璃", "钢铝复合", "铝合金", 180},
      {DeflectionRule::Jgj102CurtainWall, "单片玻璃", "型材", "钢", 250},
      {DeflectionRule::Jgj102CurtainWall, "单片玻璃", "铝合金型材", "钢", 250},
  };
  for (const auto& c : cases) {
    const nq::Result<Stiffness2012> s = DeflectionRuleFor(c.rule, c.glass, c.category, c.material);
    ASSERT_TRUE(s) << c.category << c.material;
    EXPECT_EQ(s.value->divisor, c.divisor) << c.glass << c.category << c.material;
  }
}

// uPVC with steel inside and wood are neither aluminium nor steel for the
// curtain-wall rule: refused before any file, naming the category column.
TEST(DeflectionRule, CurtainWallRuleRefusesOtherMaterials) {
  for (const char* category : {"塑钢", "木材"}) {
    SectionProfile p = calc_test::kAlu;
    p[1] = category;
    const nq::Result<MemberReport> r =
        Run2012({}, true, DeflectionRule::Jgj102CurtainWall, "1200", "900", "2400", p);
    ASSERT_FALSE(r) << category;
    EXPECT_EQ(r.field, "材料类别");
    EXPECT_NE(r.error.find("JGJ 214-2010"), std::string::npos);
  }
  SectionProfile p = calc_test::kAlu;
  p.material = "其他";
  const nq::Result<MemberReport> r =
      Run2012({}, true, DeflectionRule::Jgj102CurtainWall, "1200", "900", "2400", p);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.field, "材质");
}

// A category that names no material or more than one was read by the
// first material in it: "钢铝复合" as aluminium (L/180 instead of steel's
// L/250), "铝包木" (a wood window) as aluminium. Without a material the
// curtain-wall rule refuses it, naming the material box; a material
// outside the list is refused in every check.
TEST(DeflectionRule, CurtainWallRuleAsksForTheMaterialOfAnUnclearCategory) {
  for (const char* category : {"钢铝复合", "铝包木", "铝塑复合", "型材", ""}) {
    SectionProfile p = calc_test::kAlu;
    p.category = category;
    const nq::Result<MemberReport> r =
        Run2012({}, true, DeflectionRule::Jgj102CurtainWall, "1200", "900", "2400", p);
    ASSERT_FALSE(r) << category;
    EXPECT_EQ(r.field, "材质") << category;
    EXPECT_EQ(r.error,
              std::string("型材的“材质”未选择,由材料类别“") + category +
                  "”不能确定是铝合金还是钢材,不能按JGJ 102-2003 幕墙规则校核挠度,"
                  "请在型材的“材质”中选择铝合金、钢或其他,或改用JGJ 214-2010 门窗规则!");
    p.material = "钢";
    EXPECT_TRUE((
        Run2012({}, true, DeflectionRule::Jgj102CurtainWall, "1200", "900", "2400", p)))
        << category;
  }
  for (DeflectionRule rule : {DeflectionRule::Jgj214Windows, DeflectionRule::Jgj102CurtainWall}) {
    SectionProfile p = calc_test::kAlu;
    p.material = "铝";
    const nq::Result<MemberReport> r = Run2012({}, true, rule, "1200", "900", "2400", p);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error, "“材质”须为铝合金、钢或其他,请重新选择!");
  }
}

TEST(ProfileMaterial, OfTheCategoryOnlyWhereItIsClear) {
  const struct {
    const char* category;
    const char* material;
  } cases[] = {
      {"铝合金型材", "铝合金"}, {"断桥铝", "铝合金"}, {"钢型材", "钢"},       {"不锈钢", "钢"},
      {"塑钢", "其他"},         {"塑料", "其他"},     {"木窗", "其他"},       {"钢铝复合", ""},
      {"铝包木", ""},           {"铝塑复合", ""},     {"塑钢钢衬", ""},       {"型材", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MaterialOfCategory(c.category), c.material) << c.category;
}

// U equal to [U] passes, the next single value above it fails.
TEST(DeflectionRule, EqualToTheLimitPasses) {
  Stiffness2012 s;
  s.divisor = 100;
  FinishStiffness2012(s, 20.0f, 2.0f);
  EXPECT_EQ(s.limit, 20.0);
  EXPECT_FALSE(s.fails);
  FinishStiffness2012(s, std::nextafter(20.0f, 30.0f), 2.0f);
  EXPECT_TRUE(s.fails);
}

TEST(DeflectionRule, NamesAndCommandLineWords) {
  EXPECT_EQ(DeflectionRuleOf("jgj214"), DeflectionRule::Jgj214Windows);
  EXPECT_EQ(DeflectionRuleOf("JGJ 102-2003 幕墙"), DeflectionRule::Jgj102CurtainWall);
  EXPECT_FALSE(DeflectionRuleOf("jgj113"));
  EXPECT_EQ(DeflectionRuleName(DeflectionRule::Jgj214Windows), "JGJ 214-2010 门窗");
}

}  // namespace
}  // namespace nq::calc
