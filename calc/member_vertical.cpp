// Vertical member (mullion) check: report section 三 for a member of length
// Hsk carrying the load units of widths Wsk1 and Wsk2 on its two sides.
#include "calc/member_records.h"

namespace nq {

namespace {

constexpr const char* kLoadsField = "Wk、Wsk1、Wsk2、Hsk";
constexpr const char* kDeflectionField = "Hsk、弹性模量、惯性矩";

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

void CheckUnitFinite(FiniteCheck& check, const MemberUnit& u) {
  check.Check(u.qsk, kLoadsField);
  check.Check(u.Ba, kLoadsField);
  check.Check(u.Mw, kLoadsField);
  check.Check(u.Qw, kLoadsField);
  check.Check(u.C, kLoadsField);
}

// Every number text of the report, made once from the record.
struct VerticalTexts {
  std::string Wk, Hsk, Wsk1, Wsk2;
  UnitTexts u1, u2;
  ProfileTexts profile;
  StrengthTexts strength;
};

VerticalTexts TextsOf(const VerticalRecord& r) {
  return {Fs(r.in.Wk),
          Fs(r.in.Hsk.value),
          Fs(r.in.Wsk1.value),
          Fs(r.in.Wsk2.value),
          UnitTextsOf(r.unit1),
          UnitTextsOf(r.unit2),
          ProfileTextsOf(r.in.profile),
          StrengthTextsOf(r.Mw, r.Qwk, QwkText::Fixed, r.strength)};
}

// Step (1), bending moment. The two units are written with their own
// spacing, as the report has always shown them.
void RenderMoments(std::vector<std::string>& L, const VerticalRecord& r, const VerticalTexts& t) {
  const VerticalInputs& in = r.in;
  const std::string &Wk = t.Wk, &Hsk = t.Hsk;
  const MemberUnit& u1 = r.unit1;
  const MemberUnit& u2 = r.unit2;
  L.push_back("三、门窗竖向受力构件计算:");
  L.push_back("(1)风荷载作用下受力构件弯矩的计算");
  L.push_back(Cat({"   Wk:风荷载标准值:", Wk, "kN/m^2"}));
  L.push_back("   Mw:风荷载作用下受力构件的总弯矩标准值(kN·m)");
  L.push_back(Cat({"   Hsk:受力构件受荷单元高:", Fd(in.Hsk.quotient), "(m)"}));
  L.push_back(Cat({"   Wsk1:受力构件第一受荷单元宽:", Fd(in.Wsk1.quotient), "(m)"}));
  L.push_back(Cat({"   Wsk2:受力构件第二受荷单元宽:", Fd(in.Wsk2.quotient), "(m)"}));
  L.push_back("   qsk1:受力构件在第一受荷单元作用下风荷载线分布最大荷载集度标准值(kN/m)");
  L.push_back("   qsk2:受力构件在第二受荷单元作用下风荷载线分布最大荷载集度标准值(kN/m)");
  L.push_back("   Mw1:受力构件在第一受荷单元作用下的弯矩(kN·m)");
  L.push_back("   Mw2:受力构件在第二受荷单元作用下的弯矩(kN·m)");
  if (!u1.triangular) {
    const std::string& Wsk1 = t.Wsk1;
    L.push_back("   qsk1=Wk×Wsk1/2");
    L.push_back(Cat({"       =", Wk, "×", Wsk1, "/ 2"}));
    L.push_back(Cat({"       =", t.u1.q, "kN/m"}));
    L.push_back("   Ba:中间变量,为受荷单元短边的一半(m)");
    L.push_back("   Ba = Wsk1/2");
    L.push_back(Cat({"      =", Wsk1, "/ 2"}));
    L.push_back(Cat({"      =", t.u1.Ba, "m"}));
    L.push_back("   Mw1=(qsk1×Hsk^2)×(3-4×Ba^2/Hsk^2)/24");
    L.push_back(Cat({"      =(", t.u1.q, "×", Hsk, "^2)×(3-4×", t.u1.Ba, "^2/", Hsk, "^2)/24"}));
    L.push_back(Cat({"      =", t.u1.Mw, "kN·m"}));
  } else {
    L.push_back("   qsk1=Wk×Hsk/ 2");
    L.push_back(Cat({"      =", Wk, "×", Hsk, "/2"}));
    L.push_back(Cat({"      =", t.u1.q, "kN/m"}));
    L.push_back("   Mw1=qsk1×Hsk^2/12");
    L.push_back(Cat({"      =", t.u1.q, "×", Hsk, "^2/12"}));
    L.push_back(Cat({"      =", t.u1.Mw, "kN·m"}));
  }
  if (!u2.triangular) {
    const std::string& Wsk2 = t.Wsk2;
    L.push_back("   qsk2=Wk×Wsk2/2");
    L.push_back(Cat({"       =", Wk, "×", Wsk2, "/2"}));
    L.push_back(Cat({"       =", t.u2.q, "kN/m"}));
    L.push_back("   Ba:中间变量,为受荷单元短边的一半(m)");
    L.push_back("   Ba = Wsk2/2");
    L.push_back(Cat({"      =", Wsk2, "/2"}));
    L.push_back(Cat({"      =", t.u2.Ba, "m"}));
    L.push_back("   Mw2=(qsk2×Hsk^2)×(3-4×Ba^2/Hsk^2)/24");
    L.push_back(Cat({"      =(", t.u2.q, "×", Hsk, "^2)×(3-4×", t.u2.Ba, "^2/", Hsk, "^2)/24"}));
    L.push_back(Cat({"      =", t.u2.Mw, "kN·m"}));
  } else {
    L.push_back("   qsk2=Wk×Hsk/2");
    L.push_back(Cat({"       =", Wk, "×", Hsk, "/2"}));
    L.push_back(Cat({"       =", t.u2.q, "kN/m"}));
    L.push_back("    Mw2=qsk2×Hsk^2/12");
    L.push_back(Cat({"       =", t.u2.q, "×", Hsk, "^2/12"}));
    L.push_back(Cat({"       =", t.u2.Mw, "kN·m"}));
  }
  L.push_back("   Mw=Mw1+Mw2");
  L.push_back(Cat({"     =", t.u1.Mw, "+", t.u2.Mw}));
  L.push_back(Cat({"     =", t.strength.Mw, "kN.m"}));
}

// Step (2), shear force.
void RenderShears(std::vector<std::string>& L, const VerticalRecord& r, const VerticalTexts& t) {
  const std::string& Hsk = t.Hsk;
  L.push_back("(2)风荷载作用下受力构件剪力的计算(kN)");
  L.push_back("   Qwk:风荷载作用下剪力标准值(kN)");
  L.push_back("   Qw1:受力构件在第一受荷单元作用下受到的剪力");
  L.push_back("   Qw2:受力构件在第二受荷单元作用下受到的剪力");
  for (int i = 1; i <= 2; ++i) {
    const MemberUnit& u = i == 1 ? r.unit1 : r.unit2;
    const UnitTexts& ut = i == 1 ? t.u1 : t.u2;
    const std::string n = std::to_string(i);
    if (!u.triangular) {
      L.push_back(Cat({"   Qw", n, "=qsk", n, "×(Hsk+(Hsk-2×Ba))/2/2"}));
      L.push_back(Cat({"      =", ut.q, "×(", Hsk, "+(", Hsk, "-2×", ut.Ba, "))/2/2"}));
    } else {
      L.push_back(Cat({"   Qw", n, "=qsk", n, "×Hsk/2/2"}));
      L.push_back(Cat({"      =", ut.q, "×", Hsk, "/2/2"}));
    }
    L.push_back(Cat({"      =", ut.Qw, "kN"}));
  }
  L.push_back("   Qwk=Qw1+Qw2");
  L.push_back(Cat({"      =", t.u1.Qw, "+", t.u2.Qw}));
  L.push_back(Cat({"      =", t.strength.Qwk, "kN"}));
}

// Step (8), stiffness, up to the verdict line.
void RenderDeflections(std::vector<std::string>& L, const VerticalRecord& r,
                       const VerticalTexts& t) {
  const std::string &Wk = t.Wk, &Hsk = t.Hsk;
  const std::string &E = t.profile.E, &Ix = t.profile.Ix;
  L.push_back("(8)杆件刚度的计算:");
  L.push_back("   校核依据:Umax≤[U]=20mm 且 Umax≤L/130");
  L.push_back("   U:杆件最大挠度(mm)");
  L.push_back("   U1:受力构件在扇框位置第一受荷单元作用下的最大挠度(mm)");
  L.push_back("   U2:受力构件在扇框位置第二受荷单元作用下的最大挠度(mm)");
  L.push_back("   Du: 杆件最大挠度与其长度比值");
  L.push_back(Cat({"   Hsk: 杆件长度:", Hsk, "m"}));
  for (int i = 1; i <= 2; ++i) {
    const MemberUnit& u = i == 1 ? r.unit1 : r.unit2;
    const UnitTexts& ut = i == 1 ? t.u1 : t.u2;
    const std::string n = std::to_string(i);
    const std::string& q = ut.q;
    if (!u.triangular) {
      const std::string& Wsk = i == 1 ? t.Wsk1 : t.Wsk2;
      const std::string &Ba = ut.Ba, &C = ut.C;
      L.push_back(Cat({"   qsk", n, "=Wk×Wsk", n, "/2"}));
      L.push_back(Cat({"       =", Wk, "×", Wsk, "/2"}));
      L.push_back(Cat({"       =", q, "kN/m"}));
      L.push_back("   Ba:中间变量,为受荷单元短边的一半(m)");
      L.push_back(Cat({"   Ba = Wsk", n, "/2"}));
      L.push_back(Cat({"      =", Wsk, "/2"}));
      L.push_back(Cat({"      =", Ba, "m"}));
      L.push_back("   C=(25/8)-5×(Ba^2/Hsk^2)+2×(Ba^4/Hsk^4)");
      L.push_back(Cat({"    =(25/8)-5×(", Ba, "^2/", Hsk, "^2)+2×(", Ba, "^4/", Hsk, "^4)"}));
      L.push_back(Cat({"    =", C}));
      L.push_back(Cat({"   U", n, "=qsk", n, "×Hsk^4×10^8×C/(240×E×Ix)"}));
      L.push_back(Cat({"     =", q, "×", Hsk, "^4×10^8×", C, "/(240×", E, "×", Ix, ")"}));
    } else {
      L.push_back(i == 1 ? "   qsk1=Wk×Hsk/ 2" : "   qsk2=Wk*Hsk/ 2");
      L.push_back(Cat({"       =", Wk, "×", Hsk, "/2"}));
      L.push_back(Cat({"       =", q, "kN/m"}));
      L.push_back(Cat({"   U", n, "=qsk", n, "×Hsk^4×10^8/(120×E×Ix)"}));
      L.push_back(Cat({"     =", q, "×", Hsk, "^4×10^8/(120×", E, "×", Ix, ")"}));
    }
    L.push_back(Cat({"     =", ut.U, "mm"}));
  }
  const StiffnessResult& k = r.stiffness;
  const std::string U = Fs(k.U);
  L.push_back("   U=U1+U2");
  L.push_back(Cat({"    =", t.u1.U, "+", t.u2.U}));
  L.push_back(Cat({"    =", U}));
  L.push_back("   Du=U/Hsk/1000");
  L.push_back(Cat({"     =", U, "/", Hsk, "/1000"}));
  L.push_back(Cat({"     =", Fs(k.Du4, "0.0000")}));
}

}  // namespace

Checked<VerticalInputs> ReadVerticalInputs(float designWk, const VerticalMemberTexts& dims,
                                           const ProfileCells& profile) {
  VerticalInputs in;
  auto wsk1 = ReadDimension(dims.Wsk1, "Wsk1", false);
  if (auto* r = std::get_if<Refusal>(&wsk1)) return *r;
  in.Wsk1 = std::get<Dimension>(wsk1);
  auto wsk2 = ReadDimension(dims.Wsk2, "Wsk2", false);
  if (auto* r = std::get_if<Refusal>(&wsk2)) return *r;
  in.Wsk2 = std::get<Dimension>(wsk2);
  auto hsk = ReadDimension(dims.Hsk, "Hsk", true);
  if (auto* r = std::get_if<Refusal>(&hsk)) return *r;
  in.Hsk = std::get<Dimension>(hsk);
  if (auto r = CheckWindLoad(designWk)) return *r;
  in.Wk = designWk;
  auto p = ReadProfile(profile);
  if (auto* r = std::get_if<Refusal>(&p)) return *r;
  in.profile = std::get<ProfileValues>(p);
  return in;
}

VerticalRecord ComputeVertical(const VerticalInputs& in) {
  VerticalRecord r;
  r.in = in;
  r.unit1 = ComputeUnit(in.Wk, in.Wsk1.value, in.Hsk.value, in.profile);
  r.unit2 = ComputeUnit(in.Wk, in.Wsk2.value, in.Hsk.value, in.profile);
  r.Mw = S(D(r.unit1.Mw) + D(r.unit2.Mw));
  r.Qwk = S(D(r.unit1.Qw) + D(r.unit2.Qw));
  r.strength = ComputeStrength(r.Mw, r.Qwk, in.profile);
  r.stiffness = ComputeStiffness(r.unit1.U, r.unit2.U, in.Hsk.value);
  return r;
}

std::optional<Refusal> CheckVerticalFinite(const VerticalRecord& r) {
  FiniteCheck check;
  CheckUnitFinite(check, r.unit1);
  CheckUnitFinite(check, r.unit2);
  check.Check(r.Mw, kLoadsField);
  check.Check(r.Qwk, kLoadsField);
  CheckStrengthFinite(check, r.strength, kLoadsField);
  check.Check(r.unit1.U, kDeflectionField);
  check.Check(r.unit2.U, kDeflectionField);
  check.Check(r.stiffness.U, kDeflectionField);
  check.Check(r.stiffness.Du, kDeflectionField);
  check.Check(r.stiffness.Du4, kDeflectionField);
  return check.refusal;
}

MemberReport RenderVertical(const VerticalRecord& r) {
  MemberReport out;
  std::vector<std::string>& L = out.lines;
  L.reserve(130);
  const VerticalTexts t = TextsOf(r);
  RenderMoments(L, r, t);
  RenderShears(L, r, t);
  RenderPreselectedModulus(L, t.strength);
  RenderProfile(L, r.in.profile, t.profile);
  RenderBendingStrength(L, t.profile, t.strength, r.strength);
  RenderDesignShear(L, t.profile, t.strength);
  RenderShearStress(L, t.profile, t.strength, r.strength);
  RenderDeflections(L, r, t);
  RenderStiffnessVerdict(L, r.stiffness);
  out.resultBox = RenderResultBox(t.profile, t.strength, r.strength, r.stiffness);
  return out;
}

}  // namespace nq
