// Unusable input stops a member check with a refusal that names the box by
// its window label (or the profile cell by its grid header), in the order
// the window reads them: the dimensions, the wind load, the profile.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "calc/member_check.h"
#include "tests/calc/calc_test_support.h"

namespace nq {
namespace {

const ProfileCells& kProfile = calc_test::kAlu;

enum class Kind { NotANumber, ZeroDivisor, NotFinite };

struct RefusalCase {
  const char* name;
  calc_test::MemberInputs in;
  int column;     // profile cell to replace, 0 for none
  const char* cell;
  const char* field;
  Kind kind;
};

std::string MessageOf(Kind kind, const std::string& field) {
  switch (kind) {
    case Kind::NotANumber: return NotANumber(field).message;
    case Kind::ZeroDivisor: return ZeroDivisor(field).message;
    case Kind::NotFinite: return NotFinite(field).message;
  }
  return {};
}

class MemberRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(MemberRefusal, NamesTheField) {
  const RefusalCase& c = GetParam();
  ProfileCells cells = kProfile;
  if (c.column) cells[c.column] = c.cell;
  Checked<MemberReport> r = calc_test::RunMember(c.in, cells);
  ASSERT_TRUE(std::holds_alternative<Refusal>(r));
  const Refusal& refusal = std::get<Refusal>(r);
  EXPECT_EQ(refusal.field, c.field);
  EXPECT_EQ(refusal.message, MessageOf(c.kind, c.field));
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
using K = Kind;

INSTANTIATE_TEST_SUITE_P(
    Vertical, MemberRefusal,
    ::testing::Values(
        RefusalCase{"Wsk1Letters", true, 1, "abc", "900", "2400", 0, "", "Wsk1", K::NotANumber},
        RefusalCase{"Wsk1Empty", true, 1, "", "900", "2400", 0, "", "Wsk1", K::NotANumber},
        RefusalCase{"Wsk2TwoPoints", true, 1, "1200", "1.2.3", "2400", 0, "", "Wsk2", K::NotANumber},
        RefusalCase{"HskTrailingUnit", true, 1, "1200", "900", "2400mm", 0, "", "Hsk", K::NotANumber},
        RefusalCase{"HskZero", true, 1, "1200", "900", "0", 0, "", "Hsk", K::ZeroDivisor},
        RefusalCase{"HskZeroInSingle", true, 1, "1200", "900", "1e-50", 0, "", "Hsk", K::ZeroDivisor},
        RefusalCase{"HskOverflowsSingle", true, 1, "1200", "900", "1e300", 0, "", "Hsk", K::NotFinite},
        RefusalCase{"Wsk1BeforeHsk", true, 1, "x", "900", "0", 0, "", "Wsk1", K::NotANumber},
        RefusalCase{"HskBeforeWk", true, kNaN, "1200", "900", "0", 0, "", "Hsk", K::ZeroDivisor},
        RefusalCase{"WkNotFinite", true, kInf, "1200", "900", "2400", 0, "", "Wk", K::NotFinite},
        RefusalCase{"WkBeforeProfile", true, kNaN, "1200", "900", "2400", 4, "", "Wk", K::NotFinite},
        RefusalCase{"EEmpty", true, 1, "1200", "900", "2400", 4, "", "弹性模量", K::NotANumber},
        RefusalCase{"EZero", true, 1, "1200", "900", "2400", 4, "0", "弹性模量", K::ZeroDivisor},
        RefusalCase{"EZeroInSingle", true, 1, "1200", "900", "2400", 4, "1e-50", "弹性模量",
                    K::ZeroDivisor},
        RefusalCase{"EOverflowsSingle", true, 1, "1200", "900", "2400", 4, "1e39", "弹性模量",
                    K::NotANumber},
        RefusalCase{"FaLetters", true, 1, "1200", "900", "2400", 5, "八十五", "抗压强度",
                    K::NotANumber},
        RefusalCase{"IxZero", true, 1, "1200", "900", "2400", 6, "0", "惯性矩", K::ZeroDivisor},
        RefusalCase{"WxMinusZero", true, 1, "1200", "900", "2400", 7, "-0", "抵抗矩", K::ZeroDivisor},
        RefusalCase{"TauEmpty", true, 1, "1200", "900", "2400", 8, "", "抗剪", K::NotANumber},
        RefusalCase{"TZero", true, 1, "1200", "900", "2400", 9, "0.0", "壁厚", K::ZeroDivisor},
        RefusalCase{"SsLetters", true, 1, "1200", "900", "2400", 10, "7.85cm", "面积矩",
                    K::NotANumber},
        // computed values out of range
        RefusalCase{"MomentOverflows", true, 1, "1200", "900", "1e40", 0, "", "Wk、Wsk1、Wsk2、Hsk",
                    K::NotFinite},
        RefusalCase{"TinyWxOverflowsSigma", true, 1, "1200", "900", "2400", 7, "1e-38", "抵抗矩",
                    K::NotFinite},
        RefusalCase{"HugeSsOverflowsTau", true, 1, "1200", "900", "2400", 10, "3e38",
                    "面积矩、惯性矩、壁厚", K::NotFinite},
        RefusalCase{"TinyEOverflowsDeflection", true, 1, "1200", "900", "2400", 4, "1e-38",
                    "Hsk、弹性模量、惯性矩", K::NotFinite}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Horizontal, MemberRefusal,
    ::testing::Values(
        RefusalCase{"WskLetters", false, 1, "abc", "2100", "900", 0, "", "Wsk", K::NotANumber},
        RefusalCase{"WskZero", false, 1, "0", "2100", "900", 0, "", "Wsk", K::ZeroDivisor},
        RefusalCase{"WskZeroInSingle", false, 1, "1e-50", "2100", "900", 0, "", "Wsk",
                    K::ZeroDivisor},
        RefusalCase{"HskEmpty", false, 1, "1500", "", "900", 0, "", "Hsk", K::NotANumber},
        RefusalCase{"Hsk1Letters", false, 1, "1500", "2100", "九百", 0, "", "Hsk1", K::NotANumber},
        RefusalCase{"Hsk1OverflowsSingle", false, 1, "1500", "2100", "-1e300", 0, "", "Hsk1",
                    K::NotFinite},
        RefusalCase{"WkNotFinite", false, -kInf, "1500", "2100", "900", 0, "", "Wk", K::NotFinite},
        RefusalCase{"EZeroInSingle", false, 1, "1500", "2100", "900", 4, "1e-50", "弹性模量",
                    K::ZeroDivisor},
        RefusalCase{"IxEmpty", false, 1, "1500", "2100", "900", 6, "", "惯性矩", K::NotANumber},
        RefusalCase{"WxZero", false, 1, "1500", "2100", "900", 7, "0", "抵抗矩", K::ZeroDivisor},
        RefusalCase{"TZero", false, 1, "1500", "2100", "900", 9, "0", "壁厚", K::ZeroDivisor},
        RefusalCase{"MomentOverflows", false, 1, "1e40", "2100", "900", 0, "", "Wk、Wsk、Hsk、Hsk1",
                    K::NotFinite},
        RefusalCase{"TinyEOverflowsDeflection", false, 1, "1500", "2100", "900", 4, "1e-38",
                    "Wsk、弹性模量、惯性矩", K::NotFinite}),
    [](const auto& info) { return std::string(info.param.name); });

// Negative numbers and a zero height are numbers: computed as they come.
TEST(MemberRefusal, NegativeValuesAndNonDivisorZerosAreComputed) {
  EXPECT_TRUE(std::holds_alternative<MemberReport>(
      RunVerticalMemberCheck(-1.0f, {"-1200", "0", "-2400"}, kProfile)));
  ProfileCells negative = kProfile;
  negative[5] = "-85.5";
  negative[8] = "-49.6";
  negative[10] = "0";
  EXPECT_TRUE(std::holds_alternative<MemberReport>(
      RunVerticalMemberCheck(1.0f, {"1,200", " 900 ", "2400"}, negative)));
  EXPECT_TRUE(std::holds_alternative<MemberReport>(
      RunHorizontalMemberCheck(1.0f, {"1500", "0", "0"}, kProfile)));
  EXPECT_TRUE(std::holds_alternative<MemberReport>(
      RunHorizontalMemberCheck(1.0f, {"1500", "600", "900"}, kProfile)));
}

// The text cells are written as they stand; the ID and series cells are
// not read at all.
TEST(MemberRefusal, TextCellsAreNeverRefused) {
  ProfileCells cells = kProfile;
  cells[0] = "not a number";
  cells[1] = "";
  cells[2] = "?";
  cells[3] = "";
  EXPECT_TRUE(std::holds_alternative<MemberReport>(
      RunHorizontalMemberCheck(1.0f, {"1500", "2100", "900"}, cells)));
}

}  // namespace
}  // namespace nq
