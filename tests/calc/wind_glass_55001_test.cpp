// The GB 55001-2021 edition of the wind-load and glass calculation: whole
// report files, one per glass category and gust-factor case, byte for byte
// against the hand calculation of tests/calc/data/gb55001_generate.py (GBK,
// CR LF); the tables of the edition (γ0, the η floors, fg by type and
// thickness, the grade bounds, the safety-glass rules) and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/gb55001.h"
#include "calc/glass_2012.h"
#include "calc/wind_glass.h"
#include "calc/wind_load_2012.h"
#include "core/report_writer.h"
#include "tests/calc/calc_test_support.h"

namespace nq::calc {
namespace {

using calc_test::Input2012;

// The 2012 inputs of the generator's case() with this edition's own: 二级,
// 平坦, 6 storeys, 内平开, sill 900 mm unless a case says otherwise.
struct Input55001 {
  Input2012 base;
  const char* safetyClass = "二级";
  const char* topography = "平坦";
  const char* eta = "";
  const char* storeys = "6";
  const char* opening = "内平开";
  const char* sill = "900";
};

WindGlassInput Make55001(const Input55001& c) {
  WindGlassInput in = calc_test::Make2012(c.base);
  in.edition = CodeEdition::Gb55001;
  in.wind.safetyClass = c.safetyClass;
  in.wind.topography = c.topography;
  in.wind.eta = c.eta;
  in.storeys = c.storeys;
  in.glass.opening = c.opening;
  in.glass.sill = c.sill;
  return in;
}

struct WholeCase {
  const char* name;
  Input55001 in;
  bool allPass;
  bool safetyOk;
  int governs;  // 1 the floor, 0 floor and table alike, -1 the table
};

class Whole55001Report : public ::testing::TestWithParam<WholeCase> {};

TEST_P(Whole55001Report, MatchesHandCalculation) {
  const WholeCase& c = GetParam();
  const WindGlassReport report = calc_test::MustRun(Make55001(c.in));
  EXPECT_EQ(ReportBytes(report.lines),
            calc_test::ReadDataFile(std::string("fy55001_") + c.name + ".qvr"));
  EXPECT_EQ(BoxText(report.resultBox),
            calc_test::ReadDataFile(std::string("fy55001_") + c.name + "_box.txt"));
  calc_test::ExpectLinesStateTheChecks(report.lines, report.resultBox, report.checks);
  EXPECT_EQ(report.edition, CodeEdition::Gb55001);
  ASSERT_TRUE(report.wind2012 && report.safetyGlass);
  ASSERT_FALSE(report.checks.empty());
  EXPECT_EQ(report.checks.back().name, "safety-glass");
  EXPECT_EQ(report.checks.back().ok, c.safetyOk);
  EXPECT_EQ(AllChecksPass(report.checks), c.allPass);
  const Wind2012Result& w = *report.wind2012;
  const double gap = w.betaGzFloor - w.betaGzTable;
  EXPECT_EQ(gap > 1e-9 ? 1 : gap < -1e-9 ? -1 : 0, c.governs) << gap;
  EXPECT_EQ(w.betaGz, w.betaGzFloor > w.betaGzTable ? w.betaGzFloor : w.betaGzTable);
}

INSTANTIATE_TEST_SUITE_P(
    Categories, Whole55001Report,
    ::testing::Values(
        // A类: the floor governs; 一级; single heat-strengthened 8 mm of 1.6 m^2
        // opening outwards on the 7th storey: not safety glass where two
        // rules call for it.
        WholeCase{"single_a",
                  {{.terrain = "A类", .width = "1000", .glassHeight = "1600",
                    .outerType = "半钢化玻璃", .t1 = "8"},
                   "一级", "平坦", "", "7", "外平开"},
                  false, false, 1},
        // B类: table and floor are one formula, the table value is taken.
        WholeCase{"laminated_b",
                  {{.pressure = "250", .height = "45", .glass = "夹层玻璃", .width = "1500",
                    .glassHeight = "1000", .innerType = "钢化玻璃", .t1 = "6", .t2 = "15"},
                   "二级", "山峰山坡", "1.2", "6", "内平开", "300"},
                  true, true, 0},
        // C类: the table governs; 山间盆地谷地 0.80; insulating tempered +
        // float of 2.25 m^2 top-hung on the 12th storey.
        WholeCase{"insulating_c",
                  {{.pressure = "700", .terrain = "C类", .shape = "-1.4", .height = "30",
                    .glass = "中空玻璃", .width = "1500", .glassHeight = "1500",
                    .outerType = "钢化玻璃", .t1 = "6", .t2 = "6"},
                   "二级", "山间盆地谷地", "0.80", "12", "上悬"},
                  false, false, -1},
        // B类 low down, Wo 300: Wk raised to 0.75 and then to 1.0, each
        // minimum named by its basis; single tempered 6 mm.
        WholeCase{"single_low_b",
                  {{.pressure = "300", .height = "15", .min100 = true, .width = "1000",
                    .glassHeight = "1200", .outerType = "钢化玻璃", .t1 = "6"}},
                  true, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Edition55001, NamesAndYears) {
  EXPECT_EQ(EditionOf("55001"), CodeEdition::Gb55001);
  EXPECT_EQ(EditionOf("GB 55001-2021"), CodeEdition::Gb55001);
  EXPECT_EQ(EditionYear(CodeEdition::Gb55001), "55001");
  EXPECT_EQ(EditionName(CodeEdition::Gb55001), "GB 55001-2021");
  EXPECT_FALSE(EditionOf("GB55001-2021"));
  EXPECT_TRUE(LoadsBy2012(CodeEdition::Gb55001));
  EXPECT_FALSE(LoadsBy2012(CodeEdition::Gb2001));
}

TEST(Edition55001, ImportanceFactorBySafetyClass) {
  EXPECT_EQ(ImportanceFactor(*SafetyClassOf("一级")), 1.1);
  EXPECT_EQ(ImportanceFactor(*SafetyClassOf("二级")), 1.0);
  // 三级 (γ0 0.9) is not for envelope members.
  EXPECT_FALSE(SafetyClassOf("三级"));
  EXPECT_FALSE(SafetyClassOf(""));
}

// The stress by 一级 is 1.1 times that by 二级, and 1.5/1.4 times that by
// the 2012 edition, for the same pane and load.
TEST(Edition55001, StressScalesWithBothFactors) {
  Input55001 c{{.outerType = "钢化玻璃", .t1 = "6"}};
  const WindGlassReport second = calc_test::MustRun(Make55001(c));
  c.safetyClass = "一级";
  const WindGlassReport first = calc_test::MustRun(Make55001(c));
  // B类 at 20 m: the floor and the table are one formula, so the 2012 load
  // is the same.
  const WindGlassReport by2012 = calc_test::MustRun(calc_test::Make2012(c.base));
  ASSERT_TRUE(first.glass2012 && second.glass2012 && by2012.glass2012);
  EXPECT_NEAR(second.wind2012->wk, by2012.wind2012->wk, 1e-12);
  const double s1 = first.glass2012->panes[0].sigma, s2 = second.glass2012->panes[0].sigma,
               s12 = by2012.glass2012->panes[0].sigma;
  EXPECT_NEAR(s1 / s2, 1.1, 1e-12);
  EXPECT_NEAR(s2 / s12, 1.5 / 1.4, 1e-12);
  // The deflection stays on the standard value.
  EXPECT_EQ(first.glass2012->df, second.glass2012->df);
}

struct EtaCase {
  const char* topography;
  const char* eta;
  bool accepted;
  double used;
};

class TerrainFactor : public ::testing::TestWithParam<EtaCase> {};

TEST_P(TerrainFactor, FloorOfEachTopography) {
  const EtaCase& c = GetParam();
  Input55001 in{{}, "二级", c.topography, c.eta};
  const nq::Result<WindGlassReport> r = RunWindGlass(Make55001(in));
  if (!c.accepted) {
    ASSERT_FALSE(r);
    const nq::Error& refusal = r.Failure();
    EXPECT_EQ(refusal.field, "地形修正系数η");
    const std::string floor(TerrainFactorFloorText(*TopographyOf(c.topography)));
    EXPECT_NE(refusal.message.find("不能小于" + floor), std::string::npos) << refusal.message;
    return;
  }
  ASSERT_TRUE(r) << r.error;
  const Wind2012Result& w = *r.value->wind2012;
  EXPECT_EQ(w.eta, c.used);
  EXPECT_EQ(w.wk0, w.betaGz * w.muz * c.used * w.mus * w.w0);
}

INSTANTIATE_TEST_SUITE_P(
    Floors, TerrainFactor,
    ::testing::Values(EtaCase{"平坦", "", true, 1.0},
                      // On flat land η is 1.0 whatever the box holds.
                      EtaCase{"平坦", "1.3", true, 1.0},
                      EtaCase{"山峰山坡", "1.0", true, 1.0},
                      EtaCase{"山峰山坡", "0.99", false, 0},
                      EtaCase{"山峰山坡", "1.8", true, 1.8},
                      EtaCase{"山间盆地谷地", "0.75", true, 0.75},
                      EtaCase{"山间盆地谷地", "0.74", false, 0},
                      EtaCase{"谷口山口", "1.20", true, 1.2},
                      EtaCase{"谷口山口", "1.19", false, 0}));

TEST(Edition55001, TerrainFactorRefusals) {
  Input55001 in{{}, "二级", "山峰山坡", "abc"};
  nq::Result<WindGlassReport> r = RunWindGlass(Make55001(in));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.field, "地形修正系数η");
  // Left empty where the topography needs it.
  in.topography = "谷口山口";
  in.eta = "";
  r = RunWindGlass(Make55001(in));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.field, "地形修正系数η");
  in.topography = "丘陵";
  r = RunWindGlass(Make55001(in));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.field, "地形");
  in = Input55001{};
  in.safetyClass = "三级";
  r = RunWindGlass(Make55001(in));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.field, "安全等级");
}

TEST(Edition55001, GustFactorFloor) {
  // Below the table value by A类 at every height: the floor governs.
  const TerrainCategory2012& a = *FindTerrainCategory2012("A类");
  for (double z : {1.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 300.0, 500.0}) {
    const double table = GustFactor2012(a, z), floor = GustFactorFloor55001(HeightFactor2012(a, z));
    EXPECT_GT(floor, table) << "z=" << z;
    EXPECT_EQ(GustFactor55001(table, floor), floor);
  }
  // C类 at 20 m: the table governs.
  const TerrainCategory2012& c = *FindTerrainCategory2012("C类");
  EXPECT_LT(GustFactorFloor55001(HeightFactor2012(c, 20.0)), GustFactor2012(c, 20.0));
  // Equal in double: the table value.
  EXPECT_EQ(GustFactor55001(1.5, 1.5), 1.5);
  EXPECT_EQ(GustFactorFloor55001(1.0), 1.7);
  EXPECT_EQ(GustFactorFloor55001(4.0), 1.35);
}

TEST(Edition55001, WoRaisedTo030) {
  Input55001 in{{.pressure = "200"}};
  const WindGlassReport r = calc_test::MustRun(Make55001(in));
  EXPECT_TRUE(r.wind2012->w0Raised);
  EXPECT_EQ(r.wind2012->w0, 0.30);
}

struct StrengthCase {
  const char* type;
  double t;
  double fg;
};

class GlassStrength : public ::testing::TestWithParam<StrengthCase> {};

TEST_P(GlassStrength, ByTypeAndThickness) {
  const StrengthCase& c = GetParam();
  EXPECT_EQ(GlassStrength2012(c.type, c.t), c.fg) << c.type << " " << c.t;
}

INSTANTIATE_TEST_SUITE_P(
    Table521, GlassStrength,
    ::testing::Values(StrengthCase{"浮法玻璃", 4, 28}, StrengthCase{"浮法玻璃", 5, 28},
                      StrengthCase{"浮法玻璃", 12, 28}, StrengthCase{"浮法玻璃", 15, 24},
                      StrengthCase{"浮法玻璃", 19, 24}, StrengthCase{"浮法玻璃", 20, 20},
                      StrengthCase{"半钢化玻璃", 4, 56}, StrengthCase{"半钢化玻璃", 5, 56},
                      StrengthCase{"半钢化玻璃", 12, 56}, StrengthCase{"半钢化玻璃", 15, 48},
                      StrengthCase{"半钢化玻璃", 19, 48}, StrengthCase{"半钢化玻璃", 20, 40},
                      StrengthCase{"钢化玻璃", 4, 84}, StrengthCase{"钢化玻璃", 5, 84},
                      StrengthCase{"钢化玻璃", 12, 84}, StrengthCase{"钢化玻璃", 15, 72},
                      StrengthCase{"钢化玻璃", 19, 72}, StrengthCase{"钢化玻璃", 20, 59},
                      StrengthCase{"钢化玻璃", 25, 59}));

TEST(Edition55001, UnknownPaneTypeRefused) {
  EXPECT_FALSE(GlassStrength2012("夹丝玻璃", 6));
  Input55001 in{{.outerType = "夹丝玻璃"}};
  const nq::Result<WindGlassReport> r = RunWindGlass(Make55001(in));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.field, "外片玻璃种类");
  EXPECT_NE(r.error.find("半钢化玻璃"), std::string::npos);
}

// The grade of GB/T 31433-2015: at each bound and a hair around it.
TEST(Edition55001, GradeTableAtItsBounds) {
  EXPECT_EQ(WindPressureGrade(0.0), 1);
  EXPECT_EQ(WindPressureGrade(1.0), 1);
  for (int grade = 2; grade <= 9; ++grade) {
    const double bound = 1.0 + 0.5 * (grade - 1);
    EXPECT_EQ(WindPressureGrade(bound), grade) << bound;
    EXPECT_EQ(WindPressureGrade(std::nextafter(bound, 0.0)), grade - 1) << bound;
    EXPECT_EQ(WindPressureGrade(bound + 0.001), grade) << bound;
  }
  EXPECT_EQ(WindPressureGrade(12.0), 9);
  EXPECT_EQ(WindPressureGradeRange(1), "1.0kPa≤P3<1.5kPa");
  EXPECT_EQ(WindPressureGradeRange(8), "4.5kPa≤P3<5.0kPa");
  EXPECT_EQ(WindPressureGradeRange(9), "P3≥5.0kPa");
}

struct SafetyCase {
  const char* name;
  const char* category;
  const char* outer;
  const char* inner;
  double area;
  int storeys;
  OpeningKind opening;
  double sill;
  bool required;
  bool safe;
};

class SafetyGlassRules : public ::testing::TestWithParam<SafetyCase> {};

TEST_P(SafetyGlassRules, Verdict) {
  const SafetyCase& c = GetParam();
  const SafetyGlassResult r =
      CheckSafetyGlass({c.category, c.outer, c.inner, c.area, c.storeys, c.opening, c.sill});
  EXPECT_EQ(r.required(), c.required);
  EXPECT_EQ(r.isSafetyGlass, c.safe);
  EXPECT_EQ(r.ok(), c.safe || !c.required);
}

constexpr OpeningKind kIn = OpeningKind::SideHungIn;
constexpr OpeningKind kOut = OpeningKind::SideHungOut;

INSTANTIATE_TEST_SUITE_P(
    Rules, SafetyGlassRules,
    ::testing::Values(
        SafetyCase{"area_exactly_1_5", "单片玻璃", "浮法玻璃", "", 1.5, 6, kIn, 900, false, false},
        SafetyCase{"area_1_51", "单片玻璃", "浮法玻璃", "", 1.51, 6, kIn, 900, true, false},
        SafetyCase{"sill_499", "单片玻璃", "浮法玻璃", "", 1.0, 6, kIn, 499, true, false},
        SafetyCase{"sill_500", "单片玻璃", "浮法玻璃", "", 1.0, 6, kIn, 500, false, false},
        SafetyCase{"storeys_6_outward", "单片玻璃", "浮法玻璃", "", 1.0, 6, kOut, 900, false, false},
        SafetyCase{"storeys_7_outward", "单片玻璃", "浮法玻璃", "", 1.0, 7, kOut, 900, true, false},
        SafetyCase{"storeys_7_inward", "单片玻璃", "浮法玻璃", "", 1.0, 7, kIn, 900, false, false},
        SafetyCase{"storeys_7_top_hung", "单片玻璃", "浮法玻璃", "", 1.0, 7, OpeningKind::TopHung,
                   900, true, false},
        SafetyCase{"storeys_7_tilt_in", "单片玻璃", "浮法玻璃", "", 1.0, 7, OpeningKind::TiltIn,
                   900, false, false},
        SafetyCase{"storeys_7_sliding", "单片玻璃", "浮法玻璃", "", 1.0, 7, OpeningKind::Sliding,
                   900, false, false},
        SafetyCase{"storeys_7_fixed", "单片玻璃", "浮法玻璃", "", 1.0, 7, OpeningKind::Fixed, 900,
                   false, false},
        SafetyCase{"single_tempered", "单片玻璃", "钢化玻璃", "", 2.0, 7, kOut, 300, true, true},
        SafetyCase{"single_heat_strengthened", "单片玻璃", "半钢化玻璃", "", 2.0, 6, kIn, 900,
                   true, false},
        SafetyCase{"laminated_float", "夹层玻璃", "浮法玻璃", "浮法玻璃", 2.0, 6, kIn, 900, true,
                   true},
        SafetyCase{"laminated_heat_strengthened", "夹层玻璃", "半钢化玻璃", "半钢化玻璃", 2.0, 6,
                   kIn, 900, true, true},
        SafetyCase{"insulating_both_tempered", "中空玻璃", "钢化玻璃", "钢化玻璃", 2.0, 6, kIn,
                   900, true, true},
        SafetyCase{"insulating_outer_float", "中空玻璃", "浮法玻璃", "钢化玻璃", 2.0, 6, kIn, 900,
                   true, false},
        SafetyCase{"insulating_inner_heat_strengthened", "中空玻璃", "钢化玻璃", "半钢化玻璃", 2.0,
                   6, kIn, 900, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Edition55001, SafetyGlassBoxesRefused) {
  struct Bad {
    const char* storeys;
    const char* opening;
    const char* sill;
    const char* field;
  };
  for (const Bad& b : {Bad{"", "内平开", "900", "建筑层数"}, Bad{"0", "内平开", "900", "建筑层数"},
                       Bad{"6.5", "内平开", "900", "建筑层数"}, Bad{"6", "外开", "900", "开启方式"},
                       Bad{"6", "内平开", "", "玻璃底边离地"},
                       Bad{"6", "内平开", "-1", "玻璃底边离地"}}) {
    Input55001 in{};
    in.storeys = b.storeys;
    in.opening = b.opening;
    in.sill = b.sill;
    const nq::Result<WindGlassReport> r = RunWindGlass(Make55001(in));
    ASSERT_FALSE(r) << b.storeys << b.opening << b.sill;
    EXPECT_EQ(r.field, b.field);
  }
}

// A pane whose area is 1.5 m^2 in mm but above it by a hair is flagged, and
// the report prints the area so that the hair shows.
TEST(Edition55001, AreaJustAboveTheBoundShows) {
  Input55001 in{{.width = "1000", .glassHeight = "1500.4"}};
  const WindGlassReport r = calc_test::MustRun(Make55001(in));
  ASSERT_TRUE(r.safetyGlass);
  EXPECT_TRUE(r.safetyGlass->byArea);
  bool shown = false;
  for (const ReportLine& line : r.lines) {
    shown = shown || line.text.find("A=1.5004m^2＞1.5m^2") != std::string::npos;
  }
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace nq::calc
