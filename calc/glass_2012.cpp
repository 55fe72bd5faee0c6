/*
 * Checks a rectangular glass pane under wind for strength and deflection, and writes the working
 * as report lines. ComputeGlass2012 does the arithmetic: it shares the load between the panes,
 * takes coefficients from the tables by interpolation, and stores inputs, intermediate values and
 * verdicts in one result. The render functions then read that result without computing anything
 * anew, so the result has to come from ComputeGlass2012 first. Lengths are in mm and loads in
 * kN/m^2, divided by 1000 to give N/mm^2 wherever they meet E or a stress.
 */
#include "calc/glass_2012.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "calc/glass_check.h"
#include "calc/check_record.h"
#include "calc/report_line.h"

namespace nq::calc {
namespace {

// One row of a table: the argument x and the value y at it. Interpolate relies on x rising
// strictly from row to row.
struct Node {
  double x, y;
};

// JGJ102-2003 table 6.1.2-2: θ and η.
constexpr Node kEtaTable[] = {{5, 1.00},   {10, 0.96},  {20, 0.92},  {40, 0.84},  {60, 0.78},
                              {80, 0.73},  {100, 0.68}, {120, 0.65}, {150, 0.61}, {200, 0.57},
                              {250, 0.54}, {300, 0.52}, {350, 0.51}, {400, 0.50}};
// Table 6.1.2-1: a/b and the bending moment coefficient m.
constexpr Node kMTable[] = {{0.00, 0.1250}, {0.25, 0.1230}, {0.33, 0.1180}, {0.40, 0.1115},
                            {0.50, 0.1000}, {0.55, 0.0934}, {0.60, 0.0868}, {0.65, 0.0804},
                            {0.70, 0.0742}, {0.75, 0.0683}, {0.80, 0.0628}, {0.85, 0.0576},
                            {0.90, 0.0528}, {0.95, 0.0483}, {1.00, 0.0442}};
// Table 6.1.3: a/b and the deflection coefficient μ.
constexpr Node kMuTable[] = {{0.00, 0.01302}, {0.20, 0.01297}, {0.25, 0.01282}, {0.33, 0.01223},
                             {0.50, 0.01013}, {0.55, 0.00940}, {0.60, 0.00867}, {0.65, 0.00796},
                             {0.70, 0.00727}, {0.75, 0.00663}, {0.80, 0.00603}, {0.85, 0.00547},
                             {0.90, 0.00496}, {0.95, 0.00449}, {1.00, 0.00406}};

// Linear between the rows, the end rows' values outside them.
double Interpolate(std::span<const Node> table, double x) {
  // Holding the end values means θ up to 5 gives η = 1.00 and θ of 400 or more gives 0.50. Between
  // rows, θ = 15 gives 0.96 + 5×(0.92-0.96)/10 = 0.94.
  if (x <= table.front().x) return table.front().y;
  for (size_t i = 1; i < table.size(); ++i) {
    const Node& lo = table[i - 1];
    const Node& hi = table[i];
    if (x <= hi.x) return lo.y + (x - lo.x) * (hi.y - lo.y) / (hi.x - lo.x);
  }
  return table.back().y;
}

// Table 5.2.1, large face: fg of float, heat-strengthened and tempered
// glass of 5 to 12 mm (4 mm included), 15 to 19 mm and from 20 mm. A
// thickness typed between two bands takes the smaller strength of the two.
struct StrengthRow {
  // Compared exactly with the pane's type, so a new kind of glass needs a row here before it has a
  // strength.
  std::string_view type;
  double upTo12, upTo19, from20;
};
constexpr StrengthRow kStrengths[] = {{"浮法玻璃", 28.0, 24.0, 20.0},
                                      {"半钢化玻璃", 56.0, 48.0, 40.0},
                                      {"钢化玻璃", 84.0, 72.0, 59.0}};

// The self weight of glass, kN/m^3.
constexpr double kGlassDensity = 25.6;
// Load share factor of the directly loaded outer pane of an insulating unit
// (6.1.5) and its equivalent thickness factor.
constexpr double kInsulatingOuterShare = 1.1;
constexpr double kInsulatingThickness = 0.95;

double Cube(double x) { return x * x * x; }

// A single pane has no outer or inner side, so its label ignores the index; otherwise 1 is the
// outer pane, matching the order in which ComputeGlass2012 adds them.
std::string_view PaneLabel(const Glass2012Result& r, int index) {
  if (r.in.kind == GlassKind2012::Single) return "玻璃";
  return index == 1 ? "外片玻璃" : "内片玻璃";
}

}  // namespace

double ReductionFactor(double theta) { return Interpolate(kEtaTable, theta); }
double MomentCoefficient(double ratio) { return Interpolate(kMTable, ratio); }
double DeflectionCoefficient(double ratio) { return Interpolate(kMuTable, ratio); }

// The bands are closed at the top: 12 mm still takes the first strength, and 13 mm already the 15
// to 19 mm one. A type missing from the table gives nullopt, not a default strength.
std::optional<double> GlassStrength2012(std::string_view type, double t) {
  for (const StrengthRow& row : kStrengths) {
    if (row.type != type) continue;
    if (t <= 12.0) return row.upTo12;
    if (t <= 19.0) return row.upTo19;
    return row.from20;
  }
  return std::nullopt;
}

std::optional<GlassKind2012> GlassKind2012Of(std::string_view category) {
  if (category == "单片玻璃") return GlassKind2012::Single;
  if (category == "夹层玻璃") return GlassKind2012::Laminated;
  if (category == "中空玻璃") return GlassKind2012::Insulating;
  return std::nullopt;
}

Glass2012Result ComputeGlass2012(const Glass2012Input& in) {
  Glass2012Result r;
  r.in = in;
  r.B = in.width / 1000.0;
  r.H = in.height / 1000.0;
  r.area = in.width * in.height / 1000000.0;
  r.a = std::min(in.width, in.height);
  r.b = std::max(in.width, in.height);
  r.ratio = r.a / r.b;
  r.m = MomentCoefficient(r.ratio);
  r.mu = DeflectionCoefficient(r.ratio);
  const bool single = in.kind == GlassKind2012::Single;
  // A single pane leaves t2 out of its weight; 6+6 mm weighs 25.6×12/1000 = 0.3072 kN/m^2.
  r.gak = kGlassDensity * (single ? in.t1 : in.t1 + in.t2) / 1000.0;

  const double E = kGlassModulus2012;
  const double a4 = std::pow(r.a, 4.0);
  // Each pane's share of the load: all of it for a single pane, by the
  // panes' stiffness t^3 for two, the outer pane of an insulating unit
  // with the factor 1.1.
  const double sum3 = Cube(in.t1) + Cube(in.t2);
  // Checks one pane under its own share wk and appends it. The outer pane must be added first,
  // because the report reads panes[0] as wk1 and panes[1] as wk2.
  const auto addPane = [&](int index, const std::string& type, double t, double wk) {
    GlassPane2012 p;
    p.index = index;
    p.type = type;
    p.t = t;
    p.wk = wk;
    // θ takes the characteristic load; the partial factors enter the stress alone. For 1 kN/m^2, a
    // = 1000 mm, t = 6 mm and E = 72000 it is about 10.7, which gives η of about 0.957.
    p.theta = (wk / 1000.0) * a4 / (E * std::pow(t, 4.0));
    p.eta = ReductionFactor(p.theta);
    if (const auto& f = in.factors) {
      p.sigma = f->gamma0 * (6.0 * r.m * (f->gammaW * (wk / 1000.0)) * r.a * r.a * p.eta / (t * t));
    } else {
      p.sigma = 6.0 * r.m * (kWindLoadFactor2012 * (wk / 1000.0)) * r.a * r.a * p.eta / (t * t);
    }
    // A type without a table strength gets 0, so the pane fails under any positive stress instead
    // of passing unchecked.
    p.fg = GlassStrength2012(type, t).value_or(0.0);
    p.ok = p.sigma <= p.fg;
    r.panes.push_back(p);
  };
  switch (in.kind) {
    case GlassKind2012::Single:
      addPane(1, in.outerType, in.t1, in.wk);
      r.te = in.t1;
      break;
    case GlassKind2012::Laminated:
      addPane(1, in.outerType, in.t1, in.wk * Cube(in.t1) / sum3);
      addPane(2, in.innerType, in.t2, in.wk * Cube(in.t2) / sum3);
      r.te = std::cbrt(sum3);
      break;
    case GlassKind2012::Insulating:
      // The 1.1 is not taken off the inner pane, so the shares add up to more than wk: 6+6 mm
      // gives 0.55 wk outside and 0.5 wk inside, against 0.5 wk each when laminated.
      addPane(1, in.outerType, in.t1, kInsulatingOuterShare * in.wk * Cube(in.t1) / sum3);
      addPane(2, in.innerType, in.t2, in.wk * Cube(in.t2) / sum3);
      r.te = kInsulatingThickness * std::cbrt(sum3);
      break;
  }

  const double nu = kGlassPoisson2012;
  // Deflection is checked once for the whole unit, with the full load on the equivalent thickness,
  // so θ and η are worked out again and differ from the panes' own. Laminated 6+6 mm has te =
  // 432^(1/3), about 7.56 mm.
  r.theta = (in.wk / 1000.0) * a4 / (E * std::pow(r.te, 4.0));
  r.eta = ReductionFactor(r.theta);
  r.D = E * std::pow(r.te, 3.0) / (12.0 * (1.0 - nu * nu));
  r.df = r.mu * (in.wk / 1000.0) * a4 * r.eta / r.D;
  r.dfLimit = r.a / kGlassDeflectionSpan;
  r.dfOk = r.df <= r.dfLimit;
  return r;
}

void RenderGlass2012Section(const Glass2012Result& r, ReportOut L) {
  RenderGlass2012Steps(r, L);
  Blank(L);
}

// Writes steps (1) to (4), with no blank line after them. When factors are given the stress is
// shown with γ0 and γw, and a failure always reads 不满足; without them plainVerdicts selects that
// wording over 不能满足. Figures such as 72000, 0.2, 1.4, 1.5, 1.1, 0.95 and 60 are spelled out in the
// texts, so a change to a constant used in ComputeGlass2012 must be carried over here for the
// working to match its results.
void RenderGlass2012Steps(const Glass2012Result& r, ReportOut L, bool plainVerdicts) {
  const Glass2012Input& in = r.in;
  const GlassFactors55001* f = in.factors ? &*in.factors : nullptr;
  const bool plain = f || plainVerdicts;
  const bool single = in.kind == GlassKind2012::Single;
  const bool insulating = in.kind == GlassKind2012::Insulating;
  // These texts are for display; the verdicts come from the unrounded values in the result, so
  // reworking the printed figures by hand can differ slightly.
  const NumberText t1 = GeneralDouble(in.t1), t2 = GeneralDouble(in.t2), a = GeneralDouble(r.a), wk = FixedDouble(in.wk);
  const NumberText m = FixedDouble(r.m, "0.0000");
  RenderGlassArea(L, in.category, r.B, r.H, FixedDouble(r.area));
  Heading(L, 2, "(2) 玻璃板块自重(仅供参考,不参与以下校核):");
  RenderSelfWeight(L, single, in.category, t1, t2, FixedDouble(r.gak));

  Heading(L, 2, "(3) 玻璃的强度计算:");
  if (f) {
    Text(L, "   校核依据: σ≤fg(JGJ102-2003 第6.1.2条, σ取荷载设计值γ0×γw×wk作用下的应力)");
    Text(L, {"   γ0: 结构重要性系数: ", f->gamma0Text, "(GB 55001-2021 第3.1.12条)"});
    Text(L, "   γw: 风荷载分项系数: 1.5(GB 55001-2021 第3.1.13条)");
  } else {
    Text(L, "   校核依据: σ≤fg(JGJ102-2003 第6.1.2条)");
  }
  Text(L, {"   Wk: 风荷载标准值: ", wk, "kN/m^2"});
  Text(L, {"   a: 玻璃短边边长: ", a, "mm"});
  Text(L, {"   b: 玻璃长边边长: ", GeneralDouble(r.b), "mm"});
  Text(L, "   E: 玻璃的弹性模量: 72000N/mm^2");
  Text(L, "   m: 玻璃板面跨中弯曲系数,按边长比a/b查JGJ102-2003表6.1.2-1");
  Value(L, {"   a/b=", a, "/", GeneralDouble(r.b), "=", FixedDouble(r.ratio)});
  Value(L, {"   m=", m});
  Text(L, "   η: 折减系数,按参数θ查JGJ102-2003表6.1.2-2");
  if (single) {
    Value(L, {"   wk1=Wk=", wk, "kN/m^2"});
  } else {
    // A second pane exists just for laminated and insulating glass, which is why this stays in the
    // branch for two.
    const NumberText wk1 = FixedDouble(r.panes[0].wk), wk2 = FixedDouble(r.panes[1].wk);
    const Piece share = insulating ? Piece("1.1×") : Piece("");
    Text(L, {"   荷载分配(JGJ102-2003 第", insulating ? Piece("6.1.5") : Piece("6.1.4"), "条):"});
    Formula(L, {"   wk1=", share, "Wk×t1^3/(t1^3+t2^3)"});
    Value(L, {"      =", share, wk, "×", t1, "^3/(", t1, "^3+", t2, "^3)"});
    Value(L, {"      =", wk1, "kN/m^2"});
    Formula(L, "   wk2=Wk×t2^3/(t1^3+t2^3)");
    Value(L, {"      =", wk, "×", t2, "^3/(", t1, "^3+", t2, "^3)"});
    Value(L, {"      =", wk2, "kN/m^2"});
  }
  for (const GlassPane2012& p : r.panes) {
    const std::string n = std::to_string(p.index);
    const NumberText t = GeneralDouble(p.t), eta = FixedDouble(p.eta);
    const NumberText paneWk = FixedDouble(p.wk), sigma = FixedDouble(p.sigma), fg = FixedDouble(p.fg);
    const std::string_view label = PaneLabel(r, p.index);
    // The pane index tells the two strength checks apart. The comparison, the verdict and the line
    // in the result box carry the same reference, so they should be changed together.
    const CheckRef strength[] = {{kCheckGlassStrength, p.index}};
    Text(L, {"   ", label, ": ", p.type, ", t", n, "=", t, "mm"});
    Formula(L, {"   θ", n, "=wk", n, "×a^4/(E×t", n, "^4)"});
    Value(L, {"     =", paneWk, "/1000×", a, "^4/(72000×", t, "^4)"});
    Value(L, {"     =", FixedDouble(p.theta)});
    Value(L, {"   η", n, "=", eta});
    if (f) {
      Formula(L, {"   σ", n, "=γ0×6×m×γw×wk", n, "×a^2×η", n, "/t", n, "^2"});
      Value(L, {"     =", f->gamma0Text, "×6×", m, "×1.5×", paneWk, "/1000×", a, "^2×", eta, "/", t, "^2"});
    } else {
      Formula(L, {"   σ", n, "=6×m×1.4×wk", n, "×a^2×η", n, "/t", n, "^2"});
      Value(L, {"     =6×", m, "×1.4×", paneWk, "/1000×", a, "^2×", eta, "/", t, "^2"});
    }
    Value(L, {"     =", sigma, "N/mm^2"});
    Value(L, {"   fg", n, "=", fg, "N/mm^2(", p.type, ", t", n, "=", t, "mm)"});
    Comparison(L, strength, p.ok, {"   ", sigma, p.ok ? Piece("N/mm^2≤fg") : Piece("N/mm^2＞fg"), n, "=", fg, "N/mm^2"});
    Verdict(L, strength, p.ok,
            {"   ", label, p.ok ? "的强度满足!" : plain ? Piece("的强度不满足!") : Piece("的强度不能满足!"),
             "(JGJ102-2003 式6.1.2-1)"});
  }

  Heading(L, 2, "(4) 玻璃的挠度计算:");
  Text(L, "   校核依据: df≤a/60(JGJ102-2003 第6.1.3条)");
  Text(L, "   te: 玻璃的等效厚度");
  // For a single pane te is t1 itself, so it keeps t1's spelling in the formulas below; a computed
  // te replaces it with its fixed-format text.
  NumberText te = t1;
  if (single) {
    Value(L, {"   te=t=", t1, "mm"});
  } else {
    te = FixedDouble(r.te);
    const Piece factor = insulating ? Piece("0.95×") : Piece("");
    Formula(L, {"   te=", factor, "(t1^3+t2^3)^(1/3)(JGJ102-2003 第", insulating ? Piece("6.1.5") : Piece("6.1.4"),
                "条)"});
    Value(L, {"     =", factor, "(", t1, "^3+", t2, "^3)^(1/3)"});
    Value(L, {"     =", te, "mm"});
  }
  const NumberText eta = FixedDouble(r.eta), D = FixedDouble(r.D), df = FixedDouble(r.df), limit = FixedDouble(r.dfLimit);
  const NumberText mu = FixedDouble(r.mu, "0.00000");
  const CheckRef deflection[] = {{kCheckGlassDeflection, std::nullopt}};
  Formula(L, "   θ=Wk×a^4/(E×te^4)");
  Value(L, {"    =", wk, "/1000×", a, "^4/(72000×", te, "^4)"});
  Value(L, {"    =", FixedDouble(r.theta)});
  Value(L, {"   η=", eta});
  Text(L, "   ν: 玻璃的泊松比: 0.2");
  Text(L, "   D: 玻璃的刚度(N·mm)");
  Formula(L, "   D=E×te^3/(12×(1-ν^2))");
  Value(L, {"    =72000×", te, "^3/(12×(1-0.2^2))"});
  Value(L, {"    =", D, "N·mm"});
  Text(L, {"   μ: 挠度系数,按边长比a/b查JGJ102-2003表6.1.3: μ=", mu});
  Formula(L, "   df=μ×Wk×a^4×η/D");
  Value(L, {"     =", mu, "×", wk, "/1000×", a, "^4×", eta, "/", D});
  Value(L, {"     =", df, "mm"});
  Value(L, {"   a/60=", a, "/60=", limit, "mm"});
  Comparison(L, deflection, r.dfOk, {"   ", df, r.dfOk ? Piece("mm≤a/60=") : Piece("mm＞a/60="), limit, "mm"});
  Verdict(L, deflection, r.dfOk,
          {r.dfOk ? "   玻璃的挠度满足!" : plain ? Piece("   玻璃的挠度不满足!") : Piece("   玻璃的挠度不能满足!"),
           "(JGJ102-2003 式6.1.3-1)"});
}

// Writes a blank line, one strength line per pane and one deflection line. It has no
// plainVerdicts, so the wording of a failure depends on the factors alone.
void RenderGlass2012Box(const Glass2012Result& r, ReportOut box) {
  Blank(box);
  for (const GlassPane2012& p : r.panes) {
    Verdict(box, {{kCheckGlassStrength, p.index}}, p.ok,
            {PaneLabel(r, p.index), "的强度:σ", std::to_string(p.index), "=", FixedDouble(p.sigma),
             p.ok ? Piece("N/mm^2≤fg=") : Piece("N/mm^2＞fg="), FixedDouble(p.fg),
             p.ok ? "N/mm^2满足!" : r.in.factors ? Piece("N/mm^2不满足!") : Piece("N/mm^2不能满足!")});
  }
  Verdict(box, {{kCheckGlassDeflection, std::nullopt}}, r.dfOk,
          {"玻璃的挠度:df=", FixedDouble(r.df), r.dfOk ? Piece("mm≤a/60=") : Piece("mm＞a/60="),
           FixedDouble(r.dfLimit), r.dfOk ? "mm满足!" : r.in.factors ? Piece("mm不满足!") : Piece("mm不能满足!")});
}

}  // namespace nq::calc
