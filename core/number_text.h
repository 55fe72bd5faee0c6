// Number text: the rules by which every number of the report and of the
// result boxes becomes text, and by which typed text becomes a number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nq {

// The precision class a value is held in. The printed digits depend on it:
// a single value is read back with 7 significant digits, a double with 15.
enum class Precision { Single, Double };

// Fixed-decimals text by one of the patterns "0.000", "0.0000", "0.00" or
// "0.000 " (any character after the decimals is copied as it stands).
// Step 1 takes the 7/15-digit decimal text of x, step 2 rounds that decimal
// half away from zero to the pattern's decimals. A negative value that
// rounds to zero is written without a sign.
// A Single value is passed as the float converted to double (exact).
// Non-finite values give "NaN", "Infinity" or "-Infinity" (plus any
// pattern characters after the decimals).
std::string FormatFixed(double x, Precision precision, std::string_view pattern);

// Shortest text with at most 7 (Single) or 15 (Double) significant digits:
// plain form for decimal exponents -4..P-1, otherwise "1.234568E+07".
// Zero (also -0) is "0". Non-finite values as for FormatFixed.
std::string FormatGeneral(double x, Precision precision);

// x * 10^n rounded to the nearest integer, ties to even, divided by 10^n.
double RoundHalfEven(double x, int decimals);

// Value of the number at the start of the text, 0 when there is none.
// Blanks, tabs and line feeds are skipped anywhere; "E"/"D" exponents;
// "&H"/"&O" prefixes at the very start (read unsigned). A dangling
// exponent ("5E", "5E+") ends the number before the letter. Never fails: a
// number too large for a double reads as +/-infinity, one too small as 0.
double ParseLeadingNumber(std::string_view text);

// Value of a text that must be a number as a whole ("." decimal point,
// "," group separator between integer digits, optional exponent, blanks
// around it ignored). Single: rounded straight to the nearest float.
// Empty or malformed text, or a value too large for the precision, gives
// nullopt; a value too small for it reads as zero.
std::optional<double> ParseNumber(std::string_view text, Precision precision);

}  // namespace nq
