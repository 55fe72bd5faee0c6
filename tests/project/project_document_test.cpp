// The project's 计算书: the cover, one summary with a row per type and
// check, each chosen type's sections under its own heading, refused types
// named under the summary.
#include <gtest/gtest.h>

#include "project/project_document.h"
#include "tests/project/project_test_support.h"

namespace nq::project {
namespace {

std::vector<std::string> Texts(const exportdoc::ReportDocument& doc, exportdoc::BlockKind kind, int level = 0) {
  std::vector<std::string> out;
  for (const exportdoc::DocumentBlock& b : doc.blocks) {
    if (b.kind == kind && (level == 0 || b.level == level)) out.push_back(b.text);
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

  // C1: glass + 2 × 4 member checks, C2: glass + 4.
  const exportdoc::DocumentBlock* table = nullptr;
  for (const exportdoc::DocumentBlock& b : doc.blocks) {
    if (b.kind == exportdoc::BlockKind::kTable) table = &b;
  }
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->rows.size(), 1u + 9u + 5u);
  EXPECT_EQ(table->rows[1][0].text, "C1 玻璃强度");
  EXPECT_EQ(table->rows[2][0].text, "C1 竖向杆件强度");
  EXPECT_EQ(table->rows[10][0].text, "C2 玻璃强度");

  // Sections: C1 fy, gj-vertical, gj-horizontal; C2 fy, gj-vertical.
  ASSERT_EQ(doc.sections.size(), 5u);
  EXPECT_EQ(doc.sections[0].name, "C1/fy");
  EXPECT_EQ(doc.sections[2].name, "C1/gj-horizontal");
  EXPECT_EQ(doc.sections[4].name, "C2/gj-vertical");
  std::size_t lines = 0;
  for (const exportdoc::DocumentBlock& b : doc.blocks) lines += b.section >= 0 && b.kind != exportdoc::BlockKind::kImage;
  EXPECT_EQ(lines, checks[0].windGlass.lines.size() + checks[0].vertical->lines.size() +
                       checks[0].horizontal->lines.size() + checks[1].windGlass.lines.size() +
                       checks[1].vertical->lines.size());

  const std::vector<std::string> notes = Texts(doc, exportdoc::BlockKind::kParagraph);
  EXPECT_NE(std::find(notes.begin(), notes.end(),
                      "C3 拒绝计算,参数设定与玻璃校核:“计算处标高”必须大于0,请重新输入!"),
            notes.end());
}

}  // namespace
}  // namespace nq::project
