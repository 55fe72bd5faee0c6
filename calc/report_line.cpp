#include "calc/report_line.h"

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

}  // namespace

std::vector<std::string> LineTexts(const ReportLines& lines) {
  std::vector<std::string> texts;
  texts.reserve(lines.size());
  for (const ReportLine& line : lines) texts.push_back(line.text);
  return texts;
}

std::string ReportBytes(const ReportLines& lines) {
  std::string out;
  for (const ReportLine& line : lines) {
    out += Utf8ToGbk(line.text);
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
