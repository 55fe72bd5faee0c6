// The 计算书 as a document: a list of blocks (title, cover field, heading,
// paragraph, formula line, table, image, page break) built from the report
// sections and the calculation records. The ODT writer and the desktop's
// print and PDF output render the same blocks.
#pragma once

#include <string>
#include <vector>

#include "calc/report_line.h"
#include "export/project_info.h"

namespace nq::exportdoc {

enum class BlockKind {
  kTitle,       // the cover's title
  kCoverField,  // one line of the cover: label and value
  kHeading,     // level 1 (一、二、三 and the document's own headings) or 2 ((1) (2))
  kParagraph,   // running text (leading blanks kept)
  kFormula,     // a formula or substitution line, in a monospaced face
  kTable,       // rows of cells; the first row is the header
  kImage,       // one of the member diagrams
  kPageBreak,
};

struct TableCell {
  std::string text;
  bool alarm = false;  // shown in red (a check that fails)
};

// The member diagrams that the document can show.
enum class Diagram { kVertical, kHorizontal };

struct DocumentBlock {
  BlockKind kind = BlockKind::kParagraph;
  std::string text;   // title, heading, paragraph, formula; the cover field's value
  std::string label;  // the cover field's label
  int level = 0;      // headings: 1 or 2
  std::vector<std::vector<TableCell>> rows;  // tables
  Diagram diagram = Diagram::kVertical;      // images
  // The report file the block's line comes from (index into
  // ReportDocument::sections), or -1 for the document's own text.
  int section = -1;
};

// One report file as it appears in the document.
struct ReportSection {
  std::string name;  // "fy", "gj-vertical", "gj-horizontal", "gj"
};

struct ReportDocument {
  ProjectInfo project;
  std::vector<ReportSection> sections;
  std::vector<DocumentBlock> blocks;
};

// One row of the summary table, as the calculation records give it.
struct CheckRow {
  std::string name;   // e.g. "玻璃强度(外片)"
  std::string value;  // 计算值, with its unit
  std::string limit;  // 限值, with its unit
  std::string ratio;  // 比值 (value / limit)
  bool ok = true;
};

// One report file with what the document says about it.
struct ReportSectionInput {
  std::string name;                 // as ReportSection::name
  std::string heading;              // a heading of its own before it (a project's window type)
  calc::ReportLines lines;          // the report lines as the calculation made them
  std::vector<CheckRow> checks;     // its rows of the summary table
  bool hasDiagram = false;
  Diagram diagram = Diagram::kVertical;
};

struct DocumentInput {
  ProjectInfo project;
  std::vector<std::string> codes;     // 计算依据: the codes of the edition used
  std::vector<ReportSectionInput> sections; // in document order
  // Sentences under the summary: which checks the document holds and which
  // were left out.
  std::vector<std::string> notes;
};

// How a report line is shown: a heading of its level, a formula or value
// line in the formula face, any other line as a paragraph.
struct LineStyle {
  BlockKind kind;
  int level;
};
LineStyle StyleOfLine(const calc::ReportLine& line);

// A report file written without its record (by an earlier version, or one
// whose record does not match it) has only its text: its lines are taken
// as a heading of level 1 ("一、", "二、" ...) or 2 ("(1)", "(2)" ...), a
// formula line (it holds "="), or a paragraph, and state no check.
LineStyle ClassifyReportLine(const std::string& line);
calc::ReportLines LinesOfReportText(const std::vector<std::string>& texts);

// The cover, 计算依据, the summary table with its notes, then every line of
// every section in order (each member section after its diagram).
ReportDocument BuildReportDocument(const DocumentInput& input);

// The texts of the document's own parts.
inline constexpr const char* kDocumentTitle = "门窗抗风压计算书";
inline constexpr const char* kCodesHeading = "计算依据";
inline constexpr const char* kSummaryHeading = "计算结果汇总";
inline constexpr const char* kVerdictOk = "满足";
inline constexpr const char* kVerdictFail = "不满足";

// The footer's text around the page number and the page count:
// "第 N 页 共 M 页".
inline constexpr const char* kFooterBeforePage = "第 ";
inline constexpr const char* kFooterBeforeCount = " 页 共 ";
inline constexpr const char* kFooterAfterCount = " 页";

// The diagram as SVG text (the window's own drawing), its file name inside
// the document and its size on the page in cm.
const std::string& DiagramSvg(Diagram diagram);
const char* DiagramFileName(Diagram diagram);
double DiagramWidthCm(Diagram diagram);
double DiagramHeightCm(Diagram diagram);

}  // namespace nq::exportdoc
