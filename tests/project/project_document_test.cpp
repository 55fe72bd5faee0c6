// The project's 计算书: the cover, a summary row per type and a table of
// each type's checks, the wind derivation once per wind case, each chosen
// type's sections under its own heading, refused types named as 未校核.
#include <gtest/gtest.h>

#include <algorithm>

#include "calc/elevation.h"
#include "project/project_document.h"
#include "tests/project/project_test_support.h"

namespace nq::project {
namespace {

std::vector<std::string> Texts(const exportdoc::ReportDocument& doc, exportdoc::BlockKind kind, int level = 0) {
  std::vector<std::string> out;
  for (const exportdoc::DocumentBlock& b : doc.blocks) {
    if (b.kind != kind || (level != 0 && b.level != level)) continue;
    // A long line's breaks (line feeds) left out.
    std::string text = b.text;
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    out.push_back(std::move(text));
  }
  return out;
}

TEST(ProjectDocument, SummaryRowsPerTypeAndCheckThenEachTypesSections) {
  Project p;
  p.info.name = "滨江花园";
  p.types = {test::SampleType("C1"), test::SampleType("C2"), test::SampleType("C3"),
             test::SampleType("M1")};
  p.types[1].design.horizontal.reset();
  p.types[2].design.wind.height = "x";
  std::vector<TypeCheck> checks;
  for (const WindowType& t : p.types) checks.push_back(CheckWindowType(t));
  // M1 is not ticked.
  const exportdoc::ReportDocument doc = ProjectDocument(p, checks, {true, true, true, false});

  EXPECT_EQ(doc.project.name, "滨江花园");
  const std::vector<std::string> headings = Texts(doc, exportdoc::BlockKind::kHeading, 1);
  EXPECT_NE(std::find(headings.begin(), headings.end(), "C1 推拉窗 C1(数量 12)"), headings.end());
  EXPECT_NE(std::find(headings.begin(), headings.end(), "C2 推拉窗 C2(数量 12)"), headings.end());
  for (const std::string& h : headings) EXPECT_EQ(h.find("M1"), std::string::npos) << h;

  // The summary: a row per type (C3 refused: 未校核, in red), then each
  // computed type's own table: C1 glass + 2 × 4 member checks, C2 glass + 4.
  std::vector<const exportdoc::DocumentBlock*> tables;
  for (const exportdoc::DocumentBlock& b : doc.blocks) {
    if (b.kind == exportdoc::BlockKind::kTable) tables.push_back(&b);
  }
  ASSERT_EQ(tables.size(), 4u);  // 窗型表, 窗型汇总, C1, C2
  const auto& overview = tables[1]->rows;
  ASSERT_EQ(overview.size(), 4u);
  EXPECT_EQ(overview[0][3].text, "Wk(kN/m^2)");
  EXPECT_EQ(overview[3][0].text, "C3");
  EXPECT_EQ(overview[3][5].text, "未校核");
  EXPECT_TRUE(overview[3][5].alarm);
  ASSERT_EQ(tables[2]->rows.size(), 1u + 9u);
  EXPECT_EQ(tables[2]->rows[1][0].text, "玻璃强度");
  EXPECT_EQ(tables[2]->rows[2][0].text, "竖向杆件强度");
  ASSERT_EQ(tables[3]->rows.size(), 1u + 5u);

  // Sections: the one wind case of C1 and C2 (the same wind inputs), then
  // C1 fy, gj-vertical, gj-horizontal; C2 fy, gj-vertical.
  ASSERT_EQ(doc.sections.size(), 6u);
  EXPECT_EQ(doc.sections[0].name, "wind-1");
  EXPECT_EQ(doc.sections[1].name, "C1/fy");
  EXPECT_EQ(doc.sections[3].name, "C1/gj-horizontal");
  EXPECT_EQ(doc.sections[5].name, "C2/gj-vertical");
  // Every member line once per type; the wind derivation once for both.
  std::size_t member_lines = 0;
  for (const exportdoc::DocumentBlock& b : doc.blocks) {
    member_lines += (b.section == 2 || b.section == 3 || b.section == 5) && b.kind != exportdoc::BlockKind::kImage;
  }
  EXPECT_EQ(member_lines, checks[0].vertical->lines.size() + checks[0].horizontal->lines.size() +
                              checks[1].vertical->lines.size());
  const std::vector<std::string> level2 = Texts(doc, exportdoc::BlockKind::kHeading, 2);
  EXPECT_EQ(std::count(level2.begin(), level2.end(), "风荷载工况1(C1、C2)"), 1);

  const std::vector<std::string> notes = Texts(doc, exportdoc::BlockKind::kParagraph);
  EXPECT_NE(std::find(notes.begin(), notes.end(),
                      "C3 未校核: 拒绝计算,参数设定与玻璃校核:“计算处标高”必须大于0,请重新输入!"),
            notes.end());
  EXPECT_NE(std::find(notes.begin(), notes.end(),
                      "C3 推拉窗 C3(数量 12): 未校核(参数设定与玻璃校核:“计算处标高”必须大于0,请重新输入!)"),
            notes.end());
}

// A type checked by its elevation: after its glass section (that of the
// governing pane) a section of its own with the elevation drawn (the
// failing items red), the table of every bar and pane, the derivations of
// the governing mullion and transom, and the scope stated once.
TEST(ProjectDocument, ATypeByItsElevationShowsTheDrawingTableAndGoverningBars) {
  Project p;
  p.types = {test::SampleType("C1")};
  p.types[0].design.edition = "2012";
  nq::Result<calc::Elevation> e = calc::ReadElevationText("2400x2100 R600/1500(G;C800/800/800(G;G;G))");
  ASSERT_TRUE(e);
  p.types[0].elevation = *e.value;
  const std::vector<TypeCheck> checks = {CheckWindowType(p.types[0])};
  ASSERT_FALSE(checks[0].refusal) << *checks[0].refusal;
  ASSERT_TRUE(checks[0].window);
  ASSERT_EQ(checks[0].barReports.size(), 2u);
  const exportdoc::ReportDocument doc = ProjectDocument(p, checks, {});

  const exportdoc::DocumentBlock* drawing = nullptr;
  for (const exportdoc::DocumentBlock& b : doc.blocks) {
    if (b.kind == exportdoc::BlockKind::kImage && !b.svg.empty()) drawing = &b;
  }
  ASSERT_NE(drawing, nullptr);
  EXPECT_GT(drawing->widthCm, 0.0);
  EXPECT_NE(drawing->svg.find(">G1</text>"), std::string::npos);
  for (const calc::WindowBarResult& b : checks[0].window->bars) {
    if (!b.ok) EXPECT_NE(drawing->svg.find("fill=\"#d00000\">" + b.bar.id + "</text>"), std::string::npos) << b.bar.id;
  }

  const std::vector<std::string> paragraphs = Texts(doc, exportdoc::BlockKind::kParagraph);
  const auto count = [&](const std::string& prefix) {
    return std::count_if(paragraphs.begin(), paragraphs.end(),
                         [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(count("   控制竖梃: "), 1);
  EXPECT_EQ(count("   本计算不包括: "), 1);
  // The table of every bar and pane (walk order: the transom light's H1,
  // then V1 and V2; the panes G1 above, G2–G4 below), its caption before it.
  const exportdoc::DocumentBlock* table = nullptr;
  for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
    if (doc.blocks[i].kind != exportdoc::BlockKind::kTable || doc.blocks[i].label != "C1 杆件与玻璃") continue;
    table = &doc.blocks[i];
    EXPECT_EQ(doc.blocks[i - 1].text, "杆件与玻璃校核表：");
  }
  ASSERT_NE(table, nullptr);
  std::vector<std::string> firstColumn, kinds;
  for (const auto& row : table->rows) {
    ASSERT_EQ(row.size(), 9u);
    firstColumn.push_back(row[0].text);
    kinds.push_back(row[1].text);
  }
  EXPECT_EQ(firstColumn, (std::vector<std::string>{"编号", "H1", "V1", "V2", "G1", "G2", "G3", "G4"}));
  EXPECT_EQ(kinds, (std::vector<std::string>{"类别", "横梃", "竖梃", "竖梃", "玻璃", "玻璃", "玻璃", "玻璃"}));
  // Sizes by the centre lines: the light 2400 × 600, a lower pane 800 × 1500;
  // spans: H1 the width, the mullions the lower part's height.
  EXPECT_EQ(table->rows[1][2].text, "2.400m");
  EXPECT_EQ(table->rows[2][2].text, "1.500m");
  EXPECT_EQ(table->rows[4][2].text, "2400×600mm");
  EXPECT_EQ(table->rows[4][3].text, "1.440m^2");
  EXPECT_EQ(table->rows[5][2].text, "800×1500mm");
  EXPECT_EQ(table->rows[5][4].text, "—");
  for (std::size_t i = 1; i < table->rows.size(); ++i) {
    const bool ok = i <= 3 ? checks[0].window->bars[i - 1].ok : checks[0].window->panes[i - 4].ok;
    EXPECT_EQ(table->rows[i][8].text, ok ? "满足" : "不满足");
    EXPECT_EQ(table->rows[i][8].alarm, !ok);
  }
  // Under the type's heading: 一 the wind case, 二 the governing pane's
  // glass, 三 the elevation; the bars' derivations one level below.
  const std::vector<std::string> level2 = Texts(doc, exportdoc::BlockKind::kHeading, 2);
  EXPECT_NE(std::find(level2.begin(), level2.end(), "三、窗型分格与杆件校核:"), level2.end());
  const std::vector<std::string> level3 = Texts(doc, exportdoc::BlockKind::kHeading, 3);
  for (const auto& [file, lines] : checks[0].barReports) {
    EXPECT_NE(std::find(level3.begin(), level3.end(), lines.front().text), level3.end()) << file;
  }
}

// With every derivation asked for: that of each bar in walk order, then of
// each pane, in place of the governing bars' alone; the rest as it was.
TEST(ProjectDocument, AllDerivationsOfATypeByItsElevation) {
  Project p;
  p.types = {test::SampleType("C1")};
  p.types[0].design.edition = "2012";
  nq::Result<calc::Elevation> e = calc::ReadElevationText("2400x2100 R600/1500(G;C800/800/800(G;G;G))");
  ASSERT_TRUE(e);
  p.types[0].elevation = *e.value;
  const std::vector<TypeCheck> checks = {CheckWindowType(p.types[0])};
  ASSERT_FALSE(checks[0].refusal) << *checks[0].refusal;
  // The headings of the bars' and panes' derivations (竖梃V1:, 玻璃G2: …).
  const auto derivations = [](const exportdoc::ReportDocument& doc) {
    std::vector<std::string> out;
    for (const std::string& h : Texts(doc, exportdoc::BlockKind::kHeading, 3)) {
      if (h.rfind("竖梃", 0) == 0 || h.rfind("横梃", 0) == 0 || h.rfind("玻璃G", 0) == 0) out.push_back(h);
    }
    return out;
  };
  const exportdoc::ReportDocument governing = ProjectDocument(p, checks, {});
  std::vector<std::string> governingBars;
  for (const auto& [file, lines] : checks[0].barReports) governingBars.push_back(lines.front().text);
  EXPECT_EQ(derivations(governing), governingBars);
  EXPECT_EQ(derivations(ProjectDocument(p, checks, {}, ProjectDocumentOptions{.allDerivations = false})),
            governingBars);

  const exportdoc::ReportDocument all = ProjectDocument(p, checks, {}, ProjectDocumentOptions{.allDerivations = true});
  EXPECT_EQ(derivations(all), (std::vector<std::string>{"横梃H1:", "竖梃V1:", "竖梃V2:", "玻璃G1:", "玻璃G2:",
                                                        "玻璃G3:", "玻璃G4:"}));
  const std::vector<std::string> paragraphs = Texts(all, exportdoc::BlockKind::kParagraph);
  const auto count = [&](const std::string& prefix) {
    return std::count_if(paragraphs.begin(), paragraphs.end(),
                         [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  };
  // Each derivation ends in its verdict; the table and the scope once.
  for (const char* id : {"横梃H1", "竖梃V1", "竖梃V2", "玻璃G1", "玻璃G2", "玻璃G3", "玻璃G4"}) {
    EXPECT_EQ(count(std::string("   ") + id + "校核结论: "), 1) << id;
  }
  EXPECT_EQ(count("   控制竖梃: "), 1);
  EXPECT_EQ(count("   本计算不包括: "), 1);
  // The governing pane's glass section stays ahead of the elevation.
  EXPECT_EQ(Texts(all, exportdoc::BlockKind::kHeading, 2), Texts(governing, exportdoc::BlockKind::kHeading, 2));
}

}  // namespace
}  // namespace nq::project
