// Whole windows checked by their elevation, against values worked out by
// hand in the comments: the loads each bar carries (its own load figures
// and the end reactions of the bars framing into it), its subordinate
// area and wk, M, V, u, σ and τ, and the governing bars and pane; coupled
// pairs, the GB 55001-2021 factors, and the refusals naming bar or pane.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "calc/elevation.h"
#include "calc/result_json.h"
#include "calc/window_check.h"
#include "tests/calc/window_test_support.h"

namespace nq::calc {
namespace {

using calc_test::HandWind;
using calc_test::kAluminium;

double BarWk(double area) {
  const double f = area <= 1.0 ? 1.0 : 1.0 - 0.2 * std::log10(area) / 1.4;
  return 1.2 * (f + 0.2);
}

// The cells are read in single precision, as the member window reads them.
const double kIx = static_cast<double>(45.06f), kWx = static_cast<double>(11.26f),
             kSs = static_cast<double>(6.79f);
const double kEIx = 70000.0 * kIx;

WindowCheckInput HandInput() {
  WindowCheckInput in;
  in.wind = HandWind();
  in.glass.category = "单片玻璃";
  in.glass.outerType = "浮法玻璃";
  in.glass.outerThickness = 6;
  return in;
}

Elevation WithProfiles(const std::string& text, const SectionProfile& p = kAluminium) {
  nq::Result<Elevation> e = ReadElevationText(text);
  EXPECT_TRUE(e);
  Elevation out = *e.value;
  out.mullion = BarSection{{std::nullopt, p}};
  out.transom = BarSection{{std::nullopt, p}};
  return out;
}

WindowResult MustCheck(const Elevation& e, const WindowCheckInput& in) {
  nq::Result<WindowResult> r = CheckWindow(e, in);
  if (!r) {
    ADD_FAILURE() << r.error;
    return {};
  }
  return *r.value;
}

void Near(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, 1e-9 * std::fabs(expected)) << what;
}

// σ, τ and u of the aluminium profile from M (kN·m), V (kN) and EI × w
// (kN·m^3) at γw = 1.4.
struct Stresses {
  double sigma, tau, u;
};
Stresses Of(double M, double V, double wEI) {
  return {1.4 * M * 1000.0 / kWx, 1.4 * V * kSs * 100.0 / (kIx * 2.0), 1e8 * wEI / kEIx};
}

const WindowBarResult& Bar(const WindowResult& r, const std::string& id) {
  for (const WindowBarResult& b : r.bars) {
    if (b.bar.id == id) return b;
  }
  ADD_FAILURE() << "no bar " << id;
  static WindowBarResult none;
  return none;
}

// 田字 1800 × 1800: V1 at x 900 over the whole height, H1 (left) and H2
// (right) at y 900 framing into it. Every pane is 900 × 900: a triangle on
// each edge, peak wk × 0.45, area 0.9^2/4 = 0.2025 m^2.
//
// H1 (span 0.9 m) carries two triangles (G1 above, G2 below): area 0.405
// m^2 < 1, wk 1.44. Per unit wk: M = 2 × 0.45 × 0.9^2/12 = 0.06075, each
// reaction 0.2025, EI w = 2 × 0.45 × 0.9^4/120 = 0.00492075.
//
// V1 (span 1.8 m) carries four triangles, two on each half (peak 0.9 per
// unit wk at y 0.45 and 1.35), and at mid-span the reactions of H1 and H2,
// 2 × 0.2025 = 0.405: area 0.81 + 0.405 = 1.215 m^2. Reactions 0.6075. At
// mid-span the left half's triangles (0.405 at their centroid 0.45, arm
// 0.45) give M = 0.6075 × 0.9 − 0.405 × 0.45 = 0.3645 (the maximum: the
// shear changes sign there). EI w at mid-span: the point load 0.405 × 1.8^3
// / 48 = 0.0492075; the triangles 2 × ∫ q(t) t (3L^2 − 4t^2)/48 dt over the
// left half, q = 2t up to 0.45, 2(0.9 − t) beyond: ∫ = 0.5609655 +
// 0.98907075 = 1.55003625, so 2 × 1.55003625 / 48 = 0.0645848437 5; in all
// 0.1137923437 5.
TEST(WindowCheck, TianWindow) {
  const WindowResult r = MustCheck(WithProfiles("1800x1800 C900/900(R900/900(G;G);R900/900(G;G))"), HandInput());
  ASSERT_EQ(r.bars.size(), 3u);
  const WindowBarResult& h1 = Bar(r, "H1");
  Near(h1.area, 0.405, "H1 area");
  Near(h1.wk(), 1.44, "H1 wk");
  Near(h1.M, 1.44 * 0.06075, "H1 M");
  Near(h1.V, 1.44 * 0.2025, "H1 V");
  Near(h1.u, 1.44 * Of(0, 0, 0.00492075).u, "H1 u");

  const WindowBarResult& v1 = Bar(r, "V1");
  const double wk = BarWk(1.215);
  Near(v1.area, 1.215, "V1 area");
  Near(v1.wk(), wk, "V1 wk");
  Near(v1.M, wk * 0.3645, "V1 M");
  Near(v1.V, wk * 0.6075, "V1 V");
  const Stresses s = Of(wk * 0.3645, wk * 0.6075, wk * 0.11379234375);
  Near(v1.u, s.u, "V1 u");
  Near(v1.sigma, s.sigma, "V1 σ");
  Near(v1.tau, s.tau, "V1 τ");
  // JGJ 214-2010 next to single glass: L/100.
  Near(v1.limit, 18.0, "V1 [U]");
  EXPECT_DOUBLE_EQ(v1.unit.xMaxMoment, 0.9);
  ASSERT_EQ(v1.checks.size(), 3u);
  Near(v1.ratio, std::max({s.sigma / 85.5, s.tau / 49.6, s.u / 18.0}), "V1 ratio");

  EXPECT_EQ(r.bars[r.governingMullion].bar.id, "V1");
  EXPECT_EQ(r.bars[r.governingTransom].bar.id, "H1");  // H1 and H2 alike: the first
  EXPECT_EQ(r.panes.size(), 4u);
  EXPECT_EQ(r.panes[r.governingPane].pane.id, "G1");
  // Insulating glass next to V1: L/150.
  WindowCheckInput insulating = HandInput();
  insulating.glass = {"中空玻璃", "浮法玻璃", 6, "浮法玻璃", 6};
  Near(Bar(MustCheck(WithProfiles("1800x1800 C900/900(R900/900(G;G);R900/900(G;G))"), insulating), "V1").limit,
       12.0, "V1 [U] insulating");
}

// A transom light over three parts, 2400 × 2100: H1 at y 600 over the
// whole width; V1 and V2 at x 800 and 1600 from H1 down to the frame (span
// 1.5 m); G1 2400 × 600 above, G2 … G4 800 × 1500 below.
//
// V1 carries the edges of G2 and G3: trapezoids, short side 0.8, q = 0.4
// per unit wk, Ba = 0.4: area 2 × 0.4 × (1.5 − 0.4) = 0.88 m^2 (wk 1.44);
// M = 2 × 0.4 × 1.5^2 × (3 − 4 (0.4/1.5)^2)/24, V = 0.44, EI w = 2 × 0.4 ×
// 1.5^4 × C / 240 with C = 25/8 − 5 (0.4/1.5)^2 + 2 (0.4/1.5)^4.
//
// H1 (span 2.4) carries G1's bottom edge (a trapezoid, short side 0.6: q =
// 0.3, area 0.3 × 2.1 = 0.63), the top edges of G2 … G4 (triangles of peak
// 0.4, 0.16 each) and V1's and V2's top reactions, 0.44 at x 0.8 and 1.6:
// area 0.63 + 0.48 + 0.88 = 1.99 m^2, reactions 0.995. The load is
// symmetric; about mid-span the left half gives: the trapezoid's ramp 0.045
// × 1.0 and flat part 0.27 × 0.45, G2's triangle 0.16 × 0.8, half of G3's
// 0.08 × (0.4/3), V1's reaction 0.44 × 0.4: 0.4811666…, so M = 0.995 × 1.2
// − 0.4811666… = 0.7128333… (the shear is 0.2 just past x 0.8 and reaches 0
// at mid-span).
TEST(WindowCheck, ThreePartsUnderATransomLight) {
  const WindowResult r = MustCheck(WithProfiles("2400x2100 R600/1500(G;C800/800/800(G;G;G))"), HandInput());
  ASSERT_EQ(r.bars.size(), 3u);
  const WindowBarResult& v1 = Bar(r, "V1");
  const double k = 0.4 / 1.5;
  Near(v1.area, 0.88, "V1 area");
  Near(v1.M, 1.44 * 2.0 * 0.4 * 2.25 * (3.0 - 4.0 * k * k) / 24.0, "V1 M");
  Near(v1.V, 1.44 * 0.44, "V1 V");
  const double C = 25.0 / 8.0 - 5.0 * k * k + 2.0 * std::pow(k, 4);
  Near(v1.u, 1e8 * 1.44 * 2.0 * 0.4 * std::pow(1.5, 4) * C / 240.0 / kEIx, "V1 u");
  EXPECT_EQ(v1.bar.support[0], 0);  // on H1
  EXPECT_EQ(v1.bar.support[1], -1);

  const WindowBarResult& h1 = Bar(r, "H1");
  const double wk = BarWk(1.99);
  Near(h1.area, 1.99, "H1 area");
  Near(h1.wk(), wk, "H1 wk");
  Near(h1.V, wk * 0.995, "H1 V");
  Near(h1.M, wk * (0.995 * 1.2 - (0.045 + 0.1215 + 0.128 + 0.08 * 0.4 / 3.0 + 0.176)), "H1 M");
  Near(h1.unit.xMaxMoment, 1.2, "H1 x of M");

  EXPECT_EQ(r.bars[r.governingMullion].bar.id, "V1");
  EXPECT_EQ(r.bars[r.governingTransom].bar.id, "H1");
  // The panes: G1 600 × 2400, G2 … G4 800 × 1500; of the same stress
  // coefficient table, 800 × 1500 (a/b 0.533) governs 600 × 2400 (0.25):
  // m a^2 is 0.0906 × 0.64 against 0.1212 × 0.36.
  ASSERT_EQ(r.panes.size(), 4u);
  EXPECT_EQ(r.panes[0].check.a, 600);
  EXPECT_EQ(r.panes[0].check.b, 2400);
  EXPECT_EQ(r.panes[r.governingPane].pane.id, "G2");
  EXPECT_EQ(r.edition, CodeEdition::Gb2012);
}

// Transoms framing into a mullion at different heights, 1600 × 2000: V1 at
// x 800; H1 at y 700 on the left, H2 at y 1200 on the right. G1 800 × 700,
// G2 800 × 1300 (left, top to bottom), G3 800 × 1200, G4 800 × 800.
//
// H1 (span 0.8): G1's bottom edge, a trapezoid of short side 0.7 (area 0.35
// × 0.45 = 0.1575), G2's top edge, a triangle (0.16): 0.3175, reactions
// 0.15875 each. H2: two triangles, 0.32, reactions 0.16. Per unit wk H2's M
// is 2 × 0.4 × 0.8^2/12 = 0.042667 against H1's 0.021333 + 0.35 × 0.64 ×
// (3 − 4 (0.35/0.8)^2)/24 = 0.042188: H2 governs (both at wk 1.44).
//
// V1 (span 2.0, y from the top): G1's edge a triangle on 0 … 0.7 (0.1225),
// G2's a trapezoid on 0.7 … 2.0 (0.4 × 0.9 = 0.36), G3's a trapezoid on
// 0 … 1.2 (0.32), G4's a triangle on 1.2 … 2.0 (0.16), H1's 0.15875 at 0.7
// and H2's 0.16 at 1.2: area 1.28125 m^2. Moments about the top: 0.042875
// + 0.486 + 0.192 + 0.256 + 0.111125 + 0.192 = 1.28: RB = 0.64, RA =
// 0.64125. The load from the top is 2y to 0.35, 0.7 to 0.4, 1.1 − y to
// 0.7, then y − 0.3 to 0.8 and 0.5 to 1.1: V falls to 0.31875 at 0.7, 0.16
// past H1, 0.115 at 0.8 and 0 at 0.8 + 0.115/0.5 = 1.03. M(1.03) by pieces:
// 0.2101458333 + 0.0250625 + 0.118125 + 0.0138333333 + 0.013225 =
// 0.3803916667.
TEST(WindowCheck, TransomsFramingIntoAMullionAtDifferentHeights) {
  const WindowResult r = MustCheck(WithProfiles("1600x2000 C800/800(R700/1300(G;G);R1200/800(G;G))"), HandInput());
  const WindowBarResult& h1 = Bar(r, "H1");
  Near(h1.area, 0.3175, "H1 area");
  Near(h1.unit.RB, 0.15875, "H1 reaction on V1");
  const WindowBarResult& h2 = Bar(r, "H2");
  Near(h2.area, 0.32, "H2 area");
  Near(h2.M, 1.44 * 2.0 * 0.4 * 0.64 / 12.0, "H2 M");
  const WindowBarResult& v1 = Bar(r, "V1");
  const double wk = BarWk(1.28125);
  Near(v1.area, 1.28125, "V1 area");
  Near(v1.unit.RA, 0.64125, "V1 RA");
  Near(v1.unit.RB, 0.64, "V1 RB");
  Near(v1.V, wk * 0.64125, "V1 V");
  Near(v1.unit.xMaxMoment, 1.03, "V1 x of M");
  EXPECT_NEAR(v1.M, wk * 0.3803916667, 1e-10);
  ASSERT_EQ(v1.unitLoads.points.size(), 2u);
  EXPECT_EQ(r.bars[r.governingTransom].bar.id, "H2");
  EXPECT_EQ(r.bars[r.governingMullion].bar.id, "V1");
}

// A coupled pair shares by E·I: a steel and an aluminium profile of equal
// Ix take 206000 : 70000 of the load; both deflect alike, u from the sum.
// Bars of a symmetric window that share a span and loads are solved once;
// every bar's solution is its own loads' all the same, and the twins'
// equal while bars of another span or load stay apart (the window of
// the benchmark: a transom light of three panes over four columns, each
// split by a transom, one of them again by a mullion).
TEST(WindowCheck, EveryBarsSolutionIsItsOwnLoads) {
  const WindowResult r = MustCheck(
      WithProfiles("3600x2400 R600/1800(C1200/1200/1200(G;G;G);"
                   "C900/900/900/900(R900/900(G;G);R900/900(G;G);R900/900(G;G);R900/900(G;C450/450(G;G))))"),
      HandInput());
  ASSERT_EQ(r.bars.size(), 11u);
  for (const WindowBarResult& b : r.bars) {
    const BeamSolution own = SolveSimpleBeam(b.span, b.unitLoads);
    EXPECT_EQ(b.unit.maxMoment, own.maxMoment) << b.bar.id;
    EXPECT_EQ(b.unit.maxDeflectionEI, own.maxDeflectionEI) << b.bar.id;
    EXPECT_EQ(b.unit.RA, own.RA) << b.bar.id;
    EXPECT_EQ(b.unit.RB, own.RB) << b.bar.id;
    EXPECT_EQ(b.unit.xMaxMoment, own.xMaxMoment) << b.bar.id;
    EXPECT_EQ(b.load.mus, WindLoadAtArea(r.wind, b.area).mus) << b.bar.id;
  }
  // The light's mullions are twins; of the lower transoms H2–H4 carry two
  // full panes and H5 the split one below, so its reactions differ.
  EXPECT_EQ(Bar(r, "V1").M, Bar(r, "V2").M);
  EXPECT_EQ(Bar(r, "H2").M, Bar(r, "H4").M);
  EXPECT_NE(Bar(r, "H5").unit.RA, Bar(r, "H2").unit.RA);
  // Each pane's glass check is that of its own size.
  for (const WindowPaneResult& p : r.panes) {
    EXPECT_EQ(p.check.in.width, p.pane.width()) << p.pane.id;
    EXPECT_EQ(p.check.df, ComputeGlass2012(p.check.in).df) << p.pane.id;
    EXPECT_EQ(p.check.panes[0].sigma, ComputeGlass2012(p.check.in).panes[0].sigma) << p.pane.id;
  }
}

TEST(WindowCheck, CoupledPairSharesByStiffness) {
  Elevation e = WithProfiles("1600x1500 C800/800(G;G)");
  SectionProfile steel = kAluminium;
  steel.category = "钢型材";
  steel.E = "206000";
  steel.fa = "215";
  steel.material = "钢";
  e.barProfiles = {{"V1", {{std::nullopt, kAluminium}, {std::nullopt, steel}}}};
  const WindowResult r = MustCheck(e, HandInput());
  const WindowBarResult& v1 = Bar(r, "V1");
  ASSERT_EQ(v1.profiles.size(), 2u);
  Near(v1.profiles[0].share, 70000.0 / 276000.0, "aluminium share");
  Near(v1.profiles[1].share, 206000.0 / 276000.0, "steel share");
  Near(v1.profiles[0].M + v1.profiles[1].M, v1.M, "shares add up");
  Near(v1.u, 1e8 * v1.wk() * v1.unit.maxDeflectionEI / (276000.0 * kIx), "u of the pair");
  EXPECT_EQ(v1.checks.size(), 6u);
  // The curtain-wall rule by each profile's material: L/180 and L/250.
  WindowCheckInput in = HandInput();
  in.rule = DeflectionRule::Jgj102CurtainWall;
  const WindowResult curtainWall = MustCheck(e, in);
  const WindowBarResult& cw = Bar(curtainWall, "V1");
  Near(cw.profiles[0].limit, 1500.0 / 180.0, "aluminium [U]");
  Near(cw.profiles[1].limit, 1500.0 / 250.0, "steel [U]");
  const std::string json = WindowJson(MustCheck(e, in));
  EXPECT_NE(json.find("\"profile\":2"), std::string::npos);
}

// The JSON result writes each check's limit in the precision the check
// holds it: fa read as a float (84.2, not 84.19999694824219), [τ] as a
// double.
TEST(WindowCheck, JsonLimitsInTheirPrecision) {
  SectionProfile p = kAluminium;
  p.fa = "84.2";
  p.tau = "48.9";
  const std::string json = WindowJson(MustCheck(WithProfiles("1600x1500 C800/800(G;G)", p), HandInput()));
  const nlohmann::json j = nlohmann::json::parse(json);
  int strength = 0, shear = 0;
  for (const auto& bar : j["bars"]) {
    for (const auto& c : bar["checks"]) {
      if (c["name"] == "member-strength") {
        ++strength;
        EXPECT_EQ(static_cast<float>(c["limit"].get<double>()), 84.2f);
      }
      if (c["name"] == "member-shear") {
        ++shear;
        EXPECT_EQ(c["limit"].get<double>(), 48.9);
      }
    }
  }
  EXPECT_GT(strength, 0);
  EXPECT_GT(shear, 0);
  EXPECT_NE(json.find("\"limit\":84.2,"), std::string::npos) << json;
  EXPECT_EQ(json.find("84.19999"), std::string::npos) << json;
}

// By GB 55001-2021: γw 1.5 and γ0 1.1 (一级) on σ and τ, u unchanged.
TEST(WindowCheck, Edition55001Factors) {
  const Elevation e = WithProfiles("1600x1500 C800/800(G;G)");
  WindowCheckInput in = HandInput();
  const WindowBarResult base = Bar(MustCheck(e, in), "V1");
  in.wind.in.gb55001 = Design55001{SafetyClass::First, Topography::Flat, 1.0, "1.0"};
  in.storeys = 3;
  in.sill = 900;
  in.opening = OpeningKind::Fixed;
  const WindowResult r = MustCheck(e, in);
  const WindowBarResult& v1 = Bar(r, "V1");
  EXPECT_EQ(r.edition, CodeEdition::Gb55001);
  Near(v1.sigma, base.sigma / 1.4 * 1.5 * 1.1, "σ");
  Near(v1.tau, base.tau / 1.4 * 1.5 * 1.1, "τ");
  Near(v1.u, base.u, "u");
  // The safety-glass rule: 0.8 × 1.5 = 1.2 m^2, sill 900: single float glass passes.
  ASSERT_TRUE(r.panes[0].safetyGlass);
  EXPECT_TRUE(r.panes[0].safetyGlass->ok());
  EXPECT_EQ(r.panes[0].checks.back().name, kCheckSafetyGlass);
  // A pane's own outward opening on the 7th storey asks for safety glass.
  Elevation open = e;
  open.root.parts[1].pane.opening = OpeningKind::SideHungOut;
  in.storeys = 7;
  const WindowResult r7 = MustCheck(open, in);
  EXPECT_TRUE(r7.panes[0].ok);
  EXPECT_FALSE(r7.panes[1].ok);
  EXPECT_FALSE(r7.ok);
  EXPECT_EQ(r7.panes[r7.governingPane].pane.id, "G2");
}

TEST(WindowCheck, GlassInsetAndSill) {
  Elevation e = WithProfiles("1600x1500 R500/1000(G;C800/800(G;G))");
  e.glassInset = 20;
  WindowCheckInput in = HandInput();
  in.wind.in.gb55001 = Design55001{};
  in.storeys = 2;
  in.sill = 300;
  in.opening = OpeningKind::Fixed;
  const WindowResult r = MustCheck(e, in);
  // G1: 1600 × 500 less 2 × 20 mm a side; its glass bottom is 300 + 1000 +
  // 20 mm above the floor, G2's 300 + 20 (below 500: safety glass).
  EXPECT_EQ(r.panes[0].check.a, 460);
  EXPECT_EQ(r.panes[0].check.b, 1560);
  EXPECT_EQ(r.panes[0].safetyGlass->in.sill, 1320);
  EXPECT_EQ(r.panes[1].safetyGlass->in.sill, 320);
  EXPECT_FALSE(r.panes[1].ok);
  // The bars are loaded by the centre-line sizes all the same.
  Near(Bar(r, "V1").area, 2.0 * 0.4 * 0.6, "V1 area");
}

struct WindowRefusal {
  const char* text;
  void (*change)(Elevation&, WindowCheckInput&);
  const char* part;
};
const WindowRefusal kWindowRefusals[] = {
    {"1600x1500 C800/800(G;G)", [](Elevation& e, WindowCheckInput&) { e.mullion.reset(); },
     "竖梃V1没有型材"},
    {"1600x1500 R500/1000(G;G)", [](Elevation& e, WindowCheckInput&) { e.transom.reset(); },
     "横梃H1没有型材"},
    {"1600x1500 C800/800(G;G)",
     [](Elevation& e, WindowCheckInput&) { e.mullion = BarSection{{7, SectionProfile{}}}; },
     "竖梃V1的型材(序号7)未从型材库读取"},
    {"1600x1500 C800/800(G;G)",
     [](Elevation& e, WindowCheckInput&) {
       SectionProfile p = kAluminium;
       p.Wx = "0";
       e.mullion = BarSection{{std::nullopt, p}};
     },
     "竖梃V1的型材:"},
    {"1600x1500 C800/800(G;G)", [](Elevation&, WindowCheckInput& in) { in.glass.category.clear(); },
     "玻璃G1(分格“根→第1列”)没有玻璃"},
    {"1600x1500 C800/800(G;G)",
     [](Elevation& e, WindowCheckInput&) { e.root.parts[1].pane.category = "双层玻璃"; },
     "玻璃G2(分格“根→第2列”)的“玻璃类别”须为"},
    {"1600x1500 C800/800(G;G)",
     [](Elevation& e, WindowCheckInput&) {
       e.root.parts[1].pane.category = "中空玻璃";
       e.root.parts[1].pane.innerThickness = 0;
     },
     "玻璃G2(分格“根→第2列”)的“内片玻璃厚度”必须大于0"},
    {"1600x1500 C800/800(G;G)",
     [](Elevation&, WindowCheckInput& in) {
       in.wind.in.gb55001 = Design55001{};
       in.storeys = 3;
     },
     "玻璃G1(分格“根→第1列”)没有“开启方式”"},
    {"1600x1500 C800/800(G;G)",
     [](Elevation& e, WindowCheckInput&) { e.root.parts[0].pane.outerThickness = 1e300; },
     "玻璃G1(分格“根→第1列”)的计算结果超出数值范围"},
    {"1600x1500 C800/800(G;G)", [](Elevation& e, WindowCheckInput&) { e.glassInset = 400; },
     "减去“glassInset”后"},
    {"1600x1500 C800/800(G;G)",
     [](Elevation& e, WindowCheckInput& in) {
       in.rule = DeflectionRule::Jgj102CurtainWall;
       SectionProfile p = kAluminium;
       p.category = "钢铝复合";
       p.material.clear();
       e.mullion = BarSection{{std::nullopt, p}};
     },
     "竖梃V1的型材:型材的“材质”未选择"},
};

TEST(WindowCheck, RefusalsNameTheBarOrPane) {
  for (const WindowRefusal& c : kWindowRefusals) {
    Elevation e = WithProfiles(c.text);
    WindowCheckInput in = HandInput();
    c.change(e, in);
    nq::Result<WindowResult> r = CheckWindow(e, in);
    ASSERT_FALSE(r) << "not refused: " << c.part;
    EXPECT_NE(r.error.find(c.part), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace nq::calc
