// The 2012 edition of the member checks: the member's own wind load from
// the wind record, then the 2001 steps with it, then the deflection rule.
#include <cmath>

#include "calc/member_check.h"
#include "calc/member_records.h"

namespace nq {

namespace {

constexpr std::string_view kWindowsRule = "JGJ 214-2010 门窗";
constexpr std::string_view kCurtainWallRule = "JGJ 102-2003 幕墙";

// Reads the inputs without a wind load, puts in the member's own, computes
// the record and its 2012 deflection check. w1/w2 are the widths of the
// units across the member, length its length.
template <class Inputs, class Record, class Texts, class Read, class Compute, class Finite,
          class Render, class Units>
Checked<MemberReport> Run2012(const MemberWind2012& wind, DeflectionRule rule, const Texts& dims,
                              const SectionProfile& profile, Read read, Compute compute,
                              Finite finite, Render render, Units units) {
  // The wind load follows from the dimensions: read them with a stand-in
  // load (a 2012 load is always above 0: w0 ≥ 0.30 and μs > 0), then put in
  // the member's own.
  constexpr float kStandInLoad = 1.0f;
  auto read_ = read(kStandInLoad, dims, profile);
  if (auto* refusal = std::get_if<Refusal>(&read_)) return *refusal;
  Inputs in = std::get<Inputs>(read_);
  Checked<Stiffness2012> stiffness = DeflectionRuleFor(rule, wind.glassCategory, in.profile.category);
  if (auto* refusal = std::get_if<Refusal>(&stiffness)) return *refusal;

  MemberEdition2012 e;
  const auto [unit1, unit2, length] = units(in);
  e.load = ComputeMemberLoad2012(wind, unit1, unit2);
  e.stiffness = std::get<Stiffness2012>(stiffness);
  in.Wk = S(e.load.clamped.wk);
  if (!std::isfinite(in.Wk) || !std::isfinite(e.load.area)) return NotFinite("Wk");
  Record r = compute(in);
  FinishStiffness2012(e.stiffness, r.stiffness.U, length);
  r.e2012 = e;
  if (auto refusal = finite(r)) return *refusal;
  return render(r);
}

struct MemberUnits {
  UnitFigure unit1, unit2;
  float length;
};

}  // namespace

std::string_view DeflectionRuleName(DeflectionRule rule) {
  return rule == DeflectionRule::Jgj102CurtainWall ? kCurtainWallRule : kWindowsRule;
}

std::optional<DeflectionRule> DeflectionRuleOf(std::string_view text) {
  if (text == "jgj214" || text == kWindowsRule) return DeflectionRule::Jgj214Windows;
  if (text == "jgj102" || text == kCurtainWallRule) return DeflectionRule::Jgj102CurtainWall;
  return std::nullopt;
}

Checked<MemberReport> RunVerticalMemberCheck2012(const MemberWind2012& wind, DeflectionRule rule,
                                                 const VerticalMemberTexts& dims,
                                                 const SectionProfile& profile) {
  return Run2012<VerticalInputs, VerticalRecord>(
      wind, rule, dims, profile, ReadVerticalInputs, ComputeVertical, CheckVerticalFinite,
      RenderVertical, [](const VerticalInputs& in) {
        // A unit wider than the mullion is long loads it triangularly.
        const float H = in.Hsk.value;
        return MemberUnits{{D(in.Wsk1.value), D(H), in.Wsk1.value > H},
                           {D(in.Wsk2.value), D(H), in.Wsk2.value > H},
                           H};
      });
}

Checked<MemberReport> RunHorizontalMemberCheck2012(const MemberWind2012& wind, DeflectionRule rule,
                                                   const HorizontalMemberTexts& dims,
                                                   const SectionProfile& profile) {
  // Unit 1 below the transom is Hsk - Hsl high, unit 2 above it Hsl.
  return Run2012<HorizontalInputs, HorizontalRecord>(
      wind, rule, dims, profile, ReadHorizontalInputs, ComputeHorizontal, CheckHorizontalFinite,
      RenderHorizontal, [](const HorizontalInputs& in) {
        // The transom's own case tests: unit 1 trapezoidal while its single
        // height is below the length, unit 2 while the length exceeds it.
        const float W = in.Wsk1.value, Hsk = in.Hsk.value, Hsl = in.Hsl.value;
        const double h1 = D(Hsk) - D(Hsl);
        return MemberUnits{{h1, D(W), !(S(h1) < W)}, {D(Hsl), D(W), !(W > Hsl)}, W};
      });
}

}  // namespace nq
