/*
 * Takes a wind-loaded member from typed cells to a finished check report. ReadLoadAndProfile and
 * ReadDimension turn text into checked numbers, the caller fills two load units, CombineUnits adds
 * them up and derives stresses and deflection, and the Render functions write steps (1) to (8)
 * from texts prepared by MemberTextsOf. Two optional parts steer the flow: strength factors select
 * the GB 55001-2021 design values and wording, and e2012 replaces the L/130 and 20 mm tests by one
 * L/n limit. Pass and fail flags are set from numbers while computing and only read while
 * rendering, so FinishMemberReport comes last.
 */
#include "calc/internal/member_common.h"

#include "calc/box_number.h"
#include "calc/internal/code_constants.h"

namespace nq::calc {

namespace {

// Deflection limit 1/130 of the length: the single value the ratio test
// uses and the double rounded to 4 decimals that the verdict prints.
float L130() { return Narrow(1.0 / member_basis::kDeflectionSpanDivisor); }
// The absolute deflection limit [U], mm.
constexpr double kDeflectionLimitMm = member_basis::kDeflectionLimitMm;
// Built on the first call and handed out by reference afterwards. 1/130 = 0.00769... gives
// "0.0077"; this is display text, and the ratio test itself compares with the unrounded L130().
const std::string& L4Text() {
  static const std::string text =
      FixedDouble(RoundHalfEven(1.0 / member_basis::kDeflectionSpanDivisor, 4), "0.0000");
  return text;
}

// The checks of steps (5) and (7), as their lines state them.
constexpr CheckRef kStrengthCheck[] = {{kCheckMemberStrength, std::nullopt}};
constexpr CheckRef kShearCheck[] = {{kCheckMemberShear, std::nullopt}};
CheckRefs StrengthCheck() { return kStrengthCheck; }
CheckRefs ShearCheck() { return kShearCheck; }

// The grid caption of a column, the name of a refused cell.
std::string Caption(ProfileColumn column) { return std::string(Column(column).gridCaption); }

// The unit a profile value is typed in.
BoxUnit UnitOf(ProfileColumn column) {
  // E and fa take the default, as both are typed as stresses. A new column with another unit needs
  // its own case here, or its cell would be read as a stress.
  switch (column) {
    case ProfileColumn::Ix: return BoxUnit::Cm4;
    case ProfileColumn::Wx:
    case ProfileColumn::Ss: return BoxUnit::Cm3;
    case ProfileColumn::T: return BoxUnit::Millimetre;
    default: return BoxUnit::Stress;
  }
}

// A profile value: a number above 0 in single precision.
Status ReadSingleCell(const SectionProfile& profile, ProfileColumn column,
                                      float& out) {
  // The enumerator doubles as the index into the profile's cells, so the order of ProfileColumn
  // has to match the order in which the cells are stored.
  const std::string& text = profile[static_cast<size_t>(column)];
  const std::string header = Caption(column);
  const Result<double> v = ReadBoxNumber(text, Precision::Single, header, UnitOf(column));
  if (!v) return v.Failure();
  out = Narrow(*v.value);
  // Tested after narrowing, because a finite double such as 1e39 has no finite single value. The
  // positive test below likewise sees the narrowed number, so a value too small for single
  // precision counts as 0 and is refused.
  if (!std::isfinite(out)) return NotFinite(header);
  if (!(out > 0.0f)) return NotPositive(header);
  return Status::Ok();
}

}  // namespace

// Reads the cells in a fixed order and returns at the first refusal, so the order of the lines
// decides which message the user sees when several cells are wrong. A refusal yields no partly
// filled profile. The positive checks matter later: fa, E, Ix, Wx and t all end up as divisors.
Result<ProfileValues> ReadProfile(const SectionProfile& cells) {
  ProfileValues p;
  using C = ProfileColumn;
  p.category = cells.category;
  p.code = cells.code;
  if (Status status = ReadSingleCell(cells, C::E, p.E); !status) return status.Failure();
  if (Status status = ReadSingleCell(cells, C::Fa, p.fa); !status) return status.Failure();
  if (Status status = ReadSingleCell(cells, C::Ix, p.Ix); !status) return status.Failure();
  if (Status status = ReadSingleCell(cells, C::Wx, p.Wx); !status) return status.Failure();
  // The shear strength keeps its cell text and is held in double, unlike the other profile
  // numbers. That is why ComputeStrength widens τ before comparing it, while σ is compared with fa
  // in single precision.
  p.tauText = BoxNumberText(cells.tau, BoxUnit::Stress);
  const Result<double> typedTau =
      ReadBoxNumber(cells.tau, Precision::Double, Caption(C::Tau), BoxUnit::Stress);
  if (!typedTau) return typedTau.Failure();
  const std::optional<double> tau = *typedTau.value;
  if (!std::isfinite(*tau)) return NotFinite(Caption(C::Tau));
  if (!(*tau > 0.0)) return NotPositive(Caption(C::Tau));
  p.tau = *tau;
  if (Status status = ReadSingleCell(cells, C::T, p.t); !status) return status.Failure();
  if (Status status = ReadSingleCell(cells, C::Ss, p.Ss); !status) return status.Failure();
  // A material outside the list would be taken for none.
  if (!IsMaterialChoice(cells.material)) return NotAChoice(Caption(C::Material), "铝合金、钢或其他");
  p.material = cells.material;
  return p;
}

// Converts millimetres to metres and keeps both precisions: the double quotient for printing the
// dimension, the single value for the calculation. "1500" gives 1.5 in both. The rule argument
// decides whether 0 is accepted.
Result<Dimension> ReadDimension(const std::string& text, const std::string& field,
                                 DimensionRule rule) {
  const Result<double> typed = ReadBoxNumber(text, Precision::Double, field, BoxUnit::Millimetre);
  if (!typed) return typed.Failure();
  const std::optional<double> v = *typed.value;
  Dimension d;
  d.quotient = *v / 1000.0;
  d.value = Narrow(d.quotient);
  // Both forms are tested, since a quotient that is finite in double can still overflow when
  // narrowed.
  if (!std::isfinite(d.quotient) || !std::isfinite(d.value)) return NotFinite(field);
  if (rule == DimensionRule::Positive && !(d.value > 0.0f)) return NotPositive(field);
  if (rule == DimensionRule::NotNegative && d.value < 0.0f) return NotNegative(field);
  // Looks at the typed millimetres, not at the metres. 0.5 is refused although it is positive,
  // while 0 gets through here and is accepted when the rule is NotNegative.
  if (*v > 0.0 && *v < 1.0) return BelowOneMillimetre(field);
  return d;
}

// Tests for a finite value first, so NaN is reported as not finite instead of as a missing wind
// load. A load of 0 gets the message that sends the user to the wind calculation.
Status CheckWindLoad(float designWk) {
  if (!std::isfinite(designWk)) return NotFinite("Wk");
  if (!(designWk > 0.0f)) {
    return Refused("Wk", "风荷载标准值“Wk”必须大于0,请先在“参数设定与玻璃校核”中计算风荷载!");
  }
  return Status::Ok();
}

// The wind load is checked before any profile cell, so its message wins when both are wrong. Wk is
// already assigned when the profile is refused; callers should use the outputs only after an Ok
// status.
Status ReadLoadAndProfile(float designWk, const SectionProfile& cells, float& Wk,
                                          ProfileValues& profile) {
  if (Status status = CheckWindLoad(designWk); !status) return status.Failure();
  Wk = designWk;
  return Take(ReadProfile(cells), profile);
}

// Derives design values from the characteristic totals Mw (kN·m) and Qwk (kN). With factors
// present the multiplier is γ0×γw and W is pre-selected with the profile's own fa; without them it
// is the fixed wind load factor and a fixed pre-selection strength. W is informative: neither fail
// flag depends on it.
StrengthResult ComputeStrength(float Mw, float Qwk, const ProfileValues& p,
                               const std::optional<StrengthFactors>& factors) {
  StrengthResult r;
  if (factors) {
    r.factors = factors;
    const double k = factors->gamma0 * factors->gammaW;
    // The 1000 reconciles units: kN·m is 10^6 N·mm and cm^3 is 10^3 mm^3. With Mw=2, k=1.5 and
    // Wx=40 the stress below is 1000×3/40 = 75 N/mm^2.
    r.W = 1000.0 * (Widen(Mw) * k) / Widen(p.fa);
    r.sigma = Narrow(1000.0 * (Widen(Mw) * k) / Widen(p.Wx));
    r.sigmaFails = r.sigma > p.fa;
    r.Q = Narrow(Widen(Qwk) * k);
    // Works from Q after it was narrowed, so the stress follows from the same single value that
    // the report prints as Q. The 100 comes from kN×cm^3/(cm^4×mm): Q=3, Ss=20, Ix=200, t=3 give
    // 3×20×100/200/3 = 10 N/mm^2.
    r.tau = Narrow(Widen(r.Q) * Widen(p.Ss) * 100.0 / Widen(p.Ix) / Widen(p.t));
    r.tauFails = Widen(r.tau) > p.tau;
    return r;
  }
  constexpr double kFactor = gb50009_2001::kWindLoadFactor;
  // Same steps as above with the fixed factor. RenderPreselectedModulus writes this factor and
  // strength as literal text (1.4 and 84.2), so a changed constant needs the report lines changed
  // too.
  r.W = 1000.0 * (Widen(Mw) * kFactor) / member_basis::kPreselectionStrength;
  r.sigma = Narrow(1000.0 * (Widen(Mw) * kFactor) / Widen(p.Wx));
  r.sigmaFails = r.sigma > p.fa;
  r.Q = Narrow(Widen(Qwk) * kFactor);
  r.tau = Narrow(Widen(r.Q) * Widen(p.Ss) * 100.0 / Widen(p.Ix) / Widen(p.t));
  r.tauFails = Widen(r.tau) > p.tau;
  return r;
}

// Takes deflections in mm and the length in m, hence the extra division by 1000 in the ratio. Both
// limits are tested independently: U=18 over 2 m gives Du=0.009, which fails 1/130, yet 18 stays
// under 20 mm. The length must not be 0.
StiffnessResult ComputeStiffness(float U1, float U2, float length) {
  StiffnessResult r;
  r.U = Narrow(Widen(U1) + Widen(U2));
  r.Du = Narrow(Widen(r.U) / Widen(length) / 1000.0);
  // The rounded ratio is for display; the test on the next line uses the unrounded Du. A Du of
  // 0.00768 therefore prints as 0.0077, the same as the limit, and passes.
  r.Du4 = Narrow(RoundHalfEven(Widen(r.Du), 4));
  r.ratioFails = r.Du > L130();
  r.deflectionFails = r.U > Narrow(kDeflectionLimitMm);
  return r;
}

// Needs both units filled in beforehand. The sums are narrowed before the strength is computed, so
// later steps start from the same totals the report prints. The L/n limit of the e2012 part is not
// set here but by FinishStiffness2012.
void CombineUnits(MemberResults& r, const ProfileValues& p, float length,
                  const std::optional<StrengthFactors>& factors) {
  r.Mw = Narrow(Widen(r.unit1.Mw) + Widen(r.unit2.Mw));
  r.Qwk = Narrow(Widen(r.unit1.Qw) + Widen(r.unit2.Qw));
  r.strength = ComputeStrength(r.Mw, r.Qwk, p, factors);
  r.stiffness = ComputeStiffness(r.unit1.U, r.unit2.U, length);
}

// Passes the results on with the name of the input to blame for a non-finite value. The order
// follows the calculation: unit values, then totals, then stresses, then deflections, so a cause
// is offered ahead of its consequences.
void CheckResultsFinite(FiniteCheck& check, const MemberResults& r, const char* loadsField,
                        const char* deflectionField) {
  for (const MemberUnit* u : {&r.unit1, &r.unit2}) {
    check.Check(u->qsk, loadsField);
    check.Check(u->Ba, loadsField);
    check.Check(u->Mw, loadsField);
    check.Check(u->Qw, loadsField);
    check.Check(u->C, loadsField);
  }
  check.Check(r.Mw, loadsField);
  check.Check(r.Qwk, loadsField);
  // W and Q are blamed on the loads, σ and τ on the profile cells.
  check.Check(r.strength.W, loadsField);
  check.Check(r.strength.Q, loadsField);
  check.Check(r.strength.sigma, Column(ProfileColumn::Wx).gridCaption);
  check.Check(r.strength.tau, "型材面积矩、X轴惯性矩、校核处壁厚");
  check.Check(r.unit1.U, deflectionField);
  check.Check(r.unit2.U, deflectionField);
  check.Check(r.stiffness.U, deflectionField);
  check.Check(r.stiffness.Du, deflectionField);
  check.Check(r.stiffness.Du4, deflectionField);
}

// The braces fill UnitTexts by position, so a changed member order there would put numbers under
// the wrong names without a type error. A triangular unit has no Ba or C, and their texts stay
// empty; the triangular formulas do not use them.
UnitTexts UnitTextsOf(const MemberUnit& u) {
  UnitTexts t{FixedSingle(u.qsk), {}, FixedSingle(u.Mw), FixedSingle(u.Qw), {}, FixedSingle(u.U)};
  if (!u.triangular) {
    t.Ba = FixedSingle(u.Ba);
    t.C = FixedSingle(u.C);
  }
  return t;
}

ProfileTexts ProfileTextsOf(const ProfileValues& p) {
  return {FixedSingle(p.E), FixedSingle(p.fa), FixedSingle(p.Ix), FixedSingle(p.Wx), FixedDouble(p.tau), FixedSingle(p.t), FixedSingle(p.Ss)};
}

// QwkDesign is the spelling of Qwk inside the Q formula of step (6), and may be the general format
// while the sum in step (2) keeps the fixed one. The choice affects text alone, as Q was computed
// from the number.
StrengthTexts StrengthTextsOf(float Mw, float Qwk, QwkText qwkText, const StrengthResult& r) {
  StrengthTexts s;
  s.Mw = FixedSingle(Mw);
  s.Qwk = FixedSingle(Qwk);
  s.QwkDesign = qwkText == QwkText::General ? FormatGeneral(Widen(Qwk), Precision::Single) : s.Qwk;
  s.W = FixedDouble(r.W);
  s.sigma = FixedSingle(r.sigma);
  s.Q = FixedSingle(r.Q);
  s.tau = FixedSingle(r.tau);
  return s;
}

// Makes the texts once, so a value quoted in several steps reads the same throughout. Du4 needs
// its own four-decimal format because ratios near 1/130 would lose their meaning with fewer
// places.
MemberTexts MemberTextsOf(const MemberResults& r, const ProfileValues& p, QwkText qwkText) {
  return {UnitTextsOf(r.unit1),
          UnitTextsOf(r.unit2),
          ProfileTextsOf(p),
          StrengthTextsOf(r.Mw, r.Qwk, qwkText, r.strength),
          FixedSingle(r.stiffness.U),
          FixedSingle(r.stiffness.Du4, "0.0000")};
}

// Dimensions are printed from the double quotient, not from the single value used in the
// calculation. The caller picks the captions and their order.
void RenderMomentsHead(ReportOut lines, const std::string& Wk,
                       std::span<const DimensionLine> dims) {
  Heading(lines, 2, "(1)风荷载作用下受力构件弯矩的计算");
  Text(lines, {"   Wk:风荷载标准值:", Wk, "kN/m^2"});
  Text(lines, "   Mw:风荷载作用下受力构件的总弯矩标准值(kN·m)");
  for (const DimensionLine& d : dims) Text(lines, {d.caption, FixedDouble(d.quotient), "(m)"});
  Text(lines, "   qsk1:受力构件在第一受荷单元作用下风荷载线分布最大荷载集度标准值(kN/m)");
  Text(lines, "   qsk2:受力构件在第二受荷单元作用下风荷载线分布最大荷载集度标准值(kN/m)");
  Text(lines, "   Mw1:受力构件在第一受荷单元作用下的弯矩(kN·m)");
  Text(lines, "   Mw2:受力构件在第二受荷单元作用下的弯矩(kN·m)");
}

// The total is formatted from the computed sum, not added up from the printed terms, so its last
// digit can differ by one from what the reader gets by adding them.
void RenderMomentSum(ReportOut lines, const MemberTexts& t) {
  Formula(lines, "   Mw=Mw1+Mw2");
  Value(lines, {"     =", t.u1.Mw, "+", t.u2.Mw});
  Value(lines, {"     =", t.strength.Mw, "kN.m"});
}

void RenderShearsHead(ReportOut lines) {
  Heading(lines, 2, "(2)风荷载作用下受力构件剪力的计算(kN)");
  Text(lines, "   Qwk:风荷载作用下剪力标准值(kN)");
  Text(lines, "   Qw1:受力构件在第一受荷单元作用下受到的剪力");
  Text(lines, "   Qw2:受力构件在第二受荷单元作用下受到的剪力");
}

void RenderShearSum(ReportOut lines, const MemberTexts& t) {
  Formula(lines, "   Qwk=Qw1+Qw2");
  Value(lines, {"      =", t.u1.Qw, "+", t.u2.Qw});
  Value(lines, {"      =", t.strength.Qwk, "kN"});
}

// Pairs with the branch of ComputeStrength that has no factors; RenderPreselectedModulus55001 is
// its counterpart for the other branch.
void RenderPreselectedModulus(ReportOut lines, const StrengthTexts& s) {
  Heading(lines, 2, "(3)杆件抗弯矩预选值的计算(cm^3)");
  Text(lines, "   W: 杆件抗弯矩预选值(cm^3)");
  Formula(lines, "   W=1.4×Mw×10^3/84.2");
  Value(lines, {"    =1.4×", s.Mw, "×10^3/84.2"});
  Value(lines, {"    =", s.W, "cm^3"});
}

// Shared by both editions. Category and code are printed as typed, while the numbers come from the
// formatted values, not from the cell texts.
void RenderProfile(ReportOut lines, const ProfileValues& p,
                   const ProfileTexts& pt) {
  Heading(lines, 2, "(4)选用型材的截面特性:");
  Text(lines, {"   选用型材类别:", p.category});
  Text(lines, {"   选用型材号: ", p.code});
  Text(lines, {"   型材强度设计值: fa=", pt.fa, "N/mm^2"});
  Text(lines, {"   型材弹性模量: E=", pt.E, "N/mm^2"});
  Text(lines, {"   X轴惯性矩: Ix=", pt.Ix, "cm^4"});
  Text(lines, {"   X轴抵抗矩: Wx=", pt.Wx, "cm^3"});
  Text(lines, {"   型材抗剪强度设计值: τ=", pt.tau, "N/mm^2"});
  Text(lines, {"   型材计算校核处壁厚: t=", pt.t, "mm"});
  Text(lines, {"   型材截面面积矩: Ss=", pt.Ss, "cm^3"});
}

// The relation sign and the verdict follow the flag set in ComputeStrength, not a comparison of
// the printed texts. A stress just above fa may thus print the same digits as fa and still read as
// failing.
void RenderBendingStrength(ReportOut lines, const ProfileTexts& pt,
                           const StrengthTexts& s, const StrengthResult& r) {
  Heading(lines, 2, "(5)型材的强度计算:");
  Text(lines, {"   校核依据: 1.4Mw/W≤fa=", pt.fa, "N/mm^2"});
  Formula(lines, "   σ=1.4×Mw×10^3/Wx");
  Value(lines, {"     =1.4×", s.Mw, "×10^3/", pt.Wx});
  Value(lines, {"     =", s.sigma, "N/mm^2"});
  const bool ok = !r.sigmaFails;
  Comparison(lines, StrengthCheck(), ok, {"   ", s.sigma, ok ? Piece("≤fa=") : Piece("＞fa="), pt.fa});
  Verdict(lines, StrengthCheck(), ok, ok ? "   杆件强度满足!" : "   杆件强度不能满足!");
}

// States the shear criterion but gives no verdict: it ends with the design shear Q, which step (7)
// turns into a stress and compares.
void RenderDesignShear(ReportOut lines, const ProfileTexts& pt,
                       const StrengthTexts& s) {
  Heading(lines, 2, "(6)杆件抗剪计算:");
  Text(lines, {"   校核依据: τmax≤[τ]=", pt.tau, "N/mm^2"});
  Text(lines, "   Qwk:风荷载作用下剪力标准值(kN)");
  Text(lines, "   Q:风荷载作用下剪力设计值(kN)");
  Formula(lines, "   Q=1.4×Qwk");
  Value(lines, {"    =1.4×", s.QwkDesign});
  Value(lines, {"    =", s.Q, "kN"});
}

// Serves both editions, since the stress formula starts from Q and the load factors are already
// inside it. Only the verdict words depend on the edition.
void RenderShearStress(ReportOut lines, const ProfileTexts& pt,
                       const StrengthTexts& s, const StrengthResult& r) {
  Heading(lines, 2, "(7)杆件剪应力:");
  Text(lines, "   τ: 杆件剪应力");
  Text(lines, {"   Ss: 杆件型材截面面积矩: ", pt.Ss, "cm^3"});
  Text(lines, {"   Ix: 杆件型材截面惯性矩: ", pt.Ix, "cm^4"});
  Text(lines, {"   t: 杆件壁厚:", pt.t, "mm"});
  Formula(lines, "   τ=Q×Ss×100/Ix/t");
  Value(lines, {"     =", s.Q, "×", pt.Ss, "×100/", pt.Ix, "/", pt.t});
  Value(lines, {"     =", s.tau, "N/mm^2"});
  const bool ok = !r.tauFails;
  Comparison(lines, ShearCheck(), ok, {"   ", s.tau, ok ? Piece("≤") : Piece("＞"), pt.tau, "N/mm^2"});
  // GB 55001-2021 writes the verdict in its plain words.
  if (r.factors) {
    Verdict(lines, ShearCheck(), ok, ok ? Piece("   杆件抗剪强度满足!") : Piece("   杆件抗剪强度不满足!"));
  } else {
    Verdict(lines, ShearCheck(), ok, ok ? Piece("   杆件抗剪强度可以满足!") : Piece("   杆件抗剪强度不能满足!"));
  }
}

namespace {

// Steps (3), (5), (6) and the verdict of (7) by GB 55001-2021: the design
// values with γ0 and γw, W pre-selected with the profile's fa.
void RenderPreselectedModulus55001(ReportOut lines, const ProfileTexts& pt,
                                   const StrengthTexts& s, const StrengthFactors& f) {
  Heading(lines, 2, "(3)杆件抗弯矩预选值的计算(cm^3)");
  Text(lines, "   W: 杆件抗弯矩预选值(cm^3)");
  Text(lines, {"   γ0: 结构重要性系数: 安全等级", f.safetyClass, ", γ0=", f.gamma0Text,
               "(GB 55001-2021 第3.1.12条)"});
  Text(lines, "   γw: 风荷载分项系数: γw=1.5(GB 55001-2021 第3.1.13条)");
  Formula(lines, "   W=γ0×γw×Mw×10^3/fa");
  Value(lines, {"    =", f.gamma0Text, "×1.5×", s.Mw, "×10^3/", pt.fa});
  Value(lines, {"    =", s.W, "cm^3"});
}

void RenderBendingStrength55001(ReportOut lines, const ProfileTexts& pt,
                                const StrengthTexts& s, const StrengthResult& r) {
  // Requires factors to be present; RenderStrengthSteps tests them before calling. The 1.5 in the
  // value line is literal text, whereas the stress was computed with gammaW, so the two have to
  // agree.
  const StrengthFactors& f = *r.factors;
  Heading(lines, 2, "(5)型材的强度计算:");
  Text(lines, {"   校核依据: γ0×γw×Mw/Wx≤fa=", pt.fa, "N/mm^2"});
  Formula(lines, "   σ=γ0×γw×Mw×10^3/Wx");
  Value(lines, {"     =", f.gamma0Text, "×1.5×", s.Mw, "×10^3/", pt.Wx});
  Value(lines, {"     =", s.sigma, "N/mm^2"});
  const bool ok = !r.sigmaFails;
  Comparison(lines, StrengthCheck(), ok, {"   ", s.sigma, ok ? Piece("≤fa=") : Piece("＞fa="), pt.fa});
  Verdict(lines, StrengthCheck(), ok, ok ? "   杆件强度满足!" : "   杆件强度不满足!");
}

// Prints γ0 from its prepared text and γw as a literal 1.5, matching the product by which
// ComputeStrength obtained Q.
void RenderDesignShear55001(ReportOut lines, const ProfileTexts& pt,
                            const StrengthTexts& s, const StrengthFactors& f) {
  Heading(lines, 2, "(6)杆件抗剪计算:");
  Text(lines, {"   校核依据: τmax≤[τ]=", pt.tau, "N/mm^2"});
  Text(lines, "   Qwk:风荷载作用下剪力标准值(kN)");
  Text(lines, "   Q:风荷载作用下剪力设计值(kN)");
  Formula(lines, "   Q=γ0×γw×Qwk");
  Value(lines, {"    =", f.gamma0Text, "×1.5×", s.QwkDesign});
  Value(lines, {"    =", s.Q, "kN"});
}

}  // namespace

// Writes steps (3) to (7) in order. It branches on the same optional factors as ComputeStrength,
// which keeps the printed formulas in line with the way the numbers were obtained. Steps (4) and
// (7) are common to both paths.
void RenderStrengthSteps(ReportOut lines, const ProfileValues& p,
                         const MemberTexts& t, const StrengthResult& r) {
  if (r.factors) {
    RenderPreselectedModulus55001(lines, t.profile, t.strength, *r.factors);
    RenderProfile(lines, p, t.profile);
    RenderBendingStrength55001(lines, t.profile, t.strength, r);
    RenderDesignShear55001(lines, t.profile, t.strength, *r.factors);
    RenderShearStress(lines, t.profile, t.strength, r);
    return;
  }
  RenderPreselectedModulus(lines, t.strength);
  RenderProfile(lines, p, t.profile);
  RenderBendingStrength(lines, t.profile, t.strength, r);
  RenderDesignShear(lines, t.profile, t.strength);
  RenderShearStress(lines, t.profile, t.strength, r);
}

// The load is passed as qskValue apart from s.loadValue because a caller may spell it differently
// in the first value line; the horizontal member adds a trailing blank for unit 2 in step (8). The
// half argument is the text that shows the halving, such as "/2".
void RenderTrapezoidLoad(ReportOut lines, const UnitSpelling& s,
                         std::string_view Wk, std::string_view qskValue, std::string_view half,
                         const UnitTexts& u) {
  Formula(lines, {"   qsk", s.n, "=Wk×", s.loadName, "/2"});
  Value(lines, {"       =", Wk, "×", qskValue, half});
  Value(lines, {"       =", u.q, "kN/m"});
  Text(lines, "   Ba:中间变量,为受荷单元短边的一半(m)");
  Formula(lines, {s.baHead, s.loadName, "/2"});
  Value(lines, {s.baValue, s.loadValue, half});
  Value(lines, {s.baValue, u.Ba, "m"});
}

// Stops before the result, which the caller appends as the Mw line. The formula meets the
// triangular one at its limit: with Ba=L/2 the bracket is 3-1=2, and 2/24 equals the 1/12 of the
// triangular load.
void RenderTrapezoidMoment(ReportOut lines, const UnitSpelling& s,
                           const UnitTexts& u) {
  const std::string_view L = s.length, Lv = s.lengthValue;
  Formula(lines, {"   Mw", s.n, "=(qsk", s.n, "×", L, "^2)×(3-4×Ba^2/", L, "^2)/24"});
  Value(lines, {"      =(", u.q, "×", Lv, "^2)×(3-4×", u.Ba, "^2/", Lv, "^2)/24"});
}

// Writes C and then the deflection formula, leaving the result line to the caller. With Ba=L/2, C
// = 3.125-1.25+0.125 = 2, so C/240 becomes the 1/120 of the triangular case. The 10^8 joins m^4
// (10^12 mm^4) with cm^4 (10^4 mm^4).
void RenderTrapezoidDeflection(ReportOut lines, const UnitSpelling& s,
                               const UnitTexts& u, const ProfileTexts& p) {
  const std::string_view L = s.length, Lv = s.lengthValue;
  Formula(lines, {"   C=(25/8)-5×(Ba^2/", L, "^2)+2×(Ba^4/", L, "^4)"});
  Value(lines, {"    =(25/8)-5×(", u.Ba, "^2/", Lv, "^2)+2×(", u.Ba, "^4/", Lv, "^4)"});
  Value(lines, {"    =", u.C});
  Formula(lines, {"   U", s.n, "=qsk", s.n, "×", L, "^4×10^8×C/(240×E×Ix)"});
  Value(lines, {"     =", u.q, "×", Lv, "^4×10^8×", u.C, "/(240×", p.E, "×", p.Ix, ")"});
}

// The start of the value line comes from the caller because its indentation varies between units.
// As in the trapezoidal version, the caller adds the result line.
void RenderTriangleDeflection(ReportOut lines, const UnitSpelling& s,
                              const UnitTexts& u, const ProfileTexts& p,
                              std::string_view valueStart) {
  Formula(lines, {"   U", s.n, "=qsk", s.n, "×", s.length, "^4×10^8/(120×E×Ix)"});
  Value(lines, {valueStart, u.q, "×", s.lengthValue, "^4×10^8/(120×", p.E, "×", p.Ix, ")"});
}

// With e2012 the criterion is the single limit L/divisor with its rule and basis; otherwise both
// fixed tests are announced. Du is explained only in the second case, as RenderDeflectionSum
// leaves it out in the first.
void RenderDeflectionsHead(ReportOut lines, std::string_view lengthCaption,
                           const std::string& length, const MemberResults& r) {
  Heading(lines, 2, "(8)杆件刚度的计算:");
  if (r.e2012) {
    const Stiffness2012& s = r.e2012->stiffness;
    Text(lines, {"   校核依据:Umax≤[U]=L/", std::to_string(s.divisor), "(",
                 DeflectionRuleName(s.rule), ", ", s.basis, ")"});
  } else {
    Text(lines, "   校核依据:Umax≤[U]=20mm 且 Umax≤L/130");
  }
  Text(lines, "   U:杆件最大挠度(mm)");
  Text(lines, "   U1:受力构件在扇框位置第一受荷单元作用下的最大挠度(mm)");
  Text(lines, "   U2:受力构件在扇框位置第二受荷单元作用下的最大挠度(mm)");
  if (!r.e2012) Text(lines, "   Du: 杆件最大挠度与其长度比值");
  Text(lines, {lengthCaption, length, "m"});
}

void RenderDeflectionSum(ReportOut lines, const MemberTexts& t,
                         std::string_view lengthName, const std::string& length,
                         const MemberResults& r) {
  Formula(lines, "   U=U1+U2");
  Value(lines, {"    =", t.u1.U, "+", t.u2.U});
  Value(lines, {"    =", t.U});
  // Shows the limit in mm from the length in m: 3 m with divisor 180 gives 3×1000/180 = 16.67 mm.
  // The return skips the Du lines, which belong to the fixed limits.
  if (r.e2012) {
    const std::string n = std::to_string(r.e2012->stiffness.divisor);
    Formula(lines, {"   [U]=", lengthName, "×1000/", n});
    Value(lines, {"      =", length, "×1000/", n});
    Value(lines, {"      =", FixedDouble(r.e2012->stiffness.limit), "mm"});
    return;
  }
  Formula(lines, {"   Du=U/", lengthName, "/1000"});
  Value(lines, {"     =", t.U, "/", length, "/1000"});
  Value(lines, {"     =", t.Du4});
}

// For callers without a prepared Du4 text; it applies the same four-decimal format as
// MemberTextsOf, so both overloads give the same sentence.
std::string StiffnessRelation(const StiffnessResult& r) {
  return StiffnessRelation(r, FixedSingle(r.Du4, "0.0000"));
}

std::string StiffnessRelation(const StiffnessResult& r, std::string_view Du4) {
  const char* rel1 = r.ratioFails ? "＞1/130=" : "≤1/130=";
  // The linking word depends on how the two tests combine: one for both passing, another for both
  // failing, and "但" when they disagree. U=18 over 2 m reads
  // "Du=0.0090＞1/130=0.0077但Umax=18.00≤[U]=20mm".
  const char* conj =
      r.ratioFails == r.deflectionFails ? (r.ratioFails ? "并且Umax=" : "且Umax=") : "但Umax=";
  const char* rel2 = r.deflectionFails ? "＞[U]=20mm" : "≤[U]=20mm";
  return Cat({"Du=", Du4, rel1, L4Text(), conj, FixedSingle(r.U, "0.00"), rel2});
}

// One failed test is enough for the failing text. FinishMemberReport derives its stiffnessOk flag
// by the same rule, and the two must stay in step.
std::string_view StiffnessVerdict(const StiffnessResult& r) {
  return r.ratioFails || r.deflectionFails ? "挠度不能满足要求!" : "挠度满足要求!";
}

// Joins relation and verdict in one report line, while the result box gives them as two separate
// entries.
void RenderStiffnessVerdict(ReportOut lines, CheckRefs checks, bool ok,
                            std::string_view relation, std::string_view verdict) {
  Verdict(lines, checks, ok, {"   ", relation, verdict});
  Blank(lines);
}

// Repeats the three outcomes in short form from the same texts and flags as the report steps.
// Stiffness arrives ready-made as relation, verdict and flag, so the box does not need to know
// which deflection rule applied.
void RenderResultBox(ReportOut box, const ProfileTexts& pt, const StrengthTexts& s,
                     const StrengthResult& r, CheckRefs stiffnessChecks, bool stiffnessOk,
                     std::string_view relation, std::string_view verdict) {
  // The verdict words of GB 55001-2021 are the plain 满足/不满足.
  const bool plain = r.factors.has_value();
  const bool strengthOk = !r.sigmaFails, shearOk = !r.tauFails;
  Comparison(box, StrengthCheck(), strengthOk, {"σ=", s.sigma, strengthOk ? Piece("≤fa=") : Piece("＞fa="), pt.fa});
  Verdict(box, StrengthCheck(), strengthOk,
          strengthOk ? "杆件强度满足!" : plain ? Piece("杆件强度不满足!") : Piece("杆件强度不能满足!"));
  Blank(box);
  Comparison(box, ShearCheck(), shearOk, {"τ=", s.tau, shearOk ? Piece("≤") : Piece("＞"), pt.tau, "N/mm^2"});
  Verdict(box, ShearCheck(), shearOk,
          shearOk ? (plain ? Piece("杆件抗剪强度满足!") : Piece("杆件抗剪强度可以满足!"))
                  : (plain ? Piece("杆件抗剪强度不满足!") : Piece("杆件抗剪强度不能满足!")));
  Blank(box);
  Comparison(box, stiffnessChecks, stiffnessOk, {relation});
  Verdict(box, stiffnessChecks, stiffnessOk, verdict);
}

// Fills the summary, the check list and the closing lines of report and box from finished results;
// it recomputes nothing. Strength and shear are common to both paths, then the deflection part
// depends on e2012. Checks are listed as strength, shear, deflection and, without e2012, the ratio
// last.
void FinishMemberReport(ReportOut lines, ReportOut box, MemberReport& out, const MemberTexts& t,
                        const MemberResults& r,
                        const ProfileValues& p, float Wk, MemberKind kind) {
  MemberSummary& m = out.summary;
  m.vertical = kind == MemberKind::Vertical;
  m.wk = Wk;
  m.sigma = r.strength.sigma;
  m.fa = p.fa;
  m.tau = r.strength.tau;
  m.tauLimit = p.tau;
  m.deflection = r.stiffness.U;
  out.checks = {
      Stated(MakeCheck(kCheckMemberStrength, r.strength.sigma, p.fa, !r.strength.sigmaFails), t.strength.sigma,
             t.profile.fa),
      Stated(MakeCheck(kCheckMemberShear, r.strength.tau, p.tau, !r.strength.tauFails), t.strength.tau,
             t.profile.tau),
  };
  // Needs limit and fails already set by FinishStiffness2012. Here a single deflection check is
  // recorded, and the box opens with Wk and the area it was found for, because the load then
  // depends on the member.
  if (r.e2012) {
    const Stiffness2012& s = r.e2012->stiffness;
    const std::string relation =
        Cat({"Umax=", t.U, s.fails ? "mm＞[U]=" : "mm≤[U]=", FixedDouble(s.limit), "mm"});
    // The wording follows the strength factors, while the edition recorded further down follows
    // the wind input's gb55001 part.
    const bool plain = r.strength.factors.has_value();
    const std::string_view verdict =
        plain ? (s.fails ? "挠度不满足!" : "挠度满足!") : s.fails ? "挠度不能满足要求!" : "挠度满足要求!";
    const CheckRef stiffness[] = {{kCheckMemberDeflection, std::nullopt}};
    RenderStiffnessVerdict(lines, stiffness, !s.fails, relation, verdict);
    Value(box, {"Wk=", FixedSingle(Wk), "kN/m^2(A=", FixedDouble(r.e2012->load.area), "m^2)"});
    Blank(box);
    RenderResultBox(box, t.profile, t.strength, r.strength, stiffness, !s.fails, relation, verdict);
    out.checks.push_back(
        Stated(MakeCheck(kCheckMemberDeflection, r.stiffness.U, s.limit, !s.fails), t.U, FixedDouble(s.limit)));
    const Wind2012Result& wind = r.e2012->load.wind.wind;
    m.edition = wind.in.gb55001 ? CodeEdition::Gb55001 : CodeEdition::Gb2012;
    if (wind.in.gb55001) m.wind55001 = wind;
    m.area = r.e2012->load.area;
    m.factor = r.e2012->load.factor;
    m.deflectionLimit = s.limit;
    return;
  }
  // Reached only without e2012. Edition, area and factor are not assigned on this path, so the
  // summary keeps the values it came with.
  const std::string relation = StiffnessRelation(r.stiffness, t.Du4);
  const std::string_view verdict = StiffnessVerdict(r.stiffness);
  // The line states the ratio test first, then the absolute one.
  const CheckRef stiffness[] = {{kCheckMemberDeflectionRatio, std::nullopt},
                                {kCheckMemberDeflection, std::nullopt}};
  const bool stiffnessOk = !r.stiffness.ratioFails && !r.stiffness.deflectionFails;
  RenderStiffnessVerdict(lines, stiffness, stiffnessOk, relation, verdict);
  RenderResultBox(box, t.profile, t.strength, r.strength, stiffness, stiffnessOk, relation, verdict);
  // As the relation states them: Umax to 2 decimals against 20 mm, Du
  // (rounded to 4 decimals first) against 1/130.
  out.checks.push_back(Stated(MakeCheck(kCheckMemberDeflection, r.stiffness.U, kDeflectionLimitMm,
                                        !r.stiffness.deflectionFails),
                              FixedSingle(r.stiffness.U, "0.00"), GeneralDouble(kDeflectionLimitMm)));
  out.checks.push_back(Stated(MakeCheck(kCheckMemberDeflectionRatio, r.stiffness.Du, L130(), !r.stiffness.ratioFails),
                              t.Du4, L4Text()));
  m.deflectionLimit = kDeflectionLimitMm;
}

// Tributary area of one unit in m^2. The trapezoid has height w/2 and parallel sides L and L-w,
// which gives w×(2L-w)/4: L=2 and w=1 yield 0.75. At w=L the expression equals L^2/4, the
// triangular area, so the cases join without a jump.
double UnitArea(const UnitFigure& u) {
  return u.triangular ? u.L * u.L / 4.0 : u.w * (2.0 * u.L - u.w) / 4.0;
}

// Adds the areas of both units before asking for the load, since the reduction depends on the area
// carried by the whole member. Looking up the units separately would give smaller areas and so
// could give larger factors.
MemberLoad2012 ComputeMemberLoad2012(const MemberWind2012& wind, const UnitFigure& unit1,
                                     const UnitFigure& unit2) {
  MemberLoad2012 m;
  m.wind = wind;
  const Wind2012Result& w = wind.wind;
  m.whole1 = unit1.triangular;
  m.whole2 = unit2.triangular;
  m.A1 = UnitArea(unit1);
  m.A2 = UnitArea(unit2);
  m.area = m.A1 + m.A2;
  const AreaWindLoad a = WindLoadAtArea(w, m.area);
  m.factor = a.factor;
  m.mus = a.mus;
  m.wk0 = a.wk0;
  m.clamped = a.clamped;
  return m;
}

AreaWindLoad WindLoadAtArea(const Wind2012Result& w, double area) {
  AreaWindLoad m;
  m.factor = SubordinateAreaFactor(area);
  // The sign of musl is dropped, and the area factor reduces just this part; the internal pressure
  // is added in full. With |musl|=1.4, factor 0.9 and an internal 0.2 the sum is 1.26+0.2 = 1.46.
  m.mus = std::fabs(w.in.musl) * m.factor +
          (w.in.internalPressure ? kInternalPressure2012 : 0.0);
  // η enters only for GB 55001-2021. wk0 stays as the value before the minimums, so the report can
  // show the product first and then the raised load held in clamped.
  m.wk0 = w.in.gb55001 ? w.betaGz * w.muz * w.eta * m.mus * w.w0 : w.betaGz * w.muz * m.mus * w.w0;
  m.clamped = ApplyMinimums(m.wk0, w.in.clamp075, w.in.clamp100);
  return m;
}

// Picks the divisor n of L/n and the text naming its basis; limit and fails are left for
// FinishStiffness2012. The window rule looks at the glass alone, the curtain wall rule at the
// profile material, which can lead to a refusal.
Result<Stiffness2012> DeflectionRuleFor(DeflectionRule rule, const std::string& glassCategory,
                                         const std::string& profileCategory,
                                         const std::string& profileMaterial) {
  Stiffness2012 s;
  s.rule = rule;
  if (rule == DeflectionRule::Jgj214Windows) {
    // An exact match on the category text: insulating glass gets 150, and anything else, an empty
    // category included, gets 100.
    s.divisor = glassCategory == "中空玻璃" ? 150 : 100;
    s.basis = glassCategory;
    return s;
  }
  // A material chosen by the user takes precedence; the category is consulted only when none was
  // chosen. An empty result means that the category does not settle it either.
  const std::string_view material =
      profileMaterial.empty() ? MaterialOfCategory(profileCategory) : std::string_view(profileMaterial);
  if (material == kMaterialAluminium) {
    s.divisor = 180;
    s.basis = "铝合金";
  } else if (material == kMaterialSteel) {
    s.divisor = 250;
    s.basis = "钢材";
  } else if (material.empty()) {
    return Refused(Caption(ProfileColumn::Material),
                   "型材的“材质”未选择,由材料类别“" + profileCategory +
                       "”不能确定是铝合金还是钢材,不能按JGJ 102-2003 幕墙规则校核挠度,"
                       "请在型材的“材质”中选择铝合金、钢或其他,或改用JGJ 214-2010 门窗规则!");
  } else if (!profileMaterial.empty()) {
    return Refused(Caption(ProfileColumn::Material),
                   "型材的“材质”为“" + profileMaterial +
                       "”,既非铝合金也非钢材,不能按JGJ 102-2003 幕墙规则校核挠度,"
                       "请选择铝合金或钢型材,或改用JGJ 214-2010 门窗规则!");
  } else {
    return Refused(Caption(ProfileColumn::Category), "型材类别“" + profileCategory +
                                        "”既非铝合金也非钢材,不能按JGJ 102-2003 幕墙规则校核挠度,"
                                        "请选择铝合金或钢型材,或改用JGJ 214-2010 门窗规则!");
  }
  return s;
}

// Call after DeflectionRuleFor has set the divisor and before the report is finished. Length is in
// m and U in mm, hence the 1000. The test uses the unrounded limit: 3 m with 250 allows 12 mm, and
// exactly 12 still passes.
void FinishStiffness2012(Stiffness2012& s, float U, float length) {
  s.limit = Widen(length) * 1000.0 / s.divisor;
  s.fails = Widen(U) > s.limit;
}

// Retraces ComputeMemberLoad2012 and WindLoadAtArea in print: areas, reduction factor, shape
// factor, then Wk. The area formulas come from the caller, which knows how its dimensions are
// named.
void RenderMemberLoad2012(ReportOut L, const MemberLoad2012& m, const UnitAreaTexts& a1,
                          const UnitAreaTexts& a2) {
  const Wind2012Result& w = m.wind.wind;
  const std::string A1 = FixedDouble(m.A1), A2 = FixedDouble(m.A2), A = FixedDouble(m.area), k = FixedDouble(m.factor);
  // Null when GB 55001-2021 does not apply; the later branches use it both as the edition test and
  // as the source of the η text.
  const Design55001* d = w.in.gb55001 ? &*w.in.gb55001 : nullptr;
  Text(L, d ? "   风荷载标准值(GB50009-2012、GB 55001-2021,局部体型系数按受力构件从属面积折减):"
            : "   风荷载标准值(GB50009-2012,局部体型系数按受力构件从属面积折减):");
  Text(L, "   A: 受力构件从属面积(m^2)");
  Formula(L, {"   A1=", a1.formula});
  Value(L, {"     =", a1.values});
  Value(L, {"     =", A1, "m^2"});
  Formula(L, {"   A2=", a2.formula});
  Value(L, {"     =", a2.values});
  Value(L, {"     =", A2, "m^2"});
  Formula(L, "   A=A1+A2");
  Value(L, {"    =", A1, "+", A2});
  Value(L, {"    =", A, "m^2"});
  Text(L, "   k: 局部体型系数的从属面积折减系数(GB50009-2012 第8.3.4条)");
  // Outside 1 to 25 m^2 the factor is constant and is stated outright; between them the logarithm
  // is written out. For A=5, lg5=0.699 gives k = 1-0.2×0.699/1.4 = 0.900.
  if (m.area <= 1.0) {
    Value(L, "   A≤1m^2, k=1.000");
  } else if (m.area >= 25.0) {
    Value(L, "   A≥25m^2, k=0.800");
  } else {
    Formula(L, "   k=1-0.2×lgA/1.4");
    Value(L, {"    =1-0.2×lg", A, "/1.4"});
    Value(L, {"    =", k});
  }
  Text(L, {"   μsl=", w.in.shapeText, "(", PressureSense(w), ")"});
  // Printed without its sign, as the calculation uses it; the pressure sense stands in words on
  // the line before.
  const std::string musl = GeneralDouble(std::fabs(w.in.musl));
  if (w.in.internalPressure) {
    Formula(L, "   μs=|μsl|×k+0.2");
    Value(L, {"     =", musl, "×", k, "+0.2"});
  } else {
    Formula(L, "   μs=|μsl|×k");
    Value(L, {"     =", musl, "×", k});
  }
  Value(L, {"     =", FixedDouble(m.mus)});
  if (d) {
    Value(L, {"   βgz=max(βgz1,βgz2)=max(", FixedDouble(w.betaGzTable), ",", FixedDouble(w.betaGzFloor),
              ")=", FixedDouble(w.betaGz), "(GB50009-2012 第8.6.1条, GB 55001-2021 第4.6.5条)"});
    Value(L, {"   η=", d->etaText, "(", TopographyName(d->topography), ", GB 55001-2021 第4.6.6条)"});
    Formula(L, "   Wk=βgz×μz×η×μs×Wo(GB50009-2012 式8.1.1-2)");
    Value(L, {"     =", FixedDouble(w.betaGz), "×", FixedDouble(w.muz), "×", d->etaText, "×",
              FixedDouble(m.mus), "×", GeneralDouble(w.w0)});
  } else {
    Formula(L, "   Wk=βgz×μz×μs×Wo(GB50009-2012 式8.1.1-2)");
    Value(L, {"     =", FixedDouble(w.betaGz), "×", FixedDouble(w.muz), "×", FixedDouble(m.mus), "×", GeneralDouble(w.w0)});
  }
  Value(L, {"     =", FixedDouble(m.wk0), "kN/m^2"});
  // The line above shows Wk before any minimum. What follows explains a raised value, with the
  // basis cited for GB 55001-2021 and in the plain sentences below otherwise; nothing is added
  // there when no minimum took effect.
  if (d) {
    RenderMinimumsWithBasis(m.clamped, L);
    return;
  }
  if (m.clamped.clamped075) Text(L, "   因为Wk<0.75kN/m^2,所以Wk取0.75kN/m^2计算!");
  if (m.clamped.clamped100) Text(L, "   因为Wk<1.0kN/m^2,所以Wk取1.0kN/m^2计算!");
}

}  // namespace nq::calc
