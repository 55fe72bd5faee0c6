// The units of the boxes: a basic pressure typed in kN/m^2 instead of
// N/m^2, in every edition and in the wind record a member check takes; a
// box's own unit after its number taken, another unit refused with the
// value meant; full-width digits and signs read as the ones they show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "calc/member_check.h"
#include "calc/section_properties.h"
#include "calc/wind_glass.h"
#include "tests/calc/calc_test_support.h"

namespace nq::calc {
namespace {

// Gives the parameterized tests one base input for each edition: Gb2001 leaves early with the
// worked example, and the other two start from Make2012, to which Gb55001 adds its edition and
// three more boxes.
WindGlassInput OfEdition(CodeEdition edition) {
  if (edition == CodeEdition::Gb2001) return calc_test::WorkedExample();
  WindGlassInput in = calc_test::Make2012({});
  // The storeys and the sill are the values SafetyGlassBoxesAndReturnPeriod types again as "６层"
  // and "９００mm", so changing them here means changing them there.
  if (edition == CodeEdition::Gb55001) {
    in.edition = edition;
    in.storeys = "6";
    in.glass.opening = "内平开";
    in.glass.sill = "900";
  }
  return in;
}

// One typed pressure, tried in each edition by Combine. The message is both the expected text and
// the switch between the two outcomes of the test.
struct PressureCase {
  const char* typed;
  const char* message;  // "" when the pressure is taken
};

class PressureUnit
    : public ::testing::TestWithParam<std::tuple<CodeEdition, PressureCase>> {};

// Below 100 N/m^2 (the smallest R10 of the stations is 150) the pressure
// was typed in kN/m^2: refused with the unit and the value meant, also
// where the minimum boxes would raise the load (both ticked here).
TEST_P(PressureUnit, BelowOneHundredIsRefusedNamingTheUnit) {
  const auto& [edition, c] = GetParam();
  WindGlassInput in = OfEdition(edition);
  in.wind.pressure = c.typed;
  in.wind.min075 = true;
  in.wind.min100 = true;
  // The same input goes to the report and to the wind record, in every edition including Gb2001.
  // Both must give the same verdict, and a refusal must read the same word for word from either.
  const nq::Result<WindGlassReport> run = RunWindGlass(in);
  const nq::Result<MemberWind2012> member = RunMemberWind2012(in);
  // Looks at the first character, since comparing the pointer with "" would compare addresses. The
  // return keeps an accepted pressure away from the refusal checks below.
  if (*c.message == '\0') {
    EXPECT_TRUE(run) << run.error;
    EXPECT_TRUE(member);
    return;
  }
  ASSERT_FALSE(run);
  EXPECT_EQ(run.field, "基本风压");
  EXPECT_EQ(run.error, c.message);
  ASSERT_FALSE(member);
  EXPECT_EQ(member.error, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEdition, PressureUnit,
    ::testing::Combine(
        ::testing::Values(CodeEdition::Gb2001, CodeEdition::Gb2012, CodeEdition::Gb55001),
        ::testing::Values(PressureCase{"0.55", "基本风压的单位是N/m^2: 0.55 kN/m^2 应输入 550"},
                          PressureCase{" 0.550 ", "基本风压的单位是N/m^2: 0.55 kN/m^2 应输入 550"},
                          PressureCase{"0.3", "基本风压的单位是N/m^2: 0.3 kN/m^2 应输入 300"},
                          PressureCase{"1.25", "基本风压的单位是N/m^2: 1.25 kN/m^2 应输入 1250"},
                          PressureCase{"99.99", "基本风压的单位是N/m^2: 99.99 kN/m^2 应输入 99990"},
                          PressureCase{"1e-30", "基本风压的单位是N/m^2: 1E-30 kN/m^2 应输入 1E-27"},
                          PressureCase{"100", ""}, PressureCase{"150", ""})));

// A text in a box, typed in another way that means the same: full-width
// characters, the box's own unit.
struct SameText {
  const char* what;
  // Rewrites a single box of the input it is given. It must spell the value the base input already
  // holds, or the reports differ for a reason that has nothing to do with units.
  std::function<void(WindGlassInput&)> change;
};

class SameReport : public ::testing::TestWithParam<std::tuple<CodeEdition, SameText>> {};

// The report and the result box of the texts typed another way are those
// of the plain texts, byte for byte: the report writes the number, never
// the full-width characters or a second unit.
TEST_P(SameReport, AsThePlainText) {
  const auto& [edition, c] = GetParam();
  WindGlassInput plain = OfEdition(edition);
  // An insulating unit with an inner pane of 6 gives the inner-thickness case, "６ mm", a plain
  // value to equal. Both lines come before the copy, so the two inputs differ in the changed box
  // alone.
  plain.glass.category = "中空玻璃";
  plain.glass.innerThickness = "6";
  WindGlassInput typed = plain;
  c.change(typed);
  const WindGlassReport a = calc_test::MustRun(plain);
  const WindGlassReport b = calc_test::MustRun(typed);
  EXPECT_EQ(ReportBytes(b.lines), ReportBytes(a.lines)) << c.what;
  EXPECT_EQ(BoxText(b.resultBox), BoxText(a.resultBox)) << c.what;
}

// 1 Pa is 1 N/m^2, so "350 Pa" keeps its number. The shape case asks which value the base holds,
// because the bases need not share one: "1.5" is retyped as 1.5, and a base with another shape has
// to hold 1.0. The grouped width has a full-width comma as well as full-width digits and still
// means 1200.
INSTANTIATE_TEST_SUITE_P(
    EveryEdition, SameReport,
    ::testing::Combine(
        ::testing::Values(CodeEdition::Gb2001, CodeEdition::Gb2012, CodeEdition::Gb55001),
        ::testing::Values(
            SameText{"full-width pressure", [](WindGlassInput& in) { in.wind.pressure = "３５０"; }},
            SameText{"pressure with its unit", [](WindGlassInput& in) { in.wind.pressure = "350N/m^2"; }},
            SameText{"pressure in Pa", [](WindGlassInput& in) { in.wind.pressure = "350 Pa"; }},
            SameText{"full-width shape", [](WindGlassInput& in) { in.wind.shape = in.wind.shape == "1.5" ? "１．５" : "１．０"; }},
            SameText{"full-width height with unit", [](WindGlassInput& in) { in.wind.height = "２０m"; }},
            SameText{"full-width grouped width", [](WindGlassInput& in) { in.glass.width = "１，２００"; }},
            SameText{"width in mm", [](WindGlassInput& in) { in.glass.width = "1200mm"; }},
            SameText{"glass height in 毫米", [](WindGlassInput& in) { in.glass.height = "1500 毫米"; }},
            SameText{"full-width glass height", [](WindGlassInput& in) { in.glass.height = "１５００"; }},
            SameText{"outer thickness in mm", [](WindGlassInput& in) { in.glass.outerThickness = "5mm"; }},
            SameText{"full-width outer thickness", [](WindGlassInput& in) { in.glass.outerThickness = "５"; }},
            SameText{"inner thickness in mm", [](WindGlassInput& in) { in.glass.innerThickness = "６ mm"; }})));

// GB 55001-2021's own boxes and the return period.
TEST(SameReport, SafetyGlassBoxesAndReturnPeriod) {
  WindGlassInput plain = OfEdition(CodeEdition::Gb55001);
  plain.wind.topography = "山峰山坡";
  plain.wind.eta = "1.2";
  // Copied once the topography and η are set, so the typed input differs only in the boxes
  // rewritten below.
  WindGlassInput typed = plain;
  typed.wind.eta = "１．２";
  typed.storeys = "６层";
  typed.glass.sill = "９００mm";
  // The plain input gets no return period in this test, so equal reports also need its own value
  // to mean 50 years.
  typed.wind.returnPeriod = "５０年";
  EXPECT_EQ(ReportBytes(calc_test::MustRun(typed).lines), ReportBytes(calc_test::MustRun(plain).lines));
}

// A slip in one box, with the box the refusal must name and its exact text. The field is compared
// apart from the message, so a refusal that blames another box fails even if the wording fits.
struct SlipCase {
  const char* what;
  std::function<void(WindGlassInput&)> change;
  const char* field;
  const char* message;
};

class UnitSlips : public ::testing::TestWithParam<std::tuple<CodeEdition, SlipCase>> {};

// Another unit of the box's quantity is refused with the box's unit and the
// value meant; a unit of no length or pressure is no number.
TEST_P(UnitSlips, NameTheBoxUnitAndTheValueMeant) {
  const auto& [edition, c] = GetParam();
  WindGlassInput in = OfEdition(edition);
  in.glass.category = "中空玻璃";
  c.change(in);
  const nq::Result<WindGlassReport> run = RunWindGlass(in);
  // Stops here if the slip was accepted, as there is then no field or message to compare.
  ASSERT_FALSE(run) << c.what;
  EXPECT_EQ(run.field, c.field) << c.what;
  EXPECT_EQ(run.error, c.message) << c.what;
}

// The value meant is converted to the box's unit: 0.45 kPa × 1000 = 450, 20000 mm / 1000 = 20 m,
// 150 cm × 10 = 1500 mm. The message repeats the number in plain digits but keeps the unit as
// typed, 米 or m. "12OO" holds two letters O and is no number, while a full-width zero or minus is
// read as a number first and so fails the range check instead.
INSTANTIATE_TEST_SUITE_P(
    EveryEdition, UnitSlips,
    ::testing::Combine(
        ::testing::Values(CodeEdition::Gb2001, CodeEdition::Gb2012, CodeEdition::Gb55001),
        ::testing::Values(
            SlipCase{"pressure in kN/m^2", [](WindGlassInput& in) { in.wind.pressure = "0.55kN/m^2"; },
                     "基本风压", "基本风压的单位是N/m^2: 0.55 kN/m^2 应输入 550"},
            SlipCase{"pressure in kPa", [](WindGlassInput& in) { in.wind.pressure = "０．４５ kPa"; },
                     "基本风压", "基本风压的单位是N/m^2: 0.45 kPa 应输入 450"},
            SlipCase{"pressure in kg", [](WindGlassInput& in) { in.wind.pressure = "350kg"; }, "基本风压",
                     "“基本风压”不是有效的数字,请重新输入!"},
            SlipCase{"height in mm", [](WindGlassInput& in) { in.wind.height = "20000mm"; }, "计算处标高",
                     "计算处标高的单位是m: 20000 mm 应输入 20"},
            SlipCase{"height in 厘米", [](WindGlassInput& in) { in.wind.height = "2000厘米"; }, "计算处标高",
                     "计算处标高的单位是m: 2000 厘米 应输入 20"},
            SlipCase{"width in m", [](WindGlassInput& in) { in.glass.width = "1.4m"; }, "玻璃宽",
                     "玻璃宽的单位是mm: 1.4 m 应输入 1400"},
            SlipCase{"glass height in cm", [](WindGlassInput& in) { in.glass.height = "150 cm"; }, "玻璃高",
                     "玻璃高的单位是mm: 150 cm 应输入 1500"},
            SlipCase{"outer thickness in cm", [](WindGlassInput& in) { in.glass.outerThickness = "0.6cm"; },
                     "外片玻璃厚度", "外片玻璃厚度的单位是mm: 0.6 cm 应输入 6"},
            SlipCase{"inner thickness in 米", [](WindGlassInput& in) { in.glass.innerThickness = "0.006米"; },
                     "内片玻璃厚度", "内片玻璃厚度的单位是mm: 0.006 米 应输入 6"},
            SlipCase{"width with a typo", [](WindGlassInput& in) { in.glass.width = "12OO"; }, "玻璃宽",
                     "“玻璃宽”不是有效的数字,请重新输入!"},
            SlipCase{"full-width zero width", [](WindGlassInput& in) { in.glass.width = "０"; }, "玻璃宽",
                     "“玻璃宽”必须大于0,请重新输入!"},
            SlipCase{"full-width minus width", [](WindGlassInput& in) { in.glass.width = "－１２００"; },
                     "玻璃宽", "“玻璃宽”必须大于0,请重新输入!"})));

// Runs for Gb55001 alone, the one edition for which OfEdition fills in a sill: 0.9 m × 1000 = 900
// mm.
TEST(UnitSlips, SillOfGb55001) {
  WindGlassInput in = OfEdition(CodeEdition::Gb55001);
  in.glass.sill = "0.9m";
  const nq::Result<WindGlassReport> run = RunWindGlass(in);
  ASSERT_FALSE(run);
  EXPECT_EQ(run.error, "玻璃底边离地的单位是mm: 0.9 m 应输入 900");
}

// The member boxes and the profile cells: mm, N/mm^2, cm^4 and cm^3.
TEST(MemberUnits, OwnUnitsAndFullWidthGiveTheSameReport) {
  const VerticalMemberTexts plainDims{"1200", "900", "2400"};
  const SectionProfile& plainProfile = calc_test::kAlu;
  const nq::Result<MemberReport> plain = RunVerticalMemberCheck(1.105f, plainDims, plainProfile);
  ASSERT_TRUE(plain);
  // A copy, so the shared kAlu stays as it is for the other tests. Each cell below must spell the
  // value kAlu holds. 1 MPa is 1 N/mm^2, so 85.5 needs no conversion, and a raised ³ or ² has to
  // read like ^3 or ^2.
  SectionProfile typedProfile = plainProfile;
  typedProfile.E = "７００００N/mm^2";
  typedProfile.fa = "85.5 MPa";
  typedProfile.Ix = "45.6cm^4";
  typedProfile.Wx = "１１．２ cm³";
  typedProfile.tau = "49.6N/mm²";
  typedProfile.t = "1.4mm";
  typedProfile.Ss = "7.85cm^3";
  const nq::Result<MemberReport> typed =
      RunVerticalMemberCheck(1.105f, {"１２００mm", "９００", "2400 毫米"}, typedProfile);
  ASSERT_TRUE(typed) << typed.error;
  EXPECT_EQ(ReportBytes(typed.value->lines), ReportBytes(plain.value->lines));
  EXPECT_EQ(BoxText(typed.value->resultBox), BoxText(plain.value->resultBox));
}

TEST(MemberUnits, OtherUnitsAreRefusedNamingTheValueMeant) {
  // The change is handed both the dimensions and the profile, so one table covers the member boxes
  // and the profile cells; each case touches one of the two.
  struct Case {
    std::function<void(VerticalMemberTexts&, SectionProfile&)> change;
    const char* message;
  };
  // Powers of a length convert by the power of the factor 10: 456000 mm^4 / 10^4 = 45.6 cm^4 and
  // 11200 mm^3 / 10^3 = 11.2 cm^3. A kilogram is no stress, so that cell is refused as not a
  // number, with no value suggested.
  const Case cases[] = {
      {[](VerticalMemberTexts& d, SectionProfile&) { d.hsk = "2.4m"; }, "竖向Hsk的单位是mm: 2.4 m 应输入 2400"},
      {[](VerticalMemberTexts& d, SectionProfile&) { d.wsk1 = "120cm"; }, "Wsk1的单位是mm: 120 cm 应输入 1200"},
      {[](VerticalMemberTexts&, SectionProfile& p) { p.Ix = "456000mm^4"; },
       "X轴惯性矩的单位是cm^4: 456000 mm^4 应输入 45.6"},
      {[](VerticalMemberTexts&, SectionProfile& p) { p.Wx = "11200mm^3"; },
       "X轴抵抗矩的单位是cm^3: 11200 mm^3 应输入 11.2"},
      {[](VerticalMemberTexts&, SectionProfile& p) { p.E = "70GPa"; }, "弹性模量的单位是N/mm^2: 70 GPa 应输入 70000"},
      {[](VerticalMemberTexts&, SectionProfile& p) { p.t = "0.14cm"; }, "校核处壁厚的单位是mm: 0.14 cm 应输入 1.4"},
      {[](VerticalMemberTexts&, SectionProfile& p) { p.tau = "49.6kg"; }, "“剪力设计值”不是有效的数字,请重新输入!"},
  };
  for (const Case& c : cases) {
    // Fresh texts and a fresh profile for each case, so that the slip of one case can't cause the
    // refusal of the next.
    VerticalMemberTexts dims{"1200", "900", "2400"};
    SectionProfile profile = calc_test::kAlu;
    c.change(dims, profile);
    const nq::Result<MemberReport> run = RunVerticalMemberCheck(1.105f, dims, profile);
    // An accepted slip ends the whole test, leaving the later cases untried, while a wrong message
    // below is only recorded and the loop goes on.
    ASSERT_FALSE(run) << c.message;
    EXPECT_EQ(run.error, c.message);
  }
}

// The section calculator's boxes are in mm too.
TEST(SectionUnits, FullWidthAndOwnUnit) {
  const nq::Result<SectionProperties> plain = ComputeSection({SectionShape::kRectangularTube, {"50", "30", "1.4"}});
  const nq::Result<SectionProperties> typed =
      ComputeSection({SectionShape::kRectangularTube, {"５０mm", "３０", "１．４ mm"}});
  ASSERT_TRUE(typed);
  // Compared exactly, without a tolerance: the same numbers read from both sets of texts go
  // through the same arithmetic.
  EXPECT_EQ(typed.value->Ix, plain.value->Ix);
  const nq::Result<SectionProperties> slip = ComputeSection({SectionShape::kRectangularTube, {"5cm", "30", "1.4"}});
  ASSERT_FALSE(slip);
  // Only the end of the message is matched, so the name of the box in front of it is left open; 5
  // cm × 10 = 50 mm.
  EXPECT_NE(slip.error.find("的单位是mm: 5 cm 应输入 50"), std::string::npos);
}

}  // namespace
}  // namespace nq::calc
