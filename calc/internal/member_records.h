// The result records of the two member checks and the one pipeline both
// run through: read the inputs (refusing unusable ones), compute the
// record, refuse a record that is not finite, render the report lines and
// the result box from it. What differs between the two kinds is said in
// their geometry table, MemberGeometry<kind>.
#pragma once

#include <optional>

#include "calc/member_check.h"
#include "calc/internal/member_common.h"

namespace nq::calc {

// Vertical member (mullion): Hsk is its length, Wsk1 and Wsk2 the widths of
// the load units on its two sides.
struct VerticalInputs {
  float Wk = 0;
  Dimension Wsk1, Wsk2, Hsk;
  ProfileValues profile;
  std::optional<StrengthFactors> factors;  // by GB 55001-2021
};
struct VerticalRecord : MemberResults {
  VerticalInputs in;
};

VerticalRecord ComputeVertical(const VerticalInputs& in);
MemberReport RenderVertical(const VerticalRecord& r, ReportParts parts);

// Horizontal member (transom): Wsk is its length, Hsk the height of both
// load units, Hsk1 the height of unit 2 above it; unit 1 below it has the
// height Hsk - Hsk1. (The report's formulas write the length Wsk1 and the
// height of unit 2 Hsl.)
struct HorizontalInputs {
  float Wk = 0;
  Dimension Wsk, Hsk, Hsk1;
  ProfileValues profile;
  std::optional<StrengthFactors> factors;  // by GB 55001-2021
};
struct HorizontalRecord : MemberResults {
  HorizontalInputs in;
  float D = 0;  // Hsk - Hsk1, single, for the case tests only
};

HorizontalRecord ComputeHorizontal(const HorizontalInputs& in);
MemberReport RenderHorizontal(const HorizontalRecord& r, ReportParts parts);

// One dimension box of a member kind: its text, the name a refusal gives
// it, what it may be, and the input it fills. notAbove: the index of the
// box whose value it may not exceed (a part of that one), or -1.
template <class Texts, class Inputs>
struct DimensionSpec {
  std::string Texts::*text;
  const char* field;
  DimensionRule rule;
  Dimension Inputs::*value;
  int notAbove = -1;
};

// A dimension line of step (1): its caption and the dimension it prints.
template <class Inputs>
struct HeadLine {
  const char* caption;
  Dimension Inputs::*value;
};

// The two load units of a member and its length, from which the 2012
// edition takes the member's subordinate area.
struct MemberUnits {
  UnitFigure unit1, unit2;
  float length;
};

// The geometry table of the two member kinds.
template <MemberKind Kind>
struct MemberGeometry;

template <>
struct MemberGeometry<MemberKind::Vertical> {
  using Texts = VerticalMemberTexts;
  using Inputs = VerticalInputs;
  using Record = VerticalRecord;
  // The boxes in window order; the units' widths may be 0 (an edge member
  // carries one unit), the length may not. The window's two Hsk boxes are
  // told apart by the member kind.
  static constexpr DimensionSpec<Texts, Inputs> kDimensions[] = {
      {&Texts::wsk1, "Wsk1", DimensionRule::NotNegative, &Inputs::Wsk1},
      {&Texts::wsk2, "Wsk2", DimensionRule::NotNegative, &Inputs::Wsk2},
      {&Texts::hsk, "竖向Hsk", DimensionRule::Positive, &Inputs::Hsk},
  };
  // The title of section three and step (1)'s dimension lines, in report
  // order.
  static constexpr const char* kTitle = "三、门窗竖向受力构件计算:";
  static constexpr HeadLine<Inputs> kHeadLines[] = {
      {"   Hsk:受力构件受荷单元高:", &Inputs::Hsk},
      {"   Wsk1:受力构件第一受荷单元宽:", &Inputs::Wsk1},
      {"   Wsk2:受力构件第二受荷单元宽:", &Inputs::Wsk2},
  };
  // Whom a value that is not finite is blamed on: the loads, the deflections.
  static constexpr const char* kLoadsField = "Wk、Wsk1、Wsk2、竖向Hsk";
  static constexpr const char* kDeflectionField = "竖向Hsk、弹性模量、X轴惯性矩";
  static Record Compute(const Inputs& in) { return ComputeVertical(in); }
  static MemberReport Render(const Record& r, ReportParts parts) { return RenderVertical(r, parts); }
  static void CheckOwnFinite(FiniteCheck&, const Record&) {}
  // A unit wider than the mullion is long loads it triangularly.
  static MemberUnits Units(const Inputs& in) {
    const float H = in.Hsk.value;
    return {{Widen(in.Wsk1.value), Widen(H), in.Wsk1.value > H},
            {Widen(in.Wsk2.value), Widen(H), in.Wsk2.value > H},
            H};
  }
};

template <>
struct MemberGeometry<MemberKind::Horizontal> {
  using Texts = HorizontalMemberTexts;
  using Inputs = HorizontalInputs;
  using Record = HorizontalRecord;
  // Unit 2 (Hsk1) is part of the height Hsk that both units share.
  static constexpr DimensionSpec<Texts, Inputs> kDimensions[] = {
      {&Texts::wsk, "Wsk", DimensionRule::Positive, &Inputs::Wsk},
      {&Texts::hsk, "横向Hsk", DimensionRule::Positive, &Inputs::Hsk},
      {&Texts::hsk1, "Hsk1", DimensionRule::NotNegative, &Inputs::Hsk1, 1},
  };
  static constexpr const char* kTitle = "三、门窗横向受力构件计算:";
  static constexpr HeadLine<Inputs> kHeadLines[] = {
      {"   Hsk:受力构件受荷单元高:", &Inputs::Hsk},
      {"   Wsk1:受力构件受荷单元宽:", &Inputs::Wsk},
      {"   Hsl:受力构件第一受荷单元高:", &Inputs::Hsk1},
  };
  static constexpr const char* kLoadsField = "Wk、Wsk、横向Hsk、Hsk1";
  static constexpr const char* kDeflectionField = "Wsk、弹性模量、X轴惯性矩";
  static Record Compute(const Inputs& in) { return ComputeHorizontal(in); }
  static MemberReport Render(const Record& r, ReportParts parts) { return RenderHorizontal(r, parts); }
  static void CheckOwnFinite(FiniteCheck& check, const Record& r) {
    check.Check(r.D, kLoadsField);
  }
  // Unit 1 below the transom is Hsk - Hsk1 high, unit 2 above it Hsk1; the
  // transom's own case tests: unit 1 trapezoidal while its single height is
  // below the length, unit 2 while the length exceeds it.
  static MemberUnits Units(const Inputs& in) {
    const float W = in.Wsk.value, Hsk = in.Hsk.value, Hsk1 = in.Hsk1.value;
    const double h1 = Widen(Hsk) - Widen(Hsk1);
    return {{h1, Widen(W), !(Narrow(h1) < W)}, {Widen(Hsk1), Widen(W), !(W > Hsk1)}, W};
  }
};

// Step (1) up to the first unit for the kind: its title and dimension
// lines from the geometry table (area: see RenderMomentsOpening).
template <MemberKind Kind, class Area>
void RenderKindMomentsOpening(ReportOut lines,
                              const typename MemberGeometry<Kind>::Record& r, const std::string& Wk,
                              Area area) {
  using G = MemberGeometry<Kind>;
  std::vector<DimensionLine> dims;
  for (const auto& h : G::kHeadLines) dims.push_back({h.caption, (r.in.*h.value).quotient});
  RenderMomentsOpening(lines, r, G::kTitle, Wk, dims, area);
}

// Reads the three boxes in window order, then the design wind load and the
// profile row; the first unusable one is refused.
template <MemberKind Kind>
Result<typename MemberGeometry<Kind>::Inputs> ReadMemberInputs(
    float designWk, const typename MemberGeometry<Kind>::Texts& dims,
    const SectionProfile& profile) {
  using G = MemberGeometry<Kind>;
  typename G::Inputs in;
  for (const auto& d : G::kDimensions) {
    if (Status status = Take(ReadDimension(dims.*d.text, d.field, d.rule), in.*d.value); !status) {
      return status.Failure();
    }
  }
  for (const auto& d : G::kDimensions) {
    if (d.notAbove < 0) continue;
    const auto& whole = G::kDimensions[d.notAbove];
    if ((in.*d.value).value > (in.*whole.value).value) return NotAbove(d.field, whole.field);
  }
  if (Status status = ReadLoadAndProfile(designWk, profile, in.Wk, in.profile); !status) {
    return status.Failure();
  }
  return in;
}

// The refusal of a record holding a value that is not finite, if any.
template <MemberKind Kind>
Status CheckMemberFinite(const typename MemberGeometry<Kind>::Record& r) {
  using G = MemberGeometry<Kind>;
  FiniteCheck check;
  G::CheckOwnFinite(check, r);
  CheckResultsFinite(check, r, G::kLoadsField, G::kDeflectionField);
  return check.refusal;
}

// A computed record: refused when a value is not finite, else rendered.
template <MemberKind Kind>
Result<MemberReport> RefuseOrRender(const typename MemberGeometry<Kind>::Record& r,
                                     ReportParts parts) {
  if (Status status = CheckMemberFinite<Kind>(r); !status) return status.Failure();
  return MemberGeometry<Kind>::Render(r, parts);
}

// The whole check of the 2001 edition with the given design wind load.
template <MemberKind Kind>
Result<MemberReport> RunMemberPipeline(float designWk,
                                        const typename MemberGeometry<Kind>::Texts& dims,
                                        const SectionProfile& profile, ReportParts parts) {
  using G = MemberGeometry<Kind>;
  auto in = ReadMemberInputs<Kind>(designWk, dims, profile);
  if (!in) return in.Failure();
  return RefuseOrRender<Kind>(G::Compute(*in.value), parts);
}

}  // namespace nq::calc
