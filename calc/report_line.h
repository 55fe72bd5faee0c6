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
#include <vector>

#include "calc/report_text.h"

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

// The lines' texts in order.
std::vector<std::string> LineTexts(const ReportLines& lines);
// The report file's bytes: every line in GBK, each ended by CR LF.
std::string ReportBytes(const ReportLines& lines);
// A result box's text: the lines joined by CR LF, none after the last.
std::string BoxText(const ReportLines& lines);

// The line writers of the renderers: one line of that kind, its text
// joined from the pieces.
inline ReportLine& AddLineOf(ReportLines& lines, LineKind kind,
                             std::initializer_list<std::string_view> pieces) {
  ReportLine& line = lines.emplace_back();
  line.kind = kind;
  AppendAll(line.text, pieces);
  return line;
}
inline void Blank(ReportLines& lines) { lines.emplace_back().kind = LineKind::kBlank; }
inline void Heading(ReportLines& lines, int level, std::initializer_list<std::string_view> pieces) {
  AddLineOf(lines, LineKind::kHeading, pieces).level = level;
}
inline void Heading(ReportLines& lines, int level, std::string_view text) {
  Heading(lines, level, {text});
}
inline void Text(ReportLines& lines, std::initializer_list<std::string_view> pieces) {
  AddLineOf(lines, LineKind::kText, pieces);
}
inline void Text(ReportLines& lines, std::string_view text) { Text(lines, {text}); }
inline void Formula(ReportLines& lines, std::initializer_list<std::string_view> pieces) {
  AddLineOf(lines, LineKind::kFormula, pieces);
}
inline void Formula(ReportLines& lines, std::string_view text) { Formula(lines, {text}); }
inline void Value(ReportLines& lines, std::initializer_list<std::string_view> pieces) {
  AddLineOf(lines, LineKind::kValue, pieces);
}
inline void Value(ReportLines& lines, std::string_view text) { Value(lines, {text}); }
// A comparison of a value with its limit (kind kValue) or a verdict
// sentence (kVerdict) that states the checks.
inline void Stated(ReportLines& lines, LineKind kind, std::vector<StatedCheck> checks, bool ok,
                   std::initializer_list<std::string_view> pieces) {
  ReportLine& line = AddLineOf(lines, kind, pieces);
  line.checks = std::move(checks);
  line.ok = ok;
}
inline void Comparison(ReportLines& lines, std::vector<StatedCheck> checks, bool ok,
                       std::initializer_list<std::string_view> pieces) {
  Stated(lines, LineKind::kValue, std::move(checks), ok, pieces);
}
inline void Verdict(ReportLines& lines, std::vector<StatedCheck> checks, bool ok,
                    std::initializer_list<std::string_view> pieces) {
  Stated(lines, LineKind::kVerdict, std::move(checks), ok, pieces);
}
inline void Verdict(ReportLines& lines, std::vector<StatedCheck> checks, bool ok,
                    std::string_view text) {
  Verdict(lines, std::move(checks), ok, {text});
}

// The names of the kinds as the persisted records spell them.
std::string_view LineKindName(LineKind kind);
std::optional<LineKind> LineKindOf(std::string_view name);

}  // namespace nq::calc
