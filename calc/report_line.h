// The lines of a report as the calculation writes them: each with its
// kind, stated where the line is made, and for a line that states the
// outcome of checks, which checks and whether they pass. The report file
// (GBK, CR LF), the 计算书 document and the result boxes are renderings
// of these lines.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "calc/report_text.h"
#include "core/number_text.h"

namespace nq::calc {

enum class LineKind {
  kBlank,    // an empty line
  kHeading,  // "一、…" (level 1) or "(1)…" (level 2)
  kText,     // a definition, a note, running text
  kFormula,  // a formula in symbols
  kValue,    // a substitution or result line; a comparison of a value with its limit
  kVerdict,  // a sentence that says whether checks pass
};

// A check a line states: its name (kCheckGlassStrength, …) and, for a
// glass pane, the pane.
struct StatedCheck {
  std::string name;
  std::optional<int> pane;
  bool operator==(const StatedCheck&) const = default;
};

struct ReportLine {
  LineKind kind = LineKind::kText;
  int level = 0;     // headings: 1 or 2
  std::string text;  // UTF-8, without a line end
  // The checks the line states (a comparison or a verdict) and whether all
  // of them pass; empty for every other line.
  std::vector<StatedCheck> checks;
  bool ok = true;

  bool StatesChecks() const { return !checks.empty(); }
  bool StatesFailure() const { return !checks.empty() && !ok; }
  bool operator==(const ReportLine&) const = default;
};

using ReportLines = std::vector<ReportLine>;

// Which renderings a calculation makes of its report: the line records and
// the result box (what the windows, the records and the document show) and
// the report file's bytes (what is written to the .qvr file), each from the
// same line writers.
struct ReportParts {
  bool lines = true;
  bool box = true;
  bool fileBytes = false;
};

// The lines' texts in order.
std::vector<std::string> LineTexts(const ReportLines& lines);
// The report file's bytes: every line in GBK, each ended by CR LF.
std::string ReportBytes(const ReportLines& lines);
// A result box's text: the lines joined by CR LF, none after the last.
std::string BoxText(const ReportLines& lines);

// A check a line states, as the renderers name it: the check's name and,
// for a glass pane, the pane (the line record keeps a StatedCheck).
struct CheckRef {
  std::string_view name;
  std::optional<int> pane;
};
// The checks of one line: one or two held by value, or a list made for the
// line (a window's verdict states every check of its bars and panes).
class CheckRefs {
 public:
  static constexpr std::size_t kMost = 2;
  CheckRefs() = default;
  CheckRefs(std::initializer_list<CheckRef> checks) {
    for (const CheckRef& c : checks) Add(c);
  }
  template <std::size_t N>
  CheckRefs(const CheckRef (&checks)[N]) {
    static_assert(N <= kMost);
    for (const CheckRef& c : checks) Add(c);
  }
  CheckRefs(const std::vector<StatedCheck>& checks) : list_(&checks) {}

  std::size_t size() const { return list_ ? list_->size() : size_; }
  bool empty() const { return size() == 0; }
  // The checks as the line record keeps them.
  void AppendTo(std::vector<StatedCheck>& out) const {
    if (list_) {
      out.insert(out.end(), list_->begin(), list_->end());
      return;
    }
    for (std::size_t i = 0; i < size_; ++i) out.push_back({std::string(items_[i].name), items_[i].pane});
  }

 private:
  void Add(const CheckRef& c) {
    if (size_ < kMost) items_[size_++] = c;
  }
  CheckRef items_[kMost];
  std::size_t size_ = 0;
  const std::vector<StatedCheck>* list_ = nullptr;
};

// A piece of a line's text: text of the program's own (a string literal,
// held as it is and, for the report file, converted to GBK once), a
// number's text (ASCII), or any other text (a user's input, a name from the
// database, a text joined at run time), converted each time it is written.
class Piece {
 public:
  enum class Kind : unsigned char { kAscii, kFixed, kText };
  template <std::size_t N>
  consteval Piece(const char (&literal)[N])
      : data_(literal), size_(N - 1), kind_(IsAscii(literal, N - 1) ? Kind::kAscii : Kind::kFixed) {}
  // Any pointer to text (not a literal as such, which takes the form above).
  template <class T>
    requires std::is_same_v<T, const char*> || std::is_same_v<T, char*>
  Piece(T text) : Piece(std::string_view(text)) {}
  Piece(std::string_view text) : data_(text.data()), size_(text.size()), kind_(Kind::kText) {}
  Piece(const std::string& text) : Piece(std::string_view(text)) {}
  Piece(const NumberText& number)
      : data_(number.view().data()), size_(number.view().size()), kind_(Kind::kAscii) {}

  std::string_view text() const { return {data_, size_}; }
  Kind kind() const { return kind_; }

 private:
  static constexpr bool IsAscii(const char* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    }
    return true;
  }
  const char* data_;
  std::size_t size_;
  Kind kind_;
};

// Where the renderers write a report's lines: into the line records
// (UTF-8), into the report file's bytes (GBK, each line ended by CR LF),
// both at once, or nowhere. Passed by value; it points at what it fills.
class ReportOut {
 public:
  ReportOut(ReportLines& lines) : lines_(&lines) {}
  ReportOut(ReportLines* lines, std::string* bytes) : lines_(lines), bytes_(bytes) {}

  void Add(LineKind kind, int level, std::initializer_list<Piece> pieces, CheckRefs checks = {},
           bool ok = true) const;
  void AddBlank() const;

 private:
  ReportLines* lines_ = nullptr;
  std::string* bytes_ = nullptr;
};

// The line writers of the renderers: one line of that kind, its text
// joined from the pieces.
inline void Blank(ReportOut out) { out.AddBlank(); }
inline void Heading(ReportOut out, int level, std::initializer_list<Piece> pieces) {
  out.Add(LineKind::kHeading, level, pieces);
}
inline void Heading(ReportOut out, int level, Piece text) { Heading(out, level, {text}); }
inline void Text(ReportOut out, std::initializer_list<Piece> pieces) {
  out.Add(LineKind::kText, 0, pieces);
}
inline void Text(ReportOut out, Piece text) { Text(out, {text}); }
inline void Formula(ReportOut out, std::initializer_list<Piece> pieces) {
  out.Add(LineKind::kFormula, 0, pieces);
}
inline void Formula(ReportOut out, Piece text) { Formula(out, {text}); }
inline void Value(ReportOut out, std::initializer_list<Piece> pieces) {
  out.Add(LineKind::kValue, 0, pieces);
}
inline void Value(ReportOut out, Piece text) { Value(out, {text}); }
// A comparison of a value with its limit (kind kValue) or a verdict
// sentence (kVerdict) that states the checks.
inline void Stated(ReportOut out, LineKind kind, CheckRefs checks, bool ok,
                   std::initializer_list<Piece> pieces) {
  out.Add(kind, 0, pieces, checks, ok);
}
inline void Comparison(ReportOut out, CheckRefs checks, bool ok,
                       std::initializer_list<Piece> pieces) {
  Stated(out, LineKind::kValue, checks, ok, pieces);
}
inline void Verdict(ReportOut out, CheckRefs checks, bool ok, std::initializer_list<Piece> pieces) {
  Stated(out, LineKind::kVerdict, checks, ok, pieces);
}
inline void Verdict(ReportOut out, CheckRefs checks, bool ok, Piece text) {
  Verdict(out, checks, ok, {text});
}

// The names of the kinds as the persisted records spell them.
std::string_view LineKindName(LineKind kind);
std::optional<LineKind> LineKindOf(std::string_view name);

}  // namespace nq::calc
