// The 计算书 as a document: the kinds of the report lines, the styled
// package (headings with outline levels, the summary table, the diagrams,
// header and footer, the cover), which member checks it holds, and the
// project of the settings file.
#include <cstring>

#include "core/ini_file.h"
#include "export/odf_document.h"
#include "export/project_info.h"
#include "export/report_records.h"
#include "export/word_export.h"
#include "export_test_support.h"
#include "tests/support/design_folder.h"

namespace nq::test {
namespace {

struct LineCase {
  const char* line;
  exportdoc::BlockKind kind;
  int level;
};

TEST(ClassifyReportLine, HeadingsFormulasAndParagraphs) {
  const LineCase cases[] = {
      {.line = "一、门窗承受荷载计算:", .kind = exportdoc::BlockKind::kHeading, .level = 1},
      {.line = "三、门窗竖向受力构件计算:", .kind = exportdoc::BlockKind::kHeading, .level = 1},
      {.line = "十二、附录", .kind = exportdoc::BlockKind::kHeading, .level = 1},
      {.line = "(1)风荷载标准值计算:", .kind = exportdoc::BlockKind::kHeading, .level = 2},
      {.line = "(12) 玻璃挠度", .kind = exportdoc::BlockKind::kHeading, .level = 2},
      {.line = "（3）全角括号", .kind = exportdoc::BlockKind::kHeading, .level = 2},
      {.line = "   qsk1=Wk×Hsk/ 2", .kind = exportdoc::BlockKind::kFormula, .level = 0},
      {.line = "      =0.938kN/m", .kind = exportdoc::BlockKind::kFormula, .level = 0},
      {.line = "   Wk:风荷载标准值:1.250kN/m^2", .kind = exportdoc::BlockKind::kParagraph, .level = 0},
      {.line = "   杆件强度不能满足!", .kind = exportdoc::BlockKind::kParagraph, .level = 0},
      {.line = "", .kind = exportdoc::BlockKind::kParagraph, .level = 0},
      // Not headings: a numeral without its comma, a bracket without a
      // number, a list entry.
      {.line = "三层玻璃", .kind = exportdoc::BlockKind::kParagraph, .level = 0},
      {.line = "()", .kind = exportdoc::BlockKind::kParagraph, .level = 0},
      {.line = "1.GB/T 7106-2002  建筑外窗", .kind = exportdoc::BlockKind::kParagraph, .level = 0},
  };
  for (const LineCase& c : cases) {
    const exportdoc::LineStyle style = exportdoc::ClassifyReportLine(c.line);
    EXPECT_EQ(style.kind, c.kind) << c.line;
    EXPECT_EQ(style.level, c.level) << c.line;
  }
}

// An element of content.xml with the text of the paragraph it opens.
struct Heading {
  int level;
  std::string text;
  bool operator==(const Heading&) const = default;
};
void PrintTo(const Heading& h, std::ostream* os) { *os << h.level << " " << h.text; }

// The headings (text:h) of content.xml in order, with their levels.
std::vector<Heading> Headings(const std::string& xml) {
  std::vector<Heading> out;
  for (const Paragraph& p : ParseStyledParagraphs(xml)) {
    if (p.element == kTextNs + " h") out.push_back({p.level, p.text});
  }
  return out;
}

class DocumentTest : public AppDirTest {
 protected:
  std::string Export(const exportdoc::ProjectInfo& project, const std::string& name = "a.odt") {
    const std::string target = appdir_ + "/" + name;
    const Status exported = exportdoc::ExportReportToFile(appdir_, target, project);
    EXPECT_TRUE(exported) << exported.error;
    return target;
  }
  static exportdoc::ProjectInfo Project() {
    return {.name = "某住宅小区1#楼", .site = "北京市朝阳区", .client = "某开发公司",
            .designer = "张三", .checker = "李四", .approver = "王五", .date = "2026年12月1日"};
  }
};

TEST_F(DocumentTest, HeadingsCarryTheirOutlineLevels) {
  const SampleDesign d = SaveSampleDesign(TempDir());
  const std::string xml = *ZipPart(Export(Project()), "content.xml");
  // The document's own parts, the report's headings with the sections
  // numbered through the document (the horizontal member is 四、 after the
  // vertical one's 三、), then 结论.
  std::vector<Heading> expected = {{1, "工程概况"}, {1, "计算依据"}, {1, "计算结果汇总"}};
  const char* const numerals[] = {"一", "二", "三", "四"};
  int n = 0;
  for (const auto* lines : {&d.wind.lines, &d.vertical.lines, &d.horizontal.lines}) {
    for (const calc::ReportLine& line : *lines) {
      if (line.kind != calc::LineKind::kHeading) continue;
      std::string text = line.text;
      if (line.level == 1) text = std::string(numerals[n++]) + text.substr(text.find("、"));
      expected.push_back({line.level, text});
    }
  }
  expected.push_back({1, "结论"});
  EXPECT_EQ(Headings(xml), expected);
  // The worked design has both levels, and both member sections.
  EXPECT_NE(std::find(expected.begin(), expected.end(), Heading{2, "(1)风荷载标准值计算:"}),
            expected.end());
  EXPECT_NE(std::find(expected.begin(), expected.end(), Heading{1, "四、门窗横向受力构件计算:"}),
            expected.end());

  // The heading styles are the outline's levels, for the navigator and the
  // table of contents.
  std::map<std::string, std::string> outline;
  for (const XmlElement& e : ParseElements(*ZipPart(appdir_ + "/a.odt", "styles.xml"))) {
    if (e.name == kStyleNs + " style" && e.attributes.count(kStyleNs + " default-outline-level")) {
      outline[e.attributes.at(kStyleNs + " name")] = e.attributes.at(kStyleNs + " default-outline-level");
    }
  }
  EXPECT_EQ(outline, (std::map<std::string, std::string>{
                         {"Heading_20_1", "1"}, {"Heading_20_2", "2"}, {"Heading_20_3", "3"}}));
}

TEST_F(DocumentTest, ReportLinesInOrderAsParagraphsHeadingsAndFormulas) {
  const SampleDesign d = SaveSampleDesign(TempDir());
  const std::string xml = *ZipPart(Export(Project()), "content.xml");
  EXPECT_EQ(Unbroken(ParseParagraphs(xml, true)),
            AsInDocument({calc::LineTexts(d.wind.lines), calc::LineTexts(d.vertical.lines),
                          calc::LineTexts(d.horizontal.lines)},
                         true));
  // Each line in the style of the kind the calculation gave it: a formula
  // or value line in the formula style (the monospaced face), the rest as
  // text or headings. A heading matches its line but for its numeral.
  calc::ReportLines typed = d.wind.lines;
  typed.insert(typed.end(), d.vertical.lines.begin(), d.vertical.lines.end());
  typed.insert(typed.end(), d.horizontal.lines.begin(), d.horizontal.lines.end());
  const auto unnumbered = [](const std::string& text) {
    const std::size_t comma = text.find("、");
    return comma != std::string::npos && comma <= 6 ? text.substr(comma) : text;
  };
  std::size_t at = 0;
  for (const Paragraph& p : ParseStyledParagraphs(xml)) {
    if (!p.inSection || p.style == "Figure") continue;
    while (at < typed.size() && unnumbered(typed[at].text) != unnumbered(Unbroken(p.text))) ++at;
    ASSERT_LT(at, typed.size()) << p.text;
    const exportdoc::LineStyle kind = exportdoc::StyleOfLine(typed[at++]);
    std::string style = p.style;
    for (const char* prefix : {"Break_", "Keep_"}) {
      if (style.rfind(prefix, 0) == 0) style = style.substr(std::strlen(prefix));
    }
    if (kind.kind == exportdoc::BlockKind::kFormula) {
      EXPECT_EQ(style, "Formula") << p.text;
    } else if (kind.kind == exportdoc::BlockKind::kHeading) {
      EXPECT_EQ(style, "Heading_20_" + std::to_string(kind.level)) << p.text;
    } else {
      EXPECT_EQ(style, "Text_20_body") << p.text;
    }
  }
  const std::vector<Paragraph> all = ParseStyledParagraphs(xml);
  EXPECT_NE(std::find_if(all.begin(), all.end(),
                         [](const Paragraph& p) {
                           return (p.style == "Formula" || p.style == "Keep_Formula") && p.text == "      =0.813kN/m";
                         }),
            all.end());
}

// The summary as a table: a header row, then one row per check of every
// section, 不满足 in red.
TEST_F(DocumentTest, SummaryTableOfEveryCheck) {
  const SampleDesign d = SaveSampleDesign(TempDir());
  const std::string xml = *ZipPart(Export(Project()), "content.xml");

  // The table's rows of cells as read back; which cells are set in the
  // style of a failed check.
  const XmlPart part(xml);
  const XmlElement table = FindElement(part, kTableNs + " table");
  ASSERT_FALSE(table.name.empty());
  EXPECT_EQ(table.attributes.at(kTableNs + " name"), "计算结果汇总");
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> red;
  VisitElements(table.node, table.namespaces, [&](const XmlElement& e) {
    if (e.name == kTableNs + " table-row") rows.emplace_back();
    if (e.name == kTableNs + " table-cell") rows.back().push_back(ParagraphText(e));
    if (e.name == kTextNs + " span" && e.attributes.at(kTextNs + " style-name") == "Fail") {
      red.push_back(ParagraphText(e));
    }
  });
  ASSERT_EQ(rows.size(), 1 + d.wind.checks.size() + d.vertical.checks.size() + d.horizontal.checks.size());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"校核项目", "计算值", "限值", "比值", "结论"}));
  // The glass strength of the worked design: σ = 22.873 ≤ fg = 28.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"玻璃强度", "22.873N/mm^2", "28.000N/mm^2", "0.82", "满足"}));
  // The vertical member fails its strength check (σ > fa = 85.5).
  EXPECT_EQ(rows[2][0], "竖向杆件强度");
  EXPECT_EQ(rows[2][2], "85.500N/mm^2");
  EXPECT_EQ(rows[2][4], "不满足");
  EXPECT_EQ(rows[1 + d.wind.checks.size() + d.vertical.checks.size()][0], "横向杆件强度");
  // Every 不满足 and nothing else in red.
  std::vector<std::string> failed;
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 5u);
    if (row[4] == "不满足") failed.push_back("不满足");
  }
  EXPECT_FALSE(failed.empty());
  EXPECT_EQ(red, failed);
  const XmlElement fail = FindElement(part, kStyleNs + " style", kStyleNs + " name", "Fail");
  ASSERT_FALSE(fail.name.empty());
  EXPECT_EQ(fail.attributes.at(kStyleNs + " family"), "text");
  EXPECT_EQ(ReadElement(fail.node.first_child(), fail.namespaces).attributes.at(kFoNs + " color"), "#ff0000");
  // Bordered cells.
  const XmlElement cell = FindElement(part, kStyleNs + " style", kStyleNs + " name", "Cell");
  ASSERT_FALSE(cell.name.empty());
  EXPECT_EQ(ReadElement(cell.node.first_child(), cell.namespaces).attributes.at(kFoNs + " border"),
            "0.5pt solid #000000");
  // The note says what it holds.
  const std::vector<std::string> paragraphs = ParseParagraphs(xml);
  const auto note = std::find(paragraphs.begin(), paragraphs.end(), "计算书包含的杆件校核:竖向杆件、横向杆件");
  ASSERT_NE(note, paragraphs.end());
  EXPECT_EQ(note - std::find(paragraphs.begin(), paragraphs.end(), "结论"), 5 * (long)(rows.size() - 1) + 1);
}

TEST_F(DocumentTest, MemberDiagramsAreInThePackage) {
  SaveSampleDesign(TempDir());
  const std::string target = Export(Project());
  const std::string xml = *ZipPart(target, "content.xml");
  std::vector<std::string> images;
  for (const XmlElement& e : ParseElements(xml)) {
    if (e.name == "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0 image") {
      images.push_back(e.attributes.at("http://www.w3.org/1999/xlink href"));
    }
  }
  EXPECT_EQ(images, (std::vector<std::string>{"Pictures/member_vertical.svg",
                                              "Pictures/member_horizontal.svg"}));
  for (const char* name : {"member_vertical.svg", "member_horizontal.svg"}) {
    // The window's own drawing, byte for byte.
    EXPECT_EQ(ZipPart(target, std::string("Pictures/") + name),
              ReadFile(std::string(NQ_RESOURCES_DIR) + "/" + name));
    const XmlPart manifest(*ZipPart(target, "META-INF/manifest.xml"));
    const XmlElement entry = FindElement(manifest, kManifestNs + " file-entry", kManifestNs + " full-path",
                                         std::string("Pictures/") + name);
    ASSERT_FALSE(entry.name.empty()) << name;
    EXPECT_EQ(entry.attributes.at(kManifestNs + " media-type"), "image/svg+xml");
  }
}

TEST_F(DocumentTest, CoverHeaderAndFooter) {
  SaveSampleDesign(TempDir());
  const std::string target = Export(Project());
  const std::vector<std::string> paragraphs = ParseParagraphs(*ZipPart(target, "content.xml"));
  // The four who sign have room for it, underlined.
  const std::string sign = std::string(4, ' ') + "签名：" + std::string(16, ' ');
  const std::vector<std::string> cover = {
      "门窗抗风压计算书", "工程名称：某住宅小区1#楼", "工程编号：", "工程地点：北京市朝阳区",
      "建设单位：某开发公司", "设计单位：", "计算：张三" + sign, "校对：李四" + sign, "审核：王五" + sign,
      "审定：" + sign, "日期：2026年12月1日"};
  ASSERT_GE(paragraphs.size(), cover.size());
  EXPECT_EQ(std::vector<std::string>(paragraphs.begin(), paragraphs.begin() + static_cast<long>(cover.size())), cover);

  // The body pages name the project above and count the pages below; the
  // cover page has a page style of its own, without header and footer.
  const XmlPart styles(*ZipPart(target, "styles.xml"));
  const XmlElement body = FindElement(styles, kStyleNs + " master-page", kStyleNs + " name", "Standard");
  ASSERT_FALSE(body.name.empty());
  std::map<std::string, std::string> bands;
  VisitElements(body.node, body.namespaces, [&](const XmlElement& e) {
    if (e.name != kStyleNs + " header" && e.name != kStyleNs + " footer") return;
    const XmlElement p = ReadElement(e.node.first_child(), e.namespaces);
    EXPECT_EQ(p.name, kTextNs + " p");
    bands[e.name.substr(kStyleNs.size() + 1)] = p.attributes.at(kTextNs + " style-name") + ": " + ParagraphText(p);
  });
  EXPECT_EQ(bands, (std::map<std::string, std::string>{{"header", "Header: 某住宅小区1#楼"},
                                                       {"footer", "Footer: 第 {N} 页 共 {M} 页"}}));
  const XmlElement cover_page = FindElement(styles, kStyleNs + " master-page", kStyleNs + " name", "Cover");
  ASSERT_FALSE(cover_page.name.empty());
  EXPECT_EQ(cover_page.attributes, (std::map<std::string, std::string>{{kStyleNs + " name", "Cover"},
                                                                  {kStyleNs + " page-layout-name", "CoverPage"},
                                                                  {kStyleNs + " next-style-name", "Standard"}}));
  EXPECT_FALSE(cover_page.node.first_child());
}

TEST_F(DocumentTest, CodesOfTheEditionUsed) {
  SaveSampleDesign(TempDir());
  const std::vector<std::string> paragraphs = ParseParagraphs(*ZipPart(Export(Project()), "content.xml"));
  const auto at = std::find(paragraphs.begin(), paragraphs.end(), "计算依据");
  ASSERT_NE(at, paragraphs.end());
  EXPECT_EQ(at[1], "1.《建筑结构荷载规范》GB 50009-2001");
  EXPECT_EQ(at[2], "2.《玻璃幕墙工程技术规范》JGJ 102-96");
}

// Which member checks the document holds: those made after the current
// wind-glass run; an earlier one is stale and left out.
struct InclusionCase {
  const char* name;
  bool newWindRun;        // a wind-glass run after both member checks
  bool verticalAgain;     // then a new vertical check
  float verticalWk;       // the vertical check's Wk (0: the wind run's)
  std::vector<std::string> sections;
  std::vector<std::string> notes;
  bool brokenWindRecord = false;  // then fy.json garbled
};
void PrintTo(const InclusionCase& c, std::ostream* os) { *os << c.name; }

class InclusionTest : public AppDirTest, public ::testing::WithParamInterface<InclusionCase> {};

TEST_P(InclusionTest, StaleMemberChecksAreLeftOut) {
  const InclusionCase& c = GetParam();
  SampleDesign d = SaveSampleDesign(TempDir());
  if (c.newWindRun) {
    const Status saved = exportdoc::SaveWindGlassRun(TempDir(), d.wind);
    ASSERT_TRUE(saved) << saved.error;
  }
  if (c.verticalAgain) {
    const float wk = c.verticalWk > 0 ? c.verticalWk : d.wind.designWk;
    const Status saved =
        exportdoc::SaveMemberRun(TempDir(), calc::MemberKind::Vertical, SampleMember(calc::MemberKind::Vertical, wk));
    ASSERT_TRUE(saved) << saved.error;
  }
  if (c.brokenWindRecord) WriteFile(TempDir() + "/fy.json", "{\"stamp\": ");
  const std::string target = appdir_ + "/a.odt";
  const Status exported = exportdoc::ExportReportToFile(appdir_, target, {});
  ASSERT_TRUE(exported) << exported.error;
  const std::string xml = *ZipPart(target, "content.xml");
  std::vector<std::string> sections;
  for (const XmlElement& e : ParseElements(xml)) {
    if (e.name == kTextNs + " section") sections.push_back(e.attributes.at(kTextNs + " name"));
  }
  EXPECT_EQ(sections, c.sections);
  EXPECT_EQ(exportdoc::InclusionNotes(exportdoc::IncludedMemberChecks(TempDir())), c.notes);
  // A left-out section's lines are nowhere in the document.
  std::vector<std::vector<std::string>> expected = {calc::LineTexts(d.wind.lines)};
  for (const std::string& s : c.sections) {
    if (s == "gj-vertical") expected.push_back(calc::LineTexts(d.vertical.lines));
    if (s == "gj-horizontal") expected.push_back(calc::LineTexts(d.horizontal.lines));
  }
  EXPECT_EQ(Unbroken(ParseParagraphs(xml, true)), AsInDocument(expected, true));
  // gj.qvr stays the last check, whichever it was.
  EXPECT_EQ(ReadFile(TempDir() + "/gj.qvr"),
            ReportFileBytes(c.verticalAgain ? calc::LineTexts(SampleMember(calc::MemberKind::Vertical, c.verticalWk > 0 ? c.verticalWk : d.wind.designWk).lines)
                                            : calc::LineTexts(d.horizontal.lines)));
}

INSTANTIATE_TEST_SUITE_P(
    Members, InclusionTest,
    ::testing::Values(
        InclusionCase{"BothAfterTheWindRun", false, false, 0, {"fy", "gj-vertical", "gj-horizontal"},
                      {"计算书包含的杆件校核:竖向杆件、横向杆件"}},
        InclusionCase{"NewWindRunMakesBothStale", true, false, 0, {"fy"},
                      {"计算书包含的杆件校核:无", "竖向杆件的校核早于本次风荷载计算,未列入计算书",
                       "横向杆件的校核早于本次风荷载计算,未列入计算书"}},
        InclusionCase{"OnlyTheNewCheckHolds", true, true, 0, {"fy", "gj-vertical"},
                      {"计算书包含的杆件校核:竖向杆件", "横向杆件的校核早于本次风荷载计算,未列入计算书"}},
        // By 2001 a check made with another Wk than the wind run's does not
        // belong to it.
        InclusionCase{"OtherWkIsStale", false, true, 1.5f, {"fy", "gj-horizontal"},
                      {"计算书包含的杆件校核:横向杆件", "竖向杆件的校核早于本次风荷载计算,未列入计算书"}},
        // A garbled wind record ties no member check to the wind run.
        InclusionCase{"GarbledWindRecord", false, false, 0, {"fy"},
                      {"计算书包含的杆件校核:无", "竖向杆件的校核早于本次风荷载计算,未列入计算书",
                       "横向杆件的校核早于本次风荷载计算,未列入计算书"},
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

// A member check by another edition than the wind run's does not follow
// it, whatever its Wk.
TEST_F(DocumentTest, MemberCheckOfAnotherEditionIsStale) {
  SampleDesign d = SaveSampleDesign(TempDir());
  d.vertical.summary.edition = calc::CodeEdition::Gb2012;
  const Status saved = exportdoc::SaveMemberRun(TempDir(), calc::MemberKind::Vertical, d.vertical);
  ASSERT_TRUE(saved) << saved.error;
  const exportdoc::MemberInclusion inclusion = exportdoc::IncludedMemberChecks(TempDir());
  EXPECT_EQ(inclusion.current, std::vector<calc::MemberKind>{calc::MemberKind::Horizontal});
  EXPECT_EQ(inclusion.stale, std::vector<calc::MemberKind>{calc::MemberKind::Vertical});
}

// Records that are not what the calculations write are read as no record;
// the document is still made.
TEST_F(DocumentTest, OddRecordsAreNoRecords) {
  const SampleDesign d = SaveSampleDesign(TempDir());
  const std::string good = ReadFile(TempDir() + "/fy.json");
  const struct {
    const char* wind;
    const char* member;
  } odd[] = {
      {"", ""},
      {"[1, 2]", "[1, 2]"},
      {"{\"stamp\": 5}", "{\"windStamp\": 5}"},
      {"{\"stamp\": \"x\", \"designWk\": \"a\"}", "{\"wk\": \"a\"}"},
      {"{\"stamp\": \"x\", \"checks\": [{\"name\": 1}]}", "{\"checks\": [{\"ok\": \"yes\"}]}"},
      {"\xff\xfe", "\xff\xfe"},
  };
  for (const auto& o : odd) {
    WriteFile(TempDir() + "/fy.json", o.wind);
    EXPECT_FALSE(exportdoc::ReadWindRecord(TempDir())) << o.wind;
    WriteFile(TempDir() + "/gj-vertical.json", o.member);
    EXPECT_FALSE(exportdoc::ReadMemberRecord(TempDir(), calc::MemberKind::Vertical)) << o.member;
    const Status exported = exportdoc::ExportReportToFile(appdir_, appdir_ + "/odd.odt", {});
    EXPECT_TRUE(exported) << exported.error;
  }
  WriteFile(TempDir() + "/fy.json", good);
  EXPECT_TRUE(exportdoc::ReadWindRecord(TempDir()));
  EXPECT_EQ(exportdoc::ReadWindRecord(TempDir())->checks.size(), d.wind.checks.size());
}

// A folder without records (written before they were kept): fy.qvr and
// gj.qvr, the diagram by the member's kind in its first line.
TEST_F(DocumentTest, FolderWithoutRecordsTakesGjAsItStands) {
  const calc::MemberReport member = SampleMember(calc::MemberKind::Horizontal, 1.084f);
  WriteReports(ReportFileBytes(kWindLines), ReportFileBytes(calc::LineTexts(member.lines)));
  const std::string target = Export({});
  EXPECT_EQ(Unbroken(ParseParagraphs(*ZipPart(target, "content.xml"), true)),
            AsInDocument({kWindLines, calc::LineTexts(member.lines)}, true));
  EXPECT_TRUE(ZipPart(target, "Pictures/member_horizontal.svg"));
  EXPECT_FALSE(ZipPart(target, "Pictures/member_vertical.svg"));
}

struct SummaryCase {
  calc::CheckRecord check;
  std::string prefix;
  exportdoc::CheckRow row;
};

TEST(SummaryRows, NamesUnitsAndDigitsOfEachCheck) {
  const SummaryCase cases[] = {
      {.check = calc::MakeCheck(calc::kCheckGlassStrength, 22.873268127441406, 28.0, true, 1),
       .prefix = "",
       .row = {.name = "玻璃强度", .value = "22.873N/mm^2", .limit = "28.000N/mm^2", .ratio = "0.82", .ok = true}},
      {.check = calc::MakeCheck(calc::kCheckMemberStrength, 138.669, 85.5, false),
       .prefix = "竖向杆件",
       .row = {.name = "竖向杆件强度", .value = "138.669N/mm^2", .limit = "85.500N/mm^2", .ratio = "1.62", .ok = false}},
      {.check = calc::MakeCheck(calc::kCheckMemberDeflection, 8.96, 20.0, true),
       .prefix = "横向杆件",
       .row = {.name = "横向杆件挠度", .value = "8.96mm", .limit = "20.00mm", .ratio = "0.45", .ok = true}},
      {.check = calc::MakeCheck(calc::kCheckMemberDeflectionRatio, 0.006, 1.0 / 130, true),
       .prefix = "竖向杆件",
       .row = {.name = "竖向杆件挠度与长度比", .value = "0.0060", .limit = "0.0077", .ratio = "0.78", .ok = true}},
      // A value held in single precision gets the report's digits: 1.0005f
      // is 1.00049996... and prints as 1.001 where a double would be 1.000.
      {.check = calc::MakeCheck(calc::kCheckGlassDeflection, static_cast<double>(1.0005f), 20.0, true),
       .prefix = "",
       .row = {.name = "玻璃挠度", .value = "1.00mm", .limit = "20.00mm", .ratio = "0.05", .ok = true}},
      {.check = calc::MakeCheck(calc::kCheckMemberShear, static_cast<double>(1.0005f), 49.6, true),
       .prefix = "",
       .row = {.name = "抗剪强度", .value = "1.001N/mm^2", .limit = "49.600N/mm^2", .ratio = "0.02", .ok = true}},
      {.check = calc::MakeCheck(calc::kCheckMemberShear, 1.00049996, 49.6, true),
       .prefix = "",
       .row = {.name = "抗剪强度", .value = "1.000N/mm^2", .limit = "49.600N/mm^2", .ratio = "0.02", .ok = true}},
      {.check = calc::MakeCheck("other-check", 1.5, 3.0, true),
       .prefix = "",
       .row = {.name = "other-check", .value = "1.500", .limit = "3.000", .ratio = "0.50", .ok = true}},
  };
  for (const SummaryCase& c : cases) {
    const std::vector<exportdoc::CheckRow> rows = exportdoc::SummaryRows({c.check}, c.prefix);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, c.row.name);
    EXPECT_EQ(rows[0].value, c.row.value) << c.row.name;
    EXPECT_EQ(rows[0].limit, c.row.limit) << c.row.name;
    EXPECT_EQ(rows[0].ratio, c.row.ratio) << c.row.name;
    EXPECT_EQ(rows[0].ok, c.row.ok) << c.row.name;
  }
  // Two panes are named by their place.
  const std::vector<exportdoc::CheckRow> panes =
      exportdoc::SummaryRows({calc::MakeCheck(calc::kCheckGlassStrength, 20, 28, true, 1),
                   calc::MakeCheck(calc::kCheckGlassStrength, 30, 28, false, 2)},
                  "");
  ASSERT_EQ(panes.size(), 2u);
  EXPECT_EQ(panes[0].name, "玻璃强度(外片)");
  EXPECT_EQ(panes[1].name, "玻璃强度(内片)");
}

TEST(ProjectInfo, KeptInTheSettingsFileWithTodayAsDefaultDate) {
  TempDir dir("project");
  const std::string ini = dir.File("text.ini");
  exportdoc::ProjectInfo read = exportdoc::ReadProjectInfo(ini);
  EXPECT_EQ(read.name, "");
  EXPECT_EQ(read.date, exportdoc::CoverDate(std::time(nullptr)));

  const exportdoc::ProjectInfo info = {.name = "工程 A", .site = "上海", .client = "甲方", .designer = "张三",
                            .checker = "李四", .approver = "王五", .date = "2027年1月2日"};
  const Status written = exportdoc::WriteProjectInfo(ini, info);
  ASSERT_TRUE(written) << written.error;
  read = exportdoc::ReadProjectInfo(ini);
  for (const exportdoc::ProjectField& field : exportdoc::ProjectFields()) {
    EXPECT_EQ(read.*field.member, info.*field.member) << field.key;
    EXPECT_EQ(ReadIniValue(ini, "project", field.key), info.*field.member) << field.key;
  }
  std::tm march{};
  march.tm_mday = 5;
  march.tm_mon = 2;
  march.tm_year = 126;
  march.tm_hour = 12;
  EXPECT_EQ(exportdoc::CoverDate(std::mktime(&march)), "2026年3月5日");
}

}  // namespace
}  // namespace nq::test
