// Vertical member (mullion) check: report section 三 for a member of length
// Hsk carrying the load units of widths Wsk1 and Wsk2 on its two sides.
#include "calc/member_records.h"

namespace nq {

namespace {

// The window's two Hsk boxes are told apart by the member kind.
constexpr const char* kHskField = "竖向Hsk";
constexpr const char* kLoadsField = "Wk、Wsk1、Wsk2、竖向Hsk";
constexpr const char* kDeflectionField = "竖向Hsk、弹性模量、X轴惯性矩";

// A unit wider than the member is long loads it triangularly, otherwise
// (equality included) trapezoidally; the same test decides steps (1), (2)
// and (8).
MemberUnit ComputeUnit(float Wk, float Wsk, float Hsk, const ProfileValues& p) {
  MemberUnit u;
  u.triangular = Wsk > Hsk;
  const double H = D(Hsk);
  if (u.triangular) {
    u.qsk = S(D(Wk) * H / 2.0);
    u.Mw = S(Pow(H, 2) * D(u.qsk) / 12.0);
    u.Qw = S(D(u.qsk) * H / 2.0 / 2.0);
    u.U = S(1e8 * (Pow(H, 4) * D(u.qsk)) / (D(p.E) * 120.0 * D(p.Ix)));
  } else {
    u.qsk = S(D(Wk) * D(Wsk) / 2.0);
    u.Ba = S(D(Wsk) / 2.0);
    const double Ba = D(u.Ba);
    u.Mw = S(Pow(H, 2) * D(u.qsk) * (3.0 - 4.0 * Pow(Ba, 2) / Pow(H, 2)) / 24.0);
    u.Qw = S(D(u.qsk) * ((H - 2.0 * Ba) + H) / 2.0 / 2.0);
    u.C = S((25.0 / 8.0 - 5.0 * Pow(Ba, 2) / Pow(H, 2)) + 2.0 * Pow(Ba, 4) / Pow(H, 4));
    u.U = S(1e8 * (Pow(H, 4) * D(u.qsk)) * D(u.C) / (D(p.E) * 240.0 * D(p.Ix)));
  }
  return u;
}

// Every number text of the report, made once from the record.
struct VerticalTexts : MemberTexts {
  std::string Wk, Hsk, Wsk1, Wsk2;
  const std::string& Wsk(int i) const { return i == 1 ? Wsk1 : Wsk2; }
};

VerticalTexts TextsOf(const VerticalRecord& r) {
  return {MemberTextsOf(r, r.in.profile, QwkText::Fixed), Fs(r.in.Wk), Fs(r.in.Hsk.value),
          Fs(r.in.Wsk1.value), Fs(r.in.Wsk2.value)};
}

// Step (1), bending moment. The trapezoidal units differ only in how the
// value lines of Wsk/2 are spaced; the triangular units are written each
// with its own spacing, as the report has always shown them.
void RenderMoments(std::vector<std::string>& L, const VerticalRecord& r, const VerticalTexts& t) {
  const VerticalInputs& in = r.in;
  const std::string &Wk = t.Wk, &Hsk = t.Hsk;
  std::vector<std::string> load2012;
  if (r.e2012) {
    // A unit of width Wsk across the member of length Hsk.
    const auto area = [&](int i) -> UnitAreaTexts {
      const bool whole = i == 1 ? r.e2012->load.whole1 : r.e2012->load.whole2;
      const std::string n = std::to_string(i);
      if (whole) return {"Hsk^2/4", Cat({Hsk, "^2/4"})};
      const std::string& Wsk = t.Wsk(i);
      return {Cat({"Wsk", n, "×(2×Hsk-Wsk", n, ")/4"}), Cat({Wsk, "×(2×", Hsk, "-", Wsk, ")/4"})};
    };
    load2012 = RenderMemberLoad2012(r.e2012->load, area(1), area(2));
  }
  RenderMomentsHead(L, "三、门窗竖向受力构件计算:", Wk,
                    {{"   Hsk:受力构件受荷单元高:", in.Hsk.quotient},
                     {"   Wsk1:受力构件第一受荷单元宽:", in.Wsk1.quotient},
                     {"   Wsk2:受力构件第二受荷单元宽:", in.Wsk2.quotient}},
                    load2012);
  for (int i = 1; i <= 2; ++i) {
    const UnitTexts& ut = t.unit(i);
    const std::string n = std::to_string(i);
    if (!r.unit(i).triangular) {
      const std::string& Wsk = t.Wsk(i);
      const std::string_view half = i == 1 ? "/ 2" : "/2";
      AddLine(L, {"   qsk", n, "=Wk×Wsk", n, "/2"});
      AddLine(L, {"       =", Wk, "×", Wsk, half});
      AddLine(L, {"       =", ut.q, "kN/m"});
      L.emplace_back("   Ba:中间变量,为受荷单元短边的一半(m)");
      AddLine(L, {"   Ba = Wsk", n, "/2"});
      AddLine(L, {"      =", Wsk, half});
      AddLine(L, {"      =", ut.Ba, "m"});
      AddLine(L, {"   Mw", n, "=(qsk", n, "×Hsk^2)×(3-4×Ba^2/Hsk^2)/24"});
      AddLine(L, {"      =(", ut.q, "×", Hsk, "^2)×(3-4×", ut.Ba, "^2/", Hsk, "^2)/24"});
      AddLine(L, {"      =", ut.Mw, "kN·m"});
    } else if (i == 1) {
      L.emplace_back("   qsk1=Wk×Hsk/ 2");
      AddLine(L, {"      =", Wk, "×", Hsk, "/2"});
      AddLine(L, {"      =", ut.q, "kN/m"});
      L.emplace_back("   Mw1=qsk1×Hsk^2/12");
      AddLine(L, {"      =", ut.q, "×", Hsk, "^2/12"});
      AddLine(L, {"      =", ut.Mw, "kN·m"});
    } else {
      L.emplace_back("   qsk2=Wk×Hsk/2");
      AddLine(L, {"       =", Wk, "×", Hsk, "/2"});
      AddLine(L, {"       =", ut.q, "kN/m"});
      L.emplace_back("    Mw2=qsk2×Hsk^2/12");
      AddLine(L, {"       =", ut.q, "×", Hsk, "^2/12"});
      AddLine(L, {"       =", ut.Mw, "kN·m"});
    }
  }
  RenderMomentSum(L, t);
}

// Step (2), shear force.
void RenderShears(std::vector<std::string>& L, const VerticalRecord& r, const VerticalTexts& t) {
  const std::string& Hsk = t.Hsk;
  RenderShearsHead(L);
  for (int i = 1; i <= 2; ++i) {
    const UnitTexts& ut = t.unit(i);
    const std::string n = std::to_string(i);
    if (!r.unit(i).triangular) {
      AddLine(L, {"   Qw", n, "=qsk", n, "×(Hsk+(Hsk-2×Ba))/2/2"});
      AddLine(L, {"      =", ut.q, "×(", Hsk, "+(", Hsk, "-2×", ut.Ba, "))/2/2"});
    } else {
      AddLine(L, {"   Qw", n, "=qsk", n, "×Hsk/2/2"});
      AddLine(L, {"      =", ut.q, "×", Hsk, "/2/2"});
    }
    AddLine(L, {"      =", ut.Qw, "kN"});
  }
  RenderShearSum(L, t);
}

// Step (8), stiffness, up to the verdict line.
void RenderDeflections(std::vector<std::string>& L, const VerticalRecord& r,
                       const VerticalTexts& t) {
  const std::string &Wk = t.Wk, &Hsk = t.Hsk;
  const std::string &E = t.profile.E, &Ix = t.profile.Ix;
  RenderDeflectionsHead(L, "   Hsk: 杆件长度:", Hsk, r);
  for (int i = 1; i <= 2; ++i) {
    const UnitTexts& ut = t.unit(i);
    const std::string n = std::to_string(i);
    const std::string& q = ut.q;
    if (!r.unit(i).triangular) {
      const std::string& Wsk = t.Wsk(i);
      const std::string &Ba = ut.Ba, &C = ut.C;
      AddLine(L, {"   qsk", n, "=Wk×Wsk", n, "/2"});
      AddLine(L, {"       =", Wk, "×", Wsk, "/2"});
      AddLine(L, {"       =", q, "kN/m"});
      L.emplace_back("   Ba:中间变量,为受荷单元短边的一半(m)");
      AddLine(L, {"   Ba = Wsk", n, "/2"});
      AddLine(L, {"      =", Wsk, "/2"});
      AddLine(L, {"      =", Ba, "m"});
      L.emplace_back("   C=(25/8)-5×(Ba^2/Hsk^2)+2×(Ba^4/Hsk^4)");
      AddLine(L, {"    =(25/8)-5×(", Ba, "^2/", Hsk, "^2)+2×(", Ba, "^4/", Hsk, "^4)"});
      AddLine(L, {"    =", C});
      AddLine(L, {"   U", n, "=qsk", n, "×Hsk^4×10^8×C/(240×E×Ix)"});
      AddLine(L, {"     =", q, "×", Hsk, "^4×10^8×", C, "/(240×", E, "×", Ix, ")"});
    } else {
      L.emplace_back(i == 1 ? "   qsk1=Wk×Hsk/ 2" : "   qsk2=Wk*Hsk/ 2");
      AddLine(L, {"       =", Wk, "×", Hsk, "/2"});
      AddLine(L, {"       =", q, "kN/m"});
      AddLine(L, {"   U", n, "=qsk", n, "×Hsk^4×10^8/(120×E×Ix)"});
      AddLine(L, {"     =", q, "×", Hsk, "^4×10^8/(120×", E, "×", Ix, ")"});
    }
    AddLine(L, {"     =", ut.U, "mm"});
  }
  RenderDeflectionSum(L, t, "Hsk", Hsk, r);
}

}  // namespace

Checked<VerticalInputs> ReadVerticalInputs(float designWk, const VerticalMemberTexts& dims,
                                           const SectionProfile& profile) {
  VerticalInputs in;
  if (auto r = Take(ReadDimension(dims.Wsk1, "Wsk1", DimensionRule::NotNegative), in.Wsk1)) return *r;
  if (auto r = Take(ReadDimension(dims.Wsk2, "Wsk2", DimensionRule::NotNegative), in.Wsk2)) return *r;
  if (auto r = Take(ReadDimension(dims.Hsk, kHskField, DimensionRule::Positive), in.Hsk)) return *r;
  if (auto r = ReadLoadAndProfile(designWk, profile, in.Wk, in.profile)) return *r;
  return in;
}

VerticalRecord ComputeVertical(const VerticalInputs& in) {
  VerticalRecord r;
  r.in = in;
  r.unit1 = ComputeUnit(in.Wk, in.Wsk1.value, in.Hsk.value, in.profile);
  r.unit2 = ComputeUnit(in.Wk, in.Wsk2.value, in.Hsk.value, in.profile);
  CombineUnits(r, in.profile, in.Hsk.value);
  return r;
}

std::optional<Refusal> CheckVerticalFinite(const VerticalRecord& r) {
  FiniteCheck check;
  CheckResultsFinite(check, r, kLoadsField, kDeflectionField);
  return check.refusal;
}

MemberReport RenderVertical(const VerticalRecord& r) {
  MemberReport out;
  std::vector<std::string>& L = out.lines;
  L.reserve(130);
  const VerticalTexts t = TextsOf(r);
  RenderMoments(L, r, t);
  RenderShears(L, r, t);
  RenderStrengthSteps(L, r.in.profile, t, r.strength);
  RenderDeflections(L, r, t);
  FinishMemberReport(out, t, r, r.in.profile, r.in.Wk, true);
  return out;
}

}  // namespace nq
