// The 2012 edition of the member checks (and the one of GB 55001-2021 over
// it): the member's own wind load from the wind record, then the 2001 steps
// with it (by GB 55001-2021 with γ0 and γw), then the deflection rule.
#include <cmath>

#include "calc/internal/member_records.h"
#include "calc/member_check.h"

namespace nq::calc {

namespace {

constexpr std::string_view kWindowsRule = "JGJ 214-2010 门窗";
constexpr std::string_view kCurtainWallRule = "JGJ 102-2003 幕墙";

// Reads the inputs without a wind load, puts in the member's own, computes
// the record and its 2012 deflection check.
template <MemberKind Kind>
Result<MemberReport> Run2012(const MemberWind2012& wind, DeflectionRule rule,
                              const typename MemberGeometry<Kind>::Texts& dims,
                              const SectionProfile& profile, ReportParts parts) {
  using G = MemberGeometry<Kind>;
  // The wind load follows from the dimensions: read them with a stand-in
  // load (the wind record's load is at least 0.0005 kN/m^2, and the area
  // factor at least 0.8), then put in the member's own.
  constexpr float kStandInLoad = 1.0f;
  auto read = ReadMemberInputs<Kind>(kStandInLoad, dims, profile);
  if (!read) return read.Failure();
  typename G::Inputs in = *read.value;
  if (const auto& d = wind.wind.in.gb55001) {
    in.factors = StrengthFactors{kWindLoadFactor55001, ImportanceFactor(d->safetyClass),
                                 std::string(ImportanceFactorText(d->safetyClass)),
                                 std::string(SafetyClassName(d->safetyClass))};
  }
  Result<Stiffness2012> stiffness =
      DeflectionRuleFor(rule, wind.glassCategory, in.profile.category, in.profile.material);
  if (!stiffness) return stiffness.Failure();

  MemberEdition2012 e;
  const auto [unit1, unit2, length] = G::Units(in);
  e.load = ComputeMemberLoad2012(wind, unit1, unit2);
  e.stiffness = *stiffness.value;
  in.Wk = Narrow(e.load.clamped.wk);
  if (!std::isfinite(in.Wk) || !std::isfinite(e.load.area)) return NotFinite("Wk");
  if (!(in.Wk > 0.0f)) return NotPositive("Wk");
  typename G::Record r = G::Compute(in);
  FinishStiffness2012(e.stiffness, r.stiffness.U, length);
  r.e2012 = e;
  return RefuseOrRender<Kind>(r, parts);
}

}  // namespace

std::string_view DeflectionRuleName(DeflectionRule rule) {
  return rule == DeflectionRule::Jgj102CurtainWall ? kCurtainWallRule : kWindowsRule;
}

std::optional<DeflectionRule> DeflectionRuleOf(std::string_view text) {
  if (text == "jgj214" || text == kWindowsRule) return DeflectionRule::Jgj214Windows;
  if (text == "jgj102" || text == kCurtainWallRule) return DeflectionRule::Jgj102CurtainWall;
  return std::nullopt;
}

Result<MemberReport> RunVerticalMemberCheck2012(const MemberWind2012& wind, DeflectionRule rule,
                                                 const VerticalMemberTexts& dims,
                                                 const SectionProfile& profile,
                                                 ReportParts parts) {
  return Run2012<MemberKind::Vertical>(wind, rule, dims, profile, parts);
}

Result<MemberReport> RunHorizontalMemberCheck2012(const MemberWind2012& wind, DeflectionRule rule,
                                                   const HorizontalMemberTexts& dims,
                                                   const SectionProfile& profile,
                                                   ReportParts parts) {
  return Run2012<MemberKind::Horizontal>(wind, rule, dims, profile, parts);
}

}  // namespace nq::calc
