// The result records of the two member checks and the steps between them:
// read the inputs (refusing unusable ones), compute the record, render the
// report lines and the result box from it.
#pragma once

#include <optional>

#include "calc/member_check.h"
#include "calc/member_common.h"

namespace nq {

// Vertical member (mullion): Hsk is its length, Wsk1 and Wsk2 the widths of
// the load units on its two sides.
struct VerticalInputs {
  float Wk = 0;
  Dimension Wsk1, Wsk2, Hsk;
  ProfileValues profile;
};
struct VerticalRecord : MemberResults {
  VerticalInputs in;
};

Checked<VerticalInputs> ReadVerticalInputs(float designWk, const VerticalMemberTexts& dims,
                                           const SectionProfile& profile);
VerticalRecord ComputeVertical(const VerticalInputs& in);
// The refusal of a record holding a value that is not finite, if any.
std::optional<Refusal> CheckVerticalFinite(const VerticalRecord& r);
MemberReport RenderVertical(const VerticalRecord& r);

// Horizontal member (transom): Wsk1 is its length, Hsk the height of both
// load units, Hsl the height of unit 2 above it; unit 1 below it has the
// height Hsk - Hsl.
struct HorizontalInputs {
  float Wk = 0;
  Dimension Wsk1, Hsk, Hsl;
  ProfileValues profile;
};
struct HorizontalRecord : MemberResults {
  HorizontalInputs in;
  float D = 0;  // Hsk - Hsl, single, for the case tests only
};

Checked<HorizontalInputs> ReadHorizontalInputs(float designWk, const HorizontalMemberTexts& dims,
                                               const SectionProfile& profile);
HorizontalRecord ComputeHorizontal(const HorizontalInputs& in);
std::optional<Refusal> CheckHorizontalFinite(const HorizontalRecord& r);
MemberReport RenderHorizontal(const HorizontalRecord& r);

}  // namespace nq
