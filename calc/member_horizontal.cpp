// Horizontal member (transom) check: report section 三 for a member of
// length Wsk between load unit 1 (height Hsk - Hsk1, below) and load unit 2
// (height Hsk1, above), both of width Wsk. The report's formulas write the
// length Wsk1 and the height Hsk1 Hsl.
#include "calc/internal/member_records.h"

namespace nq::calc {

namespace {

// Trapezoidal load of a unit of height h (h < Wsk1 for unit 1, Wsk1 > h
// for unit 2): qsk, Ba, moment, shear, C and deflection. qsk is computed
// from the double height h as unit 1 takes it from Hsk - Hsl.
MemberUnit TrapezoidalUnit(float Wk, double h, double W, const ProfileValues& p) {
  MemberUnit u;
  u.qsk = Narrow(Widen(Wk) * h / 2.0);
  u.Ba = Narrow(h / 2.0);
  const double q = Widen(u.qsk), Ba = Widen(u.Ba);
  u.Mw = Narrow(Pow(W, 2) * q * (3.0 - 4.0 * Pow(Ba, 2) / Pow(W, 2)) / 24.0);
  u.Qw = Narrow((1.0 - Ba / W) * (W * q / 2.0));
  u.C = Narrow(2.0 * (Pow(Ba, 4) / Pow(W, 4)) + (25.0 / 8.0 - 5.0 * (Pow(Ba, 2) / Pow(W, 2))));
  u.U = Narrow(1e8 * (Pow(W, 4) * q) * Widen(u.C) / (Widen(p.E) * 240.0 * Widen(p.Ix)));
  return u;
}

// Triangular load over the whole length.
MemberUnit TriangularUnit(float Wk, double W, const ProfileValues& p) {
  MemberUnit u;
  u.triangular = true;
  u.qsk = Narrow(Widen(Wk) * W / 2.0);
  const double q = Widen(u.qsk);
  u.Mw = Narrow(Pow(W, 2) * q / 12.0);
  u.Qw = Narrow(q * W / 4.0);
  u.U = Narrow(1e8 * (Pow(W, 4) * q) / (Widen(p.E) * 120.0 * Widen(p.Ix)));
  return u;
}

// Every number text of the report, made once from the record.
struct HorizontalTexts : MemberTexts {
  std::string Wk, Wsk, Hsk, Hsk1;
};

HorizontalTexts TextsOf(const HorizontalRecord& r) {
  return {MemberTextsOf(r, r.in.profile, QwkText::General), FixedSingle(r.in.Wk), FixedSingle(r.in.Wsk.value),
          FixedSingle(r.in.Hsk.value), FixedSingle(r.in.Hsk1.value)};
}

// The height of a unit as its formula lines name it and as its value lines
// write it: unit 1 "(Hsk-Hsl)", unit 2 "Hsl".
struct UnitHeight {
  std::string n;          // "1" or "2"
  std::string height;     // formula text of the height
  std::string heightVal;  // the height with the values put in
};

UnitHeight HeightOf(const HorizontalTexts& t, int i) {
  if (i == 1) return {"1", "(Hsk-Hsl)", Cat({"(", t.Hsk, "-", t.Hsk1, ")"})};
  return {"2", "Hsl", t.Hsk1};
}

// The spelling of unit i: named by its height across the member of length
// Wsk1.
UnitSpelling SpellingOf(const HorizontalTexts& t, int i) {
  const UnitHeight h = HeightOf(t, i);
  return {i == 1 ? "1" : "2", h.height, h.heightVal, "   Ba=", "     =", "Wsk1", t.Wsk};
}

// Section (1), moments.
void RenderMoments(ReportOut L, const HorizontalRecord& r,
                   const HorizontalTexts& t) {
  const std::string &Wk = t.Wk, &Wsk = t.Wsk;
  // The 2012 area of a unit of height h across the member of length Wsk1.
  const auto area = [&](int i, bool whole) -> UnitAreaTexts {
    if (whole) return {"Wsk1^2/4", Cat({Wsk, "^2/4"})};
    const UnitHeight h = HeightOf(t, i);
    return {Cat({h.height, "×(2×Wsk1-", h.height, ")/4"}),
            Cat({h.heightVal, "×(2×", Wsk, "-", h.heightVal, ")/4"})};
  };
  RenderKindMomentsOpening<MemberKind::Horizontal>(L, r, Wk, area);
  for (int i = 1; i <= 2; ++i) {
    const UnitTexts& ut = t.unit(i);
    const UnitHeight h = HeightOf(t, i);
    if (!r.unit(i).triangular) {
      const UnitSpelling s = SpellingOf(t, i);
      RenderTrapezoidLoad(L, s, Wk, h.heightVal, "/2", ut);
      RenderTrapezoidMoment(L, s, ut);
    } else {
      Formula(L, {"   qsk", h.n, "=Wk×Wsk1/2"});
      Value(L, {"       =", Wk, "×", Wsk, "/2"});
      Value(L, {"       =", ut.q, "kN/m"});
      Formula(L, {"  Mw", h.n, "=qsk", h.n, "×Wsk1^2/12"});
      Value(L, {"      =", ut.q, "×", Wsk, "^2/12"});
    }
    Value(L, {"      =", ut.Mw, "kN·m"});
  }
  RenderMomentSum(L, t);
}

// Section (2), shears.
void RenderShears(ReportOut L, const HorizontalRecord& r,
                  const HorizontalTexts& t) {
  const std::string& Wsk = t.Wsk;
  RenderShearStep(L, r, t, [&Wsk](auto n, bool triangular, const UnitTexts& u) -> ShearLines {
    if (triangular) {
      return {Cat({"   Qw", n, "=(qsk", n, "×Wsk1)/4"}), Cat({"      =(", u.q, "×", Wsk, ")/4"})};
    }
    return {Cat({"   Qw", n, "=(qsk", n, "×Wsk1)/2×(1-Ba/Wsk1)"}),
            Cat({"      =(", u.q, "×", Wsk, ")/2×(1-", u.Ba, "/", Wsk, ")"})};
  });
}

// Section (8), stiffness, up to the verdict line.
void RenderDeflections(ReportOut L, const HorizontalRecord& r,
                       const HorizontalTexts& t) {
  const std::string &Wk = t.Wk, &Wsk = t.Wsk;
  RenderDeflectionsHead(L, "   Wsk: 杆件长度:", Wsk, r);
  for (int i = 1; i <= 2; ++i) {
    const UnitTexts& ut = t.unit(i);
    const UnitHeight h = HeightOf(t, i);
    const UnitSpelling s = SpellingOf(t, i);
    std::string_view close = "     =";
    if (!r.unit(i).triangular) {
      // The value line of unit 2's load writes Hsl followed by a blank.
      const std::string loadVal = i == 1 ? h.heightVal : FixedSingle(r.in.Hsk1.value, "0.000 ");
      RenderTrapezoidLoad(L, s, Wk, loadVal, "/2", ut);
      RenderTrapezoidDeflection(L, s, ut, t.profile);
    } else {
      // Unit 2's triangular value lines are indented by six blanks.
      close = i == 1 ? "     =" : "      =";
      Formula(L, {"   qsk", h.n, "=Wk×Wsk1/2"});
      Value(L, {"       =", Wk, "×", Wsk, "/2"});
      Value(L, {"       =", ut.q, "kN/m"});
      RenderTriangleDeflection(L, s, ut, t.profile, close);
    }
    Value(L, {close, ut.U, "mm"});
  }
  // The ratio is the deflection over the member's own length Wsk1.
  RenderDeflectionSum(L, t, "Wsk1", Wsk, r);
}

}  // namespace

HorizontalRecord ComputeHorizontal(const HorizontalInputs& in) {
  HorizontalRecord r;
  r.in = in;
  const float W1 = in.Wsk.value, Hsk = in.Hsk.value, Hsk1 = in.Hsk1.value;
  const double W = Widen(W1);
  r.D = Narrow(Widen(Hsk) - Widen(Hsk1));
  // Unit 1 is trapezoidal while its height is below the length (equality is
  // triangular); unit 2 while the length exceeds its height.
  r.unit1 = r.D < W1 ? TrapezoidalUnit(in.Wk, Widen(Hsk) - Widen(Hsk1), W, in.profile)
                     : TriangularUnit(in.Wk, W, in.profile);
  r.unit2 = W1 > Hsk1 ? TrapezoidalUnit(in.Wk, Widen(Hsk1), W, in.profile)
                     : TriangularUnit(in.Wk, W, in.profile);
  CombineUnits(r, in.profile, W1, in.factors);
  return r;
}

MemberReport RenderHorizontal(const HorizontalRecord& r, ReportParts parts) {
  return RenderMemberSection<HorizontalRecord, HorizontalTexts>(
      r, TextsOf(r), MemberKind::Horizontal, RenderMoments, RenderShears, RenderDeflections, parts);
}

}  // namespace nq::calc
