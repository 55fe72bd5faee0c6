/*
 * Connects a design's typed texts to the calculations and passes the wind result on to the member
 * checks. WindGlassInputOf prepares the glass input, MemberWindRecordOf condenses that
 * calculation's report, and RunMemberCheck uses the record. Whether a member is checked by 2001 or
 * 2012 follows from the record holding a 2012 part, not from the design's edition text.
 */
#include "calc/design.h"

#include "calc/wind_glass.h"

namespace nq::calc {

std::optional<CodeEdition> EditionOfDesign(const Design& design) {
  return design.edition.empty() ? CodeEdition::Gb2001 : EditionOf(design.edition);
}

std::string_view DeflectionRuleKey(DeflectionRule rule) {
  return rule == DeflectionRule::Jgj102CurtainWall ? "jgj102" : "jgj214";
}

std::optional<WindGlassInput> WindGlassInputOf(const Design& design) {
  const std::optional<CodeEdition> edition = EditionOfDesign(design);
  if (!edition) return std::nullopt;
  WindGlassInput in;
  in.edition = *edition;
  in.wind = design.wind;
  in.glass = design.glass;
  in.storeys = design.storeys;
  return in;
}

MemberWindRecord MemberWindRecordOf(const WindGlassReport& report) {
  return {report.designWk, MemberWindOf(report)};
}

namespace {

// Shared by both member kinds, which differ in their dimension type and pair of check functions.
// An absent member is replaced by an empty one, so the check itself refuses the blank dimensions.
template <class Dimensions, class Run2001, class Run2012>
Result<MemberReport> RunKind(const std::optional<MemberDesign<Dimensions>>& member,
                              const MemberWindRecord& wind, Run2001 run2001, Run2012 run2012,
                              ReportParts parts) {
  const MemberDesign<Dimensions> none;
  const MemberDesign<Dimensions>& m = member ? *member : none;
  if (!wind.wind2012) {
    if (!m.limit.empty()) return Refused("挠度限值", "“挠度限值”只用于2012版,请留空!");
    return run2001(wind.designWk, m.dims, m.profile, parts);
  }
  const std::optional<DeflectionRule> rule = DeflectionRuleOf(m.limit.empty() ? "jgj214" : m.limit);
  if (!rule) return Refused("挠度限值", "“挠度限值”只能是 jgj214 或 jgj102,请重新输入!");
  return run2012(*wind.wind2012, *rule, m.dims, m.profile, parts);
}

}  // namespace

Result<MemberReport> RunMemberCheck(const Design& design, MemberKind kind,
                                     const MemberWindRecord& wind, ReportParts parts) {
  if (kind == MemberKind::Vertical) {
    return RunKind(design.vertical, wind, RunVerticalMemberCheck, RunVerticalMemberCheck2012, parts);
  }
  return RunKind(design.horizontal, wind, RunHorizontalMemberCheck, RunHorizontalMemberCheck2012,
                 parts);
}

}  // namespace nq::calc
