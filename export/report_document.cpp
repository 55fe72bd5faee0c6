#include "export/report_document.h"

#include <cstring>

#include "export/diagrams.h"

namespace nq::exportdoc {

namespace {

// The Chinese numerals that open a section heading ("三、").
constexpr const char* kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
constexpr const char* kEnumerationComma = "、";

bool StartsWithNumeral(const std::string& line, size_t at, size_t* len) {
  for (const char* n : kNumerals) {
    const size_t l = std::strlen(n);
    if (line.compare(at, l, n) == 0) {
      *len = l;
      return true;
    }
  }
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "一、", "十二、" ...
bool IsSectionHeading(const std::string& line) {
  size_t at = 0, len = 0;
  while (StartsWithNumeral(line, at, &len)) at += len;
  return at > 0 && line.compare(at, std::strlen(kEnumerationComma), kEnumerationComma) == 0;
}

// "(1)", "(12)" and the full-width "（1）".
bool IsStepHeading(const std::string& line) {
  struct Parens {
    const char* open;
    const char* close;
  };
  for (const Parens& p : {Parens{"(", ")"}, Parens{"（", "）"}}) {
    const size_t open = std::strlen(p.open);
    if (line.compare(0, open, p.open) != 0) continue;
    size_t at = open;
    while (at < line.size() && IsDigit(line[at])) ++at;
    if (at > open && line.compare(at, std::strlen(p.close), p.close) == 0) return true;
  }
  return false;
}

DocumentBlock Block(BlockKind kind, std::string text, int level = 0) {
  DocumentBlock b;
  b.kind = kind;
  b.text = std::move(text);
  b.level = level;
  return b;
}

const char* const kSummaryHeader[] = {"校核项目", "计算值", "限值", "比值", "结论"};

}  // namespace

LineStyle ClassifyReportLine(const std::string& line) {
  if (IsSectionHeading(line)) return {BlockKind::kHeading, 1};
  if (IsStepHeading(line)) return {BlockKind::kHeading, 2};
  if (line.find('=') != std::string::npos) return {BlockKind::kFormula, 0};
  return {BlockKind::kParagraph, 0};
}

LineStyle StyleOfLine(const calc::ReportLine& line) {
  switch (line.kind) {
    case calc::LineKind::kHeading: return {BlockKind::kHeading, line.level};
    case calc::LineKind::kFormula:
    case calc::LineKind::kValue: return {BlockKind::kFormula, 0};
    case calc::LineKind::kBlank:
    case calc::LineKind::kText:
    case calc::LineKind::kVerdict: break;
  }
  return {BlockKind::kParagraph, 0};
}

calc::ReportLines LinesOfReportText(const std::vector<std::string>& texts) {
  calc::ReportLines lines;
  lines.reserve(texts.size());
  for (const std::string& text : texts) {
    calc::ReportLine& line = lines.emplace_back();
    const LineStyle style = ClassifyReportLine(text);
    line.text = text;
    line.level = style.level;
    line.kind = style.kind == BlockKind::kHeading   ? calc::LineKind::kHeading
                : style.kind == BlockKind::kFormula ? calc::LineKind::kValue
                : text.empty()                      ? calc::LineKind::kBlank
                                                    : calc::LineKind::kText;
  }
  return lines;
}

ReportDocument BuildReportDocument(const DocumentInput& input) {
  ReportDocument doc;
  doc.project = input.project;
  size_t lines = 0;
  for (const ReportSectionInput& s : input.sections) lines += s.lines.size() + 1;
  doc.blocks.reserve(lines + input.codes.size() + input.notes.size() + 16);

  // The cover.
  doc.blocks.push_back(Block(BlockKind::kTitle, kDocumentTitle));
  for (const ProjectField& field : ProjectFields()) {
    DocumentBlock b = Block(BlockKind::kCoverField, input.project.*field.member);
    b.label = field.caption;
    doc.blocks.push_back(std::move(b));
  }
  doc.blocks.push_back(Block(BlockKind::kPageBreak, ""));

  // 计算依据.
  doc.blocks.push_back(Block(BlockKind::kHeading, kCodesHeading, 1));
  for (size_t i = 0; i < input.codes.size(); ++i) {
    doc.blocks.push_back(
        Block(BlockKind::kParagraph, std::to_string(i + 1) + "." + input.codes[i]));
  }

  // The summary: one row per check of every section.
  doc.blocks.push_back(Block(BlockKind::kHeading, kSummaryHeading, 1));
  DocumentBlock table = Block(BlockKind::kTable, "");
  std::vector<TableCell>& header = table.rows.emplace_back();
  for (const char* h : kSummaryHeader) header.push_back({h, false});
  for (const ReportSectionInput& s : input.sections) {
    for (const CheckRow& c : s.checks) {
      table.rows.push_back({{c.name, false},
                            {c.value, false},
                            {c.limit, false},
                            {c.ratio, false},
                            {c.ok ? kVerdictOk : kVerdictFail, !c.ok}});
    }
  }
  if (table.rows.size() > 1) doc.blocks.push_back(std::move(table));
  for (const std::string& note : input.notes) {
    doc.blocks.push_back(Block(BlockKind::kParagraph, note));
  }

  // The report sections, every line in order.
  for (const ReportSectionInput& s : input.sections) {
    const int index = static_cast<int>(doc.sections.size());
    doc.sections.push_back({s.name});
    doc.blocks.push_back(Block(BlockKind::kPageBreak, ""));
    if (!s.heading.empty()) doc.blocks.push_back(Block(BlockKind::kHeading, s.heading, 1));
    if (s.hasDiagram) {
      DocumentBlock image = Block(BlockKind::kImage, "");
      image.diagram = s.diagram;
      image.section = index;
      doc.blocks.push_back(std::move(image));
    }
    for (const calc::ReportLine& line : s.lines) {
      const LineStyle style = StyleOfLine(line);
      DocumentBlock b = Block(style.kind, line.text, style.level);
      b.section = index;
      doc.blocks.push_back(std::move(b));
    }
  }
  return doc;
}

const std::string& DiagramSvg(Diagram diagram) {
  static const std::string vertical = kVerticalDiagramSvg;
  static const std::string horizontal = kHorizontalDiagramSvg;
  return diagram == Diagram::kVertical ? vertical : horizontal;
}

const char* DiagramFileName(Diagram diagram) {
  return diagram == Diagram::kVertical ? "member_vertical.svg" : "member_horizontal.svg";
}

// The drawings are 220 x 200 (vertical) and 230 x 200 (horizontal) units;
// on the page 3 cm for every 100 units.
double DiagramWidthCm(Diagram diagram) { return diagram == Diagram::kVertical ? 6.6 : 6.9; }
double DiagramHeightCm(Diagram) { return 6.0; }

}  // namespace nq::exportdoc
