#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace nq {
namespace {

int SignificantDigits(Precision precision) { return precision == Precision::Single ? 7 : 15; }

// The value of x rounded to `digits` significant decimal digits (ties to
// even on the exact binary value): the digit string without a point, and
// the decimal exponent of its first digit. x must be finite and non-zero.
struct DecimalDigits {
  bool negative = false;
  char digits[16] = {};  // `count` characters, first one non-zero
  int count = 0;
  int exponent = 0;      // value = d1.d2d3... * 10^exponent
};

// The exact way for the usual magnitudes: x = m × 2^e with m an integer
// of 53 bits, so x × 10^k is the integer m × 10^k (128 bits for k up to 22)
// shifted right by -e, rounded half to even on the exact remainder: the
// digits std::to_chars gives, without its general machinery, as the
// integer q of `digits` digits (q × 10^(exponent-digits+1) = |x| rounded).
// false where the scaled value would not fit (very large or very small x).
struct ScaledDigits {
  std::uint64_t q = 0;
  int exponent = 0;  // of the first digit
  bool negative = false;
};
constexpr std::uint64_t kPow10[] = {1ull,
                                    10ull,
                                    100ull,
                                    1000ull,
                                    10000ull,
                                    100000ull,
                                    1000000ull,
                                    10000000ull,
                                    100000000ull,
                                    1000000000ull,
                                    10000000000ull,
                                    100000000000ull,
                                    1000000000000ull,
                                    10000000000000ull,
                                    100000000000000ull,
                                    1000000000000000ull,
                                    10000000000000000ull,
                                    100000000000000000ull,
                                    1000000000000000000ull,
                                    10000000000000000000ull};

bool ScaledDecimal(double x, int digits, ScaledDigits& out) {
  __extension__ typedef unsigned __int128 U128;  // GCC and clang both have it
  const auto pow10 = [&](int k) -> U128 {
    return k <= 19 ? U128(kPow10[k]) : U128(kPow10[19]) * kPow10[k - 19];
  };
  if (digits < 1 || digits > 17) return false;
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0 || biased == 0x7FF) return false;  // subnormal (or not finite)
  const std::uint64_t m = (bits & ((1ull << 52) - 1)) | (1ull << 52);
  const int e = biased - 1075;  // |x| = m × 2^e exactly, m of 53 bits
  const int e2 = e + 53;        // 2^(e2-1) <= |x| < 2^e2
  // floor(log10 a) is this or one more: 2^(e2-1) <= a < 2^e2. The
  // integer form of floor(n × log10 2) holds for every exponent a double
  // has (|n| < 1100).
  int E = ((e2 - 1) * 78913) >> 18;
  const U128 limit = U128(kPow10[digits]);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int k = digits - 1 - E;
    if (k < 0 || k > 22 || e > 0 || -e > 120) return false;
    const U128 P = U128(m) * pow10(k);
    const int s = -e;
    U128 q = s == 0 ? P : P >> s;
    if (q >= limit) {  // one digit more than thought: the exponent is one higher
      ++E;
      continue;
    }
    if (s > 0) {
      const U128 r = P & ((U128(1) << s) - 1);
      const U128 half = U128(1) << (s - 1);
      if (r > half || (r == half && (q & 1) != 0)) ++q;
    }
    if (q == limit) {  // rounded up to the next power of ten
      q = U128(kPow10[digits - 1]);
      ++E;
    }
    out.q = static_cast<std::uint64_t>(q);
    out.exponent = E;
    out.negative = std::signbit(x);
    return true;
  }
  return false;
}

bool ScaledDecimalDigits(double x, int digits, DecimalDigits& out) {
  ScaledDigits s;
  if (!ScaledDecimal(x, digits, s)) return false;
  std::uint64_t v = s.q;
  for (int i = digits - 1; i >= 0; --i) {
    out.digits[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  out.count = digits;
  out.exponent = s.exponent;
  out.negative = s.negative;
  return true;
}

// v / 10^k with its remainder, k from 0 to 19, each by a constant divisor
// (which the compiler turns into a multiplication; a division by a
// variable takes many times longer).
template <std::size_t K>
std::uint64_t DivideByPow10(std::uint64_t v, std::uint64_t& remainder) {
  remainder = v % kPow10[K];
  return v / kPow10[K];
}
template <std::size_t... K>
constexpr auto DividersOf(std::index_sequence<K...>) {
  return std::array<std::uint64_t (*)(std::uint64_t, std::uint64_t&), sizeof...(K)>{&DivideByPow10<K>...};
}
constexpr auto kDividePow10 = DividersOf(std::make_index_sequence<std::size(kPow10)>());
std::uint64_t DividePow10(std::uint64_t v, int k, std::uint64_t& remainder) {
  return kDividePow10[static_cast<std::size_t>(k)](v, remainder);
}

DecimalDigits ToDecimalDigits(double x, int digits) {
  if (DecimalDigits fast; ScaledDecimalDigits(x, digits, fast)) return fast;
  // "d.dddddde+XX"; std::to_chars ignores the process locale.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
  const char* p = buf;
  const char* end = res.ptr;
  DecimalDigits out;
  if (p < end && *p == '-') {
    out.negative = true;
    ++p;
  }
  while (p < end && *p != 'e') {
    if (*p != '.' && out.count < static_cast<int>(sizeof out.digits)) out.digits[out.count++] = *p;
    ++p;
  }
  if (p < end && *p == 'e') {
    ++p;
    std::from_chars(*p == '+' ? p + 1 : p, end, out.exponent);
  }
  return out;
}

std::string NonFiniteText(double x) {
  if (std::isnan(x)) return "NaN";
  return x < 0 ? "-Infinity" : "Infinity";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The blanks allowed around a number: spaces and tabs alike.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Rough decimal magnitude of a cleaned number text ("123.45e-6" without
// sign or group separators): the power of ten of its first non-zero
// mantissa digit. Only used to tell overflow from underflow.
long long DecimalMagnitude(std::string_view s) {
  long long pos = 0;        // power of ten of the next integer digit
  long long first = 0;      // power of ten of the first non-zero digit
  bool found = false;
  std::size_t i = 0;
  std::size_t int_digits = 0;
  while (i < s.size() && IsDigit(s[i])) {
    ++int_digits;
    ++i;
  }
  // Integer digits: the k-th of n digits has power n-1-k.
  for (std::size_t k = 0; k < int_digits; ++k) {
    if (s[k] != '0') {
      first = static_cast<long long>(int_digits - 1 - k);
      found = true;
      break;
    }
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    pos = -1;
    while (i < s.size() && IsDigit(s[i])) {
      if (!found && s[i] != '0') {
        first = pos;
        found = true;
      }
      --pos;
      ++i;
    }
  }
  long long exp = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      neg = s[i] == '-';
      ++i;
    }
    while (i < s.size() && IsDigit(s[i])) {
      if (exp < 1000000000LL) exp = exp * 10 + (s[i] - '0');
      ++i;
    }
    if (neg) exp = -exp;
  }
  return found ? first + exp : std::numeric_limits<long long>::min();
}

// Converts a cleaned, syntactically valid number text (digits, at most one
// ".", optional "e" exponent; no sign) to the precision class. Overflow
// gives nullopt; underflow gives zero.
std::optional<double> ConvertCleaned(const std::string& s, Precision precision) {
  const char* b = s.data();
  const char* e = s.data() + s.size();
  if (precision == Precision::Single) {
    float f = 0.0f;
    auto r = std::from_chars(b, e, f, std::chars_format::general);
    if (r.ec == std::errc()) return static_cast<double>(f);
  } else {
    double d = 0.0;
    auto r = std::from_chars(b, e, d, std::chars_format::general);
    if (r.ec == std::errc()) return d;
  }
  // Out of range: either too large (a refusal) or too small (zero).
  if (DecimalMagnitude(s) > 0) return std::nullopt;
  return 0.0;
}

// The three bytes of U+FF0C..U+FF19 in UTF-8: EF BC 8C..99.
constexpr unsigned char kFullWidthLead0 = 0xEF;
constexpr unsigned char kFullWidthLead1 = 0xBC;

bool HasFullWidthNumberCharacter(std::string_view text) {
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) == kFullWidthLead0 &&
        static_cast<unsigned char>(text[i + 1]) == kFullWidthLead1) {
      const unsigned char c = static_cast<unsigned char>(text[i + 2]);
      if ((c >= 0x8C && c <= 0x8E) || (c >= 0x90 && c <= 0x99)) return true;
    }
  }
  return false;
}

std::optional<double> ParseNarrowNumber(std::string_view text, Precision precision);

}  // namespace

std::string NarrowNumberText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i + 2 < text.size() && static_cast<unsigned char>(text[i]) == kFullWidthLead0 &&
        static_cast<unsigned char>(text[i + 1]) == kFullWidthLead1) {
      const unsigned char c = static_cast<unsigned char>(text[i + 2]);
      // U+FF0C ，  U+FF0D －  U+FF0E ．  U+FF10..U+FF19 ０..９
      if (c >= 0x8C && c <= 0x8E) {
        out.push_back(static_cast<char>(',' + (c - 0x8C)));
        i += 2;
        continue;
      }
      if (c >= 0x90 && c <= 0x99) {
        out.push_back(static_cast<char>('0' + (c - 0x90)));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

namespace {

// Adds one in the last place of a run of decimal digits (the caller keeps a
// leading '0' for a carry out of the first).
void CarryOne(char* digits, std::size_t size) {
  std::size_t k = size;
  while (k-- > 0) {
    if (digits[k] != '9') {
      ++digits[k];
      return;
    }
    digits[k] = '0';
  }
}

// Appends to a buffer of known room (the callers size it).
struct Appender {
  char* at;
  void Put(char c) { *at++ = c; }
  void Put(std::string_view s) {
    std::memcpy(at, s.data(), s.size());
    at += s.size();
  }
  void Repeat(std::size_t n, char c) {
    std::memset(at, c, n);
    at += n;
  }
};

}  // namespace

NumberText FormatGeneralText(double x, Precision precision) {
  NumberText text;
  Appender out{text.short_};
  if (!std::isfinite(x)) {
    out.Put(NonFiniteText(x));
  } else if (x == 0.0) {
    out.Put('0');
  } else {
    // At most a sign, "0.", four zeros and 15 digits, or a sign, 15 digits,
    // a point and "E+308": within the short buffer.
    const int p = SignificantDigits(precision);
    const DecimalDigits d = ToDecimalDigits(x, p);
    std::string_view digits(d.digits, static_cast<std::size_t>(d.count));
    while (digits.size() > 1 && digits.back() == '0') digits.remove_suffix(1);
    const int e = d.exponent;
    if (d.negative) out.Put('-');
    if (e >= -4 && e < p) {
      if (e < 0) {
        out.Put("0.");
        out.Repeat(static_cast<std::size_t>(-e - 1), '0');
        out.Put(digits);
      } else {
        const std::size_t int_len = static_cast<std::size_t>(e) + 1;
        if (digits.size() <= int_len) {
          out.Put(digits);
          out.Repeat(int_len - digits.size(), '0');
        } else {
          out.Put(digits.substr(0, int_len));
          out.Put('.');
          out.Put(digits.substr(int_len));
        }
      }
    } else {
      out.Put(digits[0]);
      if (digits.size() > 1) {
        out.Put('.');
        out.Put(digits.substr(1));
      }
      out.Put('E');
      out.Put(e < 0 ? '-' : '+');
      const int ae = e < 0 ? -e : e;
      if (ae < 10) out.Put('0');
      out.at = std::to_chars(out.at, out.at + 8, ae).ptr;
    }
  }
  text.size_ = static_cast<unsigned char>(out.at - text.short_);
  return text;
}

std::string FormatShortest(double x, Precision precision) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  // The shortest digits that read back to the value in its precision,
  // "d.ddde+XX" (std::to_chars picks them exactly).
  char buf[64];
  const std::to_chars_result res =
      precision == Precision::Single
          ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(x), std::chars_format::scientific)
          : std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  const char* p = buf;
  const char* end = res.ptr;
  std::string out;
  if (p < end && *p == '-') {
    out.push_back('-');
    ++p;
  }
  std::string digits;
  while (p < end && *p != 'e') {
    if (*p != '.') digits.push_back(*p);
    ++p;
  }
  int exponent = 0;
  if (p < end && *p == 'e') {
    ++p;
    std::from_chars(*p == '+' ? p + 1 : p, end, exponent);
  }
  if (digits == "0") return out + "0.0";
  // n: the place of the decimal point after the first n digits.
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;
  constexpr int kMinPoint = -4;  // 0.0001 is the smallest plain form
  constexpr int kMaxPoint = 15;  // up to 15 integer digits in plain form
  if (k <= n && n <= kMaxPoint) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
    out += ".0";
  } else if (0 < n && n <= kMaxPoint) {
    out += digits.substr(0, static_cast<std::size_t>(n));
    out.push_back('.');
    out += digits.substr(static_cast<std::size_t>(n));
  } else if (kMinPoint < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out.push_back(digits[0]);
    if (k > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out.push_back('e');
    const int e = n - 1;
    out.push_back(e < 0 ? '-' : '+');
    const int ae = e < 0 ? -e : e;
    if (ae < 10) out.push_back('0');
    char exp[8];
    out.append(exp, std::to_chars(exp, exp + sizeof exp, ae).ptr);
  }
  return out;
}

std::string FormatGeneral(double x, Precision precision) {
  return std::string(FormatGeneralText(x, precision).view());
}

namespace {

// A number pattern: integer placeholders, ".", the decimal placeholders,
// then any further characters, which are copied as they stand.
struct NumberPattern {
  std::size_t decimals = 0;
  std::string_view suffix;
};
NumberPattern ReadNumberPattern(std::string_view pattern) {
  std::size_t i = 0;
  while (i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#')) ++i;
  NumberPattern p;
  if (i < pattern.size() && pattern[i] == '.') {
    ++i;
    while (i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#')) {
      ++p.decimals;
      ++i;
    }
  }
  p.suffix = pattern.substr(i);
  return p;
}

// Any length of text: the heap.
std::string FormatFixedLong(double x, Precision precision, std::string_view pattern) {
  const auto [decimals, suffix] = ReadNumberPattern(pattern);

  if (!std::isfinite(x)) return NonFiniteText(x) + std::string(suffix);

  // The value times 10^decimals as a decimal integer, rounded half away
  // from zero from the 7/15-digit decimal text of x. Any count of decimals:
  // past the last significant digit they are zeros.
  std::string scaled;
  bool negative = false;
  if (x != 0.0) {
    const int p = SignificantDigits(precision);
    const DecimalDigits d = ToDecimalDigits(x, p);
    negative = d.negative;
    // Digit k of d.digits has the power of ten d.exponent - k; after scaling
    // d.exponent - k + decimals. Keep the digits whose scaled power is >= 0.
    const long long keep = static_cast<long long>(d.exponent) + static_cast<long long>(decimals) + 1;
    if (keep >= d.count) {
      scaled.assign(d.digits, static_cast<std::size_t>(d.count));
      scaled.append(static_cast<std::size_t>(keep - d.count), '0');
    } else if (keep >= 0) {
      // One leading '0' leaves room for a carry out of the first digit.
      scaled.reserve(static_cast<std::size_t>(keep) + 1);
      scaled.push_back('0');
      scaled.append(d.digits, static_cast<std::size_t>(keep));
      if (d.digits[keep] >= '5') CarryOne(scaled.data(), scaled.size());
    }
  }
  // Strip leading zeros; a value that rounds to zero carries no sign.
  std::size_t first = 0;
  while (first < scaled.size() && scaled[first] == '0') ++first;
  std::string_view digits = std::string_view(scaled).substr(first);
  if (digits.empty()) negative = false;

  const std::size_t dec = decimals;
  std::string out;
  out.reserve(digits.size() + dec + suffix.size() + 4);
  if (negative) out.push_back('-');
  if (digits.size() > dec) {
    out += digits.substr(0, digits.size() - dec);
  } else {
    out.push_back('0');
  }
  if (decimals > 0) {
    out.push_back('.');
    if (digits.size() < dec) out.append(dec - digits.size(), '0');
    out += digits.size() > dec ? digits.substr(digits.size() - dec) : digits;
  }
  out += suffix;
  return out;
}

}  // namespace

NumberText FormatFixedText(double x, Precision precision, std::string_view pattern) {
  const auto [decimals, suffix] = ReadNumberPattern(pattern);
  NumberText text;
  // Every way returns `text` itself, built where the caller keeps it.
  // Room for the sign, "Infinity" or 17 integer digits, the point and 20
  // decimals; anything longer is written by the general way.
  if (decimals > 20 || suffix.size() > 4) {
    text.long_ = FormatFixedLong(x, precision, pattern);
    return text;
  }
  Appender out{text.short_};
  if (!std::isfinite(x)) {
    out.Put(NonFiniteText(x));
    out.Put(suffix);
    text.size_ = static_cast<unsigned char>(out.at - text.short_);
    return text;
  }

  // The usual case in integers: the 7/15 significant digits as one integer
  // q, cut to the pattern's decimals and rounded half away from zero by
  // the first digit cut off (as below), then written out.
  if (x != 0.0 && decimals <= 19) {
    const int p = SignificantDigits(precision);
    ScaledDigits sd;
    const long long keep = ScaledDecimal(x, p, sd) ? sd.exponent + static_cast<long long>(decimals) + 1 : 99;
    if (keep <= 19) {
      std::uint64_t R = 0;
      if (keep >= p) {
        R = sd.q * kPow10[keep - p];
      } else if (keep >= 0) {
        std::uint64_t cut;
        R = DividePow10(sd.q, p - static_cast<int>(keep), cut);
        if (cut >= 5 * kPow10[p - keep - 1]) ++R;
      }
      if (sd.negative && R != 0) out.Put('-');
      std::uint64_t fraction;
      out.at = std::to_chars(out.at, out.at + 20, DividePow10(R, static_cast<int>(decimals), fraction)).ptr;
      if (decimals > 0) {
        out.Put('.');
        for (std::size_t k = decimals; k-- > 0;) {
          out.at[k] = static_cast<char>('0' + fraction % 10);
          fraction /= 10;
        }
        out.at += decimals;
      }
      out.Put(suffix);
      text.size_ = static_cast<unsigned char>(out.at - text.short_);
      return text;
    }
  }

  // The value times 10^decimals as a decimal integer, rounded half away
  // from zero from the 7/15-digit decimal text of x (as FormatFixedLong).
  char scaled[40];
  std::size_t scaledSize = 0;
  bool negative = false;
  if (x != 0.0) {
    const int p = SignificantDigits(precision);
    const DecimalDigits d = ToDecimalDigits(x, p);
    negative = d.negative;
    const long long keep = static_cast<long long>(d.exponent) + static_cast<long long>(decimals) + 1;
    if (keep > 38) {
      text.long_ = FormatFixedLong(x, precision, pattern);
      return text;
    }
    if (keep >= d.count) {
      std::memcpy(scaled, d.digits, static_cast<std::size_t>(d.count));
      std::memset(scaled + d.count, '0', static_cast<std::size_t>(keep - d.count));
      scaledSize = static_cast<std::size_t>(keep);
    } else if (keep >= 0) {
      // One leading '0' leaves room for a carry out of the first digit.
      scaled[0] = '0';
      std::memcpy(scaled + 1, d.digits, static_cast<std::size_t>(keep));
      scaledSize = static_cast<std::size_t>(keep) + 1;
      if (d.digits[keep] >= '5') CarryOne(scaled, scaledSize);
    }
  }
  // Strip leading zeros; a value that rounds to zero carries no sign.
  std::size_t first = 0;
  while (first < scaledSize && scaled[first] == '0') ++first;
  const std::string_view digits(scaled + first, scaledSize - first);
  if (digits.empty()) negative = false;

  const std::size_t dec = decimals;
  if (negative) out.Put('-');
  if (digits.size() > dec) {
    out.Put(digits.substr(0, digits.size() - dec));
  } else {
    out.Put('0');
  }
  if (decimals > 0) {
    out.Put('.');
    if (digits.size() < dec) out.Repeat(dec - digits.size(), '0');
    out.Put(digits.size() > dec ? digits.substr(digits.size() - dec) : digits);
  }
  out.Put(suffix);
  text.size_ = static_cast<unsigned char>(out.at - text.short_);
  return text;
}

std::string FormatFixed(double x, Precision precision, std::string_view pattern) {
  return std::string(FormatFixedText(x, precision, pattern).view());
}

double RoundHalfEven(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  // 10^|decimals|; from 10^309 on it is infinite. The count is taken as a
  // long long, so INT_MIN has a magnitude too.
  const long long places = decimals < 0 ? -static_cast<long long>(decimals) : decimals;
  double scale = 1.0;
  for (long long k = 0; k < places && std::isfinite(scale); ++k) scale *= 10.0;
  double rounded;
  if (decimals >= 0) {
    // More decimals than a double carries: the value is already rounded.
    const double y = x * scale;
    if (!std::isfinite(y)) return x;
    rounded = std::nearbyint(y) / scale;
  } else {
    // A place beyond every double's magnitude: the value rounds to zero.
    if (!std::isfinite(scale)) return std::copysign(0.0, x);
    rounded = std::nearbyint(x / scale) * scale;
  }
  // A rounded value past the largest double cannot be held: x stays.
  return std::isfinite(rounded) ? rounded : x;
}

double ParseLeadingNumber(std::string_view typed) {
  const std::string narrowed = NarrowNumberText(typed);
  const std::string_view text = narrowed;
  // Blanks, tabs and line feeds do not count anywhere in the text.
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
  }

  // "&H" / "&O" at the very start: the following digits, read unsigned.
  if (s.size() >= 2 && s[0] == '&') {
    const char kind = s[1];
    int base = 0;
    if (kind == 'H' || kind == 'h') base = 16;
    if (kind == 'O' || kind == 'o') base = 8;
    if (base != 0) {
      double v = 0.0;
      for (std::size_t i = 2; i < s.size(); ++i) {
        const char c = s[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0 || digit >= base) break;
        v = v * base + digit;
      }
      return v;
    }
  }

  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  std::string clean;
  bool any_digit = false;
  while (i < s.size() && IsDigit(s[i])) {
    clean.push_back(s[i++]);
    any_digit = true;
  }
  if (i < s.size() && s[i] == '.') {
    clean.push_back('.');
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      clean.push_back(s[i++]);
      any_digit = true;
    }
  }
  if (!any_digit) return 0.0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exp = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
    bool exp_digit = false;
    while (j < s.size() && IsDigit(s[j])) {
      exp.push_back(s[j++]);
      exp_digit = true;
    }
    if (exp_digit) clean += exp;  // a dangling exponent stops before the letter
  }
  if (clean[0] == '.') clean.insert(clean.begin(), '0');
  if (clean.back() == '.') clean.pop_back();
  std::optional<double> v = ConvertCleaned(clean, Precision::Double);
  double value = v ? *v : std::numeric_limits<double>::infinity();
  if (value == 0.0) return 0.0;
  return negative ? -value : value;
}

std::optional<double> ParseNumber(std::string_view text, Precision precision) {
  if (HasFullWidthNumberCharacter(text)) return ParseNarrowNumber(NarrowNumberText(text), precision);
  return ParseNarrowNumber(text, precision);
}

namespace {

std::optional<double> ParseNarrowNumber(std::string_view text, Precision precision) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  const std::string_view s = text.substr(b, e - b);

  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  std::string clean;
  std::size_t mantissa_digits = 0;
  // Integer part. A group separator stands only in the usual grouping: 1 to
  // 3 leading digits, then groups of exactly 3 ("1,500", "12,345,678");
  // "1,5" or "15,00" is not a number (a "," typed for the decimal point),
  // nor is "0,001" (no grouped number starts with a zero).
  std::size_t group = 0;  // digits since the last "," (or since the start)
  bool grouped = false;
  while (i < s.size()) {
    if (IsDigit(s[i])) {
      clean.push_back(s[i++]);
      ++mantissa_digits;
      ++group;
    } else if (s[i] == ',') {
      if (grouped ? group != 3 : (group == 0 || group > 3 || clean[0] == '0')) return std::nullopt;
      grouped = true;
      group = 0;
      ++i;
    } else {
      break;
    }
  }
  if (grouped && group != 3) return std::nullopt;
  if (i < s.size() && s[i] == '.') {
    clean.push_back('.');
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      clean.push_back(s[i++]);
      ++mantissa_digits;
    }
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    clean.push_back('e');
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean.push_back(s[i++]);
    std::size_t exp_digits = 0;
    while (i < s.size() && IsDigit(s[i])) {
      clean.push_back(s[i++]);
      ++exp_digits;
    }
    if (exp_digits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;

  if (clean[0] == '.') clean.insert(clean.begin(), '0');
  std::optional<double> v = ConvertCleaned(clean, precision);
  if (!v) return std::nullopt;
  return negative ? -*v : *v;
}

}  // namespace

std::optional<NumberWithUnit> ParseNumberAndUnit(std::string_view typed, Precision precision,
                                                 std::span<const std::string_view> units) {
  const std::string narrowed = NarrowNumberText(typed);
  std::string_view text = narrowed;
  if (std::optional<double> v = ParseNarrowNumber(text, precision)) return NumberWithUnit{*v, {}};
  std::size_t e = text.size();
  while (e > 0 && IsBlank(text[e - 1])) --e;
  const std::string_view number = text.substr(0, e);
  for (std::string_view unit : units) {
    if (unit.empty() || number.size() <= unit.size() ||
        number.substr(number.size() - unit.size()) != unit) {
      continue;
    }
    const std::string_view rest = number.substr(0, number.size() - unit.size());
    if (std::optional<double> v = ParseNarrowNumber(rest, precision)) return NumberWithUnit{*v, unit};
  }
  return std::nullopt;
}

std::optional<double> ParseNumberWithUnit(std::string_view text, Precision precision,
                                          std::initializer_list<std::string_view> units) {
  const std::optional<NumberWithUnit> v =
      ParseNumberAndUnit(text, precision, std::span<const std::string_view>(units.begin(), units.size()));
  if (!v) return std::nullopt;
  return v->value;
}

bool CommaIsAmbiguous(std::string_view typed) {
  const std::string narrowed = NarrowNumberText(typed);
  const std::string_view text = narrowed;
  if (std::count(text.begin(), text.end(), ',') != 1 || text.find('.') != std::string_view::npos) {
    return false;
  }
  std::string decimal(text);
  decimal[decimal.find(',')] = '.';
  return ParseNumber(text, Precision::Double) && ParseNumber(decimal, Precision::Double);
}

}  // namespace nq
