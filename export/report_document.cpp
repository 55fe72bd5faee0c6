/*
 * Builds the report document as one flat list of blocks from calculated lines, check results and
 * project data. BuildReportDocument drives it: cover, contents, project overview, codes, summary
 * table, report sections and conclusion are appended in reading order. Section lines become blocks
 * through AppendReportLines, which takes their style from the line kind and renumbers the main
 * headings with a counter shared by the sections. FinishLayout must come last, because it breaks
 * long lines and decides what stays together by looking at the following block. The remaining
 * functions sort out code lists and supply the drawings.
 */
#include "export/report_document.h"

#include <cctype>
#include <cstring>

#include "core/utf8.h"
#include "export/report_records.h"

#include "export/diagrams.h"

namespace nq::exportdoc {

namespace {

// The Chinese numerals that open a section heading ("三、").
constexpr const char* kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
constexpr const char* kEnumerationComma = "、";

// Sets *len only on a match. The offset may equal the line's length, where nothing matches, but
// must not exceed it, since compare would throw; callers advance only by matched lengths.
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
  // Skips any run of numerals, then requires the comma right behind it. "十二、" moves the offset
  // from 0 to 3 to 6 and finds the comma there; "一般" stops at 3 without one and stays ordinary
  // text.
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
  // The brackets are tested as pairs, so an opening half-width bracket with a full-width closing
  // one does not count. At least one digit must stand between them.
  for (const Parens& p : {Parens{"(", ")"}, Parens{"（", "）"}}) {
    const size_t open = std::strlen(p.open);
    if (line.compare(0, open, p.open) != 0) continue;
    size_t at = open;
    while (at < line.size() && IsDigit(line[at])) ++at;
    if (at > open && line.compare(at, std::strlen(p.close), p.close) == 0) return true;
  }
  return false;
}

const char* const kSummaryHeader[] = {"校核项目", "计算值", "限值", "比值", "结论"};

}  // namespace

// The heading tests come before the search for "=", so a step title that holds an equation, such
// as "(1)W=1.0", stays a level 2 heading instead of becoming a formula.
LineStyle ClassifyReportLine(const std::string& line) {
  if (IsSectionHeading(line)) return {BlockKind::kHeading, 1};
  if (IsStepHeading(line)) return {BlockKind::kHeading, 2};
  if (line.find('=') != std::string::npos) return {BlockKind::kFormula, 0};
  return {BlockKind::kParagraph, 0};
}

LineStyle StyleOfLine(const calc::ReportLine& line) {
  // Goes by the kind stored in the line and never looks at the text, unlike ClassifyReportLine.
  // Formulas and values share one block kind, while blanks, plain text and verdicts end up as
  // paragraphs.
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

// Gives plain text lines the kinds that StyleOfLine expects, so they can take the same path as
// calculated lines. A line with "=" becomes kValue rather than kFormula, which leads to the same
// block kind. Verdicts are not recognised here and come out as plain text.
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


DocumentBlock MakeBlock(BlockKind kind, std::string text, int level) {
  DocumentBlock b;
  b.kind = kind;
  b.text = std::move(text);
  b.level = level;
  return b;
}

void AppendCover(ReportDocument& doc, const ProjectInfo& project) {
  doc.blocks.push_back(MakeBlock(BlockKind::kTitle, kDocumentTitle));
  // A field without a value still gets its block, so the cover keeps the same rows however much of
  // the project information is filled in.
  for (const ProjectField& field : ProjectFields()) {
    if (!field.onCover) continue;
    DocumentBlock b = MakeBlock(BlockKind::kCoverField, project.*field.member);
    b.label = field.caption;
    b.signature = field.signed_;
    doc.blocks.push_back(std::move(b));
  }
  doc.blocks.push_back(MakeBlock(BlockKind::kPageBreak, ""));
}

void AppendContents(ReportDocument& doc, int depth) {
  // The depth of the contents travels in the block's level, which for headings holds the outline
  // level.
  doc.blocks.push_back(MakeBlock(BlockKind::kContents, kContentsHeading, depth));
  doc.blocks.push_back(MakeBlock(BlockKind::kPageBreak, ""));
}

void AppendCodes(ReportDocument& doc, const std::vector<std::string>& codes) {
  doc.blocks.push_back(MakeBlock(BlockKind::kHeading, kCodesHeading, 1));
  for (size_t i = 0; i < codes.size(); ++i) {
    // The number is put on here, so entries must arrive without one; CodeEntry strips it from
    // those taken out of a report.
    doc.blocks.push_back(MakeBlock(BlockKind::kParagraph, std::to_string(i + 1) + "." + codes[i]));
  }
}

DocumentBlock MakeTable(std::string name, std::vector<std::vector<TableCell>> rows,
                        std::vector<double> columnsCm) {
  DocumentBlock table = MakeBlock(BlockKind::kTable, "");
  table.label = std::move(name);
  table.rows = std::move(rows);
  table.columnsCm = std::move(columnsCm);
  return table;
}

std::optional<DocumentBlock> ChecksTable(std::string name, const std::vector<CheckRow>& checks) {
  // Without checks there is no table at all, which spares the caller a header with nothing under
  // it.
  if (checks.empty()) return std::nullopt;
  std::vector<std::vector<TableCell>> rows;
  std::vector<TableCell>& header = rows.emplace_back();
  for (const char* h : kSummaryHeader) header.push_back({h, false});
  for (const CheckRow& c : checks) {
    // The flag in the second place of a cell is set only for the verdict of a failed check; the
    // other cells carry false.
    rows.push_back({{c.name, false},
                    {c.value, false},
                    {c.limit, false},
                    {c.ratio, false},
                    {c.ok ? kVerdictOk : kVerdictFail, !c.ok}});
  }
  // The widths belong to the five columns of kSummaryHeader in order and add up to 14.64 cm. A new
  // column needs a header, a cell in each row and a width here.
  return MakeTable(std::move(name), std::move(rows), {4.00, 3.20, 3.20, 2.04, 2.20});
}

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool IsCodesTitle(const std::string& text) {
  return StartsWith(text, "计算依据") || StartsWith(text, "设计依据");
}

// An entry of a report's list of codes without its number and end mark:
// "2.GB 50009-2012  《建筑结构荷载规范》；" -> "GB 50009-2012  《建筑结构荷载规范》".
std::string CodeEntry(std::string text) {
  // Leading digits are removed only when a point follows them, so an entry that merely starts with
  // a number stays whole. At the other end a single closing mark is dropped.
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || IsDigit(text[at]))) ++at;
  if (at > 0 && at < text.size() && text[at] == '.') text.erase(0, at + 1);
  for (const char* end : {"；", "。", ";", "."}) {
    const size_t l = std::strlen(end);
    if (text.size() >= l && text.compare(text.size() - l, l, end) == 0) {
      text.resize(text.size() - l);
      break;
    }
  }
  return text;
}

// The designation a code entry opens with ("GB 50009-2012", "发改运行〔2003〕2116号"),
// blanks left out, to tell two entries of one code apart from two codes.
std::string Designation(const std::string& entry) {
  // Blanks are skipped, so "GB 50009-2012" and "GB50009-2012" both give "GB50009-2012". The
  // designation ends at a title in 《》 or at a double blank, which is how an entry without title
  // marks separates the two.
  std::string out;
  for (size_t i = 0; i < entry.size(); ++i) {
    if (entry.compare(i, 3, "《") == 0) {
      // A code named title first: the designation follows the title.
      const size_t close = entry.find("》", i);
      if (i == 0 && close != std::string::npos) {
        // The closing mark is three bytes long; adding 2 here and 1 in the loop's own step lands
        // just behind it.
        i = close + 2;
        continue;
      }
      break;
    }
    if (entry[i] == ' ') {
      if (!out.empty() && i + 1 < entry.size() && entry[i + 1] == ' ') break;
      continue;
    }
    out += entry[i];
  }
  return out;
}

}  // namespace

WindGlassParts SplitWindGlassLines(const calc::ReportLines& lines) {
  WindGlassParts parts;
  // One pass with the count of level 1 headings as its state: before the first heading the lines
  // are sorted into codes, basic parameters and factors, after it they go to wind. The index
  // outlives the loop because the glass part starts where the loop stops.
  size_t i = 0;
  int sections = 0;
  bool in_codes = false;
  for (; i < lines.size(); ++i) {
    const calc::ReportLine& line = lines[i];
    const bool section_heading = line.kind == calc::LineKind::kHeading && line.level == 1;
    if (section_heading) ++sections;
    // Leaves before the second main heading is stored, so that heading opens the glass part. With
    // fewer than two main headings the glass part stays empty.
    if (sections >= 2) break;
    if (sections == 1) {
      parts.wind.push_back(line);
      continue;
    }
    if (in_codes) {
      // A blank line ends the list of codes. It then falls through to the tests below, where it
      // may still be kept as a blank among the factors.
      if (line.text.empty()) {
        in_codes = false;
      } else {
        parts.codes.push_back(line);
        continue;
      }
    }
    if (IsCodesTitle(line.text)) {
      in_codes = true;
      parts.codes.push_back(line);
    } else if (StartsWith(line.text, "基本参数")) {
      parts.basic.push_back(line);
    } else if (!(line.text.empty() && (parts.factors.empty() || parts.factors.back().text.empty()))) {
      // Blank lines between the parts are left out; one stands after the
      // design factors before section 一.
      parts.factors.push_back(line);
    }
  }
  for (; i < lines.size(); ++i) parts.glass.push_back(lines[i]);
  return parts;
}

void MergeCodes(std::vector<std::string>& into, const std::vector<std::string>& more) {
  for (const std::string& code : more) {
    bool named = false;
    // The comparison runs against the growing list, so duplicates within the added entries are
    // dropped too. The entry already present keeps its place and wording.
    for (const std::string& have : into) named = named || Designation(have) == Designation(code);
    if (!named) into.push_back(code);
  }
}

std::vector<std::string> DocumentCodes(const std::string& edition, const calc::ReportLines& windGlass,
                                       const std::vector<const calc::ReportLines*>& members) {
  std::vector<std::string> codes;
  const WindGlassParts parts = SplitWindGlassLines(windGlass);
  bool titled = false;  // the report's entries give the titles in 《》
  // For every edition but "2001" the codes printed in the wind-glass report itself are preferred;
  // the edition's fixed list serves "2001" and reports that name none.
  if (edition != "2001") {
    // Starts at 1 because the first stored line is the list's title, not a code.
    for (size_t i = 1; i < parts.codes.size(); ++i) {
      std::string entry = CodeEntry(parts.codes[i].text);
      titled = titled || entry.find("《") != std::string::npos;
      if (!entry.empty()) codes.push_back(std::move(entry));
    }
  }
  if (codes.empty()) {
    for (std::string& code : CodesOfEdition(edition)) codes.push_back(std::move(code));
    titled = true;
  }
  for (const calc::ReportLines* lines : members) {
    bool jgj214 = false;
    for (const calc::ReportLine& line : *lines) {
      // The members are searched for the code in their text, and the pointers must not be null.
      // Several members citing it still add one entry, since MergeCodes compares designations.
      jgj214 = jgj214 || line.text.find("JGJ 214-2010") != std::string::npos;
    }
    if (jgj214) {
      MergeCodes(codes, {titled ? std::string("JGJ 214-2010  《铝合金门窗工程技术规范》")
                                : std::string("JGJ 214-2010  铝合金门窗工程技术规范")});
    }
  }
  return codes;
}

std::string ChineseNumeral(int n) {
  // Covers 1 to 99, and n must stay below 100. 12 gives 十 plus kNumerals[1], so 十二; 23 gives
  // kNumerals[1], 十 and kNumerals[2], so 二十三; 20 has no unit and stops at 二十.
  if (n <= 0) return "零";
  if (n <= 10) return kNumerals[n - 1];
  if (n < 20) return std::string(kNumerals[9]) + kNumerals[n - 11];
  std::string out = std::string(kNumerals[n / 10 - 1]) + kNumerals[9];
  if (n % 10) out += kNumerals[n % 10 - 1];
  return out;
}

std::string RenumberedHeading(const std::string& heading, int n) {
  // A heading without a numeral is returned unchanged. Otherwise only the numeral is replaced and
  // the comma stays with the rest: "三、" with n = 5 becomes "五、".
  if (!IsSectionHeading(heading)) return heading;
  size_t at = 0, len = 0;
  while (StartsWithNumeral(heading, at, &len)) at += len;
  return ChineseNumeral(n) + heading.substr(at);
}

void AppendReportLines(ReportDocument& doc, const calc::ReportLines& lines, int section, int* number,
                       int levelShift) {
  for (const calc::ReportLine& line : lines) {
    const LineStyle style = StyleOfLine(line);
    std::string text = line.text;
    // The counter belongs to the caller and moves on only for main headings that already carry a
    // numeral. Headings without one neither get a number nor use one up, so the sequence has no
    // gaps across calls.
    if (style.kind == BlockKind::kHeading && style.level == 1 && IsSectionHeading(text)) {
      text = RenumberedHeading(text, ++*number);
    }
    DocumentBlock b = MakeBlock(style.kind, std::move(text),
                                style.kind == BlockKind::kHeading ? style.level + levelShift : 0);
    b.section = section;
    doc.blocks.push_back(std::move(b));
  }
}

namespace {

// The width of a character in half-width columns: 1 for ASCII, 2 for the
// rest (CJK and the symbols of the formulas, as wide as they may be set).
int Columns(unsigned char lead) { return lead < 0x80 ? 1 : 2; }

// The length of the character at text[at] by the one UTF-8 decoder; a
// byte that starts none counts as one.
size_t CharLength(const std::string& text, size_t at) {
  char32_t c = 0;
  // The step of at least one byte keeps the scanning loops moving over bytes that are not valid
  // UTF-8; a length of 0 would stall them.
  const size_t length = DecodeUtf8(text, at, &c);
  return length == 0 ? 1 : length;
}

bool IsAsciiWordChar(char c) {
  // The cast is needed because isalnum is undefined for negative values, and bytes of CJK
  // characters are negative where char is signed.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '^' || c == '_';
}

// The byte ranges a line must not be broken inside: "第8.3.5条", "式8.1.1-2",
// "表6.1.2-1", a code's designation ("GB 50009-2012", "GB/T 7106-2019",
// "JGJ 102-2003"), and every run of letters, digits and points.
std::vector<std::pair<size_t, size_t>> KeptTogether(const std::string& text) {
  // The ranges are half-open and come out in text order without overlap, because the scan resumes
  // at the end of each one found. The specific patterns are tried before the plain word run, which
  // would end at a hyphen or blank inside them.
  std::vector<std::pair<size_t, size_t>> kept;
  for (size_t i = 0; i < text.size();) {
    // Hyphens count here but not in the plain word run further down, so "8.1.1-2" behind 式 holds
    // together while an ordinary "a-b" may be broken before the minus.
    const auto run_from = [&](size_t at) {
      while (at < text.size() && (IsAsciiWordChar(text[at]) || text[at] == '-')) ++at;
      return at;
    };
    if (text.compare(i, 3, "第") == 0) {
      const size_t close = text.find("条", i);
      // The limit counts bytes from the start of 第: "第8.3.5条" gives 3 + 5 = 8. A 条 much further on
      // belongs to other text, and joining up to it would forbid breaks across a long stretch.
      if (close != std::string::npos && close - i <= 16) {
        kept.emplace_back(i, close + 3);
        i = close + 3;
        continue;
      }
    }
    if (text.compare(i, 3, "式") == 0 || text.compare(i, 3, "表") == 0) {
      const size_t end = run_from(i + 3);
      // Without a number behind it the character is ordinary text and falls through to the later
      // tests.
      if (end > i + 3) {
        kept.emplace_back(i, end);
        i = end;
        continue;
      }
    }
    if (text.compare(i, 2, "GB") == 0 || text.compare(i, 3, "JGJ") == 0) {
      // For "GB/T 7106-2019" the end moves to 2 after the capitals, 4 after "/T", 5 after the
      // blank and 14 after the number, so the whole designation is one range.
      size_t end = i;
      while (end < text.size() && std::isupper(static_cast<unsigned char>(text[end]))) ++end;
      if (text.compare(end, 2, "/T") == 0) end += 2;
      if (end < text.size() && text[end] == ' ') ++end;
      end = run_from(end);
      kept.emplace_back(i, end);
      i = end;
      continue;
    }
    if (IsAsciiWordChar(text[i])) {
      size_t end = i;
      while (end < text.size() && IsAsciiWordChar(text[end])) ++end;
      kept.emplace_back(i, end);
      i = end;
      continue;
    }
    i += CharLength(text, i);
  }
  return kept;
}

// Where a line may break: before an operator or a comparison, before an
// opening bracket, after a comma or a blank.
bool BreaksBefore(const std::string& text, size_t at) {
  // Breaking before an operator makes the continued line open with it. The hyphens and slashes
  // inside designations match as well, so the caller must also check the ranges of KeptTogether.
  for (const char* op : {"×", "+", "=", "/", "≤", "≥", "＞", "＜", "(", "（", "-"}) {
    if (text.compare(at, std::strlen(op), op) == 0) return true;
  }
  for (const char* after : {",", "，", "、", ";", "；", " ", ":", "："}) {
    const size_t l = std::strlen(after);
    // The length test comes first because at - l is unsigned and would wrap near the start of the
    // text.
    if (at >= l && text.compare(at - l, l, after) == 0) return true;
  }
  return false;
}

}  // namespace

std::string BreakLongLine(const std::string& text, int limit) {
  int width = 0;
  for (size_t i = 0; i < text.size(); i += CharLength(text, i)) {
    width += Columns(static_cast<unsigned char>(text[i]));
  }
  // A line that fits is returned untouched. The limit counts half-width columns, not bytes or
  // characters.
  if (width <= limit) return text;
  const std::vector<std::pair<size_t, size_t>> kept = KeptTogether(text);
  const auto inside = [&](size_t at) {
    for (const auto& [from, to] : kept) {
      // Both bounds are strict, so a break directly before or directly after a kept range is still
      // allowed.
      if (at > from && at < to) return true;
    }
    return false;
  };
  // The leading blanks never make a break.
  size_t lead = 0;
  while (lead < text.size() && text[lead] == ' ') ++lead;
  std::string out;
  size_t line_start = 0;
  int columns = 0;
  size_t last_break = std::string::npos;
  for (size_t i = 0; i < text.size();) {
    // Remembers the latest permitted break before the current character is counted. With a limit
    // of 6, "ab+cdefg" notes the break at 2, passes the limit at "f" and is cut into "ab" and
    // "+cdefg".
    if (i > lead && i > line_start && !inside(i) && BreaksBefore(text, i)) last_break = i;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    columns += Columns(c);
    i += CharLength(text, i);
    // When no break is permitted yet, the line simply runs past the limit until one turns up; a
    // word or designation is not split to make it fit.
    if (columns > limit && last_break != std::string::npos && last_break > line_start) {
      out.append(text, line_start, last_break - line_start);
      out += '\n';
      line_start = last_break;
      last_break = std::string::npos;
      columns = 0;
      // The characters between the break and the current position were already read and now open
      // the new line, so their width is counted again. In the example "+cdef" gives 5.
      for (size_t j = line_start; j < i; j += CharLength(text, j)) {
        columns += Columns(static_cast<unsigned char>(text[j]));
      }
    }
  }
  // Only line feeds are inserted; the blanks around a break stay, so removing the line feeds gives
  // back the original text.
  out.append(text, line_start, std::string::npos);
  return out;
}

void FinishLayout(ReportDocument& doc) {
  // Works on the finished list, since each block may depend on its successor. Headings, tables,
  // cover fields and other kinds keep their text as it is.
  for (size_t i = 0; i < doc.blocks.size(); ++i) {
    DocumentBlock& b = doc.blocks[i];
    if (b.kind == BlockKind::kFormula || b.kind == BlockKind::kParagraph) {
      b.text = BreakLongLine(b.text, b.kind == BlockKind::kFormula ? kLineColumns : kTextColumns);
      if (i + 1 < doc.blocks.size()) {
        const DocumentBlock& next = doc.blocks[i + 1];
        const size_t first = next.text.find_first_not_of(' ');
        // A following line that opens with "=" after its blanks continues this calculation, so a
        // page break must not fall between the two.
        if ((next.kind == BlockKind::kFormula || next.kind == BlockKind::kParagraph) &&
            first != std::string::npos && next.text.compare(first, 1, "=") == 0) {
          b.keepWithNext = true;
        }
      }
    }
    if (b.kind == BlockKind::kHeading) b.keepWithNext = true;
  }
}

namespace {

// The names of the failed checks of a list of summary rows, joined by "、".
std::string FailedNames(const std::vector<CheckRow>& rows) {
  std::string out;
  for (const CheckRow& r : rows) {
    if (r.ok) continue;
    if (!out.empty()) out += "、";
    out += r.name;
  }
  return out;
}

}  // namespace

ReportDocument BuildReportDocument(const DocumentInput& input) {
  ReportDocument doc;
  doc.project = input.project;
  size_t lines = 0;
  // The 2 allows for each section's page break and heading, the 40 for the cover and fixed parts.
  // This is only an estimate; a longer document makes the vector grow.
  for (const ReportSectionInput& s : input.sections) lines += s.lines.size() + 2;
  doc.blocks.reserve(lines + input.codes.size() + input.notes.size() + 40);

  AppendCover(doc, input.project);
  AppendContents(doc, 1);

  // 工程概况: the project as its information names it.
  doc.blocks.push_back(MakeBlock(BlockKind::kHeading, kOverviewHeading, 1));
  for (const ProjectField& field : ProjectFields()) {
    // Leaves out the people who sign and the date. Unlike on the cover, fields without a value are
    // skipped as well.
    if (field.signed_ || std::string_view(field.key) == "date") continue;
    const std::string& value = input.project.*field.member;
    if (value.empty()) continue;
    doc.blocks.push_back(MakeBlock(BlockKind::kParagraph, std::string(field.caption) + "：" + value));
  }
  if (!input.project.storeys.empty()) {
    // The unit 层 is appended here, so the stored value should be the bare count: "12" is shown as
    // "12层".
    doc.blocks.push_back(MakeBlock(BlockKind::kParagraph, std::string(kStoreysCaption) + "：" + input.project.storeys + "层"));
  }

  AppendCodes(doc, input.codes);

  // The summary: one row per check of every section.
  doc.blocks.push_back(MakeBlock(BlockKind::kHeading, kSummaryHeading, 1));
  std::vector<CheckRow> rows;
  // The checks are gathered once and used for both the table and the conclusion, so the two cannot
  // disagree.
  for (const ReportSectionInput& s : input.sections) rows.insert(rows.end(), s.checks.begin(), s.checks.end());
  if (std::optional<DocumentBlock> table = ChecksTable(kSummaryHeading, rows)) {
    doc.blocks.push_back(std::move(*table));
  }
  for (const std::string& note : input.notes) {
    doc.blocks.push_back(MakeBlock(BlockKind::kParagraph, note));
  }

  // The report sections, numbered through the document.
  int number = 0;
  const bool drop_basic = input.edition != "2001";
  for (const ReportSectionInput& s : input.sections) {
    // Taken before the section is added, so it is that section's position in doc.sections; its
    // line and image blocks carry it.
    const int index = static_cast<int>(doc.sections.size());
    doc.sections.push_back({s.name});
    doc.blocks.push_back(MakeBlock(BlockKind::kPageBreak, ""));
    if (!s.heading.empty()) doc.blocks.push_back(MakeBlock(BlockKind::kHeading, s.heading, 1));
    calc::ReportLines body;
    // The wind-glass report is recognised only by being first and having no diagram, so the caller
    // must put it first. Its lines are rejoined in the order below without the codes, which come
    // from input.codes instead.
    if (index == 0 && !s.hasDiagram) {
      // The wind-glass report: its codes are 计算依据's.
      WindGlassParts parts = SplitWindGlassLines(s.lines);
      if (!drop_basic) body = std::move(parts.basic);
      body.insert(body.end(), parts.factors.begin(), parts.factors.end());
      body.insert(body.end(), parts.wind.begin(), parts.wind.end());
      body.insert(body.end(), parts.glass.begin(), parts.glass.end());
    } else {
      body = s.lines;
    }
    // A member section's diagram after its heading.
    size_t first = 0;
    // The heading is written by itself so that the image can follow it, and first = 1 keeps it
    // from appearing twice. If the body does not open with a heading, the image comes before all
    // its lines.
    if (s.hasDiagram && !body.empty() && body.front().kind == calc::LineKind::kHeading) {
      AppendReportLines(doc, calc::ReportLines(body.begin(), body.begin() + 1), index, &number);
      first = 1;
    }
    if (s.hasDiagram) {
      DocumentBlock image = MakeBlock(BlockKind::kImage, "");
      image.diagram = s.diagram;
      image.section = index;
      doc.blocks.push_back(std::move(image));
    }
    AppendReportLines(doc, calc::ReportLines(body.begin() + static_cast<std::ptrdiff_t>(first), body.end()),
                      index, &number);
  }

  // 结论: the overall verdict and what fails.
  doc.blocks.push_back(MakeBlock(BlockKind::kHeading, kConclusionHeading, 1));
  const std::string failed = FailedNames(rows);
  // Must be tested before the failed names: with no checks that string is empty too, and the
  // document would claim that everything is satisfied.
  if (rows.empty()) {
    doc.blocks.push_back(MakeBlock(BlockKind::kParagraph, "计算书未列出校核项目的结论"));
  } else if (failed.empty()) {
    doc.blocks.push_back(MakeBlock(BlockKind::kParagraph, "综合结论：满足(各项校核均满足)"));
  } else {
    doc.blocks.push_back(MakeBlock(BlockKind::kParagraph, "综合结论：不满足"));
    doc.blocks.push_back(MakeBlock(BlockKind::kParagraph, "不满足的校核项目：" + failed));
  }
  FinishLayout(doc);
  return doc;
}

const std::string& DiagramSvg(Diagram diagram) {
  // Built once on the first call and kept until the program ends, so the returned reference stays
  // valid.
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

const char* ImageFileName(const DocumentBlock& block) {
  // An empty svg selects the built-in drawing. The file name, drawing, width and height accessors
  // all use this same test, so they describe one image. The block's own name is returned as a
  // pointer into the block and lasts only while the block is alive and unchanged.
  return block.svg.empty() ? DiagramFileName(block.diagram) : block.imageName.c_str();
}
const std::string& ImageSvg(const DocumentBlock& block) {
  return block.svg.empty() ? DiagramSvg(block.diagram) : block.svg;
}
double ImageWidthCm(const DocumentBlock& block) {
  return block.svg.empty() ? DiagramWidthCm(block.diagram) : block.widthCm;
}
double ImageHeightCm(const DocumentBlock& block) {
  return block.svg.empty() ? DiagramHeightCm(block.diagram) : block.heightCm;
}

}  // namespace nq::exportdoc
