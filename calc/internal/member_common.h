// What the vertical and the horizontal member checks share: the profile
// row, the load units, the strength, shear and stiffness results, the
// renderers of the report lines both sections write alike (steps (3) to
// (7) whole), of the stiffness verdict and of the eight-line result box.
#pragma once

#include <cmath>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/member_check.h"
#include "calc/refusal.h"
#include "calc/report_line.h"
#include "calc/report_text.h"
#include "core/number_text.h"

namespace nq::calc {

inline double Pow(double x, double n) { return std::pow(x, n); }

// The profile row as the checks use it. The shear strength [τ] stays the
// cell text; tau is its number, used where it is written or compared.
struct ProfileValues {
  std::string category;  // lb
  std::string code;      // dh
  std::string material;  // cz: 铝合金, 钢, 其他 or empty
  float E = 0, fa = 0, Ix = 0, Wx = 0, t = 0, Ss = 0;
  std::string tauText;
  double tau = 0;
};

// One load unit of a member: its case and its stored values. Ba and C are
// set only in the trapezoidal case.
struct MemberUnit {
  bool triangular = false;
  float qsk = 0;
  float Ba = 0;
  float Mw = 0;
  float Qw = 0;
  float C = 0;
  float U = 0;
};

// The number texts of a unit, each made once.
struct UnitTexts {
  std::string q, Ba, Mw, Qw, C, U;
};
UnitTexts UnitTextsOf(const MemberUnit& u);

// Reads the cells in column order; refuses a cell that is not a number and
// one of no physical meaning: E, fa, Ix, Wx, t, Ss of 0 or below on their
// single values, [τ] of 0 or below on its double value. A refused cell is
// named by its grid caption.
Result<ProfileValues> ReadProfile(const SectionProfile& cells);

// A member dimension typed in mm: the double quotient by 1000 that lines 5
// to 7 print and the single value every later use takes.
struct Dimension {
  double quotient = 0;
  float value = 0;
};
// What a dimension may be, tested on its single value: a length (above 0)
// or the width of a load unit, which may be 0 (an edge member carries one
// unit) but not below.
enum class DimensionRule { Positive, NotNegative };
// Refuses a text that is not a number, a quotient whose single value is not
// finite or breaks the rule.
Result<Dimension> ReadDimension(const std::string& text, const std::string& field,
                                 DimensionRule rule);

// A refusal of a design wind load that is not finite or not above 0 (the
// member window before any wind-load calculation), if any.
Status CheckWindLoad(float designWk);

// The value of a read into out, or the refusal that stopped it.
template <class T>
Status Take(Result<T> checked, T& out) {
  if (!checked) return std::move(checked).Failure();
  out = std::move(*checked.value);
  return Status::Ok();
}

// After the three dimensions: the design wind load, then the profile row.
Status ReadLoadAndProfile(float designWk, const SectionProfile& cells, float& Wk,
                                          ProfileValues& profile);

// The factors of the strength steps by GB 55001-2021: the design values
// γ0 × γw × Mw and γ0 × γw × Qwk, and W pre-selected with the profile's
// own fa.
struct StrengthFactors {
  double gammaW = 1.5;
  double gamma0 = 1.0;
  std::string gamma0Text;  // "1.0" / "1.1"
  std::string safetyClass;  // "一级" / "二级"
};

// Steps (3), (5), (6), (7).
struct StrengthResult {
  double W = 0;  // pre-selected section modulus, printed from the double
  float sigma = 0;
  bool sigmaFails = false;  // σ > fa
  float Q = 0;
  float tau = 0;
  bool tauFails = false;  // τ > [τ]
  std::optional<StrengthFactors> factors;  // by GB 55001-2021
};
StrengthResult ComputeStrength(float Mw, float Qwk, const ProfileValues& p,
                               const std::optional<StrengthFactors>& factors = std::nullopt);

// Step (8) after U1 and U2: U, Du = U / length / 1000 and the two tests.
struct StiffnessResult {
  float U = 0;
  float Du = 0;
  float Du4 = 0;                 // Du rounded half to even to 4 decimals, stored single
  bool ratioFails = false;       // Du > 1/130
  bool deflectionFails = false;  // U > 20 mm
};
StiffnessResult ComputeStiffness(float U1, float U2, float length);

// The first of the values that is not finite, as a refusal naming field.
struct FiniteCheck {
  Status refusal = Status::Ok();
  void Check(double value, std::string_view field) {
    if (refusal && !std::isfinite(value)) refusal = NotFinite(std::string(field));
  }
};
// The 2012 edition's wind load of a member: the subordinate area of its two
// load units (a unit of width w across the member and length L along it
// covers the trapezoid w × (2L − w) / 4, or the triangle L² / 4 where the
// member's load case is triangular; at w = L both are L² / 4), the
// reduction factor of μsl by that area, and wk with the minimum boxes.
struct MemberLoad2012 {
  MemberWind2012 wind;
  double A1 = 0, A2 = 0;  // m^2
  bool whole1 = false, whole2 = false;  // w ≥ L: the triangle L² / 4
  double area = 0;
  double factor = 1;
  double mus = 0;  // |μsl| × factor + 0.2 with the internal pressure
  double wk0 = 0;  // before the minimum boxes
  ClampedLoad clamped;
};
struct UnitFigure {
  double w = 0, L = 0;
  bool triangular = false;  // the unit's load case, as the member check decides it
};
MemberLoad2012 ComputeMemberLoad2012(const MemberWind2012& wind, const UnitFigure& unit1,
                                     const UnitFigure& unit2);

// The 2012 deflection check: the rule, its span divisor n, what it went by
// (the glass category or the profile material), [U] = L × 1000 / n and U > [U].
struct Stiffness2012 {
  DeflectionRule rule = DeflectionRule::Jgj214Windows;
  int divisor = 100;
  std::string basis;
  double limit = 0;  // mm
  bool fails = false;
};
// The divisor and basis of the rule, or under the curtain-wall rule the
// refusal of a profile that is neither aluminium nor steel. The rule takes
// the profile's material; a profile without one takes what its category
// names beyond doubt (MaterialOfCategory), and is refused when that is
// nothing ("钢铝复合", "铝包木").
Result<Stiffness2012> DeflectionRuleFor(DeflectionRule rule, const std::string& glassCategory,
                                         const std::string& profileCategory,
                                         const std::string& profileMaterial);
void FinishStiffness2012(Stiffness2012& s, float U, float length);

struct MemberEdition2012 {
  MemberLoad2012 load;
  Stiffness2012 stiffness;
};

// What both member records hold after their inputs: the two load units,
// their sums and the results of steps (3) to (8); the 2012 parts when the
// check runs by that edition.
struct MemberResults {
  MemberUnit unit1, unit2;
  float Mw = 0;
  float Qwk = 0;
  StrengthResult strength;
  StiffnessResult stiffness;
  std::optional<MemberEdition2012> e2012;
  const MemberUnit& unit(int i) const { return i == 1 ? unit1 : unit2; }
};
// From the two units already set: Mw, Qwk, the strength and the stiffness
// over the member's length.
void CombineUnits(MemberResults& r, const ProfileValues& p, float length,
                  const std::optional<StrengthFactors>& factors);
// The loads (units, sums, W and Q) are blamed on loadsField, the
// deflections on deflectionField.
void CheckResultsFinite(FiniteCheck& check, const MemberResults& r, const char* loadsField,
                        const char* deflectionField);

// How Qwk is written in the value line of step (6).
enum class QwkText { Fixed, General };

// The number texts of the profile and of steps (3) to (7), each made once
// and written wherever the report repeats the value.
struct ProfileTexts {
  std::string E, fa, Ix, Wx, tau, t, Ss;
};
ProfileTexts ProfileTextsOf(const ProfileValues& p);
struct StrengthTexts {
  std::string Mw, Qwk, QwkDesign;  // QwkDesign: Qwk as step (6) writes it
  std::string W, sigma, Q, tau;
};
StrengthTexts StrengthTextsOf(float Mw, float Qwk, QwkText qwkText, const StrengthResult& r);

// The number texts both member reports write: the units, the profile and
// steps (3) to (8).
struct MemberTexts {
  UnitTexts u1, u2;
  ProfileTexts profile;
  StrengthTexts strength;
  std::string U, Du4;
  const UnitTexts& unit(int i) const { return i == 1 ? u1 : u2; }
};
MemberTexts MemberTextsOf(const MemberResults& r, const ProfileValues& p, QwkText qwkText);

// Step (1) up to the first unit: the section title, Wk, the three
// dimension lines (caption and double quotient) and the unit captions.
struct DimensionLine {
  std::string_view caption;
  double quotient;
};
// After the title (and the 2012 wind load lines): step (1) up to the
// first unit.
void RenderMomentsHead(ReportOut lines, const std::string& Wk,
                       std::span<const DimensionLine> dims);
// Mw = Mw1 + Mw2, the end of step (1).
void RenderMomentSum(ReportOut lines, const MemberTexts& t);
// Step (2) up to the first unit, and Qwk = Qw1 + Qw2 at its end.
void RenderShearsHead(ReportOut lines);
void RenderShearSum(ReportOut lines, const MemberTexts& t);
// The formula and value line of one unit's shear in step (2).
struct ShearLines {
  std::string formula, values;
};
// Step (2) whole: the head, each unit's lines as `unitLines(n, triangular,
// unit texts)` spells them (n: "1" or "2") with its shear, and the sum.
template <class UnitLines>
void RenderShearStep(ReportOut lines, const MemberResults& r,
                     const MemberTexts& t, UnitLines unitLines) {
  RenderShearsHead(lines);
  for (int i = 1; i <= 2; ++i) {
    ShearLines unit = unitLines(i == 1 ? "1" : "2", r.unit(i).triangular, t.unit(i));
    Formula(lines, unit.formula);
    Value(lines, unit.values);
    Value(lines, {"      =", t.unit(i).Qw, "kN"});
  }
  RenderShearSum(lines, t);
}

void RenderPreselectedModulus(ReportOut lines, const StrengthTexts& s);
void RenderProfile(ReportOut lines, const ProfileValues& p, const ProfileTexts& pt);
void RenderBendingStrength(ReportOut lines, const ProfileTexts& pt,
                           const StrengthTexts& s, const StrengthResult& r);
void RenderDesignShear(ReportOut lines, const ProfileTexts& pt,
                       const StrengthTexts& s);
void RenderShearStress(ReportOut lines, const ProfileTexts& pt,
                       const StrengthTexts& s, const StrengthResult& r);
// Steps (3) to (7) in report order.
void RenderStrengthSteps(ReportOut lines, const ProfileValues& p,
                         const MemberTexts& t, const StrengthResult& r);
// Step (8) up to the first unit; lengthCaption is "   Hsk: 杆件长度:" or
// "   Wsk: 杆件长度:".
// How a member kind spells one load unit in its formula and value lines.
struct UnitSpelling {
  std::string_view n;       // "1" or "2"
  std::string loadName;     // the unit's dimension in qsk and Ba: "Wsk1", "(Hsk-Hsl)"
  std::string loadValue;    // that dimension with its value put in
  std::string_view baHead;  // the start of the Ba formula line: "   Ba = " or "   Ba="
  std::string_view baValue;  // the start of the Ba value lines: "      =" or "     ="
  std::string_view length;   // the member's length in the formulas: "Hsk" or "Wsk1"
  std::string lengthValue;   // its value text
};
// A trapezoidal unit's load: qsk = Wk × dimension / 2 and Ba = dimension / 2
// with their value lines (qskValue: the dimension in qsk's value line; half:
// how both value lines write "/2").
void RenderTrapezoidLoad(ReportOut lines, const UnitSpelling& s,
                         std::string_view Wk, std::string_view qskValue, std::string_view half,
                         const UnitTexts& u);
// Step (1) of a trapezoidal unit: the moment formula and its values.
void RenderTrapezoidMoment(ReportOut lines, const UnitSpelling& s,
                           const UnitTexts& u);
// Step (8) of a trapezoidal unit: C, then U with its values up to the result.
void RenderTrapezoidDeflection(ReportOut lines, const UnitSpelling& s,
                               const UnitTexts& u, const ProfileTexts& p);
// Step (8) of a triangular unit: U with its values (valueStart: the start of
// the value line) up to the result.
void RenderTriangleDeflection(ReportOut lines, const UnitSpelling& s,
                              const UnitTexts& u, const ProfileTexts& p,
                              std::string_view valueStart);

void RenderDeflectionsHead(ReportOut lines, std::string_view lengthCaption,
                           const std::string& length, const MemberResults& r);
// U = U1 + U2 and Du = U / length / 1000, lengthName as the formula names
// the member's length.
// In 2012 the limit [U] = L × 1000 / n follows U in place of Du.
void RenderDeflectionSum(ReportOut lines, const MemberTexts& t,
                         std::string_view lengthName, const std::string& length,
                         const MemberResults& r);
// The formula and value lines of one unit's subordinate area.
struct UnitAreaTexts {
  std::string formula;  // after "   A1="
  std::string values;   // after "     ="
};
// The 2012 wind load lines of a member: the areas, the factor, μs and wk.
void RenderMemberLoad2012(ReportOut lines, const MemberLoad2012& load, const UnitAreaTexts& a1,
                          const UnitAreaTexts& a2);

// Step (1) up to the first unit: the section title, the 2012 edition's
// member load when the record has one (area(i, whole) spells unit i's
// subordinate area, whole: the unit covers the triangle L² / 4), Wk, the
// dimension lines and the unit captions.
template <class Area>
void RenderMomentsOpening(ReportOut lines, const MemberResults& r,
                          std::string_view title, const std::string& Wk,
                          std::span<const DimensionLine> dims, Area area) {
  Heading(lines, 1, title);
  if (r.e2012) {
    const MemberLoad2012& load = r.e2012->load;
    RenderMemberLoad2012(lines, load, area(1, load.whole1), area(2, load.whole2));
  }
  RenderMomentsHead(lines, Wk, dims);
}
// The stiffness verdict: "Du=" + Du4 + relation + L4 + connector + U00 +
// relation, without the leading blanks and the verdict text; Du4 as its
// number text when already made.
std::string StiffnessRelation(const StiffnessResult& r);
std::string StiffnessRelation(const StiffnessResult& r, std::string_view Du4);
std::string_view StiffnessVerdict(const StiffnessResult& r);
// The verdict line (stating the deflection checks and whether they pass)
// and the empty line that end section three.
void RenderStiffnessVerdict(ReportOut lines, CheckRefs checks, bool ok,
                            std::string_view relation, std::string_view verdict);
// The eight-line summary of the result box.
void RenderResultBox(ReportOut box, const ProfileTexts& pt, const StrengthTexts& s,
                     const StrengthResult& r, CheckRefs stiffnessChecks, bool stiffnessOk,
                     std::string_view relation, std::string_view verdict);
// The verdict lines that end section three, the result box (the stiffness
// relation made once for both) and the four checks.
void FinishMemberReport(ReportOut lines, ReportOut box, MemberReport& out, const MemberTexts& t,
                        const MemberResults& r,
                        const ProfileValues& p, float Wk, MemberKind kind);

// Room for a member report file's bytes (about 4 KB by 2001, 6 KB by 2012).
inline constexpr std::size_t kMemberReportBytes = 8192;

// Section three whole: steps (1), (2) and (8) as the kind writes them,
// steps (3) to (7) alike for both, then the verdicts and the result box.
template <class Record, class Texts>
using StepRenderer = void (*)(ReportOut, const Record&, const Texts&);
template <class Record, class Texts>
MemberReport RenderMemberSection(const Record& r, const Texts& t, MemberKind kind,
                                 StepRenderer<Record, Texts> moments,
                                 StepRenderer<Record, Texts> shears,
                                 StepRenderer<Record, Texts> deflections, ReportParts parts) {
  MemberReport out;
  if (parts.lines) out.lines.reserve(130);
  if (parts.fileBytes) out.fileBytes.reserve(kMemberReportBytes);
  const ReportOut lines(parts.lines ? &out.lines : nullptr, parts.fileBytes ? &out.fileBytes : nullptr);
  const ReportOut box(parts.box ? &out.resultBox : nullptr, nullptr);
  moments(lines, r, t);
  shears(lines, r, t);
  RenderStrengthSteps(lines, r.in.profile, t, r.strength);
  deflections(lines, r, t);
  FinishMemberReport(lines, box, out, t, r, r.in.profile, r.in.Wk, kind);
  return out;
}

}  // namespace nq::calc
