/*
 * Works out the 2001 edition's glass check and writes it as report text, in two separate stages.
 * ComputeGlassCheck turns the inputs into one GlassCheckResult, and RenderGlassSection and
 * RenderGlassBox only format that record, so the report and the result box share one σw and one
 * verdict. The category text picks the stress formula; a text it does not know still gets area,
 * trial thickness and self weight, but no stress or verdict. Many intermediate values are stored
 * in single precision and widened again for the next step, so changing a type or the order of
 * factors can change printed digits.
 */
#include "calc/glass_check.h"

#include <array>
#include <cmath>

#include "calc/internal/code_constants.h"
#include "calc/check_record.h"
#include "calc/report_line.h"

namespace nq::calc {
namespace {

// JGJ102 table 5.4.1: side ratio a/b and the bending coefficient ψ.
struct PsiNode {
  double r;
  double psi;
};
// Rows must stay in ascending r, because BendingCoefficient takes neighbouring rows as segment
// bounds and divides by their difference.
constexpr std::array<PsiNode, 15> kPsiTable = {{
    {0.0, 0.1250},  {0.25, 0.1230}, {0.33, 0.1180}, {0.40, 0.1115}, {0.50, 0.1000},
    {0.55, 0.0934}, {0.60, 0.0868}, {0.65, 0.0804}, {0.70, 0.0742}, {0.75, 0.0683},
    {0.80, 0.0628}, {0.85, 0.0576}, {0.90, 0.0528}, {0.95, 0.0483}, {1.00, 0.0442},
}};

// The report texts in RenderSelfWeight spell 25.6 out, so a change here must be made there too.
constexpr double kGlassDensity = 25.6;  // kN/m^3

// The stress block of each pane formula: the formula line, the text
// around t in its value line, and how ψ and σw are written there.
struct StressLines {
  std::string_view formula;
  std::string_view beforeT;  // after a^2
  std::string_view afterT;
  // Applies to the value line of σw only; the table line above it shows ψ to 4 decimals for each
  // category.
  bool psiFixed;    // ψ to 4 decimals, else general
  bool sigmaFixed;  // σw to 3 decimals, else general
};
constexpr StressLines kSingleStress = {"   σw=6×ψ×1.4×q×a^2×1000/t^2", "^2×1000/", "^2", false,
                                       false};
constexpr StressLines kLaminatedStress = {"   σw=6×ψ×1.4×q×a^2×1000/(1.25×t)^2",
                                          "^2×1000/(1.25×", ")^2", false, false};
constexpr StressLines kInsulatingStress = {"   σw=6×ψ×1.4×q×a^2×1000/(1.2×t)^2",
                                           "^2×1000/(1.2×", ")^2", true, true};

// Points at constants of static lifetime, so the caller owns nothing; null means the category has
// no stress block and must be tested for.
const StressLines* StressLinesOf(GlassStrengthKind kind) {
  switch (kind) {
    case GlassStrengthKind::Single: return &kSingleStress;
    case GlassStrengthKind::Laminated: return &kLaminatedStress;
    case GlassStrengthKind::Insulating: return &kInsulatingStress;
    case GlassStrengthKind::None: break;
  }
  return nullptr;
}

}  // namespace

GlassStrengthKind StrengthKindOf(const std::string& category) {
  if (category == "单片玻璃") return GlassStrengthKind::Single;
  if (category == "夹层玻璃") return GlassStrengthKind::Laminated;
  if (category == "中空玻璃") return GlassStrengthKind::Insulating;
  return GlassStrengthKind::None;
}

// Finds the segment with lo < r ≤ hi and interpolates in double. Sides of 1.0 m and 1.5 m give r =
// 0.6667, between 0.65 and 0.70: 0.0804 − 0.0167 × 0.124 ≈ 0.0783.
float BendingCoefficient(float r) {
  for (std::size_t i = 1; i < kPsiTable.size(); ++i) {
    const PsiNode& lo = kPsiTable[i - 1];
    const PsiNode& hi = kPsiTable[i];
    // The bounds are narrowed to match r: the float nearest 0.55 is slightly above the double 0.55
    // and would otherwise fall into the next segment.
    if (r > static_cast<float>(lo.r) && r <= static_cast<float>(hi.r)) {
      return static_cast<float>((Widen(r) - lo.r) * ((hi.psi - lo.psi) / (hi.r - lo.r)) + lo.psi);
    }
  }
  // Reached for r of 0 or below, above 1, or NaN.
  return 0.0f;
}

// Takes the area as finished text because the 2001 record holds it as a float and the 2012 record
// as a double.
void RenderGlassArea(ReportOut lines, std::string_view category, double B, double H,
                     std::string_view area) {
  Blank(lines);
  Heading(lines, 1, "二、玻璃的选用与校核:");
  Text(lines, {"本工程选用玻璃种类为:", category});
  Heading(lines, 2, "(1) 校核部位玻璃面积:");
  Text(lines, {"   B: 玻璃分格宽: ", GeneralDouble(B), "m"});
  Text(lines, {"   H: 玻璃分格高: ", GeneralDouble(H), "m"});
  Text(lines, "   A: 玻璃板块面积:");
  Formula(lines, "   A=B×H");
  Value(lines, {"    =", FixedDouble(H), "×", FixedDouble(B)});
  Value(lines, {"    =", area, "m^2"});
}

// `name` and `t2` are read only for two panes, so a single pane may pass an empty t2.
void RenderSelfWeight(ReportOut lines, bool singlePane, std::string_view name,
                      std::string_view t, std::string_view t2, std::string_view gak) {
  Text(lines, "   GAk: 玻璃板块平均自重(不包括铝框)");
  Text(lines, "   玻璃的体积密度:25.6 kN/m^3");
  if (singlePane) {
    Text(lines, {"   t: 玻璃板块厚度: ", t, "mm"});
    Formula(lines, "   GAk=25.6×t/1000");
    Value(lines, {"      =25.6×", t, "/1000"});
  } else {
    Text(lines, {"   Bt_W: ", name, "外侧玻璃厚度: ", t, "mm"});
    Text(lines, {"   Bt_L: ", name, "内侧玻璃厚度: ", t2, "mm"});
    Formula(lines, "   GAk=25.6×(Bt_L+Bt_W)/1000");
    Value(lines, {"      =25.6×(", t, "+", t2, ")/1000"});
  }
  Value(lines, {"      =", gak, "kN/m^2"});
}

GlassCheckResult ComputeGlassCheck(const GlassInput& in) {
  GlassCheckResult g;
  g.category = in.category;
  g.outerThickness = in.outerThickness;
  g.kind = StrengthKindOf(in.category);
  g.singlePane = in.category == "单片玻璃";
  g.designWk = in.designWk;

  g.b = in.width / 1000.0;
  g.h = in.height / 1000.0;
  g.area = static_cast<float>(in.width * in.height / 1000000.0);

  namespace k3 = glass_trial_thickness;
  // Any category other than "单片玻璃", even an unknown one, counts as two panes here and in the self
  // weight.
  if (g.singlePane) {
    g.k3 = in.outerType == "浮法玻璃" ? k3::kK3SingleFloat : k3::kK3SingleTempered;
  } else {
    g.k3 = k3::kK3TwoPanes;
  }
  g.fg = in.outerType == "浮法玻璃" ? jgj102::kFloatGlassStrength : jgj102::kTemperedGlassStrength;

  constexpr double kFactor = gb50009_2001::kWindLoadFactor;
  // With Wk = 1.0, A = 1.5 and K3 = 3: 1.4 × 1.5 × 10 / 3 / 3 = 2.333, and the trial thickness is
  // 2 × 3.333^0.5 − 2 ≈ 1.65 mm. That thickness is only reported; the stress uses the chosen t.
  g.c = static_cast<float>(Widen(g.designWk) * kFactor * Widen(g.area) * 10.0 / 3.0 / Widen(g.k3));
  g.trialT = 2.0 * std::pow(1.0 + Widen(g.c), 0.5) - 2.0;

  g.t = in.t;
  g.t2 = g.singlePane ? 0.0f : in.t2;
  if (g.singlePane) {
    g.gak = kGlassDensity * Widen(g.t) / 1000.0;
  } else {
    // Two 6 mm panes give 25.6 × 12 / 1000 = 0.3072 kN/m^2.
    g.gak = kGlassDensity * (Widen(g.t2) + Widen(g.t)) / 1000.0;
  }

  // Ordering the sides keeps a/b at 1 or below, where the ψ table ends. Equal sides take the else
  // branch and give r = 1, ψ = 0.0442.
  if (in.height < in.width) {
    g.a = static_cast<float>(in.height / 1000.0);
    g.bLong = static_cast<float>(in.width / 1000.0);
  } else {
    g.a = static_cast<float>(in.width / 1000.0);
    g.bLong = static_cast<float>(in.height / 1000.0);
  }
  g.r = static_cast<float>(Widen(g.a) / Widen(g.bLong));
  g.psi = BendingCoefficient(g.r);

  // Without a stress formula sigma stays 0 and pass stays false, so kind must be tested before
  // either is read.
  if (g.kind != GlassStrengthKind::None) {
    const double load = Widen(g.psi) * 6.0 * kFactor * Widen(g.designWk);
    // The 1000 reconciles the units: kN/m^2 is 0.001 N/mm^2 and a^2 in m^2 is 10^6 mm^2. For a =
    // 1.0, ψ = 0.0783 and Wk = 1.0 the numerator is about 658.
    const double numerator = std::pow(Widen(g.a), 2.0) * load * 1000.0;
    double denominator = 0.0;
    // Only the outer thickness enters, scaled by kind. With t = 6 and a numerator of 658, σw is
    // about 18.3 single, 11.7 laminated (7.5^2) and 12.7 insulating (7.2^2). These factors are
    // also spelled out in the StressLines texts.
    switch (g.kind) {
      case GlassStrengthKind::Single:
        denominator = std::pow(Widen(g.t), 2.0);
        break;
      case GlassStrengthKind::Laminated:
        denominator = std::pow(1.25 * Widen(g.t), 2.0);
        break;
      case GlassStrengthKind::Insulating:
        denominator = std::pow(1.2 * Widen(g.t), 2.0);
        break;
      case GlassStrengthKind::None:
        break;
    }
    g.sigma = static_cast<float>(numerator / denominator);
    // A thickness of 0 makes sigma infinite or NaN, and the comparison then fails.
    g.pass = g.sigma <= g.fg;
  }
  return g;
}

void RenderGlassSection(const GlassCheckResult& g, ReportOut lines) {
  // Each number text made once where the section writes it twice.
  const std::string area = FixedSingle(g.area), c = FixedSingle(g.c), t = GeneralSingle(g.t), a = FixedSingle(g.a);
  const std::string psi4 = FixedSingle(g.psi, "0.0000");
  RenderGlassArea(lines, g.category, g.b, g.h, area);
  Heading(lines, 2, "(2) 玻璃厚度选取:");
  Text(lines, "   Wk:风荷载标准值");
  Text(lines, {"   A: 玻璃板块面积: ", area, "m^2"});
  const std::string k3 = GeneralSingle(g.k3), designWk = GeneralSingle(g.designWk);
  Text(lines, {"   K3:玻璃种类调整系数: ", k3});
  Text(lines, "   试算:");
  Formula(lines, "   C=1.4×Wk×A×10/3/K3");
  Value(lines, {"    =1.4×", designWk, "×", GeneralSingle(g.area), "×10/3/", k3});
  Value(lines, {"    =", c});
  Formula(lines, "   T=2×(1+C)^0.5-2");
  Value(lines, {"    =2×(1+", c, ")^0.5-2"});
  Value(lines, {"    =", FixedDouble(g.trialT), "mm"});
  Text(lines, {"    玻璃选取厚度为: ", g.outerThickness, "mm"});
  Heading(lines, 2, "(3) 玻璃板块自重:");
  RenderSelfWeight(lines, g.singlePane, g.category == "中空玻璃" ? "中空玻璃" : "夹层玻璃", t,
                   g.singlePane ? std::string() : GeneralSingle(g.t2), FixedDouble(g.gak));
  Heading(lines, 2, "(4) 玻璃的强度计算:");
  Text(lines, "   校核依据: σ≤fg");
  Text(lines, "   q: 玻璃所受风荷载标准值");
  Text(lines, {"   a: 玻璃短边边长: ", a, "m"});
  Text(lines, {"   b: 玻璃长边边长: ", FixedSingle(g.bLong), "m"});
  Text(lines, "   t: 玻璃厚度");
  Text(lines, "   ψ: 玻璃板面跨中弯曲系数, 按边长比a/b查出(b为长边边长)");
  Text(lines, {"       查JGJ102表5.4.1得: ", psi4});
  Text(lines, "   σw: 玻璃所受应力:");

  const StressLines* stress = StressLinesOf(g.kind);
  // An unknown category ends the section here, after the σw caption, with no verdict and no
  // closing empty line.
  if (!stress) return;
  Formula(lines, stress->formula);
  Value(lines, {"      =6×", stress->psiFixed ? psi4 : GeneralSingle(g.psi), "×1.4×", designWk, "×", a,
                stress->beforeT, t, stress->afterT});
  const std::string sigma = stress->sigmaFixed ? FixedSingle(g.sigma) : GeneralSingle(g.sigma);
  Value(lines, {"      =", sigma, "N/mm^2"});
  const CheckRef strength[] = {{kCheckGlassStrength, 1}};
  // The sign follows g.pass, not the rounded texts, so a σw just above the limit can print the
  // same digits as fg and still show ＞.
  Comparison(lines, strength, g.pass,
             {"   ", sigma, g.pass ? Piece("N/mm^2≤fg=") : Piece("N/mm^2＞fg="), FixedSingle(g.fg), "N/mm^2"});
  Verdict(lines, strength, g.pass, g.pass ? Piece("   玻璃的强度满足!") : Piece("   玻璃的强度不能满足!"));
  Blank(lines);
}

void RenderGlassBox(const GlassCheckResult& g, ReportOut box) {
  // Returning before Blank leaves the box untouched when there is no verdict to add.
  if (g.kind == GlassStrengthKind::None) return;
  Blank(box);
  Verdict(box, {{kCheckGlassStrength, 1}}, g.pass,
          {"玻璃的强度:σw=", FixedSingle(g.sigma), g.pass ? Piece("N/mm^2≤fg=") : Piece("N/mm^2＞fg="),
           FixedSingle(g.fg), g.pass ? Piece("N/mm^2玻璃的强度满足!") : Piece("N/mm^2玻璃的强度不能满足!")});
}

}  // namespace nq::calc
