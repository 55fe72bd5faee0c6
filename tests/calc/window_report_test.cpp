// The report lines of a window check, for a window worked by hand: a
// mullion between two panes of 600 × 1500 mm. Each pane hands the mullion
// a trapezoid (its long edge, rising over the half short side 0.3 m to
// 0.3 kN/m at wk = 1), both sides together 0.6 kN/m: the subordinate area
// is 2 × 0.3 × (1.5 − 0.3) = 0.72 m^2, under 1 m^2, so wk = 1.2 × (1 + 0.2)
// = 1.44 kN/m^2. The moment of a symmetric trapezoid, peak q, rise a, span
// L: M = q (3L² − 4a²) / 24 = 0.6 × (6.75 − 0.36) / 24 = 0.15975 per
// kN/m^2, times 1.44 = 0.230040 kN·m; the end reaction is half the load,
// 0.72 × 1.44 / 2 = 0.5184 kN; σ = 1.4 M / Wx, τ = 1.4 V Ss / (Ix t).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "calc/elevation.h"
#include "calc/window_check.h"
#include "calc/window_report.h"
#include "tests/calc/window_test_support.h"

namespace nq::calc {
namespace {

using calc_test::HandWind;
using calc_test::kAluminium;

std::string F3(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", x);
  return buf;
}

struct Checked2 {
  Elevation elevation;
  WindowResult result;
};

Checked2 TwoPanes(const Wind2012Result& wind = HandWind(), float thickness = 6) {
  Checked2 c;
  nq::Result<Elevation> e = ReadElevationText("1200x1500 C600/600(G;G)");
  EXPECT_TRUE(e);
  c.elevation = *e.value;
  c.elevation.mullion = BarSection{{std::nullopt, kAluminium}};
  WindowCheckInput in;
  in.wind = wind;
  in.glass.category = "单片玻璃";
  in.glass.outerType = "浮法玻璃";
  in.glass.outerThickness = thickness;
  nq::Result<WindowResult> r = CheckWindow(c.elevation, in);
  if (!r) ADD_FAILURE() << r.error;
  else c.result = *r.value;
  return c;
}

bool Has(const ReportLines& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const ReportLine& l) { return l.text == text; });
}

TEST(WindowReport, TheMullionsDerivationByHand) {
  const Checked2 c = TwoPanes();
  ASSERT_EQ(c.result.bars.size(), 1u);
  ReportLines lines;
  RenderWindowBar(c.elevation, c.result, 0, lines);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().kind, LineKind::kHeading);
  EXPECT_EQ(lines.front().text, "竖梃V1:");
  const double M = 0.6 * (3 * 1.5 * 1.5 - 4 * 0.3 * 0.3) / 24 * 1.44;
  const double V = 0.72 * 1.44 / 2;
  const double sigma = 1.4 * M * 1000 / static_cast<double>(11.26f);
  const double tau = 1.4 * V * static_cast<double>(6.79f) * 100 / static_cast<double>(45.06f) / 2;
  for (const std::string& text :
       {std::string("   位置: x=600mm, y=0~1500mm, 跨度L=1.500m"), std::string("   两端支承: 上端外框, 下端外框(简支)"),
        std::string("   从属面积: A=0.720m^2"), "   M=" + F3(M) + "kN·m(标准值, 最大弯矩)",
        "   V=" + F3(V) + "kN(标准值, 最大支座反力)", "    =" + F3(sigma) + "N/mm^2 ≤ fa=85.500N/mm^2, 满足",
        "    =" + F3(tau) + "N/mm^2 ≤ [τ]=49.600N/mm^2, 满足"}) {
    EXPECT_TRUE(Has(lines, text)) << text;
  }
  // Two trapezoids, each a rise, a flat part and a fall; no point load.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const ReportLine& l) { return l.text.rfind("     分布荷载: ", 0) == 0; }),
            6);
  EXPECT_TRUE(Has(lines, "     分布荷载: 0.300~1.200m, q=0.300~0.300kN/m"));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const ReportLine& l) { return l.text.rfind("     集中荷载", 0) == 0; }),
            0);
  // The last line states the bar's three checks and its verdict.
  EXPECT_EQ(lines.back().kind, LineKind::kVerdict);
  EXPECT_EQ(lines.back().checks.size(), 3u);
  EXPECT_EQ(lines.back().ok, c.result.bars[0].ok);
  EXPECT_EQ(lines.back().text, "   竖梃V1校核结论: 满足");
}

TEST(WindowReport, TheTableNamesEveryItemAndTheGoverningOnes) {
  const Checked2 c = TwoPanes();
  ReportLines lines;
  RenderWindowTable(c.result, lines);
  // A header, a bar, two panes, the governing ones, the verdict.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1].text.rfind("   V1  竖梃  L=1.500m  A=0.720m^2  M=" + F3(0.6 * 6.39 / 24 * 1.44) + "kN·m  ", 0),
            0u)
      << lines[1].text;
  EXPECT_EQ(lines[2].text.rfind("   G1  玻璃  600×1500mm  A=0.900m^2", 0), 0u) << lines[2].text;
  EXPECT_EQ(lines[4].text.rfind("   控制竖梃: V1; 控制横梃: 无; 控制玻璃: G", 0), 0u) << lines[4].text;
  EXPECT_EQ(lines[5].kind, LineKind::kVerdict);
  EXPECT_EQ(lines[5].ok, c.result.ok);
}

TEST(WindowReport, APanesDerivationEndsWithItsVerdict) {
  const Checked2 c = TwoPanes();
  ReportLines lines;
  RenderWindowPane(c.result, 1, lines);
  EXPECT_EQ(lines.front().text, "玻璃G2:");
  EXPECT_EQ(lines.back().kind, LineKind::kVerdict);
  EXPECT_EQ(lines.back().ok, c.result.panes[1].ok);
  EXPECT_EQ(lines.back().checks.size(), c.result.panes[1].checks.size());
}

// A window's report is one of the new editions: by GB50009-2012 too its
// verdicts are the plain 满足/不满足, never the 2012 single design's "不能满足".
TEST(WindowReport, AFailingPaneIsNamedInThePlainWords) {
  Wind2012Result wind = HandWind();
  wind.w0 = 4.0;  // wk 7.2 kN/m^2 on 4 mm float glass
  wind.wk0 = wind.wk = 7.2;
  const Checked2 c = TwoPanes(wind, 4);
  ASSERT_EQ(c.result.panes.size(), 2u);
  ASSERT_FALSE(c.result.panes[0].ok);
  ReportLines lines;
  RenderWindowPane(c.result, 0, lines);
  EXPECT_TRUE(Has(lines, "   玻璃的强度不满足!(JGJ102-2003 式6.1.2-1)"));
  EXPECT_TRUE(Has(lines, "   玻璃的挠度不满足!(JGJ102-2003 式6.1.3-1)"));
  EXPECT_EQ(lines.back().text, "   玻璃G1校核结论: 不满足");
  for (const ReportLine& l : lines) {
    EXPECT_EQ(l.text.find("不能满足"), std::string::npos) << l.text;
  }
}

// A bar's wk raised to a minimum box names the minimum and its basis: the
// 1.0 kN/m^2 of JGJ 102-2003 for curtain walls, the 0.75 kN/m^2 box as
// this program's own rule. wk0 = 1.5 × 1.0 × 1.2 × w0.
TEST(WindowReport, ARaisedLoadNamesItsMinimumAndItsBasis) {
  const struct {
    bool min075, min100;
    const char* line;
  } cases[] = {
      {true, false, "   wk=0.720kN/m^2, 小于最小值0.75kN/m^2(本程序第一版的规定, 非规范条文), 取wk=0.750kN/m^2"},
      {false, true, "   wk=0.720kN/m^2, 小于最小值1.0kN/m^2(JGJ 102-2003 第5.3.2条对幕墙的规定), 取wk=1.000kN/m^2"},
      {true, true, "   wk=0.720kN/m^2, 小于最小值1.0kN/m^2(JGJ 102-2003 第5.3.2条对幕墙的规定), 取wk=1.000kN/m^2"},
      {false, false, "   wk=0.720kN/m^2"},
  };
  for (const auto& k : cases) {
    Wind2012Result wind = HandWind();
    wind.w0 = 0.4;
    wind.wk0 = wind.wk = 0.72;
    wind.in.clamp075 = k.min075;
    wind.in.clamp100 = k.min100;
    const Checked2 c = TwoPanes(wind);
    ASSERT_EQ(c.result.bars.size(), 1u);
    ReportLines lines;
    RenderWindowBar(c.elevation, c.result, 0, lines);
    EXPECT_TRUE(Has(lines, k.line)) << k.line;
  }
}

}  // namespace
}  // namespace nq::calc
