// Horizontal member (transom) check: report section 三 for a member of
// length Wsk1 between load unit 1 (height Hsk - Hsl, below) and load unit 2
// (height Hsl, above), both of width Wsk1.
#include "calc/member_records.h"

namespace nq {

namespace {

// The window's two Hsk boxes are told apart by the member kind.
constexpr const char* kHskField = "横向Hsk";
constexpr const char* kLoadsField = "Wk、Wsk、横向Hsk、Hsk1";
constexpr const char* kDeflectionField = "Wsk、弹性模量、X轴惯性矩";

// Trapezoidal load of a unit of height h (h < Wsk1 for unit 1, Wsk1 > h
// for unit 2): qsk, Ba, moment, shear, C and deflection. qsk is computed
// from the double height h as unit 1 takes it from Hsk - Hsl.
MemberUnit TrapezoidalUnit(float Wk, double h, double W, const ProfileValues& p, bool unit1) {
  MemberUnit u;
  u.qsk = unit1 ? S(h * D(Wk) / 2.0) : S(D(Wk) * h / 2.0);
  u.Ba = S(h / 2.0);
  const double q = D(u.qsk), Ba = D(u.Ba);
  u.Mw = S(Pow(W, 2) * q * (3.0 - 4.0 * Pow(Ba, 2) / Pow(W, 2)) / 24.0);
  u.Qw = S((1.0 - Ba / W) * (W * q / 2.0));
  u.C = S(2.0 * (Pow(Ba, 4) / Pow(W, 4)) + (25.0 / 8.0 - 5.0 * (Pow(Ba, 2) / Pow(W, 2))));
  u.U = S(1e8 * (Pow(W, 4) * q) * D(u.C) / (D(p.E) * 240.0 * D(p.Ix)));
  return u;
}

// Triangular load over the whole length.
MemberUnit TriangularUnit(float Wk, double W, const ProfileValues& p) {
  MemberUnit u;
  u.triangular = true;
  u.qsk = S(D(Wk) * W / 2.0);
  const double q = D(u.qsk);
  u.Mw = S(Pow(W, 2) * q / 12.0);
  u.Qw = S(q * W / 4.0);
  u.U = S(1e8 * (Pow(W, 4) * q) / (D(p.E) * 120.0 * D(p.Ix)));
  return u;
}

// Every number text of the report, made once from the record.
struct HorizontalTexts : MemberTexts {
  std::string Wk, Wsk1, Hsk, Hsl;
};

HorizontalTexts TextsOf(const HorizontalRecord& r) {
  return {MemberTextsOf(r, r.in.profile, QwkText::General), Fs(r.in.Wk), Fs(r.in.Wsk1.value),
          Fs(r.in.Hsk.value), Fs(r.in.Hsl.value)};
}

// The height of a unit as its formula lines name it and as its value lines
// write it: unit 1 "(Hsk-Hsl)", unit 2 "Hsl".
struct UnitHeight {
  std::string n;          // "1" or "2"
  std::string height;     // formula text of the height
  std::string heightVal;  // the height with the values put in
};

UnitHeight HeightOf(const HorizontalTexts& t, int i) {
  if (i == 1) return {"1", "(Hsk-Hsl)", Cat({"(", t.Hsk, "-", t.Hsl, ")"})};
  return {"2", "Hsl", t.Hsl};
}

// Section (1), moments.
void RenderMoments(std::vector<std::string>& L, const HorizontalRecord& r,
                   const HorizontalTexts& t) {
  const HorizontalInputs& in = r.in;
  const std::string &Wk = t.Wk, &Wsk1 = t.Wsk1;
  std::vector<std::string> load2012;
  if (r.e2012) {
    // A unit of height h across the member of length Wsk1.
    const auto area = [&](int i) -> UnitAreaTexts {
      const bool whole = i == 1 ? r.e2012->load.whole1 : r.e2012->load.whole2;
      if (whole) return {"Wsk1^2/4", Cat({Wsk1, "^2/4"})};
      const UnitHeight h = HeightOf(t, i);
      return {Cat({h.height, "×(2×Wsk1-", h.height, ")/4"}),
              Cat({h.heightVal, "×(2×", Wsk1, "-", h.heightVal, ")/4"})};
    };
    load2012 = RenderMemberLoad2012(r.e2012->load, area(1), area(2));
  }
  RenderMomentsHead(L, "三、门窗横向受力构件计算:", Wk,
                    {{"   Hsk:受力构件受荷单元高:", in.Hsk.quotient},
                     {"   Wsk1:受力构件受荷单元宽:", in.Wsk1.quotient},
                     {"   Hsl:受力构件第一受荷单元高:", in.Hsl.quotient}},
                    load2012);
  for (int i = 1; i <= 2; ++i) {
    const UnitTexts& ut = t.unit(i);
    const UnitHeight h = HeightOf(t, i);
    if (!r.unit(i).triangular) {
      AddLine(L, {"   qsk", h.n, "=Wk×", h.height, "/2"});
      AddLine(L, {"       =", Wk, "×", h.heightVal, "/2"});
      AddLine(L, {"       =", ut.q, "kN/m"});
      L.emplace_back("   Ba:中间变量,为受荷单元短边的一半(m)");
      AddLine(L, {"   Ba=", h.height, "/2"});
      AddLine(L, {"     =", h.heightVal, "/2"});
      AddLine(L, {"     =", ut.Ba, "m"});
      AddLine(L, {"   Mw", h.n, "=(qsk", h.n, "×Wsk1^2)×(3-4×Ba^2/Wsk1^2)/24"});
      AddLine(L, {"      =(", ut.q, "×", Wsk1, "^2)×(3-4×", ut.Ba, "^2/", Wsk1, "^2)/24"});
    } else {
      AddLine(L, {"   qsk", h.n, "=Wk×Wsk1/2"});
      AddLine(L, {"       =", Wk, "×", Wsk1, "/2"});
      AddLine(L, {"       =", ut.q, "kN/m"});
      AddLine(L, {"  Mw", h.n, "=qsk", h.n, "×Wsk1^2/12"});
      AddLine(L, {"      =", ut.q, "×", Wsk1, "^2/12"});
    }
    AddLine(L, {"      =", ut.Mw, "kN·m"});
  }
  RenderMomentSum(L, t);
}

// Section (2), shears.
void RenderShears(std::vector<std::string>& L, const HorizontalRecord& r,
                  const HorizontalTexts& t) {
  const std::string& Wsk1 = t.Wsk1;
  RenderShearsHead(L);
  for (int i = 1; i <= 2; ++i) {
    const UnitTexts& ut = t.unit(i);
    const std::string n = std::to_string(i);
    if (!r.unit(i).triangular) {
      AddLine(L, {"   Qw", n, "=(qsk", n, "×Wsk1)/2×(1-Ba/Wsk1)"});
      AddLine(L, {"      =(", ut.q, "×", Wsk1, ")/2×(1-", ut.Ba, "/", Wsk1, ")"});
    } else {
      AddLine(L, {"   Qw", n, "=(qsk", n, "×Wsk1)/4"});
      AddLine(L, {"      =(", ut.q, "×", Wsk1, ")/4"});
    }
    AddLine(L, {"      =", ut.Qw, "kN"});
  }
  RenderShearSum(L, t);
}

// Section (8), stiffness, up to the verdict line.
void RenderDeflections(std::vector<std::string>& L, const HorizontalRecord& r,
                       const HorizontalTexts& t) {
  const std::string &Wk = t.Wk, &Wsk1 = t.Wsk1;
  const std::string &E = t.profile.E, &Ix = t.profile.Ix;
  RenderDeflectionsHead(L, "   Wsk: 杆件长度:", Wsk1, r);
  for (int i = 1; i <= 2; ++i) {
    const UnitTexts& ut = t.unit(i);
    const UnitHeight h = HeightOf(t, i);
    const std::string& q = ut.q;
    std::string_view close = "     =";
    if (!r.unit(i).triangular) {
      // The value line of unit 2's load writes Hsl followed by a blank.
      const std::string loadVal = i == 1 ? h.heightVal : Fs(r.in.Hsl.value, "0.000 ");
      const std::string &Ba = ut.Ba, &C = ut.C;
      AddLine(L, {"   qsk", h.n, "=Wk×", h.height, "/2"});
      AddLine(L, {"       =", Wk, "×", loadVal, "/2"});
      AddLine(L, {"       =", q, "kN/m"});
      L.emplace_back("   Ba:中间变量,为受荷单元短边的一半(m)");
      AddLine(L, {"   Ba=", h.height, "/2"});
      AddLine(L, {"     =", h.heightVal, "/2"});
      AddLine(L, {"     =", Ba, "m"});
      L.emplace_back("   C=(25/8)-5×(Ba^2/Wsk1^2)+2×(Ba^4/Wsk1^4)");
      AddLine(L, {"    =(25/8)-5×(", Ba, "^2/", Wsk1, "^2)+2×(", Ba, "^4/", Wsk1, "^4)"});
      AddLine(L, {"    =", C});
      AddLine(L, {"   U", h.n, "=qsk", h.n, "×Wsk1^4×10^8×C/(240×E×Ix)"});
      AddLine(L, {"     =", q, "×", Wsk1, "^4×10^8×", C, "/(240×", E, "×", Ix, ")"});
    } else {
      // Unit 2's triangular value lines are indented by six blanks.
      close = i == 1 ? "     =" : "      =";
      AddLine(L, {"   qsk", h.n, "=Wk×Wsk1/2"});
      AddLine(L, {"       =", Wk, "×", Wsk1, "/2"});
      AddLine(L, {"       =", q, "kN/m"});
      AddLine(L, {"   U", h.n, "=qsk", h.n, "×Wsk1^4×10^8/(120×E×Ix)"});
      AddLine(L, {close, q, "×", Wsk1, "^4×10^8/(120×", E, "×", Ix, ")"});
    }
    AddLine(L, {close, ut.U, "mm"});
  }
  // The ratio is the deflection over the member's own length Wsk1.
  RenderDeflectionSum(L, t, "Wsk1", Wsk1, r);
}

}  // namespace

Checked<HorizontalInputs> ReadHorizontalInputs(float designWk, const HorizontalMemberTexts& dims,
                                               const SectionProfile& profile) {
  HorizontalInputs in;
  if (auto r = Take(ReadDimension(dims.Wsk, "Wsk", DimensionRule::Positive), in.Wsk1)) return *r;
  if (auto r = Take(ReadDimension(dims.Hsk, kHskField, DimensionRule::Positive), in.Hsk)) return *r;
  if (auto r = Take(ReadDimension(dims.Hsk1, "Hsk1", DimensionRule::NotNegative), in.Hsl)) return *r;
  // Unit 2 is part of the height Hsk that both units share.
  if (in.Hsl.value > in.Hsk.value) return NotAbove("Hsk1", kHskField);
  if (auto r = ReadLoadAndProfile(designWk, profile, in.Wk, in.profile)) return *r;
  return in;
}

HorizontalRecord ComputeHorizontal(const HorizontalInputs& in) {
  HorizontalRecord r;
  r.in = in;
  const float W1 = in.Wsk1.value, Hsk = in.Hsk.value, Hsl = in.Hsl.value;
  const double W = D(W1);
  r.D = S(D(Hsk) - D(Hsl));
  // Unit 1 is trapezoidal while its height is below the length (equality is
  // triangular); unit 2 while the length exceeds its height.
  r.unit1 = r.D < W1 ? TrapezoidalUnit(in.Wk, D(Hsk) - D(Hsl), W, in.profile, true)
                     : TriangularUnit(in.Wk, W, in.profile);
  r.unit2 = W1 > Hsl ? TrapezoidalUnit(in.Wk, D(Hsl), W, in.profile, false)
                     : TriangularUnit(in.Wk, W, in.profile);
  CombineUnits(r, in.profile, W1);
  return r;
}

std::optional<Refusal> CheckHorizontalFinite(const HorizontalRecord& r) {
  FiniteCheck check;
  check.Check(r.D, kLoadsField);
  CheckResultsFinite(check, r, kLoadsField, kDeflectionField);
  return check.refusal;
}

MemberReport RenderHorizontal(const HorizontalRecord& r) {
  MemberReport out;
  std::vector<std::string>& L = out.lines;
  L.reserve(130);
  const HorizontalTexts t = TextsOf(r);
  RenderMoments(L, r, t);
  RenderShears(L, r, t);
  RenderStrengthSteps(L, r.in.profile, t, r.strength);
  RenderDeflections(L, r, t);
  FinishMemberReport(out, t, r, r.in.profile, r.in.Wk, false);
  return out;
}

}  // namespace nq
