// The section calculator against the shipped rectangular tubes (computed
// from their codes H×B×w with the same formulas, stored with two decimals)
// and against sections worked out by hand.
#include "calc/section_properties.h"

#include <gtest/gtest.h>

#include <string>

namespace nq::calc {
namespace {

// The shipped tubes of the sample library: code, Ix, Wx, Ss, t.
struct ShippedTube {
  const char* code;
  const char* Ix;
  const char* Wx;
  const char* Ss;
  const char* t;
};
const ShippedTube kShippedTubes[] = {
    {"50×30×1.4", "7.42", "2.97", "1.80", "2.8"},    {"50×40×1.6", "10.23", "4.09", "2.42", "3.2"},
    {"60×40×1.6", "15.80", "5.27", "3.16", "3.2"},   {"60×50×2.0", "22.68", "7.56", "4.47", "4"},
    {"70×40×1.8", "25.53", "7.29", "4.44", "3.6"},   {"70×50×2.0", "32.71", "9.35", "5.58", "4"},
    {"80×50×2.0", "45.06", "11.26", "6.79", "4"},    {"90×50×2.0", "59.93", "13.32", "8.10", "4"},
    {"100×50×2.5", "95.15", "19.03", "11.73", "5"},  {"120×60×3.0", "197.31", "32.88", "20.28", "6"},
    {"60×40×3", "27.39", "9.13", "5.61", "6"},       {"80×40×3", "55.85", "13.96", "8.73", "6"},
    {"100×50×4", "144.13", "28.83", "18.06", "8"},   {"120×60×4", "255.20", "42.53", "26.46", "8"},
};

// "50×30×1.4" -> {"50", "30", "1.4"}
std::vector<std::string> SplitCode(const std::string& code) {
  static const std::string kTimes = "×";
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = code.find(kTimes, start)) != std::string::npos; start = at + kTimes.size()) {
    parts.push_back(code.substr(start, at - start));
  }
  parts.push_back(code.substr(start));
  return parts;
}

SectionTexts Texts(SectionShape shape, std::vector<std::string> dims) {
  const auto result = ComputeSection({shape, std::move(dims)});
  if (!result) {
    ADD_FAILURE() << result.error;
    return {};
  }
  return SectionPropertyTexts(*result.value);
}

TEST(SectionPropertiesTest, GivesTheShippedTubesTheirTableValues) {
  for (const ShippedTube& tube : kShippedTubes) {
    const SectionTexts got = Texts(SectionShape::kRectangularTube, SplitCode(tube.code));
    EXPECT_EQ(got.Ix, tube.Ix) << tube.code;
    EXPECT_EQ(got.Wx, tube.Wx) << tube.code;
    EXPECT_EQ(got.Ss, tube.Ss) << tube.code;
    EXPECT_EQ(got.t, tube.t) << tube.code;
  }
}

// Worked by hand:
// I 100×50, tw 5, tf 8: Ix = 2·(50·8³/12 + 50·8·46²) + 5·84³/12
//   = 1 697 066.7 + 246 960 = 1 944 026.7 mm⁴; Wx = Ix / 50 = 38 880.5 mm³;
//   Ss = 50·8·46 + 5·42·21 = 18 400 + 4 410 = 22 810 mm³;
//   A = 2·50·8 + 84·5 = 1 220 mm².
// The channel of the same dimensions has the same values about this axis.
// Round tube 60 × 3: Ss = (60³ − 54³)/12 = 58 536/12 = 4 878 mm³;
//   Ix = π(60⁴ − 54⁴)/64 = π·4 456 944/64 = 218 779.7 mm⁴;
//   Wx = Ix/30 = 7 292.7 mm³; A = π(60² − 54²)/4 = 537.2 mm²; t = 2·3.
// Tube 100×50×2.5: A = 100·50 − 95·45 = 725 mm².
TEST(SectionPropertiesTest, SectionsWorkedByHand) {
  const struct {
    const char* name;
    SectionShape shape;
    std::vector<std::string> dims;
    SectionTexts want;
  } cases[] = {
      {"I section", SectionShape::kISection, {"100", "50", "5", "8"},
       {.Ix = "194.40", .Wx = "38.88", .Ss = "22.81", .t = "5", .A = "12.20"}},
      {"channel", SectionShape::kChannel, {"100", "50", "5", "8"},
       {.Ix = "194.40", .Wx = "38.88", .Ss = "22.81", .t = "5", .A = "12.20"}},
      {"round tube", SectionShape::kRoundTube, {"60", "3"},
       {.Ix = "21.88", .Wx = "7.29", .Ss = "4.88", .t = "6", .A = "5.37"}},
      {"tube area", SectionShape::kRectangularTube, {"100", "50", "2.5"},
       {.Ix = "95.15", .Wx = "19.03", .Ss = "11.73", .t = "5", .A = "7.25"}},
  };
  for (const auto& c : cases) {
    const SectionTexts got = Texts(c.shape, c.dims);
    EXPECT_EQ((std::vector{got.Ix, got.Wx, got.Ss, got.t, got.A}),
              (std::vector{c.want.Ix, c.want.Wx, c.want.Ss, c.want.t, c.want.A}))
        << c.name;
  }
}

TEST(SectionPropertiesTest, UnusableDimensionsAreRefusedByName) {
  const struct {
    SectionShape shape;
    std::vector<std::string> dims;
    const char* field;
  } cases[] = {
      {SectionShape::kRectangularTube, {"abc", "30", "1.4"}, "截面高 H"},
      {SectionShape::kRectangularTube, {"50", "", "1.4"}, "截面宽 B"},
      {SectionShape::kRectangularTube, {"50", "30", "0"}, "壁厚 w"},
      {SectionShape::kRectangularTube, {"50", "30", "-1"}, "壁厚 w"},
      {SectionShape::kRectangularTube, {"50", "30", "15"}, "壁厚 w"},  // no hollow across B
      {SectionShape::kISection, {"100", "50", "5", "50"}, "翼缘厚 tf"},
      {SectionShape::kChannel, {"100", "50", "50", "8"}, "腹板厚 tw"},
      {SectionShape::kRoundTube, {"60", "30"}, "壁厚 t"},
      {SectionShape::kRoundTube, {"1e400", "3"}, "外径 D"},
  };
  for (const auto& c : cases) {
    const auto result = ComputeSection({c.shape, c.dims});
    ASSERT_FALSE(result) << c.field;
    EXPECT_EQ(result.field, c.field);
    EXPECT_NE(result.error.find(c.field), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace nq::calc
