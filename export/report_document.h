// The 计算书 as a document: a list of blocks (title, cover field, heading,
// paragraph, formula line, table, image, page break) built from the report
// sections and the calculation records. The ODT writer and the desktop's
// print and PDF output render the same blocks.
#pragma once

#include <optional>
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
  kContents,    // 目录 (its text the title): the headings that follow it, down to its level, with their pages
};

struct TableCell {
  std::string text;
  bool alarm = false;  // shown in red (a check that fails)
};

// The member diagrams that the document can show.
enum class Diagram { kVertical, kHorizontal };

struct DocumentBlock {
  BlockKind kind = BlockKind::kParagraph;
  // Title, heading, paragraph, formula; the cover field's value. A '\n'
  // is a line break inside the paragraph (a long line broken at an
  // operator, see BreakLongLine).
  std::string text;
  std::string label;  // the cover field's label; a table's name
  int level = 0;      // headings: 1, 2 or 3; the contents: the deepest level listed
  std::vector<std::vector<TableCell>> rows;  // tables
  std::vector<double> columnsCm;             // tables: the columns' widths
  Diagram diagram = Diagram::kVertical;      // images
  // An image of the document's own (a window's elevation) in place of a
  // member diagram: its SVG, its file name in the package and its size.
  std::string svg;
  std::string imageName;
  double widthCm = 0.0, heightCm = 0.0;
  // On the same page as the block after it (a formula and its result, a
  // table's caption and the table); headings always are.
  bool keepWithNext = false;
  bool signature = false;  // a cover field with room for a signature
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
  std::string edition = "2001";  // of the wind-glass report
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

// The cover, 目录, 工程概况, 计算依据, the summary table with its notes, then
// the report sections in order (the wind-glass report without its own list
// of codes, which 计算依据 states, and by GB50009-2012 and GB 55001-2021
// without its line "基本参数: 基本风压"; the sections numbered 一、二、三、四
// through the document; each member section's diagram after its heading),
// then 结论.
ReportDocument BuildReportDocument(const DocumentInput& input);

// The parts the document builders are made of (also the project's
// 计算书).
DocumentBlock MakeBlock(BlockKind kind, std::string text, int level = 0);
// The title, the cover fields (with room for the signatures of 计算, 校对,
// 审核 and 审定) and a page break.
void AppendCover(ReportDocument& doc, const ProjectInfo& project);
// "目录" and the contents down to `depth`, then a page break.
void AppendContents(ReportDocument& doc, int depth);
// "计算依据" and the numbered list.
void AppendCodes(ReportDocument& doc, const std::vector<std::string>& codes);
// A table: header row first; the columns' widths in cm.
DocumentBlock MakeTable(std::string name, std::vector<std::vector<TableCell>> rows,
                        std::vector<double> columnsCm);
// The summary table of checks (校核项目, 计算值, 限值, 比值, 结论); none for
// no rows.
std::optional<DocumentBlock> ChecksTable(std::string name, const std::vector<CheckRow>& rows);

// The parts of a wind-glass report: its line "基本参数: 基本风压", its list
// of codes ("计算依据：" or "设计依据：" and the entries), the lines before
// section 一 besides those (GB 55001-2021's design factors), section 一
// (the wind load and the grade) and the rest (section 二, the glass).
struct WindGlassParts {
  calc::ReportLines basic;
  calc::ReportLines codes;
  calc::ReportLines factors;
  calc::ReportLines wind;
  calc::ReportLines glass;
};
WindGlassParts SplitWindGlassLines(const calc::ReportLines& lines);

// The codes a document states in 计算依据: the wind-glass report's own
// list (its entries without their numbers and end marks, e.g.
// "GB 55001-2021  《工程结构通用规范》"), or for a report without one (and by
// GB50009-2001, whose list names test methods only) CodesOfEdition; then
// JGJ 214-2010 when a member check's deflection goes by it. Each code once.
std::vector<std::string> DocumentCodes(const std::string& edition, const calc::ReportLines& windGlass,
                                       const std::vector<const calc::ReportLines*>& members);
// Adds the codes of `more` that `into` does not name yet.
void MergeCodes(std::vector<std::string>& into, const std::vector<std::string>& more);

// "一", "二", … "十", "十一", … "九十九".
std::string ChineseNumeral(int n);
// The heading with its section numeral ("三、…") replaced by that of n;
// any other text unchanged.
std::string RenumberedHeading(const std::string& heading, int n);

// Appends the lines of one report section (index `section` of
// doc.sections): level-1 headings that open with a section numeral are
// numbered on from *number; each heading's level is raised by levelShift.
void AppendReportLines(ReportDocument& doc, const calc::ReportLines& lines, int section, int* number,
                       int levelShift = 0);

// The layout marks of a finished document: a line followed by its
// continuation ("=…") keeps with it, and a long line gets line breaks at
// operators or after commas (never inside "第8.3.5条", a code's designation
// or a number). Every builder calls it last.
void FinishLayout(ReportDocument& doc);
// The text with '\n' where a line longer than a page's width (in
// half-width columns) breaks.
std::string BreakLongLine(const std::string& text, int columns);
// The widest line of a page in half-width columns (of the formula face,
// whose half-width characters are a little wider than half the size).
inline constexpr int kLineColumns = 68;
// The same of the running text's face.
inline constexpr int kTextColumns = 78;

// The texts of the document's own parts.
inline constexpr const char* kDocumentTitle = "门窗抗风压计算书";
inline constexpr const char* kCodesHeading = "计算依据";
inline constexpr const char* kSummaryHeading = "计算结果汇总";
inline constexpr const char* kContentsHeading = "目录";
inline constexpr const char* kOverviewHeading = "工程概况";
inline constexpr const char* kConclusionHeading = "结论";
inline constexpr const char* kSignatureLabel = "签名：";
inline constexpr const char* kNotChecked = "未校核";
inline constexpr const char* kVerdictOk = "满足";
inline constexpr const char* kVerdictFail = "不满足";

// The footer's text around the page number and the page count:
// "第 N 页 共 M 页".
inline constexpr const char* kFooterBeforePage = "第 ";
inline constexpr const char* kFooterBeforeCount = " 页 共 ";
inline constexpr const char* kFooterAfterCount = " 页";

// An image block's picture: its file name in the package, its SVG and its
// size (a member diagram's, or the block's own).
const char* ImageFileName(const DocumentBlock& block);
const std::string& ImageSvg(const DocumentBlock& block);
double ImageWidthCm(const DocumentBlock& block);
double ImageHeightCm(const DocumentBlock& block);

// The diagram as SVG text (the window's own drawing), its file name inside
// the document and its size on the page in cm.
const std::string& DiagramSvg(Diagram diagram);
const char* DiagramFileName(Diagram diagram);
double DiagramWidthCm(Diagram diagram);
double DiagramHeightCm(Diagram diagram);

}  // namespace nq::exportdoc
