// Unusable input stops a member check with a refusal that names the box by
// its window label (or the profile cell by its grid header), in the order
// the window reads them: the dimensions, the wind load, the profile.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calc/member_check.h"
#include "tests/calc/calc_test_support.h"

namespace nq::calc {
namespace {

using calc_test::kHorizontal;
using calc_test::kVertical;

// The starting profile, which passes the check as it stands. It is shared, so each test changes a
// copy and a refusal can come only from the box or cell that the case altered.
const SectionProfile& kProfile = calc_test::kAlu;

// Names the expected reason for a refusal; MessageOf turns it into the expected text. A new reason
// needs an entry in both places.
enum class Kind { NotANumber, NotPositive, NotNegative, BelowOneMm, NotAboveHsk, NoWindLoad, NotFinite };

// The cases are written without inner braces, so the five values after the name fill `in` (kind,
// wk and three texts) before column is reached. Reordering or adding members here or in
// MemberInputs would shift the values of each row.
struct RefusalCase {
  const char* name;
  calc_test::MemberInputs in;
  // Columns 4 to 10 are the numeric cells used by the tables. Since 0 means no replacement, cell 0
  // cannot be reached this way; TextCellsAreNeverRefused writes it directly.
  int column;     // profile cell to replace, 0 for none
  // An empty text is a real input when column is set: EEmpty puts "" into column 4 and expects a
  // refusal. Whether a cell is replaced must therefore hang on column and not on this text.
  const char* cell;
  // Also used to build the expected message. When a computed value overflows no single box is to
  // blame, so the label joins the inputs of that formula with “、”, as in “Wk、Wsk1、Wsk2、竖向Hsk” for
  // the moment.
  const char* field;
  Kind kind;
};

// Most texts come from shared helpers, so a rewording there carries over to the expectation and
// the test still checks which refusal was chosen. The texts for BelowOneMm and NoWindLoad are
// written out here and have to be changed together with the check's own.
std::string MessageOf(Kind kind, const std::string& field) {
  switch (kind) {
    case Kind::NotANumber: return NotANumber(field).message;
    case Kind::NotPositive: return NotPositive(field).message;
    case Kind::NotNegative: return NotNegative(field).message;
    case Kind::BelowOneMm: return "“" + field + "”不能小于1mm,请重新输入!";
    // The upper limit is fixed because Hsk1 is the one box compared with another box.
    case Kind::NotAboveHsk: return NotAbove(field, "横向Hsk").message;
    // Ignores the field: the message names Wk itself and sends the user to the step where the wind
    // load is calculated.
    case Kind::NoWindLoad: return "风荷载标准值“Wk”必须大于0,请先在“参数设定与玻璃校核”中计算风荷载!";
    case Kind::NotFinite: return NotFinite(field).message;
  }
  // Reached only by a value outside the enumerators. With no default label in the switch,
  // compilers can warn when a new Kind is left unhandled.
  return {};
}

// Both instantiations reuse names such as HskZero and WkZero. They do not clash because GoogleTest
// puts the instantiation name in front, Vertical/MemberRefusal or Horizontal/MemberRefusal, which
// also keeps them apart from the plain tests below.
class MemberRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(MemberRefusal, NamesTheField) {
  const RefusalCase& c = GetParam();
  SectionProfile cells = kProfile;
  // Replaces a single cell, so the rest of the profile stays valid and cannot cause an earlier
  // refusal.
  if (c.column) cells[c.column] = c.cell;
  nq::Result<MemberReport> r = calc_test::RunMember(c.in, cells);
  // Fatal on purpose: if the check went through there would be no refusal to read below.
  ASSERT_FALSE(r);
  const nq::Error& refusal = r.Failure();
  // Field and message are compared separately, because the field could be right while the reason
  // is wrong: “Wk” alone can be refused as NoWindLoad or as NotFinite.
  EXPECT_EQ(refusal.field, c.field);
  EXPECT_EQ(refusal.message, MessageOf(c.kind, c.field));
}

// Wk reaches the check as a float and not as text, so infinity can be passed directly. The
// horizontal table passes −infinity and expects NotFinite, which means finiteness has to be tested
// before the sign.
constexpr float kInf = std::numeric_limits<float>::infinity();
// Serves the order cases: with Wk not a number, a zero Hsk is still reported first, while an empty
// cell in column 4 is reported only after Wk.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
using K = Kind;

// Dimensions are stored in metres, which decides where large texts fail. "1e300" does not fit a
// single and is refused as the box; "1e40" mm becomes 1e37 m, which fits, and is refused only when
// the moment overflows. "1e-50" is stored as 0 and counts as not positive, but "1e-40" stays above
// 0 and falls under the 1 mm rule. Cells differ from boxes: "1e39" in column 4 is NotANumber, not
// NotFinite. "1e-38" and "3e38" pass as cells, so that the later formulas overflow.
INSTANTIATE_TEST_SUITE_P(
    Vertical, MemberRefusal,
    ::testing::Values(
        RefusalCase{"Wsk1Letters", kVertical, 1, "abc", "900", "2400", 0, "", "Wsk1", K::NotANumber},
        RefusalCase{"Wsk1Empty", kVertical, 1, "", "900", "2400", 0, "", "Wsk1", K::NotANumber},
        RefusalCase{"Wsk2TwoPoints", kVertical, 1, "1200", "1.2.3", "2400", 0, "", "Wsk2", K::NotANumber},
        // The box's own unit is taken (see wind_glass_units_test); text of no
        // unit after the number is not.
        RefusalCase{"HskTrailingText", kVertical, 1, "1200", "900", "2400mn", 0, "", "竖向Hsk", K::NotANumber},
        RefusalCase{"HskZero", kVertical, 1, "1200", "900", "0", 0, "", "竖向Hsk", K::NotPositive},
        RefusalCase{"HskZeroInSingle", kVertical, 1, "1200", "900", "1e-50", 0, "", "竖向Hsk", K::NotPositive},
        RefusalCase{"HskOverflowsSingle", kVertical, 1, "1200", "900", "1e300", 0, "", "竖向Hsk", K::NotFinite},
        RefusalCase{"Wsk1BeforeHsk", kVertical, 1, "x", "900", "0", 0, "", "Wsk1", K::NotANumber},
        // A size above 0 but below 1 mm (typed in metres, or an exponent
        // slipped) leaves the member all but unloaded.
        RefusalCase{"Wsk1BelowOneMm", kVertical, 1, "0.5", "900", "2400", 0, "", "Wsk1", K::BelowOneMm},
        RefusalCase{"Wsk2Tiny", kVertical, 1, "1200", "1e-40", "2400", 0, "", "Wsk2", K::BelowOneMm},
        RefusalCase{"HskBelowOneMm", kVertical, 1, "1200", "900", "0.999", 0, "", "竖向Hsk", K::BelowOneMm},
        // Values of no physical meaning, tested as stored: the dimensions
        // and Wk single, [τ] double. A unit may be 0 wide, never less.
        RefusalCase{"Wsk1Negative", kVertical, 1, "-1200", "900", "2400", 0, "", "Wsk1", K::NotNegative},
        RefusalCase{"Wsk2Negative", kVertical, 1, "1200", "-0.5", "2400", 0, "", "Wsk2", K::NotNegative},
        RefusalCase{"HskNegative", kVertical, 1, "1200", "900", "-2400", 0, "", "竖向Hsk", K::NotPositive},
        RefusalCase{"WkZero", kVertical, 0, "1200", "900", "2400", 0, "", "Wk", K::NoWindLoad},
        RefusalCase{"WkNegative", kVertical, -1.105f, "1200", "900", "2400", 0, "", "Wk", K::NoWindLoad},
        RefusalCase{"WkMinusZero", kVertical, -0.0f, "1200", "900", "2400", 0, "", "Wk", K::NoWindLoad},
        RefusalCase{"WkAfterWsk1", kVertical, -1, "-1", "900", "2400", 0, "", "Wsk1", K::NotNegative},
        RefusalCase{"ENegative", kVertical, 1, "1200", "900", "2400", 4, "-70000", "弹性模量",
                    K::NotPositive},
        RefusalCase{"FaZero", kVertical, 1, "1200", "900", "2400", 5, "0", "强度设计值", K::NotPositive},
        RefusalCase{"FaNegative", kVertical, 1, "1200", "900", "2400", 5, "-85.5", "强度设计值",
                    K::NotPositive},
        RefusalCase{"FaZeroInSingle", kVertical, 1, "1200", "900", "2400", 5, "1e-50", "强度设计值",
                    K::NotPositive},
        RefusalCase{"IxNegative", kVertical, 1, "1200", "900", "2400", 6, "-45.6", "X轴惯性矩", K::NotPositive},
        RefusalCase{"WxNegative", kVertical, 1, "1200", "900", "2400", 7, "-11.2", "X轴抵抗矩", K::NotPositive},
        RefusalCase{"TauZero", kVertical, 1, "1200", "900", "2400", 8, "0", "剪力设计值", K::NotPositive},
        RefusalCase{"TauNegative", kVertical, 1, "1200", "900", "2400", 8, "-49.6", "剪力设计值", K::NotPositive},
        RefusalCase{"TNegative", kVertical, 1, "1200", "900", "2400", 9, "-1.4", "校核处壁厚", K::NotPositive},
        RefusalCase{"SsZero", kVertical, 1, "1200", "900", "2400", 10, "0", "型材面积矩", K::NotPositive},
        RefusalCase{"SsNegative", kVertical, 1, "1200", "900", "2400", 10, "-7.85", "型材面积矩",
                    K::NotPositive},
        RefusalCase{"ProfileInColumnOrder", kVertical, 1, "1200", "900", "2400", 5, "-1", "强度设计值",
                    K::NotPositive},
        RefusalCase{"HskBeforeWk", kVertical, kNaN, "1200", "900", "0", 0, "", "竖向Hsk", K::NotPositive},
        RefusalCase{"WkNotFinite", kVertical, kInf, "1200", "900", "2400", 0, "", "Wk", K::NotFinite},
        RefusalCase{"WkBeforeProfile", kVertical, kNaN, "1200", "900", "2400", 4, "", "Wk", K::NotFinite},
        RefusalCase{"EEmpty", kVertical, 1, "1200", "900", "2400", 4, "", "弹性模量", K::NotANumber},
        RefusalCase{"EZero", kVertical, 1, "1200", "900", "2400", 4, "0", "弹性模量", K::NotPositive},
        RefusalCase{"EZeroInSingle", kVertical, 1, "1200", "900", "2400", 4, "1e-50", "弹性模量",
                    K::NotPositive},
        RefusalCase{"EOverflowsSingle", kVertical, 1, "1200", "900", "2400", 4, "1e39", "弹性模量",
                    K::NotANumber},
        RefusalCase{"FaLetters", kVertical, 1, "1200", "900", "2400", 5, "八十五", "强度设计值",
                    K::NotANumber},
        RefusalCase{"IxZero", kVertical, 1, "1200", "900", "2400", 6, "0", "X轴惯性矩", K::NotPositive},
        RefusalCase{"WxMinusZero", kVertical, 1, "1200", "900", "2400", 7, "-0", "X轴抵抗矩", K::NotPositive},
        RefusalCase{"TauEmpty", kVertical, 1, "1200", "900", "2400", 8, "", "剪力设计值", K::NotANumber},
        RefusalCase{"TZero", kVertical, 1, "1200", "900", "2400", 9, "0.0", "校核处壁厚", K::NotPositive},
        RefusalCase{"SsLetters", kVertical, 1, "1200", "900", "2400", 10, "7.85cm", "型材面积矩",
                    K::NotANumber},
        // computed values out of range
        RefusalCase{"MomentOverflows", kVertical, 1, "1200", "900", "1e40", 0, "", "Wk、Wsk1、Wsk2、竖向Hsk",
                    K::NotFinite},
        RefusalCase{"TinyWxOverflowsSigma", kVertical, 1, "1200", "900", "2400", 7, "1e-38", "X轴抵抗矩",
                    K::NotFinite},
        RefusalCase{"HugeSsOverflowsTau", kVertical, 1, "1200", "900", "2400", 10, "3e38",
                    "型材面积矩、X轴惯性矩、校核处壁厚", K::NotFinite},
        RefusalCase{"TinyEOverflowsDeflection", kVertical, 1, "1200", "900", "2400", 4, "1e-38",
                    "竖向Hsk、弹性模量、X轴惯性矩", K::NotFinite}),
    [](const auto& info) { return std::string(info.param.name); });

// Wsk and Hsk must be above 0, while Hsk1 may be 0 but neither negative nor above Hsk. The
// comparison works on stored singles: 2100.001 is 2.100001 m, a few last bits above 2.1, and is
// refused. The case with "-1e300" expects NotFinite, so overflow is tested before the sign.
// HskZero also sets Hsk1 to 0, and the refusal must still name Hsk.
INSTANTIATE_TEST_SUITE_P(
    Horizontal, MemberRefusal,
    ::testing::Values(
        RefusalCase{"WskLetters", kHorizontal, 1, "abc", "2100", "900", 0, "", "Wsk", K::NotANumber},
        RefusalCase{"WskZero", kHorizontal, 1, "0", "2100", "900", 0, "", "Wsk", K::NotPositive},
        RefusalCase{"WskZeroInSingle", kHorizontal, 1, "1e-50", "2100", "900", 0, "", "Wsk",
                    K::NotPositive},
        RefusalCase{"HskEmpty", kHorizontal, 1, "1500", "", "900", 0, "", "横向Hsk", K::NotANumber},
        RefusalCase{"Hsk1Letters", kHorizontal, 1, "1500", "2100", "九百", 0, "", "Hsk1", K::NotANumber},
        RefusalCase{"WskNegative", kHorizontal, 1, "-1500", "2100", "900", 0, "", "Wsk", K::NotPositive},
        RefusalCase{"HskZero", kHorizontal, 1, "1500", "0", "0", 0, "", "横向Hsk", K::NotPositive},
        RefusalCase{"HskNegative", kHorizontal, 1, "1500", "-2100", "900", 0, "", "横向Hsk", K::NotPositive},
        RefusalCase{"HskZeroInSingle", kHorizontal, 1, "1500", "1e-50", "0", 0, "", "横向Hsk", K::NotPositive},
        RefusalCase{"Hsk1Negative", kHorizontal, 1, "1500", "2100", "-900", 0, "", "Hsk1", K::NotNegative},
        RefusalCase{"WskTiny", kHorizontal, 1, "1e-40", "2100", "900", 0, "", "Wsk", K::BelowOneMm},
        RefusalCase{"HskBelowOneMm", kHorizontal, 1, "1500", "0.5", "0", 0, "", "横向Hsk", K::BelowOneMm},
        RefusalCase{"Hsk1BelowOneMm", kHorizontal, 1, "1500", "2100", "0.2", 0, "", "Hsk1", K::BelowOneMm},
        RefusalCase{"Hsk1AboveHsk", kHorizontal, 1, "1500", "2100", "2400", 0, "", "Hsk1", K::NotAboveHsk},
        RefusalCase{"Hsk1AboveHskInSingle", kHorizontal, 1, "1500", "2100", "2100.001", 0, "", "Hsk1",
                    K::NotAboveHsk},
        RefusalCase{"WkZero", kHorizontal, 0, "1500", "2100", "900", 0, "", "Wk", K::NoWindLoad},
        RefusalCase{"WkNegative", kHorizontal, -1, "1500", "2100", "900", 0, "", "Wk", K::NoWindLoad},
        RefusalCase{"FaNegative", kHorizontal, 1, "1500", "2100", "900", 5, "-85.5", "强度设计值",
                    K::NotPositive},
        RefusalCase{"TauNegative", kHorizontal, 1, "1500", "2100", "900", 8, "-0.1", "剪力设计值", K::NotPositive},
        RefusalCase{"SsZero", kHorizontal, 1, "1500", "2100", "900", 10, "0", "型材面积矩", K::NotPositive},
        RefusalCase{"Hsk1OverflowsSingle", kHorizontal, 1, "1500", "2100", "-1e300", 0, "", "Hsk1",
                    K::NotFinite},
        RefusalCase{"WkNotFinite", kHorizontal, -kInf, "1500", "2100", "900", 0, "", "Wk", K::NotFinite},
        RefusalCase{"EZeroInSingle", kHorizontal, 1, "1500", "2100", "900", 4, "1e-50", "弹性模量",
                    K::NotPositive},
        RefusalCase{"IxEmpty", kHorizontal, 1, "1500", "2100", "900", 6, "", "X轴惯性矩", K::NotANumber},
        RefusalCase{"WxZero", kHorizontal, 1, "1500", "2100", "900", 7, "0", "X轴抵抗矩", K::NotPositive},
        RefusalCase{"TZero", kHorizontal, 1, "1500", "2100", "900", 9, "0", "校核处壁厚", K::NotPositive},
        RefusalCase{"MomentOverflows", kHorizontal, 1, "1e40", "2100", "900", 0, "", "Wk、Wsk、横向Hsk、Hsk1",
                    K::NotFinite},
        RefusalCase{"TinyEOverflowsDeflection", kHorizontal, 1, "1500", "2100", "900", 4, "1e-38",
                    "Wsk、弹性模量、X轴惯性矩", K::NotFinite}),
    [](const auto& info) { return std::string(info.param.name); });

// At the edges of what is refused the check runs: an edge mullion with one
// unit of width 0, a transom with Hsk1 of 0 or equal to Hsk, grouped
// numbers, values that are below 0 only before they are stored (a width
// of -1e-50 mm is -0 in single precision) and a [τ] that is tiny but above
// 0 in double.
TEST(MemberRefusal, EdgesOfTheRefusedValuesAreComputed) {
  // Accepted counterparts of the refusals above, showing on which side each limit falls: 1 mm
  // passes where 0.999 does not, and Hsk1 of 2100.00000001 rounds to the same single as 2100 and
  // counts as equal. "1e-50" passes in column 8 but is refused in columns 4 and 5.
  const struct {
    const char* what;
    calc_test::MemberInputs in;
    int column;
    const char* cell;
  } cases[] = {
      {"edge mullion", {kVertical, 1, "1200", "0", "2400"}, 0, ""},
      {"both units 0 wide", {kVertical, 1, "0", "0", "2400"}, 0, ""},
      {"grouped and blanks", {kVertical, 1, "1,200", " 900 ", "2,400"}, 0, ""},
      {"width -0 in single", {kVertical, 1, "-1e-50", "900", "2400"}, 0, ""},
      {"tiny tau in double", {kVertical, 1, "1200", "900", "2400"}, 8, "1e-50"},
      {"Hsk1 zero", {kHorizontal, 1, "1500", "2100", "0"}, 0, ""},
      {"Hsk1 equal to Hsk", {kHorizontal, 1, "1500", "2100", "2100"}, 0, ""},
      {"Hsk1 equal to Hsk in single", {kHorizontal, 1, "1500", "2100", "2100.00000001"}, 0, ""},
      {"Hsk1 within", {kHorizontal, 1, "1500", "900", "600"}, 0, ""},
      {"sizes of 1 mm", {kVertical, 1, "1", "1", "1"}, 0, ""},
      {"transom of 1 mm", {kHorizontal, 1, "1", "1", "1"}, 0, ""},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that a replaced cell does not carry over into the next one.
    SectionProfile cells = kProfile;
    if (c.column) cells[c.column] = c.cell;
    const nq::Result<MemberReport> r = calc_test::RunMember(c.in, cells);
    // Non-fatal, so the loop goes on to the remaining cases, and `what` tells which one failed.
    // Only acceptance is checked here; the computed numbers are left to the stored-value tests.
    EXPECT_TRUE(r)
        << c.what << ": " << (!r ? r.error : "");
  }
}

// The text cells are written as they stand; the ID and series cells are
// not read at all.
TEST(MemberRefusal, TextCellsAreNeverRefused) {
  // The four cells in front of the numeric columns get texts that would be refused as numbers, two
  // of them empty. A shift in the column numbering would let one of them be parsed and fail this
  // test.
  SectionProfile cells = kProfile;
  cells[0] = "not a number";
  cells[1] = "";
  cells[2] = "?";
  cells[3] = "";
  // Calls the horizontal check directly with dimensions and a load that are valid, so a failure
  // can come only from the text cells.
  EXPECT_TRUE((
      RunHorizontalMemberCheck(1.0f, {"1500", "2100", "900"}, cells)));
}

}  // namespace
}  // namespace nq::calc
