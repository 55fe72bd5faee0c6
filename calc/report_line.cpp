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
// by where the literal lies (its bytes never change) and its length.
class FixedTextCache {
 public:
  std::string_view Get(const char* text, std::size_t size) {
    for (;;) {
      const std::size_t mask = slots_.size() - 1;
      for (std::size_t i = Hash(text) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.text == text && slot.size == size) return slot.gbk;
        if (slot.text != nullptr) continue;
        if ((used_ + 1) * 2 > slots_.size()) break;  // grow first
        slot.text = text;
        slot.size = size;
        slot.gbk = Utf8ToGbk(std::string_view(text, size));
        ++used_;
        return slot.gbk;
      }
      Grow();
    }
  }

 private:
  struct Slot {
    const char* text = nullptr;
    std::size_t size = 0;
    std::string gbk;
  };
  static std::size_t Hash(const char* p) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(p) * 0x9E3779B97F4A7C15ull) >> 40);
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    used_ = 0;
    const std::size_t mask = slots_.size() - 1;
    for (Slot& s : old) {
      if (s.text == nullptr) continue;
      std::size_t i = Hash(s.text) & mask;
      while (slots_[i].text != nullptr) i = (i + 1) & mask;
      slots_[i] = std::move(s);
      ++used_;
    }
  }
  std::vector<Slot> slots_ = std::vector<Slot>(1024);
  std::size_t used_ = 0;
};

void AppendGbk(std::string& out, const Piece& piece) {
  switch (piece.kind()) {
    case Piece::Kind::kAscii:
      out += piece.text();
      return;
    case Piece::Kind::kFixed: {
      thread_local FixedTextCache cache;
      out += cache.Get(piece.text().data(), piece.text().size());
      return;
    }
    case Piece::Kind::kText:
      AppendUtf8AsGbk(out, piece.text());
      return;
  }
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
      for (const CheckRef& c : checks) line.checks.push_back({std::string(c.name), c.pane});
    }
    line.ok = ok;
  }
  if (bytes_ != nullptr) {
    for (const Piece& p : pieces) AppendGbk(*bytes_, p);
    bytes_->append("\r\n", 2);
  }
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
