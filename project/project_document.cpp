/*
 * Lays out the calculation document of a project from checks that were already made.
 * ProjectDocument pairs each chosen type with its check by index, then appends blocks to one
 * ReportDocument in reading order: cover, overview, codes, summary, wind cases, a chapter per
 * type, conclusion. Refused types appear in the tables and the conclusion but get no wind case and
 * no chapter. The wind derivation is written once for each distinct text and the chapters refer to
 * it by number, so the cases must be gathered before the chapters are written.
 */
#include "project/project_document.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "calc/window_report.h"
#include "core/number_text.h"
#include "export/elevation_drawing.h"
#include "export/report_records.h"

namespace nq::project {

namespace {

using exportdoc::BlockKind;
using exportdoc::DocumentBlock;
using exportdoc::MakeBlock;
using exportdoc::TableCell;

// "C1 推拉窗(数量 12)".
// A type checked by its elevation: the drawing (failing bars and panes in
// red), the table of every bar and pane, the derivation of the governing
// mullion and transom (its glass section above is the governing pane's),
// or with `all` of every bar and then every pane, and what the check
// leaves out; a section of its own, numbered on.
void AppendElevation(exportdoc::ReportDocument& doc, const WindowType& type, const TypeCheck& check, int* number,
                     bool all) {
  // Precondition: check.window and type.elevation both hold a value, as they are dereferenced here
  // without a test; ProjectDocument tests both before the call.
  const calc::WindowResult& w = *check.window;
  // The index is read before the push, so it is that of the section added next: with three
  // sections present it is 3. The blocks below carry it to say which section they belong to.
  const int index = static_cast<int>(doc.sections.size());
  doc.sections.push_back({type.id + "/window"});
  calc::ReportLines head;
  calc::Heading(head, 1, "三、窗型分格与杆件校核:");
  exportdoc::AppendReportLines(doc, head, index, number, 1);
  // Bars and panes share one set of ids, which is what the drawing takes to tell the failing
  // parts.
  std::set<std::string> failing;
  for (const calc::WindowBarResult& b : w.bars) {
    if (!b.ok) failing.insert(b.bar.id);
  }
  for (const calc::WindowPaneResult& p : w.panes) {
    if (!p.ok) failing.insert(p.pane.id);
  }
  const exportdoc::ElevationDrawing drawing = exportdoc::DrawElevation(*type.elevation, w.layout, failing);
  DocumentBlock image = MakeBlock(BlockKind::kImage, "");
  image.svg = drawing.svg;
  image.imageName = "elevation-" + std::to_string(index) + ".svg";
  image.widthCm = drawing.widthCm;
  image.heightCm = drawing.heightCm;
  image.section = index;
  doc.blocks.push_back(std::move(image));
  // The table of every bar and pane, a failing verdict in red.
  DocumentBlock caption = MakeBlock(BlockKind::kParagraph, "杆件与玻璃校核表：");
  caption.keepWithNext = true;
  caption.section = index;
  doc.blocks.push_back(std::move(caption));
  std::vector<std::vector<TableCell>> rows;
  for (const calc::WindowTableRow& row : calc::WindowTableRows(w)) {
    std::vector<TableCell>& cells = rows.emplace_back();
    for (const std::string& c : row.cells) cells.push_back({c, false});
    // The flag goes on the last cell alone, so a row's verdict must stay its last column; back()
    // also needs the row to have at least one cell.
    cells.back().alarm = !row.ok;
  }
  // One width for each of the nine columns. They add up to 14.64, as do the widths of the two type
  // tables in ProjectDocument, so widening one column means narrowing another to keep the tables
  // equally wide.
  DocumentBlock table =
      exportdoc::MakeTable(type.id + " 杆件与玻璃", std::move(rows), {1.2, 1.2, 2.6, 1.9, 2.1, 1.5, 1.3, 1.3, 1.54});
  table.section = index;
  doc.blocks.push_back(std::move(table));
  calc::ReportLines lines;
  calc::RenderWindowVerdict(w, lines);
  if (all) {
    // The bars are rendered from the elevation as the check took it, with the type's own member
    // profiles filled in; type.elevation by itself may name none.
    const calc::Elevation checked = CheckedElevation(type);
    for (std::size_t i = 0; i < w.bars.size(); ++i) calc::RenderWindowBar(checked, w, i, lines);
    for (std::size_t i = 0; i < w.panes.size(); ++i) calc::RenderWindowPane(w, i, lines);
  } else {
    for (const auto& [file, bar] : check.barReports) {
      // Each bar report ends with an empty line and the scope, stated once below.
      const std::size_t keep = bar.size() >= 2 ? bar.size() - 2 : bar.size();
      // A bar report of 12 lines gives its first 10. One of fewer than two lines is taken whole,
      // since size() - 2 would wrap round to a huge unsigned value.
      lines.insert(lines.end(), bar.begin(), bar.begin() + static_cast<std::ptrdiff_t>(keep));
    }
  }
  // Both branches reach this line, so the scope stands once at the end whichever derivations were
  // chosen.
  calc::RenderWindowScope(lines);
  exportdoc::AppendReportLines(doc, lines, index, number, 1);
}

// Without a name the id is followed directly by the count: "C1(数量 12)". The chapter headings, the
// summary captions and the conclusion all use this text, so a type reads the same in each place.
std::string TypeHeading(const WindowType& type) {
  std::string heading = type.id;
  if (!type.name.empty()) heading += " " + type.name;
  return heading + "(数量 " + std::to_string(type.count) + ")";
}

// Trailing zeros are kept, so 2.06 gives "2.060". A value too long for the buffer is cut short by
// snprintf, not written past its end.
std::string ThreeDecimals(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// Wk as the reports round it.
std::string WkText(const TypeCheck& check) { return ThreeDecimals(check.windGlass.designWk); }

// "不低于1级" by GB/T 31433-2015 (GB/T 7106-2008 by 2012); "—" by 2001,
// which has no grade.
std::string GradeText(const TypeCheck& check) {
  // The dash also stands for a grade of 0 or less. ProjectDocument compares with this same "—" to
  // leave the grade out of a caption, so the two must change together.
  if (!check.windGlass.wind2012 || check.windGlass.wind2012->grade <= 0) return "—";
  return "不低于" + std::to_string(check.windGlass.wind2012->grade) + "级";
}

// "铝合金 LC-6001" (the profile's material, series and code as the member
// window lists them).
std::string ProfileText(const SectionProfile& p) {
  std::string out;
  for (const std::string* part : {&p.category, &p.series, &p.code}) {
    // Skipping empty parts before adding the space avoids double or leading spaces: a profile with
    // only a category and a code gives "铝合金 LC-6001".
    if (part->empty()) continue;
    if (!out.empty()) out += " ";
    out += *part;
  }
  return out.empty() ? std::string("(未命名型材)") : out;
}

// A type's rows of the summary: its wind-glass checks, then each member
// check's, named after the member kind.
std::vector<exportdoc::CheckRow> TypeRows(const TypeCheck& check) {
  // The order is glass, vertical, horizontal, and FailedNames lists failures in that order too.
  // The rows can be moved out of the SummaryRows results below because each is a temporary that
  // lives until its loop ends.
  std::vector<exportdoc::CheckRow> rows = exportdoc::SummaryRows(check.windGlass.checks, "");
  if (check.vertical) {
    for (exportdoc::CheckRow& r :
         exportdoc::SummaryRows(check.vertical->checks, exportdoc::MemberKindCaption(calc::MemberKind::Vertical))) {
      rows.push_back(std::move(r));
    }
  }
  if (check.horizontal) {
    for (exportdoc::CheckRow& r : exportdoc::SummaryRows(check.horizontal->checks,
                                                         exportdoc::MemberKindCaption(calc::MemberKind::Horizontal))) {
      rows.push_back(std::move(r));
    }
  }
  return rows;
}

// An empty result means that no row failed; the callers use it as their test for a pass, so it
// must stay empty when there is nothing to name.
std::string FailedNames(const std::vector<exportdoc::CheckRow>& rows) {
  std::string out;
  for (const exportdoc::CheckRow& r : rows) {
    if (r.ok) continue;
    if (!out.empty()) out += "、";
    out += r.name;
  }
  return out;
}

// The type's overall verdict: 满足, 不满足 with what fails, or 未校核 with
// the refused box.
std::string VerdictText(const TypeCheck& check) {
  // The refusal must be looked at first: a check without any failing row reads as 满足, which a
  // refused type could otherwise get simply for having no rows.
  if (check.refusal) return std::string(exportdoc::kNotChecked) + "(" + *check.refusal + ")";
  const std::string failed = FailedNames(TypeRows(check));
  return failed.empty() ? std::string(exportdoc::kVerdictOk)
                        : std::string(exportdoc::kVerdictFail) + "(" + failed + ")";
}

// Also used for the terrain classes, not just for ids; an empty list gives an empty string.
std::string JoinIds(const std::vector<std::string>& ids) {
  std::string out;
  for (const std::string& id : ids) {
    if (!out.empty()) out += "、";
    out += id;
  }
  return out;
}

// The common wind derivation of a type: what stands before section 一
// (GB 55001-2021's design factors; by 2001 the line "基本参数: 基本风压")
// and section 一 without its heading.
calc::ReportLines WindCaseLines(const exportdoc::WindGlassParts& parts, bool keep_basic) {
  calc::ReportLines lines;
  if (keep_basic) lines = parts.basic;
  lines.insert(lines.end(), parts.factors.begin(), parts.factors.end());
  // The first line of the wind part is its heading, left out because the case gets a heading of
  // its own. The test for an empty part is needed, as begin() + 1 is not valid there.
  if (!parts.wind.empty()) lines.insert(lines.end(), parts.wind.begin() + 1, parts.wind.end());
  return lines;
}

// The line break after each line keeps differently split texts apart: "a", "bc" and "ab", "c" give
// different keys. Only the text counts, so two derivations that differ in nothing but the kind of
// a line would share a case.
std::string Key(const calc::ReportLines& lines) {
  std::string key;
  for (const calc::ReportLine& l : lines) key += l.text + "\n";
  return key;
}

}  // namespace

exportdoc::ReportDocument ProjectDocument(const Project& project, const std::vector<TypeCheck>& checks,
                                          const std::vector<bool>& chosen, const ProjectDocumentOptions& options) {
  exportdoc::ReportDocument doc;
  doc.project = project.info;
  struct Type {
    // Both pointers refer into the caller's project and checks, so neither vector may change while
    // the document is built.
    const WindowType* type;
    const TypeCheck* check;
    exportdoc::WindGlassParts parts;
    int windCase = -1;
  };
  std::vector<Type> types;
  // checks[i] must belong to project.types[i]. Types beyond the end of checks are left out.
  for (std::size_t i = 0; i < project.types.size() && i < checks.size(); ++i) {
    // An empty chosen means every type; a shorter one leaves out the types past its end.
    if (!chosen.empty() && (i >= chosen.size() || !chosen[i])) continue;
    Type t{&project.types[i], &checks[i], {}, -1};
    // For a refused type the parts stay empty, so later steps that read them skip such types
    // first.
    if (!checks[i].refusal) t.parts = exportdoc::SplitWindGlassLines(checks[i].windGlass.lines);
    types.push_back(std::move(t));
  }

  exportdoc::AppendCover(doc, project.info);
  exportdoc::AppendContents(doc, 2);

  // 工程概况.
  doc.blocks.push_back(MakeBlock(BlockKind::kHeading, exportdoc::kOverviewHeading, 1));
  for (const exportdoc::ProjectField& field : exportdoc::ProjectFields()) {
    if (field.signed_ || std::string_view(field.key) == "date") continue;
    const std::string& value = project.info.*field.member;
    if (value.empty()) continue;
    doc.blocks.push_back(MakeBlock(BlockKind::kParagraph, std::string(field.caption) + "：" + value));
  }
  if (!project.info.storeys.empty()) {
    doc.blocks.push_back(MakeBlock(BlockKind::kParagraph, std::string(exportdoc::kStoreysCaption) + "：" + project.info.storeys + "层"));
  }
  {
    double highest = 0;
    std::string highestText;
    std::vector<std::string> terrains;
    int windows = 0;
    for (const Type& t : types) {
      windows += t.type->count;
      const calc::WindInputs& w = t.type->design.wind;
      // Heights are compared as numbers but shown as typed: "30" and "45.0" give "45.0m". A text
      // that is no number is passed over, and since the search starts at 0, heights of 0 or below
      // give no line at all.
      if (const std::optional<double> z = ParseNumber(w.height, Precision::Double); z && *z > highest) {
        highest = *z;
        highestText = w.height;
      }
      if (!w.terrain.empty() && std::find(terrains.begin(), terrains.end(), w.terrain) == terrains.end()) {
        terrains.push_back(w.terrain);
      }
    }
    if (!highestText.empty()) {
      doc.blocks.push_back(MakeBlock(BlockKind::kParagraph, "计算处最高标高：" + highestText + "m"));
    }
    if (!terrains.empty()) {
      doc.blocks.push_back(MakeBlock(BlockKind::kParagraph,
                                     "地面粗糙度类别：" + JoinIds(terrains) + "(按建筑所在地的地表状况取定)"));
    }
    doc.blocks.push_back(MakeBlock(BlockKind::kParagraph, "门窗：" + std::to_string(types.size()) + " 个窗型, 共 " +
                                                              std::to_string(windows) + " 樘"));
    std::vector<std::vector<TableCell>> rows = {
        {{"编号"}, {"名称"}, {"数量"}, {"位置/备注"}, {"计算处标高(m)"}, {"地面粗糙度"}, {"规范版本"}}};
    for (const Type& t : types) {
      const calc::Design& d = t.type->design;
      // An edition left empty is shown as 2001.
      rows.push_back({{t.type->id},
                      {t.type->name},
                      {std::to_string(t.type->count)},
                      {t.type->note},
                      {d.wind.height},
                      {d.wind.terrain},
                      {d.edition.empty() ? std::string("2001") : d.edition}});
    }
    if (!types.empty()) {
      DocumentBlock caption = MakeBlock(BlockKind::kParagraph, "窗型表：");
      caption.keepWithNext = true;
      doc.blocks.push_back(std::move(caption));
      doc.blocks.push_back(exportdoc::MakeTable("窗型表", std::move(rows), {1.6, 2.7, 1.3, 3.0, 2.2, 1.9, 1.94}));
    }
  }

  // 计算依据: the codes the types' reports use, each once.
  std::vector<std::string> codes;
  for (const Type& t : types) {
    // Refused types add no codes, so the list names what was actually calculated by.
    if (t.check->refusal) continue;
    std::vector<const calc::ReportLines*> members;
    if (t.check->vertical) members.push_back(&t.check->vertical->lines);
    if (t.check->horizontal) members.push_back(&t.check->horizontal->lines);
    exportdoc::MergeCodes(codes, exportdoc::DocumentCodes(std::string(calc::EditionYear(t.check->windGlass.edition)),
                                                          t.check->windGlass.lines, members));
  }
  exportdoc::AppendCodes(doc, codes);

  // 计算结果汇总: a row per type, then each type's checks.
  doc.blocks.push_back(MakeBlock(BlockKind::kHeading, exportdoc::kSummaryHeading, 1));
  {
    std::vector<std::vector<TableCell>> rows = {
        {{"编号"}, {"名称"}, {"数量"}, {"Wk(kN/m^2)"}, {"抗风压性能"}, {"结论"}}};
    for (const Type& t : types) {
      const bool refused = t.check->refusal.has_value();
      // A refused type has ok false as well, so its 未校核 cell is flagged by !ok just like a failing
      // verdict.
      const bool ok = !refused && FailedNames(TypeRows(*t.check)).empty();
      rows.push_back({{t.type->id},
                      {t.type->name},
                      {std::to_string(t.type->count)},
                      {refused ? "—" : WkText(*t.check)},
                      {refused ? "—" : GradeText(*t.check)},
                      {refused ? exportdoc::kNotChecked : ok ? exportdoc::kVerdictOk : exportdoc::kVerdictFail, !ok}});
    }
    if (!types.empty()) {
      doc.blocks.push_back(exportdoc::MakeTable("窗型汇总", std::move(rows), {1.6, 3.4, 1.4, 2.8, 3.0, 2.44}));
    }
  }
  for (const Type& t : types) {
    if (!t.check->refusal) continue;
    doc.blocks.push_back(
        MakeBlock(BlockKind::kParagraph, t.type->id + " " + exportdoc::kNotChecked + ": 拒绝计算," + *t.check->refusal));
  }
  for (const Type& t : types) {
    if (t.check->refusal) continue;
    std::string caption = TypeHeading(*t.type) + ": Wk=" + WkText(*t.check) + "kN/m^2";
    if (GradeText(*t.check) != "—") caption += ", 抗风压性能" + GradeText(*t.check);
    const calc::Design& d = t.type->design;
    // Both are needed: the report shows that the member was checked, and the design holds the
    // profile to name. A type checked by its elevation has no member report and gets no profile
    // text here.
    if (t.check->vertical && d.vertical) caption += "; 竖向杆件型材: " + ProfileText(d.vertical->profile);
    if (t.check->horizontal && d.horizontal) caption += "; 横向杆件型材: " + ProfileText(d.horizontal->profile);
    caption += "; 综合结论: " + VerdictText(*t.check);
    DocumentBlock p = MakeBlock(BlockKind::kParagraph, std::move(caption));
    p.keepWithNext = true;
    doc.blocks.push_back(std::move(p));
    // ChecksTable may give no table, in which case the caption stands alone.
    if (std::optional<DocumentBlock> table = exportdoc::ChecksTable(t.type->id + " 校核结果", TypeRows(*t.check))) {
      doc.blocks.push_back(std::move(*table));
    }
  }

  // 风荷载计算: each distinct wind case once.
  std::vector<calc::ReportLines> cases;
  std::vector<std::vector<std::string>> caseTypes;
  std::map<std::string, int> caseOfKey;
  for (Type& t : types) {
    if (t.check->refusal) continue;
    calc::ReportLines lines =
        WindCaseLines(t.parts, t.check->windGlass.edition == calc::CodeEdition::Gb2001);
    const std::string key = Key(lines);
    // The index offered is the one a new case would get; for a known key emplace keeps the old
    // index and added is false. If C1 and C3 share a derivation and C2 differs, the cases are 0,
    // 1, 0 and caseTypes holds {C1, C3} and {C2}.
    auto [it, added] = caseOfKey.emplace(key, static_cast<int>(cases.size()));
    if (added) {
      // Moving the lines is fine only because the key was made from them before.
      cases.push_back(std::move(lines));
      caseTypes.emplace_back();
    }
    t.windCase = it->second;
    caseTypes[static_cast<std::size_t>(it->second)].push_back(t.type->id);
  }
  // Cases are counted from 0 but named from 1: index 0 is 风荷载工况1. The case headings and the
  // references in the chapters both take the name from here, so they agree.
  const auto case_name = [](int n) { return "风荷载工况" + std::to_string(n + 1); };
  if (!cases.empty()) {
    doc.blocks.push_back(MakeBlock(BlockKind::kPageBreak, ""));
    doc.blocks.push_back(MakeBlock(BlockKind::kHeading, "风荷载计算", 1));
    for (std::size_t c = 0; c < cases.size(); ++c) {
      const int index = static_cast<int>(doc.sections.size());
      doc.sections.push_back({"wind-" + std::to_string(c + 1)});
      doc.blocks.push_back(MakeBlock(BlockKind::kHeading,
                                     case_name(static_cast<int>(c)) + "(" + JoinIds(caseTypes[c]) + ")", 2));
      // A throwaway counter, set anew for each case, keeps any numbered heading in these lines
      // from moving the numbering of the types' chapters.
      int unused = 0;
      exportdoc::AppendReportLines(doc, cases[c], index, &unused, 1);
    }
  }

  // Every type: its sections numbered 一、二、三、四 (一 the wind case it takes).
  for (const Type& t : types) {
    if (t.check->refusal) continue;
    const WindowType& type = *t.type;
    const TypeCheck& check = *t.check;
    doc.blocks.push_back(MakeBlock(BlockKind::kPageBreak, ""));
    doc.blocks.push_back(MakeBlock(BlockKind::kHeading, TypeHeading(type), 1));
    // The numbering starts again for each type and is passed on by pointer through the glass,
    // elevation and member parts, so their order here decides their numbers. Where the wind part
    // is empty, its heading is left out and takes no number.
    int number = 0;
    const int windIndex = static_cast<int>(doc.sections.size());
    doc.sections.push_back({type.id + "/fy"});
    if (!t.parts.wind.empty()) {
      DocumentBlock h = MakeBlock(BlockKind::kHeading, exportdoc::RenumberedHeading(t.parts.wind.front().text, ++number), 2);
      h.section = windIndex;
      doc.blocks.push_back(std::move(h));
      // windCase was set for every type that is not refused in the loop over the cases above, so
      // it is no longer -1 here.
      DocumentBlock ref = MakeBlock(BlockKind::kParagraph, "   风荷载标准值见“风荷载计算”" + case_name(t.windCase) +
                                                               ": Wk=" + WkText(check) + "kN/m^2");
      ref.section = windIndex;
      doc.blocks.push_back(std::move(ref));
    }
    exportdoc::AppendReportLines(doc, t.parts.glass, windIndex, &number, 1);
    if (check.window && type.elevation) AppendElevation(doc, type, check, &number, options.allDerivations);
    // The report members are references into check, so nothing is copied; the order of the entries
    // is the order of the chapter's sections.
    const struct {
      const std::optional<calc::MemberReport>& report;
      calc::MemberKind kind;
      exportdoc::Diagram diagram;
    } members[] = {{check.vertical, calc::MemberKind::Vertical, exportdoc::Diagram::kVertical},
                   {check.horizontal, calc::MemberKind::Horizontal, exportdoc::Diagram::kHorizontal}};
    for (const auto& m : members) {
      if (!m.report) continue;
      const std::string file = exportdoc::MemberKindReportName(m.kind);  // "gj-vertical.qvr"
      const int index = static_cast<int>(doc.sections.size());
      // The extension is cut off for the section's name: "gj-vertical.qvr" of type C1 gives
      // "C1/gj-vertical".
      doc.sections.push_back({type.id + "/" + file.substr(0, file.rfind('.'))});
      const calc::ReportLines& lines = m.report->lines;
      std::size_t first = 0;
      // The heading is appended by itself so that the diagram comes between it and the derivation;
      // first = 1 then keeps it from being written twice. A report without a leading heading has
      // the diagram first and all its lines after it.
      if (!lines.empty() && lines.front().kind == calc::LineKind::kHeading) {
        exportdoc::AppendReportLines(doc, calc::ReportLines(lines.begin(), lines.begin() + 1), index, &number, 1);
        first = 1;
      }
      DocumentBlock image = MakeBlock(BlockKind::kImage, "");
      image.diagram = m.diagram;
      image.section = index;
      doc.blocks.push_back(std::move(image));
      exportdoc::AppendReportLines(doc, calc::ReportLines(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end()),
                                   index, &number, 1);
    }
  }

  // 结论: each type's verdict and what fails.
  doc.blocks.push_back(MakeBlock(BlockKind::kHeading, exportdoc::kConclusionHeading, 1));
  // A type counts in at most one of the two: the refusal is tested first, and only the others can
  // count as failed.
  int failed = 0, refused = 0;
  for (const Type& t : types) {
    if (t.check->refusal) {
      ++refused;
    } else if (!FailedNames(TypeRows(*t.check)).empty()) {
      ++failed;
    }
    doc.blocks.push_back(MakeBlock(BlockKind::kParagraph, TypeHeading(*t.type) + ": " + VerdictText(*t.check)));
  }
  std::string overall = "综合结论: ";
  // This case must come before the next, since with no types both counts are 0 and the document
  // would say that all types pass.
  if (types.empty()) {
    overall += "计算书未列出窗型";
  } else if (failed == 0 && refused == 0) {
    overall += "全部窗型满足";
  } else {
    // With five types, one failing and one refused, this reads "5 个窗型中 1 个不满足, 1 个未校核". With a
    // refusal but no failure it still states 0 个不满足.
    overall += std::to_string(types.size()) + " 个窗型中 " + std::to_string(failed) + " 个不满足";
    if (refused) overall += ", " + std::to_string(refused) + " 个未校核";
  }
  doc.blocks.push_back(MakeBlock(BlockKind::kParagraph, overall));
  exportdoc::FinishLayout(doc);
  return doc;
}

}  // namespace nq::project
