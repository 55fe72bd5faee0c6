#include "core/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>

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

std::string Utf8ToGbk(std::string_view utf8) {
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
