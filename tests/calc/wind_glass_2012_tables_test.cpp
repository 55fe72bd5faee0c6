// The code tables of the 2012 edition against the values printed in the
// codes: μz (GB50009-2012 Table 8.2.1) and βgz (Table 8.6.1) at every height
// and class, η, m and μ (JGJ102-2003 Tables 6.1.2-2, 6.1.2-1, 6.1.3) at and
// between their rows, fg (Table 5.2.1) and the grade (GB/T 7106-2008
// Table 1); then the wind-load decisions and the refusals of the 2012 run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "calc/glass_2012.h"
#include "calc/wind_glass.h"
#include "calc/wind_load_2012.h"
#include "tests/calc/calc_test_support.h"

namespace nq::calc {
namespace {

using calc_test::Input2012;
using calc_test::Make2012;
using calc_test::MustRun;

// Heights of the two tables, m (the last row is "≥550").
constexpr std::array<double, 21> kHeights = {5,   10,  15,  20,  30,  40,  50,  60,  70,  80, 90,
                                             100, 150, 200, 250, 300, 350, 400, 450, 500, 550};

// One height's row, with a to d standing for classes A to D. Rows pair with kHeights by index, so
// a new height needs an entry at the same place in kHeights, kMuz and kBetaGz. A table left short
// would still compile, with its last rows filled with zeros.
struct TableRow {
  double a, b, c, d;
};

// GB50009-2012 Table 8.2.1, μz by class A, B, C, D.
constexpr std::array<TableRow, 21> kMuz = {{
    {1.09, 1.00, 0.65, 0.51}, {1.28, 1.00, 0.65, 0.51}, {1.42, 1.13, 0.65, 0.51},
    {1.52, 1.23, 0.74, 0.51}, {1.67, 1.39, 0.88, 0.51}, {1.79, 1.52, 1.00, 0.60},
    {1.89, 1.62, 1.10, 0.69}, {1.97, 1.71, 1.20, 0.77}, {2.05, 1.79, 1.28, 0.84},
    {2.12, 1.87, 1.36, 0.91}, {2.18, 1.93, 1.43, 0.98}, {2.23, 2.00, 1.50, 1.04},
    {2.46, 2.25, 1.79, 1.33}, {2.64, 2.46, 2.03, 1.58}, {2.78, 2.63, 2.24, 1.81},
    {2.91, 2.77, 2.43, 2.02}, {2.91, 2.91, 2.60, 2.22}, {2.91, 2.91, 2.76, 2.40},
    {2.91, 2.91, 2.91, 2.58}, {2.91, 2.91, 2.91, 2.74}, {2.91, 2.91, 2.91, 2.91},
}};

// GB50009-2012 Table 8.6.1, βgz by class A, B, C, D.
constexpr std::array<TableRow, 21> kBetaGz = {{
    {1.65, 1.70, 2.05, 2.40}, {1.60, 1.70, 2.05, 2.40}, {1.57, 1.66, 2.05, 2.40},
    {1.55, 1.63, 1.99, 2.40}, {1.53, 1.59, 1.90, 2.40}, {1.51, 1.57, 1.85, 2.29},
    {1.49, 1.55, 1.81, 2.20}, {1.48, 1.54, 1.78, 2.14}, {1.48, 1.52, 1.75, 2.09},
    {1.47, 1.51, 1.73, 2.04}, {1.46, 1.50, 1.71, 2.01}, {1.46, 1.50, 1.69, 1.98},
    {1.43, 1.47, 1.63, 1.87}, {1.42, 1.45, 1.59, 1.79}, {1.41, 1.43, 1.57, 1.74},
    {1.40, 1.42, 1.54, 1.70}, {1.40, 1.41, 1.53, 1.67}, {1.40, 1.41, 1.51, 1.64},
    {1.40, 1.41, 1.50, 1.62}, {1.40, 1.41, 1.50, 1.60}, {1.40, 1.41, 1.50, 1.59},
}};

// Takes the factor as a callable of category and height, so that μz and βgz share one loop. It has
// to return void, because ASSERT_NE leaves the function with a plain return.
template <class Factor>
void ExpectTable(const std::array<TableRow, 21>& table, Factor factor, const char* what) {
  const char* classes[] = {"A类", "B类", "C类", "D类"};
  for (size_t i = 0; i < kHeights.size(); ++i) {
    const TableRow& row = table[i];
    // Same order as classes, so that k picks the class name and its column together.
    const double printed[] = {row.a, row.b, row.c, row.d};
    for (int k = 0; k < 4; ++k) {
      const TerrainCategory2012* c = FindTerrainCategory2012(classes[k]);
      ASSERT_NE(c, nullptr);
      // Half a unit of the second decimal: the formula has to round to the printed value. For B类
      // at 20 m, anything from 1.225 to 1.235 agrees with the printed 1.23.
      EXPECT_NEAR(factor(*c, kHeights[i]), printed[k], 0.005)
          << what << " " << classes[k] << " at " << kHeights[i] << " m";
    }
  }
}

TEST(Gb2012Tables, HeightFactorMatchesTable821) { ExpectTable(kMuz, HeightFactor2012, "μz"); }

TEST(Gb2012Tables, GustFactorMatchesTable861) { ExpectTable(kBetaGz, GustFactor2012, "βgz"); }

// Above zG the factors stay at their value there; below zmin at zmin.
TEST(Gb2012Tables, HeightsOutsideTheRangeAreHeld) {
  const TerrainCategory2012& b = *FindTerrainCategory2012("B类");
  // Exact equality, not nearness: both heights must be brought to the same calculation height
  // before the formula runs, so the results are the identical double.
  EXPECT_EQ(HeightFactor2012(b, 600.0), HeightFactor2012(b, 350.0));
  EXPECT_EQ(GustFactor2012(b, 2.0), GustFactor2012(b, 10.0));
  EXPECT_EQ(CalculationHeight2012(b, 3.0), 10.0);
  EXPECT_EQ(CalculationHeight2012(b, 1000.0), 350.0);
  // An unknown class gives a null pointer, not a default class, so callers have to check before
  // they dereference.
  EXPECT_EQ(FindTerrainCategory2012("E类"), nullptr);
}

// One point of a one-dimensional table: x is θ or the side ratio a/b, y the factor expected there.
struct Lookup {
  double x, y;
};

TEST(Jgj102Tables, ReductionFactorAtAndBetweenRows) {
  // Interpolation is linear: 7.5 lies midway between 5 (1.00) and 10 (0.96), which gives 0.98.
  // Outside the table the end values hold, so 4.9 gives 1.00 and 1000 gives 0.50.
  const Lookup cases[] = {{0.0, 1.00},   {4.9, 1.00},   {5.0, 1.00},   {7.5, 0.98},  {10.0, 0.96},
                          {30.0, 0.88},  {100.0, 0.68}, {135.0, 0.63}, {225.0, 0.555},
                          {400.0, 0.50}, {1000.0, 0.50}};
  // The tolerance leaves room for floating-point error only; a result rounded to the table's
  // decimals would fail at 225, where 0.555 is expected.
  for (const Lookup& c : cases) EXPECT_NEAR(ReductionFactor(c.x), c.y, 1e-12) << "θ=" << c.x;
}

TEST(Jgj102Tables, MomentCoefficientAtAndBetweenRows) {
  // The rows are unevenly spaced, so the weight must come from the two neighbouring rows. 0.125 is
  // midway between 0 (0.1250) and 0.25 (0.1230), hence 0.1240.
  const Lookup cases[] = {{0.0, 0.1250},  {0.125, 0.1240}, {0.25, 0.1230}, {0.33, 0.1180},
                          {0.45, 0.10575}, {0.80, 0.0628}, {0.825, 0.0602}, {0.975, 0.04625},
                          {1.00, 0.0442}};
  for (const Lookup& c : cases) EXPECT_NEAR(MomentCoefficient(c.x), c.y, 1e-12) << "a/b=" << c.x;
}

TEST(Jgj102Tables, DeflectionCoefficientAtAndBetweenRows) {
  // 0.10 is midway between 0 (0.01302) and 0.20 (0.01297), hence 0.012995, one digit more than the
  // rows carry.
  const Lookup cases[] = {{0.0, 0.01302},  {0.10, 0.012995}, {0.20, 0.01297}, {0.225, 0.012895},
                          {0.415, 0.01118}, {0.50, 0.01013}, {0.80, 0.00603}, {0.875, 0.005215},
                          {1.00, 0.00406}};
  for (const Lookup& c : cases) {
    EXPECT_NEAR(DeflectionCoefficient(c.x), c.y, 1e-12) << "a/b=" << c.x;
  }
}

TEST(Jgj102Tables, StrengthByTypeAndThickness) {
  const struct {
    const char* type;
    double t, fg;
  } cases[] = {{"浮法玻璃", 5, 28.0},    {"浮法玻璃", 12, 28.0},   {"浮法玻璃", 15, 24.0},
               {"浮法玻璃", 19, 24.0},   {"浮法玻璃", 20, 20.0},   {"钢化玻璃", 6, 84.0},
               {"钢化玻璃", 12, 84.0},   {"钢化玻璃", 15, 72.0},   {"钢化玻璃", 19, 72.0},
               {"钢化玻璃", 25, 59.0},
               // Between the bands (12 to 15 mm, 19 to 20 mm): the smaller
               // strength of the two bands.
               {"浮法玻璃", 12.5, 24.0}, {"钢化玻璃", 12.5, 72.0}, {"浮法玻璃", 19.5, 20.0},
               {"钢化玻璃", 19.5, 59.0}, {"浮法玻璃", 19.01, 20.0},
               {"半钢化玻璃", 6, 56.0}, {"半钢化玻璃", 15, 48.0}, {"半钢化玻璃", 20, 40.0},
               {"半钢化玻璃", 12.5, 48.0}};
  // Strength goes in steps and is not interpolated, so the comparison can be exact: float glass of
  // 12.5 mm gives 24, where a line from 28 at 12 mm to 24 at 15 mm would give about 27.3.
  for (const auto& c : cases) EXPECT_EQ(GlassStrength2012(c.type, c.t), c.fg) << c.type << c.t;
  EXPECT_FALSE(GlassStrength2012("夹丝玻璃", 6));
}

TEST(WindPressureGrade, RangesOfTable1) {
  const struct {
    double wk;
    int grade;
    const char* range;
  } cases[] = {{0.5, 1, "1.0kPa≤P3<1.5kPa"}, {1.0, 1, "1.0kPa≤P3<1.5kPa"},
               {1.499, 1, "1.0kPa≤P3<1.5kPa"}, {1.5, 2, "1.5kPa≤P3<2.0kPa"},
               {3.2, 5, "3.0kPa≤P3<3.5kPa"},  {4.999, 8, "4.5kPa≤P3<5.0kPa"},
               {5.0, 9, "P3≥5.0kPa"},         {7.3, 9, "P3≥5.0kPa"}};
  for (const auto& c : cases) {
    // The grades start at 1.0 kPa, so a smaller Wk is lifted to that first. Each further 0.5 kPa
    // adds a grade up to 9: 3.2 is four whole steps above 1.0, hence grade 5.
    EXPECT_EQ(WindPressureGrade(std::max(c.wk, 1.0)), c.grade) << c.wk;
    // Looked up by the expected grade, so a wrong grade above does not also spoil the check of the
    // text.
    EXPECT_EQ(WindPressureGradeRange(c.grade), c.range);
  }
}

// ------------------------------------------------------------- the run

const Wind2012Result& WindOf(const WindGlassReport& r) {
  // Static because the function returns a reference, which must outlive the call. When the report
  // does have a wind result the reference points into that report, so the report must be kept
  // alive while it is used.
  static const Wind2012Result none;
  return r.wind2012 ? *r.wind2012 : none;
}

// Matches a whole line, leading spaces included; a part of a line does not count.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Wind2012, InternalPressureAddsInTheUnfavourableSense) {
  for (const char* shape : {"1.0", "-1.0"}) {
    const WindGlassReport with = MustRun(Make2012({.shape = shape}));
    const WindGlassReport without = MustRun(Make2012({.shape = shape, .internal = false}));
    // μs is a magnitude: 0.2 is added to the size of the shape factor, so 1.0 and -1.0 both give
    // 1.2. Adding with the sign kept would shrink suction to 0.8.
    EXPECT_DOUBLE_EQ(WindOf(with).mus, 1.2) << shape;
    EXPECT_DOUBLE_EQ(WindOf(without).mus, 1.0) << shape;
    EXPECT_GT(WindOf(with).wk, WindOf(without).wk);
    EXPECT_TRUE(Has(calc::LineTexts(without.lines), "   μsi: 内部压力不计入"));
  }
  // The sign dropped from μs survives in the printed μsl and chooses between 负压 and 正压.
  EXPECT_TRUE(Has(calc::LineTexts(MustRun(Make2012({.shape = "-1.4"})).lines),
                  "   μsl: 风荷载局部体型系数:μsl=-1.4(负压)"));
  EXPECT_TRUE(Has(calc::LineTexts(MustRun(Make2012({.shape = "1.0"})).lines),
                  "   μsl: 风荷载局部体型系数:μsl=1.0(正压)"));
}

TEST(Wind2012, BasicPressureBelowThirtyIsRaised) {
  const WindGlassReport low = MustRun(Make2012({.pressure = "250"}));
  EXPECT_DOUBLE_EQ(WindOf(low).w0, 0.30);
  EXPECT_TRUE(Has(calc::LineTexts(low.lines), "   因为Wo<0.30kN/m^2,所以Wo取0.30kN/m^2计算!(GB50009-2012 第8.1.2条)"));
  // The report shows the pressure as entered, 250 N/m^2 as 0.250, although the calculation goes on
  // with 0.30.
  EXPECT_TRUE(Has(calc::LineTexts(low.lines), "   Wo: 50年一遇的基本风压:Wo=0.250kN/m^2"));
  const WindGlassReport at = MustRun(Make2012({.pressure = "300"}));
  // Exactly 0.30 is not below the limit, so nothing is raised and the flag stays false.
  EXPECT_FALSE(WindOf(at).w0Raised);
}

TEST(Wind2012, NoRoundingBeforeTheMinimums) {
  // A Wk just under 0.75 is raised although it prints as 0.750.
  const WindGlassReport base = MustRun(Make2012({.min075 = false}));
  // Read with the 0.75 minimum switched off, since a raised Wk would no longer be proportional to
  // the pressure.
  const double wk = WindOf(base).wk;
  ASSERT_GT(wk, 0.75);
  // Scale the pressure so that Wk falls a hair under 0.75.
  const double pressure = 350.0 * 0.7499999 / wk;
  // Six decimals are enough: the rounding shifts Wk by a few parts in 10^9, while the gap to 0.75
  // is about one part in 10^7. The string is a named variable because the input holds only a
  // pointer to its characters.
  const std::string text = std::to_string(pressure);
  const WindGlassReport r = MustRun(Make2012({.pressure = text.c_str()}));
  EXPECT_TRUE(WindOf(r).clamped075);
  EXPECT_EQ(WindOf(r).wk, 0.75);
  EXPECT_TRUE(Has(calc::LineTexts(r.lines), "   因为Wk<0.75kN/m^2,所以Wk取0.75kN/m^2计算!"));
}

TEST(Wind2012, ReturnPeriodIsPrinted) {
  const WindGlassReport r = MustRun(Make2012({.period = "100"}));
  EXPECT_TRUE(Has(calc::LineTexts(r.lines), "   本设计按100年一遇风压计算"));
  // The period changes the wording only. The entered 350 is taken as the pressure of that period
  // and is not converted from 50 years.
  EXPECT_TRUE(Has(calc::LineTexts(r.lines), "   Wo: 100年一遇的基本风压:Wo=0.350kN/m^2"));
}

// The 2001 report keeps its text whatever the 2012 inputs say.
TEST(Wind2012, The2001EditionIgnoresThe2012Inputs) {
  WindGlassInput in = calc_test::WorkedExample();
  // Run before the fields are changed, to give the text that the second run must repeat.
  const WindGlassReport before = MustRun(in);
  in.wind.internalPressure = false;
  in.wind.returnPeriod = "100";
  in.glass.innerType = "钢化玻璃";
  EXPECT_EQ(calc::LineTexts(MustRun(in).lines), calc::LineTexts(before.lines));
  EXPECT_EQ(before.edition, CodeEdition::Gb2001);
  EXPECT_FALSE(before.wind2012);
}

struct RefusalCase {
  const char* name;
  Input2012 in;
  const char* field;
};

class Refusal2012 : public ::testing::TestWithParam<RefusalCase> {};

// Calls RunWindGlass directly, because here the failed result is what is examined. The field must
// be the label of the offending box.
TEST_P(Refusal2012, NamesTheBox) {
  const RefusalCase& c = GetParam();
  nq::Result<WindGlassReport> r = RunWindGlass(Make2012(c.in));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.field, c.field) << r.error;
}

// Each case spoils one box and leaves the others usable, so the refusal can have one cause only.
// The inner pane cases also choose a two-pane category, since a single pane never reads those
// boxes.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Refusal2012,
    ::testing::Values(RefusalCase{"ShapeZero", {.shape = "0"}, "体型系数"},
                      RefusalCase{"ShapeText", {.shape = "迎风面"}, "体型系数"},
                      RefusalCase{"PressureText", {.pressure = "abc"}, "基本风压"},
                      RefusalCase{"HeightZero", {.height = "0"}, "计算处标高"},
                      RefusalCase{"TerrainUnknown", {.terrain = "E类"}, "地面类型"},
                      RefusalCase{"PeriodText", {.period = "五十"}, "重现期"},
                      RefusalCase{"PeriodZero", {.period = "0"}, "重现期"},
                      RefusalCase{"PeriodFraction", {.period = "2.5"}, "重现期"},
                      RefusalCase{"CategoryUnknown", {.glass = "双层玻璃"}, "玻璃类别"},
                      RefusalCase{"OuterTypeUnknown", {.outerType = "夹丝玻璃"}, "外片玻璃种类"},
                      RefusalCase{"InnerTypeUnknown",
                                  {.glass = "中空玻璃", .innerType = "夹丝玻璃"},
                                  "内片玻璃种类"},
                      RefusalCase{"InnerThicknessZero", {.glass = "夹层玻璃", .t2 = "0"},
                                  "内片玻璃厚度"},
                      RefusalCase{"WidthNegative", {.width = "-1200"}, "玻璃宽"}),
    [](const auto& info) { return std::string(info.param.name); });

// A single pane ignores the inner pane boxes, as in 2001.
TEST(Wind2012, SinglePaneIgnoresTheInnerPane) {
  // Both values would be refused for a two-pane category; here the run must succeed and print the
  // same lines as the untouched input.
  EXPECT_EQ(calc::LineTexts(MustRun(Make2012({.innerType = "夹丝玻璃", .t2 = "x"})).lines),
            calc::LineTexts(MustRun(Make2012({})).lines));
}

}  // namespace
}  // namespace nq::calc
