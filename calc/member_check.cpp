// The two entry points of the member window's "计 算": read and refuse,
// compute the record, refuse a record that is not finite, render.
#include "calc/member_check.h"

#include "calc/member_records.h"

namespace nq {

Checked<MemberReport> RunVerticalMemberCheck(float designWk, const VerticalMemberTexts& dims,
                                             const SectionProfile& profile) {
  auto in = ReadVerticalInputs(designWk, dims, profile);
  if (auto* refusal = std::get_if<Refusal>(&in)) return *refusal;
  const VerticalRecord r = ComputeVertical(std::get<VerticalInputs>(in));
  if (auto refusal = CheckVerticalFinite(r)) return *refusal;
  return RenderVertical(r);
}

Checked<MemberReport> RunHorizontalMemberCheck(float designWk, const HorizontalMemberTexts& dims,
                                               const SectionProfile& profile) {
  auto in = ReadHorizontalInputs(designWk, dims, profile);
  if (auto* refusal = std::get_if<Refusal>(&in)) return *refusal;
  const HorizontalRecord r = ComputeHorizontal(std::get<HorizontalInputs>(in));
  if (auto refusal = CheckHorizontalFinite(r)) return *refusal;
  return RenderHorizontal(r);
}

}  // namespace nq
