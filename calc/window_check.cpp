/*
 * Turns an elevation into checked bars and panes. WindowInputOf reads the design's text boxes into
 * one input; CheckWindow lays out the elevation, gathers sections and glass, and spreads the
 * panes' edge loads over the bars at a unit wind pressure. Beams are solved from the last bar
 * back, so that end reactions reach the supporting bars in time; only then is each solution scaled
 * by the bar's own wind load and checked profile by profile. Panes are checked at the window's
 * load, and the governing members are picked last. A refusal returns at once, without a partial
 * result.
 */
#include "calc/window_check.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "calc/internal/member_common.h"
#include "calc/wind_glass.h"
#include "calc/field_names.h"
#include "core/number_text.h"

namespace nq::calc {

namespace {

std::string_view KindName(MemberKind k) { return k == MemberKind::Vertical ? "竖梃" : "横梃"; }

// Bar and pane refusals alike are filed under the elevation field; the text names the member,
// because one field stands for the whole drawing.
Error BarRefusal(const ElevationBar& b, const std::string& what) {
  return Refused(kElevationField, std::string(KindName(b.kind)) + b.id + what);
}
Error PaneRefusal(const ElevationPane& p, const std::string& what) {
  return Refused(kElevationField, "玻璃" + p.id + "(分格“" + p.path + "”)" + what);
}


// The glass of a pane: its own keys over the window's.
PaneGlass GlassOf(const PaneOptions& s, const PaneGlass& window) {
  // Keys are overlaid one by one, so a pane may change a single value: with a window of 5 + 5 mm,
  // a pane naming only an outer thickness of 8 becomes 8 + 5 mm.
  PaneGlass g = window;
  if (s.category) g.category = *s.category;
  if (s.outerType) g.outerType = *s.outerType;
  if (s.outerThickness) g.outerThickness = *s.outerThickness;
  if (s.innerType) g.innerType = *s.innerType;
  if (s.innerThickness) g.innerThickness = *s.innerThickness;
  return g;
}

// Runs on the merged build-up, after GlassOf, so a value missing in the pane is refused only if
// the window lacks it too. CheckWindow relies on this when it later dereferences GlassKind2012Of
// without asking again.
Status CheckGlass(const ElevationPane& p, const PaneGlass& g) {
  using namespace fields;
  if (g.category.empty()) return PaneRefusal(p, "没有玻璃:请给出窗的或该玻璃的“玻璃类别”及其厚度!");
  const std::optional<GlassKind2012> kind = GlassKind2012Of(g.category);
  if (!kind) return PaneRefusal(p, std::string("的“") + kCategory + "”须为单片玻璃、中空玻璃或夹层玻璃,请重新选择!");
  constexpr const char* kTypes = "须为浮法玻璃、半钢化玻璃或钢化玻璃,请重新选择!";
  // The strength itself is dropped here: the call with thickness 1.0 only asks whether the type
  // text is known.
  if (!GlassStrength2012(g.outerType, 1.0)) return PaneRefusal(p, std::string("的“") + kOuterType + "”" + kTypes);
  // The negated comparison also catches NaN, and isfinite catches infinity.
  if (!(g.outerThickness > 0.0) || !std::isfinite(g.outerThickness)) {
    return PaneRefusal(p, std::string("的“") + kOuterThickness + "”必须大于0,请重新输入!");
  }
  // A single pane's inner type and thickness are not looked at, so leftovers from the window's
  // default do no harm.
  if (*kind != GlassKind2012::Single) {
    if (!GlassStrength2012(g.innerType, 1.0)) return PaneRefusal(p, std::string("的“") + kInnerType + "”" + kTypes);
    if (!(g.innerThickness > 0.0) || !std::isfinite(g.innerThickness)) {
      return PaneRefusal(p, std::string("的“") + kInnerThickness + "”必须大于0,请重新输入!");
    }
  }
  return Status::Ok();
}

// The worst of a list: a failing check before a passing one, then the
// largest ratio; the first of equals.
bool Worse(bool okA, double ratioA, bool okB, double ratioB) {
  if (okA != okB) return !okA;
  return ratioA > ratioB;
}

// An empty list gives ratio 0 and ok. The largest ratio and the verdict are gathered separately,
// so the ratio need not belong to the check that failed.
void Summarise(const CheckList& checks, double& ratio, bool& ok) {
  ratio = 0.0;
  ok = true;
  for (const CheckRecord& c : checks) {
    ratio = std::max(ratio, c.ratio);
    ok = ok && c.ok;
  }
}

bool InSingleRange(std::initializer_list<double> values) {
  for (double v : values) {
    // Written as a negated <= so that NaN, which fails every comparison, counts as out of range.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return false;
  }
  return true;
}

// The same double to the bit (0 and -0 apart), so that a result taken over
// is the one the computation would give.
bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Figures are compared index by index, so equal loads appended in another order count as
// different. That costs one more solution but never a wrong one.
bool SameLoads(const BeamLoads& a, const BeamLoads& b) {
  if (a.lines.size() != b.lines.size() || a.points.size() != b.points.size()) return false;
  for (std::size_t i = 0; i < a.lines.size(); ++i) {
    const LineLoad &p = a.lines[i], &q = b.lines[i];
    if (!Same(p.a, q.a) || !Same(p.b, q.b) || !Same(p.qa, q.qa) || !Same(p.qb, q.qb)) return false;
  }
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    if (!Same(a.points[i].x, b.points[i].x) || !Same(a.points[i].P, b.points[i].P)) return false;
  }
  return true;
}

// The glass check of a pane whose inputs equal another's is that one's.
bool SameGlassInput(const Glass2012Input& a, const Glass2012Input& b) {
  // has_value must agree first; after that, testing a.factors alone is enough before both sides
  // are dereferenced. gamma0Text takes part because the result taken over carries its inputs with
  // it.
  const bool sameFactors =
      a.factors.has_value() == b.factors.has_value() &&
      (!a.factors || (Same(a.factors->gammaW, b.factors->gammaW) && Same(a.factors->gamma0, b.factors->gamma0) &&
                      a.factors->gamma0Text == b.factors->gamma0Text));
  return a.kind == b.kind && Same(a.width, b.width) && Same(a.height, b.height) && Same(a.t1, b.t1) &&
         Same(a.t2, b.t2) && Same(a.wk, b.wk) && a.category == b.category && a.outerType == b.outerType &&
         a.innerType == b.innerType && sameFactors;
}

// What CheckWindow gathers for one bar before the beams are solved, at the same index as the bar
// in the layout. `section` points into the elevation, and `values` holds one entry per profile of
// it, in the same order.
struct BarWork {
  const BarSection* section = nullptr;
  std::vector<ProfileValues> values;
  bool insulatingNextTo = false;
  std::string glassNextTo;  // the category of a pane next to it
};

}  // namespace

Result<WindowCheckInput> WindowInputOf(const Design& design, DeflectionRule rule) {
  using namespace fields;
  // Both editions accepted here take their loads from the 2012 code; the later test for Gb55001
  // only adds the safety-glass inputs.
  const std::optional<CodeEdition> edition = EditionOfDesign(design);
  if (!edition || !LoadsBy2012(*edition)) {
    return NotAChoice("规范版本", "GB50009-2012或GB 55001-2021(窗型分格校核)");
  }
  const std::optional<WindGlassInput> windInput = WindGlassInputOf(design);
  Result<MemberWind2012> wind = RunMemberWind2012(*windInput);
  if (!wind) return wind.Failure();
  WindowCheckInput in;
  in.wind = wind.value->wind;
  in.rule = rule;
  const GlassInputs& g = design.glass;
  in.glass.category = g.category;
  in.glass.outerType = g.outerType;
  in.glass.innerType = g.innerType;
  // Reads one thickness box: text that is no number and a number that is not positive and finite
  // are refused differently, and `out` is written only on success.
  const auto thickness = [](const std::string& text, const char* field, double& out) -> Status {
    const std::optional<double> v = ParseNumber(text, Precision::Double);
    if (!v) return NotANumber(field);
    if (!(*v > 0.0) || !std::isfinite(*v)) return NotPositive(field);
    out = *v;
    return Status::Ok();
  };
  if (!GlassStrength2012(g.outerType, 1.0)) return NotAChoice(kOuterType, "浮法玻璃、半钢化玻璃或钢化玻璃");
  if (Status status = thickness(g.outerThickness, kOuterThickness, in.glass.outerThickness); !status) {
    return status.Failure();
  }
  // Any other text, an empty category included, has the inner boxes read as well. The category
  // itself is judged pane by pane in CheckGlass, since a pane may name its own.
  if (g.category != "单片玻璃") {
    if (!GlassStrength2012(g.innerType, 1.0)) return NotAChoice(kInnerType, "浮法玻璃、半钢化玻璃或钢化玻璃");
    if (Status status = thickness(g.innerThickness, kInnerThickness, in.glass.innerThickness); !status) {
      return status.Failure();
    }
  }
  if (*edition == CodeEdition::Gb55001) {
    const std::optional<double> storeys = ParseNumber(design.storeys, Precision::Double);
    // The range and whole-number tests come before the cast to int below: 6 passes, while 0, 6.5
    // and 1001 are refused.
    if (!storeys || !(*storeys >= 1.0) || *storeys > 1000.0 || *storeys != std::floor(*storeys)) {
      return Refused(kStoreys, std::string("“") + kStoreys + "”须为正整数(层),请重新输入!");
    }
    in.storeys = static_cast<int>(*storeys);
    const std::optional<double> sill = ParseNumber(g.sill, Precision::Double);
    if (!sill) return NotANumber(kSill);
    if (!std::isfinite(*sill)) return NotFinite(kSill);
    // Zero is allowed: the outline may start at floor level.
    if (*sill < 0.0) return NotNegative(kSill);
    in.sill = *sill;
    // An empty box leaves the opening unset instead of refusing it; CheckWindow refuses later, and
    // only for a pane that names none either.
    if (!g.opening.empty()) {
      in.opening = OpeningKindOf(g.opening);
      if (!in.opening) return NotAChoice(kOpening, "固定、内平开、外平开、推拉、上悬或内倒");
    }
  }
  return in;
}

// The first entry with the bar's id wins, even if its section is empty; there is no fall-back to
// the kind's section then. The pointer returned points into `e`, which must outlive its use.
const BarSection* BarSectionOf(const Elevation& e, const ElevationBar& b) {
  for (const auto& [id, s] : e.barProfiles) {
    if (id == b.id) return &s;
  }
  const std::optional<BarSection>& byKind = b.kind == MemberKind::Vertical ? e.mullion : e.transom;
  return byKind ? &*byKind : nullptr;
}

double AddEdgeLoad(BeamLoads& loads, double start, double L, double s) {
  const double r = s / 2.0;
  // With the short side s no longer than L, this branch is the short edge, where s equals L and
  // the two 45° lines meet in the middle.
  if (r >= L / 2.0) {
    const double mid = L / 2.0;
    loads.lines.push_back({start, start + mid, 0.0, mid});
    loads.lines.push_back({start + mid, start + L, mid, 0.0});
    return L * L / 4.0;
  }
  // Two ramps of length r with a level part between them. For L = 2 and s = 1, r is 0.5 and the
  // area 0.5 × 1.5 = 0.75; the short edges give 0.25 each, so the four edges add up to the pane's
  // 2 m^2.
  loads.lines.push_back({start, start + r, 0.0, r});
  loads.lines.push_back({start + r, start + L - r, r, r});
  loads.lines.push_back({start + L - r, start + L, r, 0.0});
  return r * (L - r);
}

Result<WindowResult> CheckWindow(const Elevation& e, const WindowCheckInput& in) {
  Result<ElevationLayout> laid = LayOutElevation(e);
  if (!laid) return laid.Failure();
  WindowResult out;
  out.layout = std::move(*laid.value);
  out.wind = in.wind;
  out.rule = in.rule;
  // The edition is read from the wind record alone, so load, strength factors and safety-glass
  // rules cannot follow different editions.
  const bool is55001 = in.wind.in.gb55001.has_value();
  out.edition = is55001 ? CodeEdition::Gb55001 : CodeEdition::Gb2012;
  // These refer into out.layout, which must stay unchanged from here on; the work arrays below
  // share their indices.
  const std::vector<ElevationBar>& bars = out.layout.bars;
  const std::vector<ElevationPane>& panes = out.layout.panes;

  // The sections of the bars, read as the member window reads a profile.
  std::vector<BarWork> work(bars.size());
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const ElevationBar& b = bars[i];
    work[i].section = BarSectionOf(e, b);
    if (!work[i].section || work[i].section->empty()) {
      return BarRefusal(b, "没有型材,请在分格中给出" + std::string(KindName(b.kind)) + "的型材!");
    }
    // Bars of one section (or of equal ones: the window's mullion and
    // transom are often one profile) read it once.
    bool same = false;
    for (std::size_t j = 0; j < i && !same; ++j) {
      if (work[j].section == work[i].section || *work[j].section == *work[i].section) {
        work[i].values = work[j].values;
        same = true;
      }
    }
    if (same) continue;
    for (std::size_t k = 0; k < work[i].section->size(); ++k) {
      const BarProfile& p = (*work[i].section)[k];
      const std::string which = work[i].section->size() > 1 ? "的第" + std::to_string(k + 1) + "个型材" : "的型材";
      // A profile named by number needs its cells filled from the library beforehand; an empty E
      // is taken as the sign that this was not done.
      if (p.id && p.cells.E.empty()) {
        return BarRefusal(b, which + "(序号" + std::to_string(*p.id) + ")未从型材库读取!");
      }
      Result<ProfileValues> v = ReadProfile(p.cells);
      // The refusal keeps the field of the bad cell and borrows only the message that names the
      // bar.
      if (!v) return Refused(v.field, BarRefusal(b, which + ":" + v.error).message);
      work[i].values.push_back(*v.value);
    }
  }
  // The panes' glass.
  std::vector<PaneGlass> glass(panes.size());
  std::vector<OpeningKind> openings(panes.size(), OpeningKind::Fixed);
  const double inset = e.glassInset.value_or(0.0);
  for (std::size_t i = 0; i < panes.size(); ++i) {
    const ElevationPane& p = panes[i];
    glass[i] = GlassOf(p.options, in.glass);
    if (Status status = CheckGlass(p, glass[i]); !status) return status.Failure();
    // The inset comes off both sides: a 20 mm wide pane with a 10 mm inset leaves 0 and is refused
    // before the glass check could work with it.
    if (!(p.width() - 2.0 * inset >= 1.0) || !(p.height() - 2.0 * inset >= 1.0)) {
      return PaneRefusal(p, "减去“glassInset”后的玻璃尺寸不足1mm,请检查分格!");
    }
    if (is55001) {
      // The pane's own opening goes before the window's. Without the 2012 edition's need for one,
      // a pane that names none stays Fixed.
      const std::optional<OpeningKind> k = p.options.opening ? p.options.opening : in.opening;
      if (!k) return PaneRefusal(p, std::string("没有“") + fields::kOpening + "”,请给出窗的或该玻璃的开启方式!");
      openings[i] = *k;
    } else if (p.options.opening) {
      openings[i] = *p.options.opening;
    }
  }
  if (is55001 && in.storeys < 1) {
    return Refused(fields::kStoreys, std::string("“") + fields::kStoreys + "”须为正整数(层),请重新输入!");
  }

  // The unit loads (wk = 1 kN/m^2) of the panes' edges on the bars, m:
  // up to three figures an edge.
  std::vector<BeamLoads> loads(bars.size());
  {
    std::vector<int> edges(bars.size(), 0);
    for (const ElevationPane& p : panes) {
      // A negative owner means the edge lies on no bar, so its load is not carried by any bar
      // here.
      for (int owner : p.edge) {
        if (owner >= 0) ++edges[static_cast<std::size_t>(owner)];
      }
    }
    for (std::size_t n = 0; n < bars.size(); ++n) loads[n].lines.reserve(3 * static_cast<std::size_t>(edges[n]));
  }
  for (std::size_t i = 0; i < panes.size(); ++i) {
    const ElevationPane& p = panes[i];
    const double s = std::min(p.width(), p.height()) / 1000.0;
    for (int edge = 0; edge < 4; ++edge) {
      const int owner = p.edge[edge];
      if (owner < 0) continue;
      const ElevationBar& b = bars[owner];
      const bool alongHeight = edge == kLeftEdge || edge == kRightEdge;
      // The layout measures from the window's origin, the beam from its own start, so the bar's
      // `from` is taken off. A pane from y = 600 on a bar starting at 50 loads it from 550 mm,
      // that is 0.55 m.
      const double start = (alongHeight ? p.y0 : p.x0) - b.from;
      const double length = alongHeight ? p.height() : p.width();
      AddEdgeLoad(loads[owner], start / 1000.0, length / 1000.0, s);
      // One insulating pane beside the bar is enough to set the flag, whatever the order of the
      // panes; glassNextTo keeps the first category met and counts only without the flag.
      if (glass[i].category == "中空玻璃") work[owner].insulatingNextTo = true;
      if (work[owner].glassNextTo.empty()) work[owner].glassNextTo = glass[i].category;
    }
  }
  // A bar's supports are bars of the splits around its own, earlier in the
  // walk: solving from the last bar back hands every end reaction on
  // before its supporting bar is solved.
  out.bars.resize(bars.size());
  for (std::size_t n = bars.size(); n-- > 0;) {
    const ElevationBar& b = bars[n];
    WindowBarResult& r = out.bars[n];
    r.bar = b;
    r.span = b.span() / 1000.0;
    r.unitLoads = std::move(loads[n]);
    // A bar of the same span under the same loads (a symmetric window's
    // twins) has the same solution: taken over, not solved again.
    const WindowBarResult* twin = nullptr;
    // Only bars after n are solved yet, so the search starts there. Bar n has received all its
    // reactions by now, which makes the comparison of loads complete.
    for (std::size_t m = n + 1; m < bars.size() && !twin; ++m) {
      const WindowBarResult& o = out.bars[m];
      if (Same(o.span, r.span) && SameLoads(o.unitLoads, r.unitLoads)) twin = &o;
    }
    r.unit = twin ? twin->unit : SolveSimpleBeam(r.span, r.unitLoads);
    for (int end = 0; end < 2; ++end) {
      const int s = b.support[end];
      // A negative support means this end rests on no bar, and its reaction is passed to none.
      if (s < 0) continue;
      const double reaction = end == 0 ? r.unit.RA : r.unit.RB;
      // The reaction acts where this bar meets its support. It is still per unit of wind pressure,
      // so it adds to the pane loads there without scaling.
      loads[s].points.push_back({(b.at - bars[s].from) / 1000.0, reaction});
    }
  }
  std::optional<StrengthFactors> factors;
  if (is55001) {
    const Design55001& d = *in.wind.in.gb55001;
    factors = StrengthFactors{kWindLoadFactor55001, ImportanceFactor(d.safetyClass),
                              std::string(ImportanceFactorText(d.safetyClass)),
                              std::string(SafetyClassName(d.safetyClass))};
  }
  // One factor for both editions, used for stresses only; deflection below takes the standard
  // load.
  const double gamma = factors ? factors->gammaW * factors->gamma0 : kWindLoadFactor2012;
  for (std::size_t n = 0; n < bars.size(); ++n) {
    WindowBarResult& r = out.bars[n];
    // A second pass is needed because a bar's area, and with it its reduced wind load, is known
    // only once all reactions have been handed on.
    const BarWork& w = work[n];
    // The load at wk = 1 kN/m^2 is the area of the figures it comes from.
    r.area = r.unit.total;
    const WindowBarResult* same = nullptr;
    for (std::size_t m = 0; m < n && !same; ++m) {
      // The wind record is the same for every bar, so equal areas give equal loads.
      if (Same(out.bars[m].area, r.area)) same = &out.bars[m];
    }
    r.load = same ? same->load : WindLoadAtArea(in.wind, r.area);
    const double wk = r.wk();
    r.M = wk * r.unit.maxMoment;
    r.V = wk * std::max(std::fabs(r.unit.RA), std::fabs(r.unit.RB));
    double stiffness = 0.0;  // Σ E × Ix
    // The profiles of a section bend together, so they share the load by E × Ix: stiffnesses of 3
    // to 1 carry 0.75 and 0.25 of M and V, and the deflection is common to both.
    for (const ProfileValues& v : w.values) stiffness += Widen(v.E) * Widen(v.Ix);
    // The 1e8 brings kN·m^3 (1e12 N·mm^3) over E in N/mm^2 and Ix in cm^4 (1e4 mm^4) to mm.
    r.u = 1e8 * wk * r.unit.maxDeflectionEI / stiffness;
    const std::string glassCategory = w.insulatingNextTo ? "中空玻璃" : w.glassNextTo;
    // A ratio is at least 0, so -1 marks that no profile has been taken yet.
    double worst = -1.0;
    bool worstOk = true;
    r.profiles.reserve(w.values.size());
    r.checks.reserve(3 * w.values.size());
    for (std::size_t k = 0; k < w.values.size(); ++k) {
      const ProfileValues& v = w.values[k];
      BarProfileCheck c;
      c.profile = static_cast<int>(k);
      c.share = Widen(v.E) * Widen(v.Ix) / stiffness;
      c.M = r.M * c.share;
      c.V = r.V * c.share;
      // kN·m over cm^3 is 1000 N/mm^2: a design moment of 1 kN·m on Wx = 10 cm^3 gives 100 N/mm^2.
      c.sigma = gamma * c.M * 1000.0 / Widen(v.Wx);
      c.Q = gamma * c.V;
      c.tau = c.Q * Widen(v.Ss) * 100.0 / Widen(v.Ix) / Widen(v.t);
      Result<Stiffness2012> rule = DeflectionRuleFor(in.rule, glassCategory, v.category, v.material);
      if (!rule) {
        return Refused(rule.field, BarRefusal(r.bar, "的型材:" + rule.error).message);
      }
      const Stiffness2012& s = *rule.value;
      c.divisor = s.divisor;
      c.basis = s.basis;
      // A span of 1.5 m with divisor 100 may deflect 15 mm.
      c.limit = r.span * 1000.0 / s.divisor;
      // As the bar's report states them: σ and τ to 3 decimals, u to 2.
      c.checks = {
          Stated(MakeCheck(kCheckMemberStrength, c.sigma, v.fa, !(c.sigma > Widen(v.fa))), FixedDouble(c.sigma),
                 FixedDouble(Widen(v.fa))),
          Stated(MakeCheck(kCheckMemberShear, c.tau, v.tau, !(c.tau > v.tau)), FixedDouble(c.tau),
                 FixedDouble(v.tau)),
          Stated(MakeCheck(kCheckMemberDeflection, r.u, c.limit, !(r.u > c.limit)), FixedDouble(r.u, "0.00"),
                 FixedDouble(c.limit, "0.00")),
      };
      double ratio = 0.0;
      bool ok = true;
      Summarise(c.checks, ratio, ok);
      // The stresses and the limit shown for the bar come from one and the same profile, not from
      // the largest of each.
      if (worst < 0.0 || Worse(ok, ratio, worstOk, worst)) {
        worst = ratio;
        worstOk = ok;
        r.sigma = c.sigma;
        r.tau = c.tau;
        r.limit = c.limit;
      }
      r.checks.insert(r.checks.end(), c.checks.begin(), c.checks.end());
      r.profiles.push_back(std::move(c));
    }
    Summarise(r.checks, r.ratio, r.ok);
  }

  // The panes, each by its own size and build-up at the window's wk.
  out.panes.reserve(panes.size());
  for (std::size_t i = 0; i < panes.size(); ++i) {
    const ElevationPane& p = panes[i];
    WindowPaneResult r;
    r.pane = p;
    r.glass = std::move(glass[i]);  // not read after this pane
    r.opening = openings[i];
    Glass2012Input gi;
    gi.category = r.glass.category;
    gi.kind = *GlassKind2012Of(r.glass.category);
    gi.width = p.width() - 2.0 * inset;
    gi.height = p.height() - 2.0 * inset;
    gi.outerType = r.glass.outerType;
    gi.innerType = r.glass.innerType;
    gi.t1 = r.glass.outerThickness;
    // A single pane gets 0, so that a leftover inner thickness neither enters the calculation nor
    // keeps equal panes from matching.
    gi.t2 = gi.kind == GlassKind2012::Single ? 0.0 : r.glass.innerThickness;
    // Panes take the window's load as it stands; the reduction by area applies to the bars only.
    gi.wk = in.wind.wk;
    if (factors) gi.factors = GlassFactors55001{factors->gammaW, factors->gamma0, factors->gamma0Text};
    const WindowPaneResult* same = nullptr;
    for (const WindowPaneResult& o : out.panes) {
      // The inputs kept inside each earlier result are the key here, so no separate table is
      // needed.
      if (SameGlassInput(o.check.in, gi)) {
        same = &o;
        break;
      }
    }
    r.check = same ? same->check : ComputeGlass2012(gi);
    // As the parameter window refuses them: values beyond the single range
    // (a thickness typed with a slipped exponent would leave no stress).
    bool finite = InSingleRange({gi.t1, gi.t2, r.check.area, r.check.gak, r.check.te, r.check.theta,
                                 r.check.D, r.check.df});
    for (const GlassPane2012& g : r.check.panes) finite = finite && InSingleRange({g.wk, g.theta, g.sigma});
    if (!finite) {
      return PaneRefusal(p, "的计算结果超出数值范围,请检查“" + std::string(fields::kOuterThickness) + "”、“" +
                                fields::kInnerThickness + "”!");
    }
    r.checks.reserve(r.check.panes.size() + 2);
    for (const GlassPane2012& g : r.check.panes) {
      r.checks.push_back(
          Stated(MakeCheck(kCheckGlassStrength, g.sigma, g.fg, g.ok, g.index), FixedDouble(g.sigma), FixedDouble(g.fg)));
    }
    r.checks.push_back(Stated(MakeCheck(kCheckGlassDeflection, r.check.df, r.check.dfLimit, r.check.dfOk),
                              FixedDouble(r.check.df), FixedDouble(r.check.dfLimit)));
    if (is55001) {
      SafetyGlassInput si;
      si.category = gi.category;
      si.outerType = gi.outerType;
      si.innerType = gi.innerType;
      si.area = r.check.area;
      si.storeys = in.storeys;
      si.opening = r.opening;
      // The glass's bottom edge: the outline's bottom, the frame and bars
      // below the pane, and the inset.
      si.sill = in.sill + (e.height - p.y1) + inset;
      r.safetyGlass = CheckSafetyGlass(si);
      r.checks.push_back(SafetyGlassCheck(*r.safetyGlass));
    }
    Summarise(r.checks, r.ratio, r.ok);
    out.panes.push_back(std::move(r));
  }

  for (std::size_t n = 0; n < out.bars.size(); ++n) {
    const WindowBarResult& r = out.bars[n];
    // The reference picks which index this bar competes for, so mullions and transoms are ranked
    // apart; a kind without bars keeps its -1.
    int& g = r.bar.kind == MemberKind::Vertical ? out.governingMullion : out.governingTransom;
    if (g < 0 || Worse(r.ok, r.ratio, out.bars[g].ok, out.bars[g].ratio)) g = static_cast<int>(n);
    out.ok = out.ok && r.ok;
  }
  for (std::size_t n = 0; n < out.panes.size(); ++n) {
    const WindowPaneResult& r = out.panes[n];
    int& g = out.governingPane;
    if (g < 0 || Worse(r.ok, r.ratio, out.panes[g].ok, out.panes[g].ratio)) g = static_cast<int>(n);
    out.ok = out.ok && r.ok;
  }
  return out;
}

}  // namespace nq::calc
