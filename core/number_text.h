// Number text: the rules by which every number of the report and of the
// result boxes becomes text, and by which typed text becomes a number.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nq {

// The precision class a value is held in. The printed digits depend on it:
// a single value is read back with 7 significant digits, a double with 15.
enum class Precision { Single, Double };

// The text of one number, held in place (no allocation for the lengths
// numbers have; a longer text, such as a huge value with its decimals
// written out, goes to the heap). Converts to a view and to a string.
class NumberText {
 public:
  NumberText() = default;
  std::string_view view() const { return long_.empty() ? std::string_view(short_, size_) : long_; }
  operator std::string_view() const { return view(); }
  operator std::string() const { return std::string(view()); }
  std::size_t size() const { return view().size(); }
  bool operator==(std::string_view text) const { return view() == text; }

 private:
  friend NumberText FormatFixedText(double, Precision, std::string_view);
  friend NumberText FormatGeneralText(double, Precision);
  static constexpr std::size_t kShort = 46;
  char short_[kShort];
  unsigned char size_ = 0;
  std::string long_;
};

// Fixed-decimals text by one of the patterns "0.000", "0.0000", "0.00" or
// "0.000 " (any character after the decimals is copied as it stands).
// Step 1 takes the 7/15-digit decimal text of x, step 2 rounds that decimal
// half away from zero to the pattern's decimals. A negative value that
// rounds to zero is written without a sign.
// Any count of decimals: past the 7/15 significant digits they are zeros.
// A Single value is passed as the float converted to double (exact).
// Non-finite values give "NaN", "Infinity" or "-Infinity" (plus any
// pattern characters after the decimals).
std::string FormatFixed(double x, Precision precision, std::string_view pattern);
// The same text held in place.
NumberText FormatFixedText(double x, Precision precision, std::string_view pattern);

// Shortest text with at most 7 (Single) or 15 (Double) significant digits:
// plain form for decimal exponents -4..P-1, otherwise "1.234568E+07".
// Zero (also -0) is "0". Non-finite values as for FormatFixed.
std::string FormatGeneral(double x, Precision precision);
NumberText FormatGeneralText(double x, Precision precision);

// The shortest text that reads back to x in its precision (a Single value
// to the same float, a Double to the same double), as JSON writes numbers:
// the digits of std::to_chars, plain for up to 15 integer digits and down
// to 0.0001 ("0.55", "20.0", "0.0"), otherwise "1.5e-07", "2e+20"; an
// integral value keeps ".0". Non-finite values as for FormatFixed.
std::string FormatShortest(double x, Precision precision);

// x * 10^n rounded to the nearest integer, ties to even, divided by 10^n.
// Defined for every n: where x * 10^n is beyond a double (more decimals
// than x carries) x is returned; a negative n past every double's
// magnitude gives zero; a rounded value beyond the largest double leaves x.
// A finite x never gives NaN or infinity.
double RoundHalfEven(double x, int decimals);

// The text with the full-width digits, decimal point, minus sign and comma
// ("０".."９", "．", "－", "，") as the ASCII characters NFKC makes of them,
// every other character as it stands: "１４００" is "1400". Every number
// reader below reads its text through it, so a box or a file cell typed
// with a Chinese input method reads as the number it shows.
std::string NarrowNumberText(std::string_view text);

// Value of the number at the start of the text, 0 when there is none (how
// the first version read a height; it now only tells a box without a
// number, read as 0, from one with text after its number).
// Blanks, tabs and line feeds are skipped anywhere; "E"/"D" exponents;
// "&H"/"&O" prefixes at the very start (read unsigned). A dangling
// exponent ("5E", "5E+") ends the number before the letter. Never fails: a
// number too large for a double reads as +/-infinity, one too small as 0.
double ParseLeadingNumber(std::string_view text);

// Value of a text that is a number as ParseNumber reads it, optionally
// followed by one of the given units with or without blanks before it
// ("20m", "20 m", "20米" with the units "m" and "米"). Anything else after
// the number ("1OO", "3.O", "20mm") gives nullopt, as ParseNumber does.
std::optional<double> ParseNumberWithUnit(std::string_view text, Precision precision,
                                          std::initializer_list<std::string_view> units);

// The number of a text as ParseNumber reads it, and the unit of the given
// ones after it ("" for none), with or without blanks between: the first
// unit whose removal leaves a number, so that "20mm" with the units "m" and
// "mm" is 20 mm ("20m" is no number). nullopt when the text is no number
// with or without one of the units.
struct NumberWithUnit {
  double value = 0.0;
  std::string_view unit;  // one of the given units, or empty
};
std::optional<NumberWithUnit> ParseNumberAndUnit(std::string_view text, Precision precision,
                                                 std::span<const std::string_view> units);

// Value of a text that must be a number as a whole ("." decimal point,
// optional exponent, blanks (spaces and tabs) around it ignored). A "," group separator
// only in the usual grouping of the integer part: 1 to 3 digits, then
// groups of exactly 3 ("1,500", "12,345,678.5"; not "1,5", "15,00", ",5",
// nor "0,001", whose first group starts with a zero). Single: rounded straight to the nearest float.
// Empty or malformed text, or a value too large for the precision, gives
// nullopt; a value too small for it reads as zero.
std::optional<double> ParseNumber(std::string_view text, Precision precision);

// Whether a number's one comma reads both as a decimal comma and as a
// group separator ("70,000": 70 or 70000), as it does in a file whose list
// separator is the semicolon. "1,5", "0,500" and "1,500,000" are not.
bool CommaIsAmbiguous(std::string_view text);

}  // namespace nq
