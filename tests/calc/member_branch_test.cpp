// The decisions of the member checks: load case of each unit, the three
// verdicts at and around their limits, a zero load refused, the transom's deflection
// ratio over its own length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "calc/member_check.h"
#include "calc/internal/member_records.h"
#include "tests/calc/calc_test_support.h"

namespace nq::calc {
namespace {

using calc_test::kHorizontal;
using calc_test::kVertical;

// Member copies this row as its default profile, so tests that overwrite a cell change their own
// copy and leave the shared one alone.
const SectionProfile& kProfile = calc_test::kAlu;
// Column indices in the order of Cells: the empty ID is 0 and three text columns follow, so E is
// 4. A column inserted before E would shift them all.
enum Cell { kE = 4, kFa = 5, kIx = 6, kWx = 7, kTau = 8, kT = 9, kSs = 10 };

// The shortest text that reads back as exactly this single / double value.
std::string Exact(float x) {
  // Nine significant digits identify every single value. With fewer, a limit set to a computed
  // stress could read back as its neighbour and the equality tests would no longer sit on the
  // limit.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(x));
  return buf;
}
std::string Exact(double x) {
  // A double needs seventeen significant digits for the same guarantee.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", x);
  return buf;
}

// Tests fill this by position, so the field order matters: kind, load, three dimensions, and the
// profile left at its default. The dimensions are millimetre texts as typed; the records hold
// metres, so "2400" becomes 2.4.
struct Member {
  MemberKind kind = kVertical;
  float wk = 1.0f;
  std::string a, b, c;  // Wsk1 Wsk2 Hsk | Wsk Hsk Hsk1
  SectionProfile profile = kProfile;
};

// Gives the unformatted numbers behind the report. The kind field is not consulted, so the caller
// has to choose between this and HRecord, and the input must be one that the reader accepts.
VerticalRecord VRecord(const Member& m) {
  auto in = ReadMemberInputs<MemberKind::Vertical>(m.wk, {m.a, m.b, m.c}, m.profile);
  EXPECT_TRUE(in);
  return ComputeVertical(*in.value);
}
HorizontalRecord HRecord(const Member& m) {
  auto in = ReadMemberInputs<MemberKind::Horizontal>(m.wk, {m.a, m.b, m.c}, m.profile);
  EXPECT_TRUE(in);
  return ComputeHorizontal(*in.value);
}

// Goes through RunMember, so each call also repeats the check with two selections of report parts
// and compares the file bytes. A refusal counts as a test failure here; tests that expect one call
// RunMember directly.
MemberReport RunCheck(const Member& m) {
  nq::Result<MemberReport> r = calc_test::RunMember(m.kind, m.wk, m.a, m.b, m.c, m.profile);
  if (!r) {
    ADD_FAILURE() << r.error;
    return {};
  }
  return *r.value;
}

// The whole line must match, leading spaces included, which is why the expected texts differ in
// indentation.
bool Has(const MemberReport& r, const std::string& line) {
  const std::vector<std::string> texts = calc::LineTexts(r.lines);
  return std::find(texts.begin(), texts.end(), line) != texts.end();
}

// Splits at CR LF and keeps empty lines, since tests address box lines by index: "a", an empty
// line and "b" give three entries. The text after the last break is added even when empty, so the
// result has at least one entry.
std::vector<std::string> BoxLines(const std::string& box) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t pos; (pos = box.find("\r\n", start)) != std::string::npos; start = pos + 2) {
    out.push_back(box.substr(start, pos - start));
  }
  out.push_back(box.substr(start));
  return out;
}

float StiffnessU(const Member& m) {
  return m.kind == kVertical ? VRecord(m).stiffness.U : HRecord(m).stiffness.U;
}
float StiffnessDu(const Member& m) {
  return m.kind == kVertical ? VRecord(m).stiffness.Du : HRecord(m).stiffness.Du;
}

// The member with E scaled so that U comes out near targetU (U is
// proportional to 1/E).
Member WithDeflection(Member m, double targetU) {
  const double e = std::stod(m.profile[kE]);
  // U varies as 1/E, so E is multiplied by the present U over the wanted one: a member at 5 mm
  // aimed at 10 mm gets half its E. Rounding E to single and recomputing U leave the result near
  // the target, not exactly on it.
  m.profile[kE] = Exact(static_cast<float>(e * StiffnessU(m) / targetU));
  return m;
}

// Walks E over neighbouring single values near the deflection targetU until
// the record meets want, trying the members in turn (the stored values are
// discrete, so an exact hit may need another geometry).
Member SearchE(const std::vector<Member>& members,
               const std::function<double(const Member&)>& targetU,
               const std::function<bool(const Member&)>& want) {
  // Each member is copied, so the list keeps its original E values for the fallback return.
  for (Member m : members) {
    m = WithDeflection(m, targetU(m));
    const float e0 = std::stof(m.profile[kE]);
    // Both walks start at the scaled E and move one single value per round, up to 1999 steps each
    // way. Around 70000 neighbouring values are 1/128 apart, so that covers about 15.6 on either
    // side.
    float up = e0, down = e0;
    for (int i = 0; i < 2000; ++i) {
      m.profile[kE] = Exact(up);
      if (want(m)) return m;
      m.profile[kE] = Exact(down);
      if (want(m)) return m;
      up = std::nextafter(up, INFINITY);
      down = std::nextafter(down, 0.0f);
    }
  }
  // The failure is recorded and an unscaled member returned; callers assert the wanted property
  // again before relying on it. The list must not be empty.
  ADD_FAILURE() << "no E found";
  return members.front();
}

// --- Load case of each unit -------------------------------------------------

struct VerticalCase {
  const char* wsk1;
  const char* wsk2;
  const char* hsk;
  // Expected load case of each unit. A mullion's unit is triangular when it is wider than the
  // member is long: 2401 against 2400 is, 2400 against 2400 is not.
  bool tri1, tri2;
};

class VerticalLoadCase : public ::testing::TestWithParam<VerticalCase> {};

// The load case is decided once per unit and has to show in every step. Comparing Has with the
// flag tests both directions: the formula of the chosen case is printed and that of the other is
// absent.
TEST_P(VerticalLoadCase, SameCaseInMomentShearAndDeflection) {
  const VerticalCase& c = GetParam();
  const Member m{kVertical, 1.0f, c.wsk1, c.wsk2, c.hsk};
  const VerticalRecord rec = VRecord(m);
  EXPECT_EQ(rec.unit1.triangular, c.tri1);
  EXPECT_EQ(rec.unit2.triangular, c.tri2);
  const MemberReport r = RunCheck(m);
  EXPECT_EQ(Has(r, "   qsk1=Wk×Hsk/ 2"), c.tri1);  // steps (1) and (8)
  EXPECT_EQ(Has(r, "   Mw1=qsk1×Hsk^2/12"), c.tri1);
  EXPECT_EQ(Has(r, "   Mw1=(qsk1×Hsk^2)×(3-4×Ba^2/Hsk^2)/24"), !c.tri1);
  EXPECT_EQ(Has(r, "   Qw1=qsk1×Hsk/2/2"), c.tri1);
  EXPECT_EQ(Has(r, "   Qw1=qsk1×(Hsk+(Hsk-2×Ba))/2/2"), !c.tri1);
  EXPECT_EQ(Has(r, "   U1=qsk1×Hsk^4×10^8/(120×E×Ix)"), c.tri1);
  EXPECT_EQ(Has(r, "   U1=qsk1×Hsk^4×10^8×C/(240×E×Ix)"), !c.tri1);
  // The second unit's lines have their own indentation and, for qsk2, an asterisk; they are
  // matched as printed.
  EXPECT_EQ(Has(r, "    Mw2=qsk2×Hsk^2/12"), c.tri2);
  EXPECT_EQ(Has(r, "   Qw2=qsk2×Hsk/2/2"), c.tri2);
  EXPECT_EQ(Has(r, "   qsk2=Wk*Hsk/ 2"), c.tri2);
  EXPECT_EQ(Has(r, "   U2=qsk2×Hsk^4×10^8×C/(240×E×Ix)"), !c.tri2);
  // Together these two lines require exactly one blank line at the end, which other tests rely on
  // when they count lines from the back.
  EXPECT_EQ(calc::LineTexts(r.lines).back(), "");
  EXPECT_NE(calc::LineTexts(r.lines)[calc::LineTexts(r.lines).size() - 2], "");
}

INSTANTIATE_TEST_SUITE_P(Units, VerticalLoadCase,
                         ::testing::Values(VerticalCase{"1200", "900", "2400", false, false},
                                           VerticalCase{"2400", "2400", "2400", false, false},
                                           // equal in single, wider in double
                                           VerticalCase{"2400.00001", "2400.00001", "2400", false,
                                                        false},
                                           VerticalCase{"2401", "900", "2400", true, false},
                                           VerticalCase{"900", "2401", "2400", false, true},
                                           VerticalCase{"3000", "3000", "2400", true, true}));

struct HorizontalCase {
  const char* wsk;
  const char* hsk;
  const char* hsk1;
  // Here equality counts as triangular, unlike the mullion. Unit 1 is Hsk - Hsk1 high and unit 2
  // Hsk1, each compared with Wsk: for 1200, 2399, 1200 the heights are 1199 and 1200, so just the
  // second is triangular.
  bool tri1, tri2;
};

class HorizontalLoadCase : public ::testing::TestWithParam<HorizontalCase> {};

TEST_P(HorizontalLoadCase, SameCaseInMomentShearAndDeflection) {
  const HorizontalCase& c = GetParam();
  const Member m{kHorizontal, 1.0f, c.wsk, c.hsk, c.hsk1};
  const HorizontalRecord rec = HRecord(m);
  EXPECT_EQ(rec.unit1.triangular, c.tri1);
  EXPECT_EQ(rec.unit2.triangular, c.tri2);
  const MemberReport r = RunCheck(m);
  EXPECT_EQ(Has(r, "  Mw1=qsk1×Wsk1^2/12"), c.tri1);
  EXPECT_EQ(Has(r, "   Mw1=(qsk1×Wsk1^2)×(3-4×Ba^2/Wsk1^2)/24"), !c.tri1);
  EXPECT_EQ(Has(r, "   Qw1=(qsk1×Wsk1)/4"), c.tri1);
  EXPECT_EQ(Has(r, "   Qw1=(qsk1×Wsk1)/2×(1-Ba/Wsk1)"), !c.tri1);
  EXPECT_EQ(Has(r, "   U1=qsk1×Wsk1^4×10^8/(120×E×Ix)"), c.tri1);
  EXPECT_EQ(Has(r, "   U1=qsk1×Wsk1^4×10^8×C/(240×E×Ix)"), !c.tri1);
  EXPECT_EQ(Has(r, "  Mw2=qsk2×Wsk1^2/12"), c.tri2);
  EXPECT_EQ(Has(r, "   Qw2=(qsk2×Wsk1)/4"), c.tri2);
  EXPECT_EQ(Has(r, "   U2=qsk2×Wsk1^4×10^8/(120×E×Ix)"), c.tri2);
  EXPECT_EQ(Has(r, "   U2=qsk2×Wsk1^4×10^8×C/(240×E×Ix)"), !c.tri2);
  EXPECT_EQ(calc::LineTexts(r.lines).back(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Units, HorizontalLoadCase,
    ::testing::Values(HorizontalCase{"1500", "2100", "900", false, false},
                      // Hsk - Hsl == Wsk exactly in single, and Wsk == Hsl
                      HorizontalCase{"1200", "2400", "1200", true, true},
                      HorizontalCase{"1200", "2399", "1200", false, true},
                      HorizontalCase{"1200", "2400", "1199", true, false},
                      // Wsk equal to Hsk1 and to Hsk - Hsk1 in single, longer
                      // than both in double
                      HorizontalCase{"1200.00001", "2400", "1200", true, true},
                      // Hsl equal to Hsk: unit 1 has no height, unit 2
                      // is as high as the member is long or higher
                      HorizontalCase{"1200", "2100", "2100", false, true}));

// At Ba = Hsk/2 the two formula sets meet. The moment factor (3-4/4)/24 is 1/12, the shear length
// Hsk+(Hsk-2×Ba) shrinks to Hsk, and C = 2 turns C/240 into 1/120. Hence the choice made at
// equality changes the printed formulas but not the values.
TEST(VerticalUnit, WidthEqualToLengthIsTrapezoidalWithTheTriangularValues) {
  const VerticalRecord eq = VRecord({kVertical, 1.0f, "2400", "900", "2400"});
  const VerticalRecord tri = VRecord({kVertical, 1.0f, "2401", "900", "2400"});
  // The two members must take different branches, or the comparisons below would prove nothing.
  ASSERT_FALSE(eq.unit1.triangular);
  ASSERT_TRUE(tri.unit1.triangular);
  EXPECT_EQ(eq.unit1.C, 2.0f);
  EXPECT_EQ(eq.unit1.Ba, 1.2f);
  EXPECT_EQ(eq.unit1.qsk, tri.unit1.qsk);
  EXPECT_EQ(eq.unit1.Mw, tri.unit1.Mw);
  EXPECT_EQ(eq.unit1.Qw, tri.unit1.Qw);
  EXPECT_EQ(eq.unit1.U, tri.unit1.U);
  const MemberReport r = RunCheck({kVertical, 1.0f, "2400", "900", "2400"});
  EXPECT_TRUE(Has(r, "   Ba = Wsk1/2"));
  EXPECT_TRUE(Has(r, "      =1.200m"));
  EXPECT_TRUE(Has(r, "    =2.000"));
}

// A side without a unit is entered as 0 and accepted. It stays trapezoidal with Ba = 0, and C is
// 3.125, where C/240 equals 5/384, the factor of a uniformly loaded beam. The deflection is still
// 0 because the load is.
TEST(MemberUnit, NoLoadUnitOnOneSideGivesZeroLoadAndCThreePointOneTwoFive) {
  const VerticalRecord v = VRecord({kVertical, 1.0f, "1200", "0", "2400"});
  const HorizontalRecord h = HRecord({kHorizontal, 1.0f, "1200", "2400", "0"});
  for (const MemberUnit& u : {v.unit2, h.unit2}) {
    EXPECT_FALSE(u.triangular);
    EXPECT_EQ(u.qsk, 0.0f);
    EXPECT_EQ(u.Ba, 0.0f);
    EXPECT_EQ(u.Mw, 0.0f);
    EXPECT_EQ(u.Qw, 0.0f);
    EXPECT_EQ(u.C, 3.125f);
    EXPECT_EQ(u.U, 0.0f);
  }
  EXPECT_TRUE(Has(RunCheck({kVertical, 1.0f, "1200", "0", "2400"}), "    =3.125"));
  EXPECT_TRUE(Has(RunCheck({kHorizontal, 1.0f, "1200", "2400", "0"}), "    =3.125"));
}

// Hsl up to Hsk is a transom at the top of its frame: unit 1 has no
// height and carries nothing. Hsl above Hsk would give unit 1 a negative
// height and load, which no window has: refused.
TEST(HorizontalUnit, HslEqualToHskGivesAnEmptyFirstUnitAboveItIsRefused) {
  const Member m{kHorizontal, 1.0f, "1200", "900", "900"};
  const HorizontalRecord rec = HRecord(m);
  EXPECT_EQ(rec.D, 0.0f);
  EXPECT_FALSE(rec.unit1.triangular);
  EXPECT_EQ(rec.unit1.qsk, 0.0f);
  EXPECT_EQ(rec.unit1.Ba, 0.0f);
  EXPECT_EQ(rec.unit1.Mw, 0.0f);
  const MemberReport r = RunCheck(m);
  EXPECT_TRUE(Has(r, "     =(0.900-0.900)/2"));
  EXPECT_TRUE(Has(r, "     =0.000m"));
  // Called directly because RunCheck would report the expected refusal as a failure.
  const nq::Result<MemberReport> above =
      calc_test::RunMember(kHorizontal, 1.0f, "1200", "600", "900", kProfile);
  ASSERT_FALSE(above);
  EXPECT_EQ(above.error, NotAbove("Hsk1", "横向Hsk").message);
}

// --- Strength and shear at their limits --------------------------------------

class AtTheLimit : public ::testing::TestWithParam<MemberKind> {};

// σ does not depend on fa, so it is computed first and the limit is then placed on it. One single
// step lower, both numbers still print alike, so the relation sign has to come from the stored
// values and not from the printed ones.
TEST_P(AtTheLimit, SigmaEqualToFaPassesAndOneStepAboveFails) {
  const bool vertical = GetParam() == kVertical;
  Member m{GetParam(), 1.0f, "1200", vertical ? "900" : "2100", vertical ? "2400" : "900"};
  const float sigma = m.kind == kVertical ? VRecord(m).strength.sigma : HRecord(m).strength.sigma;
  const std::string s = FormatFixed(sigma, Precision::Single, "0.000");

  m.profile[kFa] = Exact(sigma);
  MemberReport r = RunCheck(m);
  EXPECT_TRUE(Has(r, "   " + s + "≤fa=" + s));
  EXPECT_TRUE(Has(r, "   杆件强度满足!"));
  EXPECT_EQ(BoxLines(calc::BoxText(r.resultBox))[0], "σ=" + s + "≤fa=" + s);
  EXPECT_EQ(BoxLines(calc::BoxText(r.resultBox))[1], "杆件强度满足!");
  ASSERT_EQ(r.checks.size(), 4u);
  EXPECT_EQ(r.checks[0].name, "member-strength");
  EXPECT_TRUE(r.checks[0].ok);
  EXPECT_EQ(r.checks[0].value, static_cast<double>(sigma));
  // Exactly 1.0 because value and limit are the same number; the text from Exact makes that
  // possible.
  EXPECT_EQ(r.checks[0].ratio, 1.0);

  m.profile[kFa] = Exact(std::nextafter(sigma, 0.0f));
  r = RunCheck(m);
  EXPECT_TRUE(Has(r, "   " + s + "＞fa=" + s));
  EXPECT_TRUE(Has(r, "   杆件强度不能满足!"));
  EXPECT_EQ(BoxLines(calc::BoxText(r.resultBox))[1], "杆件强度不能满足!");
  ASSERT_EQ(r.checks.size(), 4u);
  EXPECT_FALSE(r.checks[0].ok);
  EXPECT_GT(r.checks[0].ratio, 1.0);
}

// Same method as for σ, applied to the shear cell. The box indices follow its layout: relation and
// verdict at 0 and 1, a blank at 2, shear at 3 and 4, a blank at 5, deflection at 6 and 7.
TEST_P(AtTheLimit, TauEqualToShearStrengthPassesAndJustAboveFails) {
  const bool vertical = GetParam() == kVertical;
  Member m{GetParam(), 1.0f, "1200", vertical ? "900" : "2100", vertical ? "2400" : "900"};
  const float tau = m.kind == kVertical ? VRecord(m).strength.tau : HRecord(m).strength.tau;
  const std::string t = FormatFixed(tau, Precision::Single, "0.000");

  m.profile[kTau] = Exact(static_cast<double>(tau));
  MemberReport r = RunCheck(m);
  EXPECT_TRUE(Has(r, "   " + t + "≤" + t + "N/mm^2"));
  EXPECT_TRUE(Has(r, "   杆件抗剪强度可以满足!"));
  EXPECT_EQ(BoxLines(calc::BoxText(r.resultBox))[4], "杆件抗剪强度可以满足!");
  ASSERT_EQ(r.checks.size(), 4u);
  EXPECT_EQ(r.checks[1].name, "member-shear");
  EXPECT_TRUE(r.checks[1].ok);

  // The step is one double, far finer than a single step. If the limit were rounded to single on
  // reading, it would fall back onto τ and the check would pass.
  m.profile[kTau] = Exact(std::nextafter(static_cast<double>(tau), 0.0));
  r = RunCheck(m);
  EXPECT_TRUE(Has(r, "   " + t + "＞" + t + "N/mm^2"));
  EXPECT_TRUE(Has(r, "   杆件抗剪强度不能满足!"));
  EXPECT_EQ(BoxLines(calc::BoxText(r.resultBox))[3], "τ=" + t + "＞" + t + "N/mm^2");
  EXPECT_EQ(BoxLines(calc::BoxText(r.resultBox))[4], "杆件抗剪强度不能满足!");
  ASSERT_EQ(r.checks.size(), 4u);
  EXPECT_FALSE(r.checks[1].ok);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AtTheLimit, ::testing::Values(kVertical, kHorizontal),
                         [](const auto& info) {
                           return info.param == kVertical ? "Vertical" : "Horizontal";
                         });

// --- Stiffness verdict ----------------------------------------------------------

struct VerdictCase {
  const char* name;
  Member member;
  double targetU;
  const char* tail;  // the verdict line after "   Du=" + Du4
  const char* verdict;
};

class StiffnessVerdictRows : public ::testing::TestWithParam<VerdictCase> {};

// Two limits give four combinations, and either failure makes the whole verdict fail. The same
// outcome is read three ways: from the report line, from the box, and from the two check records.
TEST_P(StiffnessVerdictRows, LineAndBoxTakeTheRowOfBothTests) {
  const VerdictCase& c = GetParam();
  const Member m = WithDeflection(c.member, c.targetU);
  const MemberReport r = RunCheck(m);
  const std::string verdictLine = calc::LineTexts(r.lines)[calc::LineTexts(r.lines).size() - 2];
  // Guards the substr below, whose unsigned subtraction would wrap if the line were shorter than
  // the tail.
  ASSERT_GT(verdictLine.size(), std::string(c.tail).size());
  EXPECT_EQ(verdictLine.substr(verdictLine.size() - std::string(c.tail).size()), c.tail)
      << verdictLine;
  const std::vector<std::string> box = BoxLines(calc::BoxText(r.resultBox));
  ASSERT_EQ(box.size(), 8u);
  // The report joins on one line what the box splits into relation and verdict.
  EXPECT_EQ("   " + box[6] + box[7], verdictLine);
  EXPECT_EQ(box[7], c.verdict);
  EXPECT_EQ(box[2], "");
  EXPECT_EQ(box[5], "");
  // The two deflection checks carry the verdicts of the line.
  const std::string tail = c.tail;
  ASSERT_EQ(r.checks.size(), 4u);
  EXPECT_EQ(r.checks[2].name, "member-deflection");
  EXPECT_EQ(r.checks[2].limit, 20.0);
  EXPECT_EQ(r.checks[2].ok, tail.find("≤[U]=20mm") != std::string::npos);
  EXPECT_EQ(r.checks[3].name, "member-deflection-ratio");
  // The limit is 1/130 narrowed to single and widened again, so comparing with the plain double
  // would fail.
  EXPECT_EQ(r.checks[3].limit, static_cast<double>(static_cast<float>(1.0 / 130.0)));
  EXPECT_EQ(r.checks[3].ok, tail.find("≤1/130=") != std::string::npos);
}

// The limits cross at 130 × 20 = 2600 mm. A 2400 mm member reaches 1/130 at 18.46 mm, so 19 mm
// fails the ratio alone; a 3000 mm one reaches it at 23.08 mm, so 22 mm fails the 20 mm limit
// alone.
INSTANTIATE_TEST_SUITE_P(
    FourRows, StiffnessVerdictRows,
    ::testing::Values(
        VerdictCase{"BothPass", {kVertical, 1.0f, "1200", "1200", "2400"}, 10.0,
                    "≤1/130=0.0077且Umax=10.00≤[U]=20mm挠度满足要求!", "挠度满足要求!"},
        VerdictCase{"BothFail", {kVertical, 1.0f, "1200", "1200", "2400"}, 30.0,
                    "＞1/130=0.0077并且Umax=30.00＞[U]=20mm挠度不能满足要求!", "挠度不能满足要求!"},
        VerdictCase{"RatioFails", {kVertical, 1.0f, "1200", "1200", "2400"}, 19.0,
                    "＞1/130=0.0077但Umax=19.00≤[U]=20mm挠度不能满足要求!", "挠度不能满足要求!"},
        VerdictCase{"DeflectionFails", {kVertical, 1.0f, "1200", "1200", "3000"}, 22.0,
                    "≤1/130=0.0077但Umax=22.00＞[U]=20mm挠度不能满足要求!", "挠度不能满足要求!"},
        // a 4 m transom: 25 mm is within 1/130 of its length but above 20 mm
        VerdictCase{"TransomDeflectionFails", {kHorizontal, 1.0f, "4000", "4800", "2400"}, 25.0,
                    "≤1/130=0.0077但Umax=25.00＞[U]=20mm挠度不能满足要求!", "挠度不能满足要求!"},
        VerdictCase{"TransomBothFail", {kHorizontal, 1.0f, "1500", "2100", "900"}, 24.0,
                    "＞1/130=0.0077并且Umax=24.00＞[U]=20mm挠度不能满足要求!", "挠度不能满足要求!"}),
    [](const auto& info) { return std::string(info.param.name); });

// 18.48/2400 is 0.0077, while 1/130 is 0.00769. Both print the same, so the comparison must use
// the unrounded ratio.
TEST(StiffnessLimits, RatioJustAboveOneIn130FailsThoughBothPrint0Point0077) {
  const MemberReport r = RunCheck(WithDeflection({kVertical, 1.0f, "1200", "1200", "2400"}, 18.48));
  EXPECT_EQ(calc::LineTexts(r.lines)[calc::LineTexts(r.lines).size() - 3], "     =0.0077");
  EXPECT_EQ(calc::LineTexts(r.lines)[calc::LineTexts(r.lines).size() - 2],
            "   Du=0.0077＞1/130=0.0077但Umax=18.48≤[U]=20mm挠度不能满足要求!");
}

// Du = 1/32 exactly: 312.5 ten-thousandths, a tie that goes to the even
// 0.0312 (rounding half away from zero would print 0.0313).
TEST(StiffnessLimits, Du4RoundsATieToEven) {
  const StiffnessResult k = ComputeStiffness(31.25f, 0.0f, 1.0f);
  EXPECT_EQ(k.Du, 0.03125f);
  EXPECT_EQ(k.Du4, 0.0312f);
  EXPECT_EQ(StiffnessRelation(k), "Du=0.0312＞1/130=0.0077并且Umax=31.25＞[U]=20mm");
}

TEST(StiffnessLimits, RatioExactlyOneIn130Passes) {
  const float l130 = static_cast<float>(1.0 / 130.0);
  const auto atLimit = [&](const Member& x) { return StiffnessDu(x) == l130; };
  std::vector<Member> mullions, transoms;
  // Several lengths are offered because one geometry may have no E that hits the ratio exactly.
  // All lie below 2600 mm, so the deflection at the ratio limit, at most 2470/130 = 19 mm, stays
  // under 20 mm.
  for (const char* h : {"2400", "2410", "2420", "2430", "2440", "2450", "2460", "2470"}) {
    mullions.push_back({kVertical, 1.0f, "1200", "900", h});
    transoms.push_back({kHorizontal, 1.0f, h, "3000", "1100"});
  }
  // The target is the ratio times the member's own length in millimetres, which is the third text
  // for a mullion and the first for a transom.
  const Member mullion =
      SearchE(mullions, [&](const Member& m) { return l130 * std::stod(m.c); }, atLimit);
  const Member transom =
      SearchE(transoms, [&](const Member& m) { return l130 * std::stod(m.a); }, atLimit);
  for (const Member& m : {mullion, transom}) {
    ASSERT_TRUE(atLimit(m));
    const std::vector<std::string> box = BoxLines(calc::BoxText(RunCheck(m).resultBox));
    EXPECT_NE(box[6].find("≤1/130=0.0077且Umax="), std::string::npos) << box[6];
    EXPECT_EQ(box[7], "挠度满足要求!");
  }
}

TEST(StiffnessLimits, DeflectionOf20mmPassesAndTheNextValueFails) {
  // At 3000 mm a deflection of 20 mm is a ratio of 0.0067, well inside 1/130, so the absolute
  // limit alone decides the verdict.
  std::vector<Member> mullions;
  for (const char* w : {"900", "950", "1000", "1050", "1100"}) {
    mullions.push_back({kVertical, 1.0f, "1200", w, "3000"});
  }
  const auto twenty = [](const Member&) { return 20.0; };
  const Member at = SearchE(mullions, twenty, [](const Member& x) { return StiffnessU(x) == 20.0f; });
  ASSERT_EQ(StiffnessU(at), 20.0f);
  EXPECT_EQ(BoxLines(calc::BoxText(RunCheck(at).resultBox))[6], "Du=0.0067≤1/130=0.0077且Umax=20.00≤[U]=20mm");
  // This looks for the very next single value above 20, which still prints as 20.00, so the two
  // box lines differ in sign and wording alone.
  const Member above = SearchE(mullions, twenty, [](const Member& x) {
    return StiffnessU(x) == std::nextafter(20.0f, 30.0f);
  });
  ASSERT_GT(StiffnessU(above), 20.0f);
  const std::vector<std::string> box = BoxLines(calc::BoxText(RunCheck(above).resultBox));
  EXPECT_EQ(box[6], "Du=0.0067≤1/130=0.0077但Umax=20.00＞[U]=20mm");
  EXPECT_EQ(box[7], "挠度不能满足要求!");
}

// The transom's deflection is measured against its own length Wsk1: 12 mm
// on a 1.2 m transom is 1/100 and fails, although it is below 1/130 of the
// 2.4 m height of the units.
TEST(StiffnessLimits, TransomRatioIsDeflectionOverItsLength) {
  const Member m = WithDeflection({kHorizontal, 1.0f, "1200", "2400", "1200"}, 12.0);
  const HorizontalRecord rec = HRecord(m);
  // The long literal is 1.2 in single precision written out as a double. The expected ratio is
  // divided in double and narrowed once at the end; another order of rounding could miss the exact
  // match.
  EXPECT_EQ(rec.stiffness.Du,
            static_cast<float>(static_cast<double>(rec.stiffness.U) / 1.2000000476837158 / 1000.0));
  const MemberReport r = RunCheck(m);
  const size_t n = calc::LineTexts(r.lines).size();
  EXPECT_EQ(calc::LineTexts(r.lines)[n - 5], "   Du=U/Wsk1/1000");
  EXPECT_EQ(calc::LineTexts(r.lines)[n - 4], "     =12.000/1.200/1000");
  EXPECT_EQ(calc::LineTexts(r.lines)[n - 3], "     =0.0100");
  EXPECT_EQ(calc::LineTexts(r.lines)[n - 2], "   Du=0.0100＞1/130=0.0077但Umax=12.00≤[U]=20mm挠度不能满足要求!");
}

// --- No wind load ------------------------------------------------------------------

// A wind load of 0 (the member window before any wind-load calculation) or
// below would turn every check into a pass: the check is refused and writes
// nothing.
TEST(ZeroWindLoad, IsRefusedInsteadOfPassingEveryCheck) {
  // Negative zero and a value barely below zero are included so that neither the sign bit nor a
  // tiny magnitude slips past the refusal.
  for (float wk : {0.0f, -0.0f, -1.105f, -1e-30f}) {
    for (MemberKind kind : {kVertical, kHorizontal}) {
      const bool vertical = kind == kVertical;
      const nq::Result<MemberReport> r =
          calc_test::RunMember(kind, wk, vertical ? "1200" : "1500", vertical ? "900" : "2100",
                               vertical ? "2400" : "900", kProfile);
      ASSERT_FALSE(r) << wk << " " << vertical;
      EXPECT_EQ(r.field, "Wk");
    }
  }
}

}  // namespace
}  // namespace nq::calc
