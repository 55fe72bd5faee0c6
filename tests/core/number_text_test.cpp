// Number text: the fixed and general forms of the report, the tie rule of
// RoundHalfEven, and the two readings of typed text.
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace nq {
namespace {

constexpr Precision kS = Precision::Single;
constexpr Precision kD = Precision::Double;

// A single-precision value as the report passes it: the float, widened.
double S(float f) { return static_cast<double>(f); }

struct FixedCase {
  double x;
  Precision precision;
  const char* pattern;
  const char* expected;
};

TEST(FormatFixed, PatternsAndRounding) {
  const FixedCase cases[] = {
      // The worked examples.
      {S(0.0155f), kS, "0.000", "0.016"},
      {2.675, kD, "0.00", "2.68"},
      {0.0625, kD, "0.000", "0.063"},
      {1234.5, kD, "0.000", "1234.500"},
      {S(1234.5f), kS, "0.000", "1234.500"},
      {0.9995, kD, "0.000", "1.000"},
      // The same stored float read at double precision keeps its binary
      // noise: 0.0154999997466803 rounds down.
      {S(0.0155f), kD, "0.000", "0.015"},
      // Every pattern in use.
      {0.12345, kD, "0.0000", "0.1235"},
      {S(0.8f), kS, "0.0000", "0.8000"},
      {1.5, kD, "0.00", "1.50"},
      {1.5, kD, "0.000 ", "1.500 "},
      {S(2.0005f), kS, "0.000 ", "2.001 "},
      // Half away from zero on the decimal text, also for negatives.
      {0.0005, kD, "0.000", "0.001"},
      {0.00049999, kD, "0.000", "0.000"},
      {-2.675, kD, "0.00", "-2.68"},
      {-1.2345, kD, "0.000", "-1.235"},
      {-1.2344, kD, "0.000", "-1.234"},
      // Carries into a new integer digit.
      {9.9996, kD, "0.000", "10.000"},
      {999.9995, kD, "0.000", "1000.000"},
      {S(0.99999f), kS, "0.0000", "1.0000"},
      // Zero, and negatives that round to zero: no sign.
      {0.0, kD, "0.000", "0.000"},
      {-0.0, kD, "0.000", "0.000"},
      {-0.0004, kD, "0.000", "0.000"},
      {S(-0.0004f), kS, "0.00", "0.00"},
      {-0.0005, kD, "0.000", "-0.001"},
      // Magnitudes far from the decimals.
      {1e-10, kD, "0.000", "0.000"},
      {S(123456789.0f), kS, "0.000", "123456800.000"},
      {1e20, kD, "0.00", "100000000000000000000.00"},
      {123456789012.345678, kD, "0.00", "123456789012.35"},
      {0.5, kD, "0.00", "0.50"},
      {S(0.1f), kS, "0.000", "0.100"},
      {S(0.1f), kD, "0.000", "0.100"},
      // Either side of the longest text held in place (38 digits before
      // the rounding): the same rule.
      {1.5e34, kD, "0.000", "15000000000000000000000000000000000.000"},
      {-1.5e34, kD, "0.000", "-15000000000000000000000000000000000.000"},
      {1.5e35, kD, "0.000", "150000000000000000000000000000000000.000"},
      {9.99999999999999e34, kD, "0.000", "99999999999999900000000000000000000.000"},
      {S(3.4028235e38f), kS, "0.0", "340282300000000000000000000000000000000.0"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(FormatFixed(c.x, c.precision, c.pattern), c.expected)
        << "x=" << c.x << " pattern=\"" << c.pattern << "\"";
    EXPECT_EQ(FormatFixedText(c.x, c.precision, c.pattern).view(), c.expected);
  }
}

struct GeneralCase {
  double x;
  Precision precision;
  const char* expected;
};

TEST(FormatGeneral, ShortestText) {
  const GeneralCase cases[] = {
      // The worked examples.
      {S(0.35f), kS, "0.35"},
      {S(1.0f / 3.0f), kS, "0.3333333"},
      {1.0 / 3.0, kD, "0.333333333333333"},
      {1500.0 / 1000.0, kD, "1.5"},
      {S(0.8f), kS, "0.8"},
      {S(3.0f), kS, "3"},
      {S(0.0934f), kS, "0.0934"},
      // A single value is read back with 7 digits, not its expansion.
      {S(0.1f), kS, "0.1"},
      {S(1.1f), kS, "1.1"},
      {S(1.1f), kD, "1.10000002384186"},
      // The limits of the plain form.
      {0.00001, kD, "1E-05"},
      {0.0001, kD, "0.0001"},
      {S(0.000012345f), kS, "1.2345E-05"},
      {S(1234567.0f), kS, "1234567"},
      {S(12345678.0f), kS, "1.234568E+07"},
      {S(10000000.0f), kS, "1E+07"},
      {S(9999999.0f), kS, "9999999"},
      {123456789012345.0, kD, "123456789012345"},
      {1e15, kD, "1E+15"},
      {1e100, kD, "1E+100"},
      {1.5e-300, kD, "1.5E-300"},
      {-2.5e-7, kD, "-2.5E-07"},
      // Rounding that moves the exponent into the plain range.
      {0.00009999999999999995, kD, "0.0001"},
      {S(0.000099999999f), kS, "0.0001"},
      // Signs and zeros.
      {-2.5, kD, "-2.5"},
      {S(-0.35f), kS, "-0.35"},
      {0.0, kD, "0"},
      {-0.0, kD, "0"},
      {-0.0, kS, "0"},
      {100.0, kD, "100"},
      {S(0.05f), kS, "0.05"},
  };
  for (const GeneralCase& c : cases) {
    EXPECT_EQ(FormatGeneral(c.x, c.precision), c.expected) << "x=" << c.x;
  }
}

TEST(NumberText, NonFiniteValuesHaveAText) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(FormatGeneral(inf, kS), "Infinity");
  EXPECT_EQ(FormatGeneral(-inf, kD), "-Infinity");
  EXPECT_EQ(FormatGeneral(nan, kD), "NaN");
  EXPECT_EQ(FormatFixed(-inf, kS, "0.000"), "-Infinity");
  EXPECT_EQ(FormatFixed(nan, kD, "0.000 "), "NaN ");
}

TEST(RoundHalfEven, TiesGoToEven) {
  const struct {
    double x;
    int decimals;
    double expected;
  } cases[] = {
      {0.0625, 3, 0.062}, {0.1875, 3, 0.188}, {2.5, 0, 2.0},     {3.5, 0, 4.0},
      {-2.5, 0, -2.0},    {-0.0625, 3, -0.062}, {0.7504, 3, 0.75}, {1.2346, 3, 1.235},
      {0.0, 3, 0.0},      {12.0, 2, 12.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.x, c.decimals), c.expected) << c.x << " to " << c.decimals;
  }
  // The two tie rules side by side on the same value.
  EXPECT_EQ(FormatGeneral(RoundHalfEven(0.0625, 3), kD), "0.062");
  EXPECT_EQ(FormatFixed(0.0625, kD, "0.000"), "0.063");
}

// Every digit count has a result: no loop over a huge count, no negation
// of INT_MIN, and no NaN or infinity out of a finite value.
TEST(RoundHalfEven, DefinedForEveryDigitCount) {
  const int kMax = std::numeric_limits<int>::max();
  const int kMin = std::numeric_limits<int>::min();
  const double big = std::numeric_limits<double>::max();
  const double tiny = std::numeric_limits<double>::denorm_min();
  const struct {
    double x;
    int decimals;
    double expected;
  } cases[] = {
      // More decimals than the value carries: unchanged.
      {0.0625, 400, 0.0625},   {0.0625, kMax, 0.0625}, {tiny, 330, tiny},
      {big, 5, big},           {-big, 1, -big},        {0.0, kMax, 0.0},
      // Places beyond every magnitude: zero (with the sign of x).
      {1234.5, -400, 0.0},     {-1234.5, kMin, -0.0},  {big, kMin, 0.0},
      // Ordinary negative counts round to tens, hundreds, ...
      {1250.0, -2, 1200.0},    {1350.0, -2, 1400.0},   {-15.0, -1, -20.0},
      // A rounded value past the largest double cannot be held.
      {big, -308, big},
  };
  for (const auto& c : cases) {
    const double r = RoundHalfEven(c.x, c.decimals);
    EXPECT_TRUE(std::isfinite(r)) << c.x << " to " << c.decimals;
    EXPECT_EQ(r, c.expected) << c.x << " to " << c.decimals;
    EXPECT_EQ(std::signbit(r), std::signbit(c.expected)) << c.x << " to " << c.decimals;
  }
}

// The fixed form by its two steps, done here on the text std::to_chars
// makes: the 7/15-digit scientific text of x, then its decimal digits cut
// to the pattern's decimals, rounded half away from zero by the first digit
// cut off; no sign on a value that rounds to zero.
std::string TwoStepFixed(double x, Precision precision, int decimals) {
  const int sig = precision == kS ? 7 : 15;
  char buf[64];
  const char* end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, sig - 1).ptr;
  std::string text(buf, static_cast<std::size_t>(end - buf));
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const std::size_t e = text.find('e');
  const int exponent = std::stoi(text.substr(e + 1));
  std::string digits = text.substr(0, e);
  digits.erase(1, 1);  // the point after the first digit
  // Digits of x × 10^decimals before its point, one '0' ahead for a carry.
  const long long keep = exponent + decimals + 1;
  std::string scaled = "0";
  if (keep >= sig) {
    scaled += digits + std::string(static_cast<std::size_t>(keep - sig), '0');
  } else if (keep >= 0) {
    scaled += digits.substr(0, static_cast<std::size_t>(keep));
    if (digits[static_cast<std::size_t>(keep)] >= '5') {
      std::size_t k = scaled.size();
      while (scaled[--k] == '9') scaled[k] = '0';
      ++scaled[k];
    }
  }
  while (scaled.size() < static_cast<std::size_t>(decimals) + 1) scaled.insert(0, "0");
  while (scaled.size() > static_cast<std::size_t>(decimals) + 1 && scaled[0] == '0') scaled.erase(0, 1);
  std::string out = scaled.substr(0, scaled.size() - decimals);
  if (decimals > 0) out += "." + scaled.substr(scaled.size() - decimals);
  const bool zero = scaled.find_first_not_of('0') == std::string::npos;
  return (negative && !zero ? "-" : "") + out;
}

// Values of every magnitude the reports print, ties of the cut included
// (k/2000, k/16), single and double, against the two steps above.
TEST(FormatFixed, EveryMagnitudeByTheTwoSteps) {
  std::mt19937_64 random(20261221);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-14, 17);
  std::uniform_int_distribution<int> tie(-200000, 200000);
  const struct {
    const char* pattern;
    int decimals;
    const char* suffix;
  } patterns[] = {{"0", 0, ""},        {"0.0", 1, ""},        {"0.00", 2, ""},   {"0.000", 3, ""},
                  {"0.0000", 4, ""},   {"0.00000", 5, ""},    {"0.000 ", 3, " "}};
  for (int i = 0; i < 200000; ++i) {
    double x = i % 3 == 0   ? tie(random) / (i % 2 ? 2000.0 : 16.0)
               : i % 3 == 1 ? mantissa(random) * std::pow(10.0, exponent(random))
                            : -mantissa(random) * std::pow(10.0, exponent(random) / 4);
    const Precision precision = i % 2 ? kS : kD;
    if (precision == kS) x = S(static_cast<float>(x));
    if (x == 0.0) continue;
    const auto& p = patterns[i % std::size(patterns)];
    ASSERT_EQ(FormatFixedText(x, precision, p.pattern).view(), TwoStepFixed(x, precision, p.decimals) + p.suffix)
        << x << " by " << p.pattern << (precision == kS ? " single" : " double");
  }
}

// A pattern with more decimals than the precision can fill gets zeros after
// the significant digits, however long it is.
TEST(FormatFixed, PatternLongerThanThePrecision) {
  const std::string ten = "0." + std::string(10, '0');
  EXPECT_EQ(FormatFixed(S(0.1f), kS, ten), "0.1000000000");
  EXPECT_EQ(FormatFixed(1.0 / 3.0, kD, "0." + std::string(20, '0')), "0.33333333333333300000");
  const std::string many = "0." + std::string(100, '0');
  EXPECT_EQ(FormatFixed(1.5, kD, many), "1.5" + std::string(99, '0'));
  EXPECT_EQ(FormatFixed(-2.0, kD, many + " "), "-2." + std::string(100, '0') + " ");
  EXPECT_EQ(FormatFixed(1e-300, kD, many), "0." + std::string(100, '0'));
  const std::string huge = "0." + std::string(400, '0');
  const std::string tiny = FormatFixed(5e-324, kD, huge);
  EXPECT_EQ(tiny.size(), 402u);
  EXPECT_EQ(tiny.substr(0, 328), "0." + std::string(323, '0') + "494");
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::max(), kD, "0.0"),
            "179769313486232" + std::string(294, '0') + ".0");
  // No pattern at all: the integer text.
  EXPECT_EQ(FormatFixed(2.5, kD, ""), "3");
}

TEST(ParseLeadingNumber, ReadsTheLeadingNumber) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      // The worked examples.
      {"350N", 350.0},
      {"", 0.0},
      {"1 200", 1200.0},
      {"12abc", 12.0},
      {"abc", 0.0},
      // Blanks, tabs and line feeds are skipped anywhere; CR is not.
      {" \t\n12.5", 12.5},
      {"1 2 5 . 5 e 1", 1255.0},
      {"1\r2", 1.0},
      // Sign, point, fraction.
      {"-3.5", -3.5},
      {"+4", 4.0},
      {".5", 0.5},
      {"-.5", -0.5},
      {"5.", 5.0},
      {".", 0.0},
      {"-", 0.0},
      {"--5", 0.0},
      {"1.2.3", 1.2},
      {"1,200", 1.0},
      {"0.1", 0.1},
      // Exponents, E or D in either case; a dangling one stops before it.
      {"1E3", 1000.0},
      {"1D3", 1000.0},
      {"1e-2", 0.01},
      {"2d+2", 200.0},
      {"5E", 5.0},
      {"5E+", 5.0},
      {"5Ex", 5.0},
      {"5E+3x", 5000.0},
      // Radix prefixes at the very start, read unsigned.
      {"&H10", 16.0},
      {"&hff", 255.0},
      {"&HFFFF", 65535.0},
      {"&HFFFFFFFF", 4294967295.0},
      {"&O17", 15.0},
      {"&o8", 0.0},
      {"&H", 0.0},
      {"&Hxyz", 0.0},
      {" &H1 0", 16.0},
      {"1&H10", 1.0},
      {"-&H10", 0.0},
      {"&17", 0.0},
      // Out of range.
      {"1E400", inf},
      {"-1E400", -inf},
      {"1E-400", 0.0},
      // Full-width digits read as the digits they show; other full-width
      // characters (the letter Ｈ) do not.
      {"\xEF\xBC\x91\xEF\xBC\x92", 12.0},
      {"&\xEF\xBC\xA8\xEF\xBC\x91", 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseLeadingNumber(c.text), c.expected) << "text=\"" << c.text << "\"";
  }
}

// A box with a unit of its own ("m" or "米" after the height) takes the
// unit after the number and nothing else: a letter typed for a digit must
// not cut the number short.
TEST(ParseNumberWithUnit, TakesTheBoxUnitAndNothingElse) {
  const std::optional<double> none;
  const struct {
    const char* text;
    std::optional<double> expected;
  } cases[] = {
      {"20", 20.0},
      {"20m", 20.0},
      {"20 m", 20.0},
      {"20\tm", 20.0},
      {"20米", 20.0},
      {"20 米 ", 20.0},
      {" 20.5 ", 20.5},
      {"\t20\t", 20.0},
      {"1,500m", 1500.0},
      {"-3m", -3.0},
      {"1e2m", 100.0},
      // Typos read by their leading number before: letter O for zero,
      // a radix prefix, a second unit, text after the unit.
      {"1OO", none},
      {"3.O", none},
      {"&H14", none},
      {"20mm", none},
      {"20m m", none},
      {"20m5", none},
      {"m20", none},
      {"m", none},
      {"米", none},
      {"20M", none},
      {"20cm", none},
      {"12abc", none},
      {"1.2.3", none},
      {"1.5e", none},
      {"1D2", none},
      {"2 0", none},
      {"1,5", none},
      {"", none},
      {" ", none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseNumberWithUnit(c.text, kD, {"m", "米"}), c.expected) << "text=\"" << c.text << "\"";
  }
}

// The shortest text that reads back to the value in its precision, laid
// out as JSON writers do (an integral value keeps ".0").
TEST(FormatShortest, ShortestDigitsOfTheFloatOrTheDouble) {
  const struct {
    double x;
    Precision precision;
    const char* text;
  } cases[] = {
      {S(0.55f), kS, "0.55"},
      {S(0.55f), kD, "0.550000011920929"},
      {0.55, kD, "0.55"},
      {S(1.105f), kS, "1.105"},
      {S(0.0076923077f), kS, "0.0076923077"},
      {S(28.0f), kS, "28.0"},
      {S(16777216.0f), kS, "16777216.0"},
      {S(1.5e-7f), kS, "1.5e-07"},
      {S(std::numeric_limits<float>::max()), kS, "3.4028235e+38"},
      {1.0 / 3.0, kD, "0.3333333333333333"},
      {5.0, kD, "5.0"},
      {0.0001, kD, "0.0001"},
      {0.00001, kD, "1e-05"},
      {123456789012345.0, kD, "123456789012345.0"},
      {1234567890123456.0, kD, "1.234567890123456e+15"},
      {1e23, kD, "1e+23"},
      {-2.5, kD, "-2.5"},
      {0.0, kD, "0.0"},
      {-0.0, kS, "-0.0"},
      {5e-324, kD, "5e-324"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatShortest(c.x, c.precision), c.text) << c.text;
  }
  EXPECT_EQ(FormatShortest(std::numeric_limits<double>::infinity(), kD), "Infinity");
}

// Full-width digits, point, minus and comma (as a Chinese input method
// types them) read as the characters NFKC makes of them; nothing else does.
TEST(NarrowNumberText, FullWidthDigitsPointMinusAndComma) {
  EXPECT_EQ(NarrowNumberText("０１２３４５６７８９"), "0123456789");
  EXPECT_EQ(NarrowNumberText("－１，２００．５"), "-1,200.5");
  EXPECT_EQ(NarrowNumberText("１４００mm"), "1400mm");
  // Other characters, also the full-width letters, plus and blank, stay.
  EXPECT_EQ(NarrowNumberText("＋Ｅ　米。"), "＋Ｅ　米。");
  EXPECT_EQ(NarrowNumberText("1.5"), "1.5");
  // A cut sequence at the end stays as it stands.
  EXPECT_EQ(NarrowNumberText("1\xEF\xBC"), "1\xEF\xBC");
}

TEST(ParseNumber, ReadsFullWidthTextAsItsDigits) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"１４００", 1400.0}, {"８０", 80.0},        {"０．５５", 0.55}, {"－３５０", -350.0},
      {"１，２００", 1200.0}, {"1２.５", 12.5}, {" ３ ", 3.0},        {"１e３", 1000.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseNumber(c.text, kD), c.expected) << c.text;
    EXPECT_EQ(ParseNumber(c.text, kS), S(static_cast<float>(c.expected))) << c.text;
  }
  EXPECT_EQ(ParseNumber("１，５", kD), std::nullopt);  // a decimal comma, full-width or not
  EXPECT_EQ(ParseLeadingNumber("２０ｍ"), 20.0);
  EXPECT_EQ(ParseNumberWithUnit("８０m", kD, {"m", "米"}), 80.0);
  EXPECT_EQ(ParseNumberWithUnit("８０ 米", kD, {"m", "米"}), 80.0);
  EXPECT_TRUE(CommaIsAmbiguous("７０，０００"));
  EXPECT_FALSE(CommaIsAmbiguous("１，５"));
}

// The unit after a number: the first of the list whose removal leaves a
// number, so that a unit ending in another one is told apart ("20mm" is not
// "20m" followed by "m").
TEST(ParseNumberAndUnit, NamesTheUnitFound) {
  const std::string_view units[] = {"m", "mm", "kN/m^2", "N/m^2"};
  const struct {
    const char* text;
    std::optional<double> value;
    std::string_view unit;
  } cases[] = {
      {"20", 20.0, ""},       {"20m", 20.0, "m"},        {"20 mm", 20.0, "mm"},
      {"２０mm ", 20.0, "mm"}, {"0.55kN/m^2", 0.55, "kN/m^2"}, {"550N/m^2", 550.0, "N/m^2"},
      {"20cm", std::nullopt, ""}, {"mm", std::nullopt, ""}, {"20m m", std::nullopt, ""},
      {"kN/m^2", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const std::optional<NumberWithUnit> got = ParseNumberAndUnit(c.text, kD, units);
    ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
    if (!got) continue;
    EXPECT_EQ(got->value, *c.value) << c.text;
    EXPECT_EQ(got->unit, c.unit) << c.text;
  }
}

// Spaces and tabs around a number count alike; inside it neither does.
TEST(ParseNumber, TakesSpacesAndTabsAroundTheNumberAlike) {
  for (const char* text : {" 12.5", "12.5 ", "\t12.5", "12.5\t", " \t12.5\t "}) {
    EXPECT_EQ(ParseNumber(text, kD), 12.5) << "text=\"" << text << "\"";
  }
  for (const char* text : {"12 .5", "12\t.5", "\n12.5", "12.5\r"}) {
    EXPECT_EQ(ParseNumber(text, kD), std::nullopt) << "text=\"" << text << "\"";
  }
}

TEST(ParseNumber, AcceptsWholeNumbers) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"1.5", 1.5},
      {"  1.5  ", 1.5},
      {"1,200", 1200.0},
      {"1,500", 1500.0},
      {"12,345,678.5", 12345678.5},
      {"123,456", 123456.0},
      {"1,234,567.5", 1234567.5},
      {"1500", 1500.0},
      {"-1,200", -1200.0},
      {"5.", 5.0},
      {".5", 0.5},
      {"-.5", -0.5},
      {"+2", 2.0},
      {"-2", -2.0},
      {"0", 0.0},
      {"007", 7.0},
      {"1e3", 1000.0},
      {"1E+3", 1000.0},
      {"2.5e-2", 0.025},
      {"5.e1", 50.0},
      {"1,200e1", 12000.0},
      {"0.1", 0.1},
      {"1e-400", 0.0},
  };
  for (const auto& c : cases) {
    std::optional<double> v = ParseNumber(c.text, kD);
    ASSERT_TRUE(v.has_value()) << "text=\"" << c.text << "\"";
    EXPECT_EQ(*v, c.expected) << "text=\"" << c.text << "\"";
  }
}

TEST(ParseNumber, RefusesEverythingElse) {
  const char* bad[] = {
      "",      "   ",   "abc",   "1.5x",    "x1.5",  ",1",    "1,",   "1,,2", "1.2,3",
      "1,.5",  "&H10",  "1D3",   "1\t2",    "\n1",   "1\n",   "1 2",  "1e",   "1e+",
      "1e3.5", "--1",   "+-1",   ".",       "-",     "+",     "1.2.3", "e5",  "inf",
      "nan",   "0x10",  "1e400", "-1e400",
      "1\xC2\xA0",  // no-break space
      "\xD9\xA3",   // Arabic-Indic three: NFKC keeps it, and so does the reader
      "\xEF\xBC\x8B\xEF\xBC\x92",  // full-width plus and two: only the digits, point, minus, comma
      "1\xE3\x80\x82\xEF\xBC\x95",  // 1。5: the ideographic full stop is no point
      // A group separator outside the usual grouping: a "," typed for the
      // decimal point is not read as a tenfold value.
      "1,5",   "1,50",  "15,00", ",5",    "1,2",   "1234,567", "1,5000", "1,500,00",
      "-1,5",  "1,50e3", "1,5.0", "12,34,567",
      // Nor does a grouped number start with a zero: "0,001" meant 0.001.
      "0,001", "0,500", "00,500", "012,345",
  };
  for (const char* text : bad) {
    EXPECT_EQ(ParseNumber(text, kD), std::nullopt) << "text=\"" << text << "\"";
    EXPECT_EQ(ParseNumber(text, kS), std::nullopt) << "text=\"" << text << "\"";
  }
}

TEST(ParseNumber, SingleRoundsTheTextStraightToFloat) {
  EXPECT_EQ(ParseNumber("0.1", kS), S(0.1f));
  EXPECT_EQ(ParseNumber("0.0155", kS), S(0.0155f));
  EXPECT_EQ(ParseNumber("1,200.5", kS), S(1200.5f));
  // Just below the midpoint between 1+2^-23 and 1+2^-22: the text rounds
  // down, while a detour through double lands on the midpoint and rounds up.
  const char* near_tie = "1.00000017881393432617187499";
  EXPECT_EQ(ParseNumber(near_tie, kS), 1.0 + std::ldexp(1.0, -23));
  EXPECT_EQ(S(static_cast<float>(*ParseNumber(near_tie, kD))), 1.0 + std::ldexp(1.0, -22));
  // Overflow refuses; underflow is zero (a zero divisor for the checks).
  EXPECT_EQ(ParseNumber("3.5e38", kS), std::nullopt);
  EXPECT_EQ(ParseNumber("-1e39", kS), std::nullopt);
  EXPECT_EQ(ParseNumber("3.5e38", kD), 3.5e38);
  EXPECT_EQ(ParseNumber("3.4028234e38", kS), S(std::numeric_limits<float>::max()));
  EXPECT_EQ(ParseNumber("1e-50", kS), 0.0);
  EXPECT_EQ(ParseNumber("1e-40", kS), S(1e-40f));
}

// The decimal point is "." and the group separator "," whatever the
// process locale says.
TEST(NumberText, IgnoresTheProcessLocale) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8", ""};
  for (const char* name : names) {
    if (std::setlocale(LC_ALL, name) != nullptr) break;
  }
  EXPECT_EQ(FormatFixed(1234.5, kD, "0.000"), "1234.500");
  EXPECT_EQ(FormatGeneral(S(0.35f), kS), "0.35");
  EXPECT_EQ(FormatGeneral(1.5e-7, kD), "1.5E-07");
  EXPECT_EQ(ParseLeadingNumber("3.5"), 3.5);
  EXPECT_EQ(ParseNumberWithUnit("3.5m", kD, {"m"}), 3.5);
  EXPECT_EQ(ParseNumber("1,200.5", kD), 1200.5);
  EXPECT_EQ(ParseNumber("1.5", kS), 1.5);
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace nq
