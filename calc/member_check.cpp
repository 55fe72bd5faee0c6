// The two entry points of the member window's "计 算", both through the
// one member pipeline.
#include "calc/member_check.h"

#include "calc/internal/member_records.h"

namespace nq::calc {

// Binds each public call to its kind's geometry table at compile time, so unusable inputs or a
// non-finite record come back as a refusal before anything is rendered.
std::string_view MemberSectionTitle(MemberKind kind) {
  return kind == MemberKind::Vertical ? MemberGeometry<MemberKind::Vertical>::kTitle
                                      : MemberGeometry<MemberKind::Horizontal>::kTitle;
}

Result<MemberReport> RunVerticalMemberCheck(float designWk, const VerticalMemberTexts& dims,
                                             const SectionProfile& profile, ReportParts parts) {
  // Either width may be 0, but not the length Hsk.
  return RunMemberPipeline<MemberKind::Vertical>(designWk, dims, profile, parts);
}

Result<MemberReport> RunHorizontalMemberCheck(float designWk, const HorizontalMemberTexts& dims,
                                               const SectionProfile& profile,
                                               ReportParts parts) {
  // Hsk1 may equal Hsk, leaving unit 1 with height 0; 1600 against 1500 is refused.
  return RunMemberPipeline<MemberKind::Horizontal>(designWk, dims, profile, parts);
}

}  // namespace nq::calc
