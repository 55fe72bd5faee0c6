#include "core/gbk.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/utf8.h"

namespace nq {
namespace {

// One conversion descriptor per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) {
    cd_ = iconv_open(to, from);
    if (cd_ == reinterpret_cast<iconv_t>(-1) && std::string_view(to) == "GBK")
      cd_ = iconv_open("CP936", from);
    if (cd_ == reinterpret_cast<iconv_t>(-1) && std::string_view(from) == "GBK")
      cd_ = iconv_open(to, "CP936");
  }
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts in; on a sequence that cannot be converted, calls
  // bad(pointer, remaining) which appends a replacement to out and returns
  // how many input bytes to skip (at least 1).
  template <typename Bad>
  std::string Run(std::string_view in, Bad bad) {
    std::string out;
    out.reserve(in.size() * 2 + 8);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char buf[1024];
    while (src_left > 0) {
      char* dst = buf;
      std::size_t dst_left = sizeof buf;
      std::size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
      const int err = errno;
      out.append(buf, static_cast<std::size_t>(dst - buf));
      if (r != static_cast<std::size_t>(-1)) continue;
      if (err == E2BIG) continue;
      // EILSEQ or EINVAL: a sequence that cannot be converted here.
      std::size_t skip = bad(out, src, src_left);
      if (skip > src_left) skip = src_left;
      src += skip;
      src_left -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buf;
    std::size_t dst_left = sizeof buf;
    iconv(cd_, nullptr, nullptr, &dst, &dst_left);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    return out;
  }

 private:
  iconv_t cd_;
};

// Plain-ASCII fast path: GBK and UTF-8 agree on bytes below 0x80.
bool IsAscii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Where the next tag character (U+E0000 to U+E007F) starts at or after
// from, or the text's size.
std::size_t FindTagCharacter(std::string_view utf8, std::size_t from) {
  for (std::size_t at = utf8.find("\xF3\xA0", from); at != std::string_view::npos;
       at = utf8.find("\xF3\xA0", at + 1)) {
    char32_t cp = 0;
    if (DecodeUtf8(utf8, at, &cp) == 4 && cp >= 0xE0000 && cp <= 0xE007F) return at;
  }
  return utf8.size();
}

}  // namespace

std::string Utf8ToGbkByConverter(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  thread_local Converter conv("GBK", "UTF-8");
  auto bad = [](std::string& out, const char* p, std::size_t n) -> std::size_t {
    out.push_back('?');
    // A whole character that GBK lacks, or one stray byte.
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(std::string_view(p, n), 0, &cp);
    return len == 0 ? 1 : len;
  };
  if (!conv.ok()) {
    // Without a converter, keep ASCII and replace every other character.
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
      const auto* p = reinterpret_cast<const unsigned char*>(utf8.data() + i);
      if (*p < 0x80) {
        out.push_back(static_cast<char>(*p));
        ++i;
      } else {
        i += bad(out, utf8.data() + i, utf8.size() - i);
      }
    }
    return out;
  }
  // The converter drops the tag characters U+E0000 to U+E007F without a
  // word, which would lose a character of the text unseen; they are written
  // as "?" like any other character that GBK lacks.
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t tag = FindTagCharacter(utf8, i);
    out += conv.Run(utf8.substr(i, tag - i), bad);
    if (tag == utf8.size()) break;
    out.push_back('?');
    i = tag + 4;
  }
  return out;
}

namespace {

// The GBK of each character of the Basic Multilingual Plane, filled in from
// the converter the first time the character is met (any thread may fill
// an entry; all fill it alike). GBK's double-byte codes are 0x8140 and up,
// so the small values are free for what is not a code:
constexpr std::uint16_t kUnknown = 0;      // not looked up yet
constexpr std::uint16_t kLacking = 1;      // GBK lacks it: "?"
constexpr std::uint16_t kUncached = 2;     // an output a code cannot hold: ask each time
constexpr std::uint16_t kSingleByte = 0x100;  // | the byte: a one-byte code
std::atomic<std::uint16_t> g_bmp[0x10000];

std::size_t EncodeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

// The converter's GBK of the one character cp, as a table entry.
std::uint16_t LookUp(char32_t cp) {
  char utf8[4];
  const std::string gbk = Utf8ToGbkByConverter(std::string_view(utf8, EncodeUtf8(cp, utf8)));
  if (gbk == "?") return kLacking;
  const auto* b = reinterpret_cast<const unsigned char*>(gbk.data());
  if (gbk.size() == 1) return static_cast<std::uint16_t>(kSingleByte | b[0]);
  if (gbk.size() == 2 && b[0] >= 0x81) return static_cast<std::uint16_t>(b[0] << 8 | b[1]);
  return kUncached;
}

// The table entry of the well-formed character cp.
std::uint16_t CodeOf(char32_t cp) {
  if (cp < 0x10000) {
    std::uint16_t code = g_bmp[cp].load(std::memory_order_relaxed);
    if (code == kUnknown) {
      code = LookUp(cp);
      g_bmp[cp].store(code, std::memory_order_relaxed);
    }
    return code;
  }
  if (cp >= 0xE0000 && cp <= 0xE007F) return kLacking;  // a tag character (see Utf8ToGbkByConverter)
  return kUncached;  // GBK holds nothing beyond the BMP; the converter says so
}

// The character at p (before end): its code point and length, 0 for a
// malformed sequence. The two- and three-byte forms of the report's
// letters and Chinese are read here; the rest as DecodeUtf8 reads them.
inline std::size_t NextCharacter(const char* p, const char* end, char32_t& cp) {
  const auto b = [p](int k) { return static_cast<unsigned char>(p[k]); };
  const unsigned char lead = b(0);
  const std::ptrdiff_t left = end - p;
  if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && (b(1) & 0xC0) == 0x80) {
    cp = static_cast<char32_t>((lead & 0x1F) << 6 | (b(1) & 0x3F));
    return 2;
  }
  // E1..EC and EE..EF take any continuation bytes (E0 and ED do not).
  if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && left >= 3 && (b(1) & 0xC0) == 0x80 &&
      (b(2) & 0xC0) == 0x80) {
    cp = static_cast<char32_t>((lead & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F));
    return 3;
  }
  return DecodeUtf8(std::string_view(p, static_cast<std::size_t>(left)), 0, &cp);
}

// Appends the GBK of the well-formed character cp (len bytes at p).
void AppendCharacter(std::string& out, char32_t cp, const char* p, std::size_t len) {
  const std::uint16_t code = CodeOf(cp);
  if (code >= 0x8000) {
    out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
  } else if (code == kLacking) {
    out.push_back('?');
  } else if ((code & 0xFF00) == kSingleByte) {
    out.push_back(static_cast<char>(code & 0xFF));
  } else {
    out += Utf8ToGbkByConverter(std::string_view(p, len));
  }
}

// AppendUtf8AsGbk character by character into the string.
void AppendByCharacter(std::string& out, std::string_view utf8) {
  const char* p = utf8.data();
  const char* const end = p + utf8.size();
  while (p < end) {
    char32_t cp = 0;
    const std::size_t len = NextCharacter(p, end, cp);
    if (len == 0) {
      out.push_back('?');  // one stray byte
      ++p;
      continue;
    }
    AppendCharacter(out, cp, p, len);
    p += len;
  }
}

}  // namespace

char* WriteUtf8AsGbk(char* out, std::string_view utf8) {
  const char* p = utf8.data();
  const char* const end = p + utf8.size();
  while (p < end) {
    // A run of ASCII, copied as it stands (eight bytes at a time).
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ull) != 0) break;
      std::memcpy(out, &word, 8);
      p += 8;
      out += 8;
    }
    while (p < end && static_cast<unsigned char>(*p) < 0x80) *out++ = *p++;
    if (p == end) break;
    char32_t cp = 0;
    const std::size_t len = NextCharacter(p, end, cp);
    if (len == 0) {
      *out++ = '?';  // one stray byte
      ++p;
      continue;
    }
    const std::uint16_t code = CodeOf(cp);
    if (code >= 0x8000) {
      out[0] = static_cast<char>(code >> 8);
      out[1] = static_cast<char>(code & 0xFF);
      out += 2;
    } else if (code == kLacking) {
      *out++ = '?';
    } else if ((code & 0xFF00) == kSingleByte) {
      *out++ = static_cast<char>(code & 0xFF);
    } else {
      const std::string gbk = Utf8ToGbkByConverter(std::string_view(p, len));
      if (gbk.size() > len) return nullptr;  // more than the room of its character
      std::memcpy(out, gbk.data(), gbk.size());
      out += gbk.size();
    }
    p += len;
  }
  return out;
}

void AppendUtf8AsGbk(std::string& out, std::string_view utf8) {
  const std::size_t at = out.size();
  out.resize(at + utf8.size());
  if (char* end = WriteUtf8AsGbk(out.data() + at, utf8)) {
    out.resize(static_cast<std::size_t>(end - out.data()));
    return;
  }
  out.resize(at);
  AppendByCharacter(out, utf8);
}

std::string Utf8ToGbk(std::string_view utf8) {
  // GBK is never longer than UTF-8: ASCII stays one byte, every other
  // character takes at most as many bytes as before.
  std::string out;
  out.reserve(utf8.size());
  AppendUtf8AsGbk(out, utf8);
  return out;
}

std::string GbkToUtf8(std::string_view gbk) {
  if (IsAscii(gbk)) return std::string(gbk);
  thread_local Converter conv("UTF-8", "GBK");
  auto bad = [](std::string& out, const char* p, std::size_t n) -> std::size_t {
    out += "\xEF\xBF\xBD";  // U+FFFD
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    // A lead byte with a trail byte of the right range is one unassigned
    // double-byte code; anything else is one bad byte (the next byte may be
    // plain ASCII and is kept).
    if (n >= 2 && u[0] >= 0x81 && u[0] <= 0xFE && u[1] >= 0x40 && u[1] <= 0xFE && u[1] != 0x7F)
      return 2;
    return 1;
  };
  if (!conv.ok()) {
    std::string out;
    for (std::size_t i = 0; i < gbk.size();) {
      const auto* p = reinterpret_cast<const unsigned char*>(gbk.data() + i);
      if (*p < 0x80) {
        out.push_back(static_cast<char>(*p));
        ++i;
      } else {
        i += bad(out, gbk.data() + i, gbk.size() - i);
      }
    }
    return out;
  }
  return conv.Run(gbk, bad);
}

}  // namespace nq
