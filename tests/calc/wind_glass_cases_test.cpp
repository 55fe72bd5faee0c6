// The branch and digit decisions of the wind-load and glass calculation,
// case by case, and the refusal of unusable input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "calc/glass_check.h"
#include "calc/wind_glass.h"
#include "calc/wind_load.h"
#include "tests/calc/calc_test_support.h"

namespace nq::calc {
namespace {

using Lines = std::vector<std::string>;

using calc_test::MustRun;
using calc_test::WorkedExample;

Error MustRefuse(const WindGlassInput& in) {
  nq::Result<WindGlassReport> result = RunWindGlass(in);
  if (result) {
    ADD_FAILURE() << "not refused";
    return {};
  }
  return result.Failure();
}

bool Has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The line k places after the first line equal to anchor ("" if none).
std::string After(const Lines& lines, const std::string& anchor, int k) {
  auto it = std::find(lines.begin(), lines.end(), anchor);
  if (it == lines.end() || lines.end() - it <= k) return "<no line after " + anchor + ">";
  return *(it + k);
}

// The last line of section 一: the rounded Wk before any raise.
std::string WkLine(const Lines& lines) { return After(lines, "       Wk=βgz×μz×μs×Wo", 2); }

// ---------------------------------------------------------------- terrain

struct TerrainCase {
  const char* terrain;
  const char* mufLine;
  const char* mufValues;
  const char* muf;
  const char* betaLine;
  const char* betaValues;
  const char* beta;
  const char* muzLine;
  const char* muzValues;
  const char* muz;
  const char* wkValues;
  const char* wk;
};

void PrintTo(const TerrainCase& c, std::ostream* os) { *os << c.terrain; }

class TerrainClasses : public ::testing::TestWithParam<TerrainCase> {};

// Z = 40 m lies above z0 of every class: the bare formulas apply.
TEST_P(TerrainClasses, ClassBlockAndWk) {
  const TerrainCase& c = GetParam();
  WindGlassInput in = WorkedExample();
  in.wind.terrain = c.terrain;
  in.wind.height = "40";
  const Lines lines = calc::LineTexts(MustRun(in).lines);
  EXPECT_EQ(After(lines, c.mufLine, 1), c.mufValues);
  EXPECT_EQ(After(lines, c.mufLine, 2), c.muf);
  EXPECT_EQ(After(lines, c.betaLine, 1), c.betaValues);
  EXPECT_EQ(After(lines, c.betaLine, 2), c.beta);
  EXPECT_EQ(After(lines, c.muzLine, 1), c.muzValues);
  EXPECT_EQ(After(lines, c.muzLine, 2), c.muz);
  EXPECT_EQ(After(lines, "       Wk=βgz×μz×μs×Wo", 1), c.wkValues);
  EXPECT_EQ(WkLine(lines), c.wk);
  const std::string cls = c.terrain;
  EXPECT_TRUE(Has(lines, "   βgz: 高度z处的阵风系数(按" + cls + "地区计算):"));
  EXPECT_TRUE(Has(lines, "   μz: 高度z处的风压高度变化系数(按" + cls + "地区计算): (GB50009-2001)"));
}

INSTANTIATE_TEST_SUITE_P(
    AllFour, TerrainClasses,
    ::testing::Values(
        TerrainCase{.terrain = "A类",
                    .mufLine = "       μf=0.387×(Z/10)^(-0.12)",
                    .mufValues = "          =0.387×(40/10)^(-0.12)",
                    .muf = "          =0.328",
                    .betaLine = "       βgz=0.92×(1+2×μf)",
                    .betaValues = "           =0.92×(1+2×0.328)",
                    .beta = "           =1.523",
                    .muzLine = "       μz=1.379×(Z/10)^0.24",
                    .muzValues = "          =1.379×(40/10)^0.24",
                    .muz = "          =1.923",
                    .wkValues = "         =1.523×1.923×1.5×0.35",
                    .wk = "         =1.538kN/m^2"},
        TerrainCase{.terrain = "B类",
                    .mufLine = "       μf=0.5×(Z/10)^(-0.16)",
                    .mufValues = "          =0.5×(40/10)^(-0.16)",
                    .muf = "          =0.401",
                    .betaLine = "       βgz=0.89×(1+2×μf)",
                    .betaValues = "           =0.89×(1+2×0.401)",
                    .beta = "           =1.603",
                    .muzLine = "       μz=(Z/10)^0.32",
                    .muzValues = "          =(40/10)^0.32",
                    .muz = "          =1.558",
                    .wkValues = "         =1.603×1.558×1.5×0.35",
                    .wk = "         =1.311kN/m^2"},
        TerrainCase{.terrain = "C类",
                    .mufLine = "       μf=0.734×(Z/10)^(-0.22)",
                    .mufValues = "          =0.734×(40/10)^(-0.22)",
                    .muf = "          =0.541",
                    .betaLine = "       βgz=0.85×(1+2×μf)",
                    .betaValues = "           =0.85×(1+2×0.541)",
                    .beta = "           =1.770",
                    .muzLine = "       μz=0.616×(Z/10)^0.44",
                    .muzValues = "          =0.616×(40/10)^0.44",
                    .muz = "          =1.134",
                    .wkValues = "         =1.770×1.134×1.5×0.35",
                    .wk = "         =1.053kN/m^2"},
        TerrainCase{.terrain = "D类",
                    .mufLine = "       μf=1.2248×(Z/10)^(-0.3)",
                    .mufValues = "          =1.2248×(40/10)^(-0.3)",
                    .muf = "          =0.808",
                    .betaLine = "       βgz=0.8×(1+2×μf)",
                    .betaValues = "           =0.8×(1+2×0.808)",
                    .beta = "           =2.093",
                    .muzLine = "       μz=0.318×(Z/10)^0.6",
                    .muzValues = "          =0.318×(40/10)^0.6",
                    .muz = "          =0.731",
                    .wkValues = "         =2.093×0.731×1.5×0.35",
                    .wk = "         =0.803kN/m^2"}));

// --------------------------------------------------------- height below z0

struct LowHeightCase {
  const char* terrain;
  const char* height;
  const char* note;       // "" when no note line is written
  const char* mufValues;  // line 19: μf keeps Z
  const char* muzValues;  // line 25: μz at max(Z, z0)
  const char* muzLine;
};

void PrintTo(const LowHeightCase& c, std::ostream* os) { *os << c.terrain << " Z=" << c.height; }

class HeightBelowZ0 : public ::testing::TestWithParam<LowHeightCase> {};

TEST_P(HeightBelowZ0, MuzHeldAtZ0WithNote) {
  const LowHeightCase& c = GetParam();
  WindGlassInput in = WorkedExample();
  in.wind.terrain = c.terrain;
  in.wind.height = c.height;
  const Lines lines = calc::LineTexts(MustRun(in).lines);
  if (*c.note) {
    EXPECT_EQ(After(lines, c.muzLine, 1), c.note);
    EXPECT_EQ(After(lines, c.muzLine, 2), c.muzValues);
  } else {
    EXPECT_EQ(After(lines, c.muzLine, 1), c.muzValues);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("       注:", 0) == 0; }),
              0);
  }
  EXPECT_TRUE(Has(lines, c.mufValues));
}

INSTANTIATE_TEST_SUITE_P(
    EachClass, HeightBelowZ0,
    ::testing::Values(
        LowHeightCase{"A类", "4.5", "       注: Z=4.5m<5m,μz按Z=5m计算", "          =0.387×(4.5/10)^(-0.12)",
                      "          =1.379×(5/10)^0.24", "       μz=1.379×(Z/10)^0.24"},
        LowHeightCase{"A类", "5", "", "          =0.387×(5/10)^(-0.12)", "          =1.379×(5/10)^0.24",
                      "       μz=1.379×(Z/10)^0.24"},
        LowHeightCase{"B类", "9.99", "       注: Z=9.99m<10m,μz按Z=10m计算", "          =0.5×(9.99/10)^(-0.16)",
                      "          =(10/10)^0.32", "       μz=(Z/10)^0.32"},
        LowHeightCase{"B类", "10", "", "          =0.5×(10/10)^(-0.16)", "          =(10/10)^0.32",
                      "       μz=(Z/10)^0.32"},
        // Z is compared as stored: 9.9999999999 is 10 in single precision.
        LowHeightCase{"B类", "9.9999999999", "", "          =0.5×(10/10)^(-0.16)", "          =(10/10)^0.32",
                      "       μz=(Z/10)^0.32"},
        LowHeightCase{"C类", "3", "       注: Z=3m<15m,μz按Z=15m计算", "          =0.734×(3/10)^(-0.22)",
                      "          =0.616×(15/10)^0.44", "       μz=0.616×(Z/10)^0.44"},
        LowHeightCase{"C类", "15", "", "          =0.734×(15/10)^(-0.22)", "          =0.616×(15/10)^0.44",
                      "       μz=0.616×(Z/10)^0.44"},
        LowHeightCase{"D类", "29.5", "       注: Z=29.5m<30m,μz按Z=30m计算",
                      "          =1.2248×(29.5/10)^(-0.3)", "          =0.318×(30/10)^0.6",
                      "       μz=0.318×(Z/10)^0.6"},
        LowHeightCase{"D类", "30", "", "          =1.2248×(30/10)^(-0.3)", "          =0.318×(30/10)^0.6",
                      "       μz=0.318×(Z/10)^0.6"}));

// Below z0 μz is the value at z0, while μf and βgz follow Z.
TEST(WindLoad, BelowZ0MuzEqualsItsValueAtZ0) {
  WindLoadInput low{"基本风压", 350.0, "D类", "1.5", 1.5, 10.0f, false, false};
  WindLoadInput at = low;
  at.z = 30.0f;
  const WindLoadResult a = ComputeWindLoad(low);
  const WindLoadResult b = ComputeWindLoad(at);
  EXPECT_TRUE(a.zBelowZ0);
  EXPECT_FALSE(b.zBelowZ0);
  EXPECT_EQ(a.zmu, 30.0f);
  EXPECT_EQ(a.muz, b.muz);
  EXPECT_NE(a.muf, b.muf);
  EXPECT_FLOAT_EQ(a.muf, 1.2248f);
}

// ------------------------------------------------------------------ clamps

struct ClampCase {
  const char* shape;  // μs, which scales Wk
  bool clamp075;
  bool clamp100;
  const char* wk;     // line 29: before the raise
  bool line075;
  bool line100;
  const char* box;    // the value after the raise
  float designWk;
  const char* glassLoad;  // the glass check's trial line, loaded with the final value
};

void PrintTo(const ClampCase& c, std::ostream* os) {
  *os << "μs=" << c.shape << " min075=" << c.clamp075 << " min100=" << c.clamp100;
}

class MinimumOptions : public ::testing::TestWithParam<ClampCase> {};

TEST_P(MinimumOptions, LinesAndFinalValue) {
  const ClampCase& c = GetParam();
  WindGlassInput in = WorkedExample();
  in.wind.shape = c.shape;
  in.wind.min075 = c.clamp075;
  in.wind.min100 = c.clamp100;
  const WindGlassReport report = MustRun(in);
  const std::string l075 = "   因为Wk<0.75kN/m^2,所以Wk取0.75kN/m^2计算!";
  const std::string l100 = "   因为Wk<1.0kN/m^2,所以Wk取1.0kN/m^2计算!";
  EXPECT_EQ(WkLine(calc::LineTexts(report.lines)), c.wk);
  std::vector<std::string> expectedTail;
  if (c.line075) expectedTail.push_back(l075);
  if (c.line100) expectedTail.push_back(l100);
  expectedTail.push_back("");  // section 二 begins
  for (std::size_t k = 0; k < expectedTail.size(); ++k) {
    EXPECT_EQ(After(calc::LineTexts(report.lines), c.wk, static_cast<int>(k) + 1), expectedTail[k]) << k;
  }
  EXPECT_EQ(calc::BoxText(report.resultBox).substr(0, calc::BoxText(report.resultBox).find('\r')), std::string("风荷载标准值:Wk=") + c.box);
  EXPECT_EQ(report.designWk, c.designWk);
  EXPECT_EQ(After(calc::LineTexts(report.lines), "   C=1.4×Wk×A×10/3/K3", 1), c.glassLoad);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MinimumOptions,
    ::testing::Values(
        // Wk₀ = 2.1054 × 0.68 × 0.35 = 0.50109
        ClampCase{"0.68", true, true, "         =0.501kN/m^2", true, true, "1.000kN/m^2", 1.0f, "    =1.4×1×1.8×10/3/0.8"},
        ClampCase{"0.68", true, false, "         =0.501kN/m^2", true, false, "0.750kN/m^2", 0.75f, "    =1.4×0.75×1.8×10/3/0.8"},
        ClampCase{"0.68", false, true, "         =0.501kN/m^2", false, true, "1.000kN/m^2", 1.0f, "    =1.4×1×1.8×10/3/0.8"},
        ClampCase{"0.68", false, false, "         =0.501kN/m^2", false, false, "0.501kN/m^2", 0.501f, "    =1.4×0.501×1.8×10/3/0.8"},
        // Wk₀ = 0.99996, rounded to exactly 1.000: not below 1.0
        ClampCase{"1.357", false, true, "         =1.000kN/m^2", false, false, "1.000kN/m^2", 1.0f, "    =1.4×1×1.8×10/3/0.8"},
        ClampCase{"1.357", true, true, "         =1.000kN/m^2", false, false, "1.000kN/m^2", 1.0f, "    =1.4×1×1.8×10/3/0.8"},
        // Wk₀ = 0.81058: above 0.75, below 1.0
        ClampCase{"1.1", true, false, "         =0.811kN/m^2", false, false, "0.811kN/m^2", 0.811f, "    =1.4×0.811×1.8×10/3/0.8"},
        ClampCase{"1.1", true, true, "         =0.811kN/m^2", false, true, "1.000kN/m^2", 1.0f, "    =1.4×1×1.8×10/3/0.8"}));

// --------------------------------------------------------- rounding of Wk₀

struct TieCase {
  const char* shape;  // chosen so that Wk₀ × 1000 is exactly k + 0.5
  double wk0;
  const char* wk;
};

void PrintTo(const TieCase& c, std::ostream* os) { *os << "μs=" << c.shape; }

class WkTies : public ::testing::TestWithParam<TieCase> {};

TEST_P(WkTies, RoundToEvenThousandth) {
  const TieCase& c = GetParam();
  WindLoadInput in{"基本风压", 350.0, "B类", c.shape, std::stod(c.shape), 20.0f, false, false};
  const WindLoadResult r = ComputeWindLoad(in);
  ASSERT_EQ(r.wk0, c.wk0);
  WindGlassInput win = WorkedExample();
  win.wind.shape = c.shape;
  EXPECT_EQ(WkLine(calc::LineTexts(MustRun(win).lines)), c.wk);
}

INSTANTIATE_TEST_SUITE_P(Ties, WkTies,
                         ::testing::Values(TieCase{"1.5097234319576356", 1.1125, "         =1.112kN/m^2"},
                                           TieCase{"1.6752841139341133", 1.2345, "         =1.234kN/m^2"},
                                           TieCase{"1.6739270591638145", 1.2335, "         =1.234kN/m^2"}));

// ------------------------------------------------------------------------ ψ

TEST(BendingCoefficient, NodesSegmentsAndEnds) {
  struct {
    float r;
    float psi;
  } cases[] = {
      {0.25f, 0.123f},                          // a node takes the lower segment: its own value
      {0.5f, 0.1f},
      {0.8f, 0.0628f},
      {1.0f, 0.0442f},
      {0.0f, 0.0f},                             // no segment: a side of 0
      {-0.5f, 0.0f},
      {0.125f, 0.124f},                         // halfway in the first segment
      {0.675f, 0.0773f},                        // halfway between 0.65 and 0.70
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(BendingCoefficient(c.r), c.psi) << c.r;
  // Just above a node the upper segment starts from the node's value.
  EXPECT_NEAR(BendingCoefficient(std::nextafter(0.25f, 1.0f)), 0.123f, 1e-7f);
  EXPECT_LT(BendingCoefficient(std::nextafter(0.25f, 1.0f)), 0.123f);
}

struct PsiCase {
  const char* width;
  const char* height;
  const char* a;
  const char* b;
  const char* psi;
};

void PrintTo(const PsiCase& c, std::ostream* os) { *os << c.width << " x " << c.height; }

class PsiInReport : public ::testing::TestWithParam<PsiCase> {};

TEST_P(PsiInReport, ShorterSideAndCoefficient) {
  const PsiCase& c = GetParam();
  WindGlassInput in = WorkedExample();
  in.glass.width = c.width;
  in.glass.height = c.height;
  const Lines lines = calc::LineTexts(MustRun(in).lines);
  EXPECT_TRUE(Has(lines, std::string("   a: 玻璃短边边长: ") + c.a + "m"));
  EXPECT_TRUE(Has(lines, std::string("   b: 玻璃长边边长: ") + c.b + "m"));
  EXPECT_TRUE(Has(lines, std::string("       查JGJ102表5.4.1得: ") + c.psi));
}

INSTANTIATE_TEST_SUITE_P(Panes, PsiInReport,
                         ::testing::Values(PsiCase{"500", "2000", "0.500", "2.000", "0.1230"},
                                           PsiCase{"2000", "500", "0.500", "2.000", "0.1230"},
                                           PsiCase{"1000", "1000", "1.000", "1.000", "0.0442"},
                                           PsiCase{"330", "1000", "0.330", "1.000", "0.1180"},
                                           PsiCase{"1500", "1000", "1.000", "1.500", "0.0783"}));

// ------------------------------------------------------ glass type and kind

struct GlassCase {
  const char* category;
  const char* type;
  const char* thickness;
  const char* k3;
  const char* c;
  const char* selfWeightFirst;  // first self-weight line after the density
  const char* formula;          // S1
  const char* values;           // S2
  const char* result;           // S3
  const char* compare;          // S4
  const char* verdict;          // S5
  const char* box;              // the glass line of the result box
};

void PrintTo(const GlassCase& c, std::ostream* os) {
  *os << c.category << " " << c.type << " t=" << c.thickness;
}

class GlassKinds : public ::testing::TestWithParam<GlassCase> {};

TEST_P(GlassKinds, StrengthBlockAndBox) {
  const GlassCase& c = GetParam();
  WindGlassInput in = WorkedExample();
  in.glass.category = c.category;
  in.glass.outerType = c.type;
  in.glass.outerThickness = c.thickness;
  in.glass.innerThickness = "6";
  const WindGlassReport report = MustRun(in);
  const Lines& lines = calc::LineTexts(report.lines);
  EXPECT_TRUE(Has(lines, std::string("   K3:玻璃种类调整系数: ") + c.k3));
  EXPECT_EQ(After(lines, "   C=1.4×Wk×A×10/3/K3", 2), c.c);
  EXPECT_EQ(After(lines, "   玻璃的体积密度:25.6 kN/m^3", 1), c.selfWeightFirst);
  EXPECT_EQ(After(lines, "   σw: 玻璃所受应力:", 1), c.formula);
  EXPECT_EQ(After(lines, "   σw: 玻璃所受应力:", 2), c.values);
  EXPECT_EQ(After(lines, "   σw: 玻璃所受应力:", 3), c.result);
  EXPECT_EQ(After(lines, "   σw: 玻璃所受应力:", 4), c.compare);
  EXPECT_EQ(After(lines, "   σw: 玻璃所受应力:", 5), c.verdict);
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(After(lines, "   σw: 玻璃所受应力:", 6), "");
  EXPECT_EQ(calc::BoxText(report.resultBox), std::string("风荷载标准值:Wk=1.105kN/m^2\r\n\r\n") + c.box);
  // One strength check of the one stress the report computes, with the
  // verdict of S5.
  ASSERT_EQ(report.checks.size(), 1u);
  const CheckRecord& check = report.checks[0];
  EXPECT_EQ(check.name, "glass-strength");
  EXPECT_EQ(check.pane, 1);
  EXPECT_EQ(check.ok, std::string(c.verdict) == "   玻璃的强度满足!");
  EXPECT_EQ(check.limit, std::string(c.type) == "浮法玻璃" ? 28.0 : 84.0);
  EXPECT_EQ(check.ratio, check.value / check.limit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlassKinds,
    ::testing::Values(
        // A single tempered pane: K3 3, fg 84.
        GlassCase{"单片玻璃", "钢化玻璃", "5", "3", "    =3.094", "   t: 玻璃板块厚度: 5mm",
                  "   σw=6×ψ×1.4×q×a^2×1000/t^2", "      =6×0.0628×1.4×1.105×1.200^2×1000/5^2",
                  "      =33.5756N/mm^2", "   33.5756N/mm^2≤fg=84.000N/mm^2", "   玻璃的强度满足!",
                  "玻璃的强度:σw=33.576N/mm^2≤fg=84.000N/mm^2玻璃的强度满足!"},
        // Laminated: (1.25 × 4)² = 5², so the stress of the single 5 mm pane.
        GlassCase{"夹层玻璃", "浮法玻璃", "4", "1.5", "    =6.188", "   Bt_W: 夹层玻璃外侧玻璃厚度: 4mm",
                  "   σw=6×ψ×1.4×q×a^2×1000/(1.25×t)^2",
                  "      =6×0.0628×1.4×1.105×1.200^2×1000/(1.25×4)^2", "      =33.5756N/mm^2",
                  "   33.5756N/mm^2＞fg=28.000N/mm^2", "   玻璃的强度不能满足!",
                  "玻璃的强度:σw=33.576N/mm^2＞fg=28.000N/mm^2玻璃的强度不能满足!"},
        GlassCase{"夹层玻璃", "浮法玻璃", "5", "1.5", "    =6.188", "   Bt_W: 夹层玻璃外侧玻璃厚度: 5mm",
                  "   σw=6×ψ×1.4×q×a^2×1000/(1.25×t)^2",
                  "      =6×0.0628×1.4×1.105×1.200^2×1000/(1.25×5)^2", "      =21.48838N/mm^2",
                  "   21.48838N/mm^2≤fg=28.000N/mm^2", "   玻璃的强度满足!",
                  "玻璃的强度:σw=21.488N/mm^2≤fg=28.000N/mm^2玻璃的强度满足!"},
        // Insulating: ψ and σw with fixed decimals.
        GlassCase{"中空玻璃", "浮法玻璃", "4", "1.5", "    =6.188", "   Bt_W: 中空玻璃外侧玻璃厚度: 4mm",
                  "   σw=6×ψ×1.4×q×a^2×1000/(1.2×t)^2",
                  "      =6×0.0628×1.4×1.105×1.200^2×1000/(1.2×4)^2", "      =36.432N/mm^2",
                  "   36.432N/mm^2＞fg=28.000N/mm^2", "   玻璃的强度不能满足!",
                  "玻璃的强度:σw=36.432N/mm^2＞fg=28.000N/mm^2玻璃的强度不能满足!"},
        // Tempered glass gives fg 84 in every category, K3 stays 1.5.
        GlassCase{"中空玻璃", "钢化玻璃", "4", "1.5", "    =6.188", "   Bt_W: 中空玻璃外侧玻璃厚度: 4mm",
                  "   σw=6×ψ×1.4×q×a^2×1000/(1.2×t)^2",
                  "      =6×0.0628×1.4×1.105×1.200^2×1000/(1.2×4)^2", "      =36.432N/mm^2",
                  "   36.432N/mm^2≤fg=84.000N/mm^2", "   玻璃的强度满足!",
                  "玻璃的强度:σw=36.432N/mm^2≤fg=84.000N/mm^2玻璃的强度满足!"}));

// Between two nodes of the table (1000 × 1500: r = 2/3) ψ has more digits
// than four: the stress line of a single or laminated pane prints it in
// general form, that of an insulating unit with four decimals, as line 38.
TEST(GlassCheck, PsiInTheStressLineByCategory) {
  struct {
    const char* category;
    const char* values;
  } cases[] = {
      {"单片玻璃", "      =6×0.07833333×1.4×1.105×1.000^2×1000/5^2"},
      {"夹层玻璃", "      =6×0.07833333×1.4×1.105×1.000^2×1000/(1.25×5)^2"},
      {"中空玻璃", "      =6×0.0783×1.4×1.105×1.000^2×1000/(1.2×5)^2"},
  };
  for (const auto& c : cases) {
    WindGlassInput in = WorkedExample();
    in.glass.category = c.category;
    in.glass.width = "1000";
    in.glass.height = "1500";
    const Lines lines = calc::LineTexts(MustRun(in).lines);
    EXPECT_TRUE(Has(lines, "       查JGJ102表5.4.1得: 0.0783")) << c.category;
    EXPECT_EQ(After(lines, "   σw: 玻璃所受应力:", 2), c.values) << c.category;
  }
}

TEST(GlassCheck, TrialThicknessIsInformationOnly) {
  WindGlassInput in = WorkedExample();
  in.glass.outerType = "钢化玻璃";
  const Lines lines = calc::LineTexts(MustRun(in).lines);
  EXPECT_EQ(After(lines, "   T=2×(1+C)^0.5-2", 2), "    =2.047mm");
  EXPECT_EQ(After(lines, "   T=2×(1+C)^0.5-2", 3), "    玻璃选取厚度为: 5mm");
  EXPECT_TRUE(Has(lines, "      =6×0.0628×1.4×1.105×1.200^2×1000/5^2"));
}

TEST(GlassCheck, InsulatingSelfWeightOuterFirst) {
  WindGlassInput in = WorkedExample();
  in.glass.category = "中空玻璃";
  in.glass.outerThickness = "5";
  in.glass.innerThickness = "6";
  const Lines lines = calc::LineTexts(MustRun(in).lines);
  EXPECT_EQ(After(lines, "   玻璃的体积密度:25.6 kN/m^3", 1), "   Bt_W: 中空玻璃外侧玻璃厚度: 5mm");
  EXPECT_EQ(After(lines, "   玻璃的体积密度:25.6 kN/m^3", 2), "   Bt_L: 中空玻璃内侧玻璃厚度: 6mm");
  EXPECT_EQ(After(lines, "   玻璃的体积密度:25.6 kN/m^3", 3), "   GAk=25.6×(Bt_L+Bt_W)/1000");
  EXPECT_EQ(After(lines, "   玻璃的体积密度:25.6 kN/m^3", 4), "      =25.6×(5+6)/1000");
  EXPECT_EQ(After(lines, "   玻璃的体积密度:25.6 kN/m^3", 5), "      =0.282kN/m^2");
}

// The verdict compares the stored single stress with fg: equal passes, one
// step of single precision above fails although both print as 28.
TEST(GlassCheck, StressEqualToStrengthPasses) {
  struct {
    const char* width;
    const char* compare;
    const char* verdict;
    const char* box;
  } cases[] = {
      {"961.7747068405151", "   28N/mm^2≤fg=28.000N/mm^2", "   玻璃的强度满足!",
       "玻璃的强度:σw=28.000N/mm^2≤fg=28.000N/mm^2玻璃的强度满足!"},
      {"961.7747664451599", "   28N/mm^2＞fg=28.000N/mm^2", "   玻璃的强度不能满足!",
       "玻璃的强度:σw=28.000N/mm^2＞fg=28.000N/mm^2玻璃的强度不能满足!"},
  };
  for (const auto& c : cases) {
    WindGlassInput in = WorkedExample();
    in.glass.width = c.width;
    const WindGlassReport report = MustRun(in);
    EXPECT_EQ(After(calc::LineTexts(report.lines), "   σw: 玻璃所受应力:", 3), "      =28N/mm^2") << c.width;
    EXPECT_EQ(After(calc::LineTexts(report.lines), "   σw: 玻璃所受应力:", 4), c.compare) << c.width;
    EXPECT_EQ(After(calc::LineTexts(report.lines), "   σw: 玻璃所受应力:", 5), c.verdict) << c.width;
    EXPECT_EQ(calc::BoxText(report.resultBox).substr(calc::BoxText(report.resultBox).rfind('\n') + 1), c.box) << c.width;
  }
}

// ------------------------------------------------------- precision classes

// Inputs whose printed digits differ between single and double precision,
// or between arithmetic in double and in single, at the value named.
struct PrecisionCase {
  const char* what;
  void (*change)(WindGlassInput&);
  const char* anchor;  // a line of the report
  int offset;          // the line checked, counted from the anchor
  const char* line;
};

void PrintTo(const PrecisionCase& c, std::ostream* os) { *os << c.what; }

class PrecisionClasses : public ::testing::TestWithParam<PrecisionCase> {};

TEST_P(PrecisionClasses, PrintedDigits) {
  const PrecisionCase& c = GetParam();
  WindGlassInput in = WorkedExample();
  c.change(in);
  EXPECT_EQ(After(calc::LineTexts(MustRun(in).lines), c.anchor, c.offset), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PrecisionClasses,
    ::testing::Values(
        // Wo printed: 0.35049999 in double has three decimals 0.350; the
        // single value computed with reads 0.3505.
        PrecisionCase{"Wo printed in double", [](WindGlassInput& in) { in.wind.pressure = "350.49999"; },
                      "   Wk: 作用在门窗上的风荷载的标准值(kN/m^2)", 2,
                      "   Wo: 50年一遇的最大风压:Wo=0.350kN/m^2"},
        // 0.3505 in double rounds up; the single nearest to it lies below.
        PrecisionCase{"Wo printed from the double itself", [](WindGlassInput& in) { in.wind.pressure = "350.5"; },
                      "   Wk: 作用在门窗上的风荷载的标准值(kN/m^2)", 2, "   Wo: 50年一遇的最大风压:Wo=0.351kN/m^2"},
        PrecisionCase{"Wo computed in single", [](WindGlassInput& in) { in.wind.pressure = "350.49999"; },
                      "       Wk=βgz×μz×μs×Wo", 1, "         =1.687×1.248×1.5×0.3505"},
        // Z is the single value of the typed height.
        PrecisionCase{"Z in single", [](WindGlassInput& in) { in.wind.height = "20.00000001"; },
                      "       μf=0.5×(Z/10)^(-0.16)", 1, "          =0.5×(20/10)^(-0.16)"},
        // B and H are printed from the double values, A from single.
        PrecisionCase{"B in general form in double", [](WindGlassInput& in) { in.glass.width = "1200.49999"; },
                      "(1) 校核部位玻璃面积:", 1, "   B: 玻璃分格宽: 1.20049999m"},
        PrecisionCase{"H in general form in double", [](WindGlassInput& in) { in.glass.height = "1500.49999"; },
                      "(1) 校核部位玻璃面积:", 2, "   H: 玻璃分格高: 1.50049999m"},
        PrecisionCase{"H with three decimals in double", [](WindGlassInput& in) { in.glass.height = "1500.49999"; },
                      "   A=B×H", 1, "    =1.500×1.200"},
        // 1448 × 570 / 10^6 = 0.82536 from the double product; the product of
        // the single sides in metres would be 0.8253599.
        PrecisionCase{"A from the product in double",
                      [](WindGlassInput& in) {
                        in.glass.width = "1448";
                        in.glass.height = "570";
                      },
                      "   C=1.4×Wk×A×10/3/K3", 1, "    =1.4×1.105×0.82536×10/3/0.8"},
        // C = 0.75 × 1.4 × 1.5416 × 10 / 3 / 0.8 in double is stored as the
        // single 6.7445 (7 digits), hence 6.745; single arithmetic gives 6.744.
        PrecisionCase{"C in double",
                      [](WindGlassInput& in) {
                        in.wind.shape = "0.68";
                        in.glass.width = "656";
                        in.glass.height = "2350";
                      },
                      "   C=1.4×Wk×A×10/3/K3", 2, "    =6.745"},
        // T = 2 × (1 + 11.08779)^0.5 − 2 = 4.9534999789 in double: 4.953; the
        // same value stored single reads 4.9535 and would print 4.954.
        PrecisionCase{"T in double",
                      [](WindGlassInput& in) {
                        in.wind.shape = "0.68";
                        in.glass.width = "1427";
                        in.glass.height = "1776";
                      },
                      "   T=2×(1+C)^0.5-2", 2, "    =4.953mm"},
        // C = 13.828 (single); 2 × (1 + C)^0.5 − 2 = 5.70150003 in double, while
        // the square root in single gives 5.7014999.
        PrecisionCase{"T from the square root in double",
                      [](WindGlassInput& in) {
                        in.wind.shape = "0.68";
                        in.glass.category = "中空玻璃";
                        in.glass.width = "2244";
                        in.glass.height = "2641";
                      },
                      "   T=2×(1+C)^0.5-2", 2, "    =5.702mm"},
        // 25.6 × (5.019530773 + 5) / 1000 = 0.25649998779 in double: 0.256;
        // stored single it would read 0.2565 and print 0.257.
        PrecisionCase{"GAk in double",
                      [](WindGlassInput& in) {
                        in.glass.category = "中空玻璃";
                        in.glass.innerThickness = "5.019530773162842";
                      },
                      "   GAk=25.6×(Bt_L+Bt_W)/1000", 2, "      =0.256kN/m^2"},
        // The thickness as picked is printed as it stands, t as its single value.
        PrecisionCase{"thickness as picked", [](WindGlassInput& in) { in.glass.outerThickness = "5.00000001"; },
                      "   T=2×(1+C)^0.5-2", 3, "    玻璃选取厚度为: 5.00000001mm"},
        PrecisionCase{"t in single", [](WindGlassInput& in) { in.glass.outerThickness = "5.00000001"; },
                      "   玻璃的体积密度:25.6 kN/m^3", 1, "   t: 玻璃板块厚度: 5mm"}),
    [](const ::testing::TestParamInfo<PrecisionCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

// ------------------------------------------------- values read with the whole text

TEST(WindLoad, GroupedPressureComputesWithItsWholeValue) {
  WindGlassInput in = WorkedExample();
  in.wind.pressure = "1,000";
  const Lines lines = calc::LineTexts(MustRun(in).lines);
  EXPECT_TRUE(Has(lines, "   Wo: 50年一遇的最大风压:Wo=1.000kN/m^2"));
  EXPECT_EQ(After(lines, "       Wk=βgz×μz×μs×Wo", 1), "         =1.687×1.248×1.5×1");
  EXPECT_EQ(WkLine(lines), "         =3.158kN/m^2");
}

TEST(WindLoad, ShapeCoefficientPrintedAsTyped) {
  WindGlassInput in = WorkedExample();
  in.wind.shape = "1.50";
  const Lines lines = calc::LineTexts(MustRun(in).lines);
  EXPECT_TRUE(Has(lines, "   μs: 风荷载体型系数:μs=1.50"));
  EXPECT_EQ(After(lines, "       Wk=βgz×μz×μs×Wo", 1), "         =1.687×1.248×1.50×0.35");
  EXPECT_EQ(WkLine(lines), "         =1.105kN/m^2");
}

// ---------------------------------------------------------------- refusals

struct RefusalCase {
  const char* what;
  void (*change)(WindGlassInput&);
  Error expected;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

const Error kShapeMagnitude = Refused("体型系数", "“体型系数”必须大于0,请输入体型系数的绝对值!");
const Error kTerrainEntries = NotAChoice("地面类型", "A类、B类、C类或D类");
const Error kCategoryEntries = NotAChoice("玻璃类别", "单片玻璃、中空玻璃或夹层玻璃");
const Error kOuterTypeEntries = NotAChoice("外片玻璃种类", "浮法玻璃或钢化玻璃");

TEST_P(Refusals, NamesTheBox) {
  const RefusalCase& c = GetParam();
  WindGlassInput in = WorkedExample();
  c.change(in);
  const Error r = MustRefuse(in);
  EXPECT_EQ(r.field, c.expected.field);
  EXPECT_EQ(r.message, c.expected.message);
}

INSTANTIATE_TEST_SUITE_P(
    EachBox, Refusals,
    ::testing::Values(
        RefusalCase{"empty pressure", [](WindGlassInput& in) { in.wind.pressure = ""; }, NotANumber("基本风压")},
        RefusalCase{"pressure with unit", [](WindGlassInput& in) { in.wind.pressure = "350N"; },
                    NotANumber("基本风压")},
        RefusalCase{"huge pressure", [](WindGlassInput& in) { in.wind.pressure = "1e400"; },
                    NotANumber("基本风压")},
        RefusalCase{"empty shape", [](WindGlassInput& in) { in.wind.shape = ""; }, NotANumber("体型系数")},
        RefusalCase{"letters as shape", [](WindGlassInput& in) { in.wind.shape = "abc"; },
                    NotANumber("体型系数")},
        RefusalCase{"zero height", [](WindGlassInput& in) { in.wind.height = "0"; }, NotPositive("计算处标高")},
        RefusalCase{"negative height", [](WindGlassInput& in) { in.wind.height = "-5"; }, NotPositive("计算处标高")},
        RefusalCase{"letters as height", [](WindGlassInput& in) { in.wind.height = "abc"; },
                    NotPositive("计算处标高")},
        RefusalCase{"height zero in single", [](WindGlassInput& in) { in.wind.height = "1e-50"; },
                    NotPositive("计算处标高")},
        RefusalCase{"empty width", [](WindGlassInput& in) { in.glass.width = ""; }, NotANumber("玻璃宽")},
        RefusalCase{"zero width", [](WindGlassInput& in) { in.glass.width = "0"; }, NotPositive("玻璃宽")},
        RefusalCase{"negative width", [](WindGlassInput& in) { in.glass.width = "-1200"; }, NotPositive("玻璃宽")},
        RefusalCase{"letters as glass height", [](WindGlassInput& in) { in.glass.height = "x"; },
                    NotANumber("玻璃高")},
        RefusalCase{"zero glass height", [](WindGlassInput& in) { in.glass.height = "0"; }, NotPositive("玻璃高")},
        RefusalCase{"empty outer thickness", [](WindGlassInput& in) { in.glass.outerThickness = ""; },
                    NotANumber("外片玻璃厚度")},
        RefusalCase{"zero outer thickness", [](WindGlassInput& in) { in.glass.outerThickness = "0"; },
                    NotPositive("外片玻璃厚度")},
        RefusalCase{"outer thickness zero in single", [](WindGlassInput& in) { in.glass.outerThickness = "1e-50"; },
                    NotPositive("外片玻璃厚度")},
        RefusalCase{"empty inner thickness",
                    [](WindGlassInput& in) {
                      in.glass.category = "中空玻璃";
                      in.glass.innerThickness = "";
                    },
                    NotANumber("内片玻璃厚度")},
        RefusalCase{"zero inner thickness",
                    [](WindGlassInput& in) {
                      in.glass.category = "夹层玻璃";
                      in.glass.innerThickness = "0";
                    },
                    NotPositive("内片玻璃厚度")},
        // Window order: the first unusable box is named.
        RefusalCase{"pressure before width",
                    [](WindGlassInput& in) {
                      in.wind.pressure = "x";
                      in.glass.width = "0";
                    },
                    NotANumber("基本风压")},
        RefusalCase{"height before outer thickness",
                    [](WindGlassInput& in) {
                      in.wind.height = "0";
                      in.glass.outerThickness = "x";
                    },
                    NotPositive("计算处标高")},
        RefusalCase{"height beyond single before width",
                    [](WindGlassInput& in) {
                      in.wind.height = "1e39";
                      in.glass.width = "x";
                    },
                    NotFinite("计算处标高")},
        // Values of no physical meaning, tested on the double read from the
        // box: a pressure or a shape coefficient of 0 or below would give a
        // wind load of 0 or below and glass that always passes.
        RefusalCase{"negative load",
                    [](WindGlassInput& in) {
                      in.wind.pressure = "-350";
                      in.wind.min075 = false;
                      in.wind.min100 = false;
                    },
                    NotPositive("基本风压")},
        RefusalCase{"negative pressure raised by a minimum",
                    [](WindGlassInput& in) { in.wind.pressure = "-350"; }, NotPositive("基本风压")},
        RefusalCase{"zero pressure", [](WindGlassInput& in) { in.wind.pressure = "0"; },
                    NotPositive("基本风压")},
        RefusalCase{"minus zero pressure", [](WindGlassInput& in) { in.wind.pressure = "-0"; },
                    NotPositive("基本风压")},
        RefusalCase{"pressure zero in double", [](WindGlassInput& in) { in.wind.pressure = "1e-400"; },
                    NotPositive("基本风压")},
        // The height is read by its leading number, which stops at a comma:
        // a decimal comma is refused instead of cutting the height.
        RefusalCase{"height with a decimal comma", [](WindGlassInput& in) { in.wind.height = "1,5"; },
                    NotANumber("计算处标高")},
        RefusalCase{"height with a comma and unit", [](WindGlassInput& in) { in.wind.height = "20,5m"; },
                    NotANumber("计算处标高")},
        RefusalCase{"zero shape", [](WindGlassInput& in) { in.wind.shape = "0"; }, kShapeMagnitude},
        RefusalCase{"negative shape", [](WindGlassInput& in) { in.wind.shape = "-1.5"; },
                    kShapeMagnitude},
        RefusalCase{"shape zero in double", [](WindGlassInput& in) { in.wind.shape = "1e-400"; },
                    kShapeMagnitude},
        // Positive, but so small that Wk rounds to 0.000 and every check
        // passes unloaded (with a minimum box ticked it is raised instead).
        RefusalCase{"shape too small to load",
                    [](WindGlassInput& in) {
                      in.wind.shape = "0.00001";
                      in.wind.min075 = false;
                    },
                    NoWindLoad("体型系数", "基本风压")},
        // A pressure below 100 N/m^2 is one typed in kN/m^2, minimum boxes
        // ticked or not.
        RefusalCase{"pressure too small to load",
                    [](WindGlassInput& in) {
                      in.wind.pressure = "0.001";
                      in.wind.min075 = false;
                    },
                    PressureInKilonewtons("基本风压", "0.001", "1")},
        // A drop-down text that is none of its entries: an unknown class gave
        // Wk = 0, an unknown category no glass check, an unknown pane type
        // the strength of tempered glass.
        RefusalCase{"class E", [](WindGlassInput& in) { in.wind.terrain = "E类"; }, kTerrainEntries},
        RefusalCase{"class without its suffix", [](WindGlassInput& in) { in.wind.terrain = "B"; }, kTerrainEntries},
        RefusalCase{"class lower case", [](WindGlassInput& in) { in.wind.terrain = "b类"; }, kTerrainEntries},
        RefusalCase{"class with a blank", [](WindGlassInput& in) { in.wind.terrain = "B类 "; },
                    kTerrainEntries},
        RefusalCase{"empty class", [](WindGlassInput& in) { in.wind.terrain = ""; }, kTerrainEntries},
        RefusalCase{"category cut short", [](WindGlassInput& in) { in.glass.category = "中空"; },
                    kCategoryEntries},
        RefusalCase{"unknown category", [](WindGlassInput& in) { in.glass.category = "双层玻璃"; },
                    kCategoryEntries},
        RefusalCase{"empty category", [](WindGlassInput& in) { in.glass.category = ""; }, kCategoryEntries},
        RefusalCase{"pane type cut short", [](WindGlassInput& in) { in.glass.outerType = "浮法"; },
                    kOuterTypeEntries},
        RefusalCase{"half tempered pane", [](WindGlassInput& in) { in.glass.outerType = "半钢化玻璃"; },
                    kOuterTypeEntries},
        RefusalCase{"empty pane type", [](WindGlassInput& in) { in.glass.outerType = ""; },
                    kOuterTypeEntries},
        // The order of the checks: the pressure, the shape coefficient and
        // the height before the class; the sizes before the category; the
        // pane type before its thickness.
        RefusalCase{"pressure before class",
                    [](WindGlassInput& in) {
                      in.wind.pressure = "0";
                      in.wind.terrain = "E类";
                    },
                    NotPositive("基本风压")},
        RefusalCase{"shape before class",
                    [](WindGlassInput& in) {
                      in.wind.terrain = "E类";
                      in.wind.shape = "-1";
                    },
                    kShapeMagnitude},
        RefusalCase{"width before category",
                    [](WindGlassInput& in) {
                      in.glass.category = "中空";
                      in.glass.width = "0";
                    },
                    NotPositive("玻璃宽")},
        RefusalCase{"width before pane type",
                    [](WindGlassInput& in) {
                      in.glass.width = "-1";
                      in.glass.outerType = "浮法";
                    },
                    NotPositive("玻璃宽")},
        RefusalCase{"pane type before thickness",
                    [](WindGlassInput& in) {
                      in.glass.outerType = "浮法";
                      in.glass.outerThickness = "0";
                    },
                    kOuterTypeEntries},
        RefusalCase{"pressure beyond single", [](WindGlassInput& in) { in.wind.pressure = "1e300"; },
                    NotFinite("基本风压")},
        RefusalCase{"height beyond single", [](WindGlassInput& in) { in.wind.height = "1e39"; },
                    NotFinite("计算处标高")},
        RefusalCase{"width beyond single", [](WindGlassInput& in) { in.glass.width = "1e300"; },
                    NotFinite("玻璃宽、玻璃高")},
        // Wo = 3.4e38 still fits a single, the rounded Wk no longer does.
        RefusalCase{"wind load beyond single", [](WindGlassInput& in) { in.wind.pressure = "3.4e41"; },
                    NotFinite("基本风压、体型系数、计算处标高")},
        // A thickness above zero in single whose square leaves the stress
        // beyond single.
        RefusalCase{"stress beyond single", [](WindGlassInput& in) { in.glass.outerThickness = "1e-30"; },
                    NotFinite("基本风压、体型系数、计算处标高、玻璃宽、玻璃高、外片玻璃厚度")}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

TEST(WindGlassRefusal, InnerThicknessNotReadForASinglePane) {
  WindGlassInput in = WorkedExample();
  in.glass.innerThickness = "";
  EXPECT_TRUE(RunWindGlass(in));
}

// A grouped height is its whole value, not the digits before the comma.
TEST(WindGlassRefusal, GroupedHeightIsItsWholeValue) {
  WindGlassInput in = WorkedExample();
  in.wind.height = "1,020";
  const Lines lines = calc::LineTexts(MustRun(in).lines);
  EXPECT_TRUE(Has(lines, "          =0.5×(1020/10)^(-0.16)"));
}

// The height box takes its own unit after the number and gives the report
// of the plain number; another unit is refused naming the value meant; any
// other text after the number is a typo that was read by its leading
// number ("1OO" as 1 m), refused in both editions.
TEST(WindGlassRefusal, HeightTakesItsUnitAndRefusesOtherText) {
  for (CodeEdition edition : {CodeEdition::Gb2001, CodeEdition::Gb2012}) {
    WindGlassInput in = WorkedExample();
    in.edition = edition;
    in.wind.height = "20";
    const Lines plain = calc::LineTexts(MustRun(in).lines);
    for (const char* text : {"20m", "20 m", "20米", " 20 米\t", "\t20"}) {
      in.wind.height = text;
      EXPECT_EQ(calc::LineTexts(MustRun(in).lines), plain) << text;
    }
    in.wind.height = "20mm";
    EXPECT_EQ(MustRefuse(in).message, "计算处标高的单位是m: 20 mm 应输入 0.02");
    for (const char* text : {"1OO", "3.O", "&H14", "12abc", "20 m2", "1.2.3", "1.5e", "1D2",
                             "2 0", "20m\xEF\xBC\x90"}) {
      in.wind.height = text;
      const Error r = MustRefuse(in);
      EXPECT_EQ(r.field, "计算处标高") << text;
      EXPECT_EQ(r.message, NotANumber("计算处标高").message) << text;
    }
  }
}

// A pane size above 0 but below 1 mm is refused in both editions (a width
// of 1e-40 mm left the pane unloaded and passing); 1 mm is computed.
TEST(WindGlassRefusal, PaneSizeBelowOneMillimetre) {
  for (CodeEdition edition : {CodeEdition::Gb2001, CodeEdition::Gb2012}) {
    const struct {
      const char *width, *height, *field;
    } cases[] = {{"1e-40", "1500", "玻璃宽"}, {"0.999", "1500", "玻璃宽"}, {"1200", "0.5", "玻璃高"}};
    for (const auto& c : cases) {
      WindGlassInput in = WorkedExample();
      in.edition = edition;
      in.glass.width = c.width;
      in.glass.height = c.height;
      const Error r = MustRefuse(in);
      EXPECT_EQ(r.field, c.field) << c.width << " " << c.height;
      EXPECT_EQ(r.message, std::string("“") + c.field + "”不能小于1mm,请重新输入!");
    }
    WindGlassInput in = WorkedExample();
    in.edition = edition;
    in.glass.width = "1";
    in.glass.height = "1";
    MustRun(in);
  }
}

// The 2012 edition computes in double but refuses what lies beyond the
// single range as the 2001 edition does: 1e38 × 1e38 gave Wk = 1.5e73
// kN/m^2 and a passing pane.
TEST(WindGlassRefusal, Edition2012RefusesValuesBeyondSingle) {
  // The 2001 edition holds the pane's width in double and its long side in
  // metres in single: a width of 1e39 mm is computed there.
  const struct {
    const char *pressure, *shape, *height, *width;
    const char* field;
    bool refusedBy2001;
  } cases[] = {
      {"1e38", "1e38", "20", "1200", "基本风压、体型系数、计算处标高", true},
      {"1e300", "1.5", "20", "1200", "基本风压", true},
      {"350", "1e39", "20", "1200", "体型系数", true},
      {"350", "-1e39", "20", "1200", "体型系数", true},
      {"350", "1.5", "1e39", "1200", "计算处标高", true},
      {"350", "1.5", "20", "1e39", "玻璃宽、玻璃高、外片玻璃厚度、内片玻璃厚度", false},
  };
  for (const auto& c : cases) {
    for (CodeEdition edition : {CodeEdition::Gb2001, CodeEdition::Gb2012}) {
      if (edition == CodeEdition::Gb2001 && !c.refusedBy2001) continue;
      WindGlassInput in = WorkedExample();
      in.edition = edition;
      in.wind.pressure = c.pressure;
      in.wind.shape = c.shape;
      in.wind.height = c.height;
      in.glass.width = c.width;
      const auto result = RunWindGlass(in);
      ASSERT_FALSE(result) << c.pressure << " " << c.shape << " " << c.height
                                                           << " " << c.width << " by " << EditionYear(edition);
      if (edition == CodeEdition::Gb2012) {
        EXPECT_EQ(result.error, NotFinite(c.field).message) << c.pressure << " " << c.shape;
      }
    }
  }
}

// Every entry of each list is accepted, and a tiny but positive pressure or
// shape coefficient is a number above 0 (the minimum option then decides).
TEST(WindGlassRefusal, EveryListEntryAndTinyPositiveValuesAreComputed) {
  for (const char* terrain : {"A类", "B类", "C类", "D类"}) {
    for (const char* category : {"单片玻璃", "中空玻璃", "夹层玻璃"}) {
      for (const char* type : {"浮法玻璃", "钢化玻璃"}) {
        WindGlassInput in = WorkedExample();
        in.wind.terrain = terrain;
        in.glass.category = category;
        in.glass.outerType = type;
        const WindGlassReport report = MustRun(in);
        EXPECT_NE(calc::BoxText(report.resultBox).find("玻璃的强度:"), std::string::npos) << terrain << category << type;
      }
    }
  }
  WindGlassInput in = WorkedExample();
  in.wind.pressure = "100";
  in.wind.shape = "1e-300";
  EXPECT_EQ(MustRun(in).designWk, 0.75f);
}

}  // namespace
}  // namespace nq::calc
