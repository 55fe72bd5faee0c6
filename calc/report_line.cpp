#include "calc/report_line.h"

#include <cstdint>
#include <cstring>

#include "core/gbk.h"

namespace nq::calc {

namespace {

struct KindName {
  LineKind kind;
  std::string_view name;
};
constexpr KindName kKindNames[] = {
    {LineKind::kBlank, "blank"},     {LineKind::kHeading, "heading"}, {LineKind::kText, "text"},
    {LineKind::kFormula, "formula"}, {LineKind::kValue, "value"},     {LineKind::kVerdict, "verdict"},
};

// The GBK of the program's own texts, made once per text and thread: keyed
// by where the literal lies (its bytes never change) and its length. The
// keys are small and dense (they are probed for every piece written: 16
// bytes each, a few hundred of them); the converted texts follow one
// another in one arena. A text (or its GBK) longer than kLongest is
// converted each time, into a scratch string that the next such text
// overwrites.
class FixedTextCache {
 public:
  static constexpr std::size_t kLongest = 0xFFFF;
  std::string_view Get(const char* text, std::size_t size) {
    if (size > kLongest) {
      scratch_.clear();
      AppendUtf8AsGbk(scratch_, std::string_view(text, size));
      return scratch_;
    }
    for (;;) {
      const std::size_t mask = keys_.size() - 1;
      for (std::size_t i = Hash(text) & mask;; i = (i + 1) & mask) {
        Key& key = keys_[i];
        if (key.text == text && key.size == size) return {arena_.data() + key.at, key.gbkSize};
        if (key.text != nullptr) continue;
        if ((used_ + 1) * 2 > keys_.size()) break;  // grow first
        const std::size_t at = arena_.size();
        AppendUtf8AsGbk(arena_, std::string_view(text, size));
        if (arena_.size() - at > kLongest) {  // not kept either
          scratch_.assign(arena_, at);
          arena_.resize(at);
          return scratch_;
        }
        key = {text, static_cast<std::uint32_t>(at), static_cast<std::uint16_t>(size),
               static_cast<std::uint16_t>(arena_.size() - at)};
        ++used_;
        return {arena_.data() + key.at, key.gbkSize};
      }
      Grow();
    }
  }

 private:
  struct Key {
    const char* text = nullptr;
    std::uint32_t at = 0;  // where its GBK starts in the arena
    std::uint16_t size = 0;
    std::uint16_t gbkSize = 0;
  };
  static std::size_t Hash(const char* p) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(p) * 0x9E3779B97F4A7C15ull) >> 40);
  }
  void Grow() {
    std::vector<Key> old(keys_.size() * 2);
    old.swap(keys_);
    const std::size_t mask = keys_.size() - 1;
    for (const Key& k : old) {
      if (k.text == nullptr) continue;
      std::size_t i = Hash(k.text) & mask;
      while (keys_[i].text != nullptr) i = (i + 1) & mask;
      keys_[i] = k;
    }
  }
  std::vector<Key> keys_ = std::vector<Key>(512);
  std::size_t used_ = 0;
  std::string arena_;
  std::string scratch_;  // the GBK of the last text too long to keep
};

FixedTextCache& Cache() {
  thread_local FixedTextCache cache;
  return cache;
}

void AppendGbk(std::string& out, const Piece& piece) {
  switch (piece.kind()) {
    case Piece::Kind::kAscii:
      out += piece.text();
      return;
    case Piece::Kind::kFixed:
      out += Cache().Get(piece.text().data(), piece.text().size());
      return;
    case Piece::Kind::kText:
      AppendUtf8AsGbk(out, piece.text());
      return;
  }
}

// Copies the bytes to w and returns their end: the short texts of a line
// (most are under 16 bytes) in two overlapping moves, the longer ones by
// memcpy.
inline char* CopyShort(char* w, std::string_view s) {
  const std::size_t n = s.size();
  const char* p = s.data();
  if (n >= 8 && n <= 16) {
    std::uint64_t head, tail;
    std::memcpy(&head, p, 8);
    std::memcpy(&tail, p + n - 8, 8);
    std::memcpy(w, &head, 8);
    std::memcpy(w + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    std::uint32_t head, tail;
    std::memcpy(&head, p, 4);
    std::memcpy(&tail, p + n - 4, 4);
    std::memcpy(w, &head, 4);
    std::memcpy(w + n - 4, &tail, 4);
  } else if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) w[i] = p[i];
  } else {
    std::memcpy(w, p, n);
  }
  return w + n;
}

// The line's GBK and its CR LF at the end of out, written in place into
// room for its UTF-8 (no piece's GBK is longer, as far as the converter
// goes; where it would be, the line goes through the string's appends).
void AppendLineGbk(std::string& out, std::initializer_list<Piece> pieces) {
  std::size_t room = 2;
  bool fixed = false;
  for (const Piece& p : pieces) {
    room += p.text().size();
    fixed = fixed || p.kind() == Piece::Kind::kFixed;
  }
  FixedTextCache* cache = fixed ? &Cache() : nullptr;
  const std::size_t at = out.size();
  out.resize(at + room);
  char* w = out.data() + at;
  for (const Piece& p : pieces) {
    const std::string_view text = p.text();
    std::string_view gbk = text;
    if (p.kind() == Piece::Kind::kText) {
      // Mostly a number's text: its ASCII copied here, the rest converted.
      std::size_t i = 0;
      while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) {
        w[i] = text[i];
        ++i;
      }
      w = i == text.size() ? w + i : WriteUtf8AsGbk(w + i, text.substr(i));
      if (w == nullptr) break;
      continue;
    }
    if (p.kind() == Piece::Kind::kFixed) gbk = cache->Get(text.data(), text.size());
    if (gbk.size() > text.size()) {
      w = nullptr;
      break;
    }
    w = CopyShort(w, gbk);
  }
  if (w != nullptr) {
    w[0] = '\r';
    w[1] = '\n';
    out.resize(static_cast<std::size_t>(w + 2 - out.data()));
    return;
  }
  out.resize(at);
  for (const Piece& p : pieces) AppendGbk(out, p);
  out.append("\r\n", 2);
}

}  // namespace

void ReportOut::Add(LineKind kind, int level, std::initializer_list<Piece> pieces, CheckRefs checks,
                    bool ok) const {
  if (lines_ != nullptr) {
    ReportLine& line = lines_->emplace_back();
    line.kind = kind;
    line.level = level;
    std::size_t size = 0;
    for (const Piece& p : pieces) size += p.text().size();
    line.text.resize(size);
    char* at = line.text.data();
    for (const Piece& p : pieces) {
      if (p.text().empty()) continue;
      std::memcpy(at, p.text().data(), p.text().size());
      at += p.text().size();
    }
    if (!checks.empty()) {
      line.checks.reserve(checks.size());
      checks.AppendTo(line.checks);
    }
    line.ok = ok;
  }
  if (bytes_ != nullptr) AppendLineGbk(*bytes_, pieces);
}

void ReportOut::AddBlank() const {
  if (lines_ != nullptr) lines_->emplace_back().kind = LineKind::kBlank;
  if (bytes_ != nullptr) bytes_->append("\r\n", 2);
}

std::vector<std::string> LineTexts(const ReportLines& lines) {
  std::vector<std::string> texts;
  texts.reserve(lines.size());
  for (const ReportLine& line : lines) texts.push_back(line.text);
  return texts;
}

std::string ReportBytes(const ReportLines& lines) {
  // One buffer for the whole file: GBK is never longer than the UTF-8.
  std::size_t size = 0;
  for (const ReportLine& line : lines) size += line.text.size() + 2;
  std::string out;
  out.reserve(size);
  for (const ReportLine& line : lines) {
    AppendUtf8AsGbk(out, line.text);
    out += "\r\n";
  }
  return out;
}

std::string BoxText(const ReportLines& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += lines[i].text;
  }
  return out;
}

std::string_view LineKindName(LineKind kind) {
  for (const KindName& k : kKindNames) {
    if (k.kind == kind) return k.name;
  }
  return "text";
}

std::optional<LineKind> LineKindOf(std::string_view name) {
  for (const KindName& k : kKindNames) {
    if (k.name == name) return k.kind;
  }
  return std::nullopt;
}

}  // namespace nq::calc
