// Vertical member (mullion) check: report section 三 for a member of length
// Hsk carrying the load units of widths Wsk1 and Wsk2 on its two sides.
#include "calc/internal/member_records.h"

namespace nq::calc {

namespace {

// A unit wider than the member is long loads it triangularly, otherwise
// (equality included) trapezoidally; the same test decides steps (1), (2)
// and (8).
MemberUnit ComputeUnit(float Wk, float Wsk, float Hsk, const ProfileValues& p) {
  MemberUnit u;
  u.triangular = Wsk > Hsk;
  const double H = Widen(Hsk);
  if (u.triangular) {
    u.qsk = Narrow(Widen(Wk) * H / 2.0);
    u.Mw = Narrow(Pow(H, 2) * Widen(u.qsk) / 12.0);
    u.Qw = Narrow(Widen(u.qsk) * H / 2.0 / 2.0);
    u.U = Narrow(1e8 * (Pow(H, 4) * Widen(u.qsk)) / (Widen(p.E) * 120.0 * Widen(p.Ix)));
  } else {
    u.qsk = Narrow(Widen(Wk) * Widen(Wsk) / 2.0);
    u.Ba = Narrow(Widen(Wsk) / 2.0);
    const double Ba = Widen(u.Ba);
    u.Mw = Narrow(Pow(H, 2) * Widen(u.qsk) * (3.0 - 4.0 * Pow(Ba, 2) / Pow(H, 2)) / 24.0);
    u.Qw = Narrow(Widen(u.qsk) * ((H - 2.0 * Ba) + H) / 2.0 / 2.0);
    u.C = Narrow((25.0 / 8.0 - 5.0 * Pow(Ba, 2) / Pow(H, 2)) + 2.0 * Pow(Ba, 4) / Pow(H, 4));
    u.U = Narrow(1e8 * (Pow(H, 4) * Widen(u.qsk)) * Widen(u.C) / (Widen(p.E) * 240.0 * Widen(p.Ix)));
  }
  return u;
}

// Every number text of the report, made once from the record.
struct VerticalTexts : MemberTexts {
  std::string Wk, Hsk, Wsk1, Wsk2;
  const std::string& Wsk(int i) const { return i == 1 ? Wsk1 : Wsk2; }
};

VerticalTexts TextsOf(const VerticalRecord& r) {
  return {MemberTextsOf(r, r.in.profile, QwkText::Fixed), FixedSingle(r.in.Wk), FixedSingle(r.in.Hsk.value),
          FixedSingle(r.in.Wsk1.value), FixedSingle(r.in.Wsk2.value)};
}

// The spelling of unit i: named by its width Wsk1 or Wsk2 across the
// member of length Hsk.
UnitSpelling SpellingOf(const VerticalTexts& t, int i) {
  return {i == 1 ? "1" : "2", Cat({"Wsk", i == 1 ? "1" : "2"}), t.Wsk(i), "   Ba = ", "      =",
          "Hsk", t.Hsk};
}

// The triangular units of step (1), each with its own spacing, as the
// report has always shown them.
struct TriangleMomentLines {
  const char* qsk;
  const char* Mw;
  const char* valueStart;
};
constexpr TriangleMomentLines kTriangleMoments[] = {
    {"   qsk1=Wk×Hsk/ 2", "   Mw1=qsk1×Hsk^2/12", "      ="},
    {"   qsk2=Wk×Hsk/2", "    Mw2=qsk2×Hsk^2/12", "       ="},
};

// Step (1), bending moment. The trapezoidal units differ only in how the
// value lines of Wsk/2 are spaced.
void RenderMoments(ReportOut L, const VerticalRecord& r, const VerticalTexts& t) {
  const std::string &Wk = t.Wk, &Hsk = t.Hsk;
  // The 2012 area of a unit of width Wsk across the member of length Hsk.
  const auto area = [&](int i, bool whole) -> UnitAreaTexts {
    const std::string n = std::to_string(i);
    if (whole) return {"Hsk^2/4", Cat({Hsk, "^2/4"})};
    const std::string& Wsk = t.Wsk(i);
    return {Cat({"Wsk", n, "×(2×Hsk-Wsk", n, ")/4"}), Cat({Wsk, "×(2×", Hsk, "-", Wsk, ")/4"})};
  };
  RenderKindMomentsOpening<MemberKind::Vertical>(L, r, Wk, area);
  for (int i = 1; i <= 2; ++i) {
    const UnitTexts& ut = t.unit(i);
    if (!r.unit(i).triangular) {
      const UnitSpelling s = SpellingOf(t, i);
      RenderTrapezoidLoad(L, s, Wk, t.Wsk(i), i == 1 ? "/ 2" : "/2", ut);
      RenderTrapezoidMoment(L, s, ut);
      Value(L, {"      =", ut.Mw, "kN·m"});
    } else {
      const TriangleMomentLines& m = kTriangleMoments[i - 1];
      Formula(L, m.qsk);
      Value(L, {m.valueStart, Wk, "×", Hsk, "/2"});
      Value(L, {m.valueStart, ut.q, "kN/m"});
      Formula(L, m.Mw);
      Value(L, {m.valueStart, ut.q, "×", Hsk, "^2/12"});
      Value(L, {m.valueStart, ut.Mw, "kN·m"});
    }
  }
  RenderMomentSum(L, t);
}

// Step (2), shear force.
void RenderShears(ReportOut L, const VerticalRecord& r, const VerticalTexts& t) {
  const std::string& Hsk = t.Hsk;
  RenderShearStep(L, r, t, [&Hsk](auto n, bool triangular, const UnitTexts& u) -> ShearLines {
    if (triangular) {
      return {Cat({"   Qw", n, "=qsk", n, "×Hsk/2/2"}), Cat({"      =", u.q, "×", Hsk, "/2/2"})};
    }
    return {Cat({"   Qw", n, "=qsk", n, "×(Hsk+(Hsk-2×Ba))/2/2"}),
            Cat({"      =", u.q, "×(", Hsk, "+(", Hsk, "-2×", u.Ba, "))/2/2"})};
  });
}

// Step (8), stiffness, up to the verdict line.
void RenderDeflections(ReportOut L, const VerticalRecord& r,
                       const VerticalTexts& t) {
  const std::string &Wk = t.Wk, &Hsk = t.Hsk;
  RenderDeflectionsHead(L, "   Hsk: 杆件长度:", Hsk, r);
  for (int i = 1; i <= 2; ++i) {
    const UnitTexts& ut = t.unit(i);
    const UnitSpelling s = SpellingOf(t, i);
    if (!r.unit(i).triangular) {
      RenderTrapezoidLoad(L, s, Wk, t.Wsk(i), "/2", ut);
      RenderTrapezoidDeflection(L, s, ut, t.profile);
    } else {
      Formula(L, i == 1 ? "   qsk1=Wk×Hsk/ 2" : "   qsk2=Wk*Hsk/ 2");
      Value(L, {"       =", Wk, "×", Hsk, "/2"});
      Value(L, {"       =", ut.q, "kN/m"});
      RenderTriangleDeflection(L, s, ut, t.profile, "     =");
    }
    Value(L, {"     =", ut.U, "mm"});
  }
  RenderDeflectionSum(L, t, "Hsk", Hsk, r);
}

}  // namespace

VerticalRecord ComputeVertical(const VerticalInputs& in) {
  VerticalRecord r;
  r.in = in;
  r.unit1 = ComputeUnit(in.Wk, in.Wsk1.value, in.Hsk.value, in.profile);
  r.unit2 = ComputeUnit(in.Wk, in.Wsk2.value, in.Hsk.value, in.profile);
  CombineUnits(r, in.profile, in.Hsk.value, in.factors);
  return r;
}

MemberReport RenderVertical(const VerticalRecord& r, ReportParts parts) {
  return RenderMemberSection<VerticalRecord, VerticalTexts>(
      r, TextsOf(r), MemberKind::Vertical, RenderMoments, RenderShears, RenderDeflections, parts);
}

}  // namespace nq::calc
