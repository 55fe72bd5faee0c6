// The exported documents as LibreOffice itself reads them: converted to
// plain text headless, they must give back the report files line for line.
#include <algorithm>

#include "export/launcher.h"
#include "export/word_export.h"
#include "export_test_support.h"
#include "tests/support/design_folder.h"
#include "tests/support/pdf_check.h"

namespace nq::test {
namespace {

const std::vector<std::string> kMemberLines = {
    "三、杆件计算:",
    "   Du=2.345mm＞L/180",
    "   ψ=0.1234·β；μ：<<GB50009>> & 'q'",
    "",
};

class LibreOfficeTest : public AppDirTest {
 protected:
  void SetUp() override {
    soffice_ = exportdoc::FindProgram("soffice");
    if (soffice_.empty()) GTEST_SKIP() << "soffice is not installed";
    AppDirTest::SetUp();
  }

  // The document as LibreOffice's UTF-8 text export gives it, with a
  // profile of the test's own.
  std::string AsText(const std::string& document) {
    const std::string work = appdir_ + "/lo";
    fs::create_directories(work + "/out");
    const std::vector<std::string> argv = {
        soffice_,
        "-env:UserInstallation=file://" + work + "/profile",
        "--headless",
        "--norestore",
        "--convert-to",
        "txt:Text (encoded):UTF8",
        "--outdir",
        work + "/out",
        document,
    };
    const Result<int> status = exportdoc::RunAndWait(argv);
    EXPECT_TRUE(status) << status.error;
    EXPECT_EQ(status.value.value_or(-1), 0);
    const std::string txt = work + "/out/" + fs::path(document).stem().string() + ".txt";
    EXPECT_TRUE(fs::exists(txt)) << txt;
    const std::string text = ReadFile(txt);
    fs::remove(txt);
    return text;
  }

  // The text export starts with a byte-order mark; then one line per
  // paragraph: the cover, 目录, 工程概况, 计算依据 and the summary, then the
  // report lines, all of them in order and nothing between them, then 结论.
  // Without exact_blanks the leading blanks of the lines do not count (the
  // text filter sets the headings of a Word file off by a list label).
  void ExpectLines(const std::string& text, std::vector<std::string> expected,
                   bool exact_blanks = true) {
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    std::vector<std::string> lines = SplitLines(text.substr(3));
    if (!exact_blanks) {
      for (auto* list : {&lines, &expected}) {
        for (std::string& l : *list) l.erase(0, std::min(l.size(), l.find_first_not_of(' ')));
      }
    }
    ASSERT_GE(lines.size(), expected.size());
    const auto at = std::search(lines.begin(), lines.end(), expected.begin(), expected.end());
    ASSERT_TRUE(at != lines.end()) << "the report lines are not all there in order";
    const auto after = at + static_cast<long>(expected.size());
    ASSERT_TRUE(after != lines.end());
    EXPECT_EQ(*after, "结论");
  }

  std::string soffice_;
};

TEST_F(LibreOfficeTest, HandedOverTemplateReadsBackLineForLine) {
  WriteReports(ReportFileBytes(kWindLines), ReportFileBytes(kMemberLines));
  const Result<std::string> document = exportdoc::ExportReportToWordWithCommand(appdir_, "true {file}");
  ASSERT_TRUE(document) << document.error;
  ExpectLines(AsText(*document.value), AsInDocument({kWindLines, kMemberLines}, true));
}

TEST_F(LibreOfficeTest, EmptyWindReportAddsNothing) {
  WriteReports("", ReportFileBytes(kMemberLines));
  const Result<std::string> document = exportdoc::ExportReportToWordWithCommand(appdir_, "true {file}");
  ASSERT_TRUE(document) << document.error;
  ExpectLines(AsText(*document.value), AsInDocument({{}, kMemberLines}, true));
}

TEST_F(LibreOfficeTest, WordAndPdfFilesThroughConversion) {
  WriteReports(ReportFileBytes(kWindLines), ReportFileBytes(kMemberLines));
  const std::string docx = appdir_ + "/计算书.docx";
  Status exported = exportdoc::ExportReportToFile(appdir_, docx);
  ASSERT_TRUE(exported) << exported.error;
  ExpectLines(AsText(docx), AsInDocument({kWindLines, kMemberLines}, true), false);

  const std::string pdf = appdir_ + "/report.PDF";
  exported = exportdoc::ExportReportToFile(appdir_, pdf);
  ASSERT_TRUE(exported) << exported.error;
  const std::string pdf_bytes = ReadFile(pdf);
  EXPECT_EQ(pdf_bytes.substr(0, 5), "%PDF-");
  // The text is set in a fixed-pitch font of the document's list (the
  // set-up's WenQuanYi Micro Hei Mono when none of the others is installed),
  // not in a proportional one that would break the report's columns.
  bool has_font = false;
  for (const char* name : {"SimSun", "NSimSun", "NotoSansMonoCJKSC", "WenQuanYiMicroHeiMono"}) {
    has_font = has_font || pdf_bytes.find(std::string("/FontName/") + name) != std::string::npos ||
               pdf_bytes.find(std::string("+") + name) != std::string::npos;
  }
  if (fs::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")) {
    EXPECT_TRUE(has_font) << "the PDF uses none of the report fonts";
  }
  // The conversion's own folder and profile are gone afterwards.
  EXPECT_TRUE(ExportFolders().empty());
}

// The PDF of a whole design, as LibreOffice sets it: the cover fields, the
// summary, then every report line of the three sections in order, in an
// embedded Chinese font.
TEST_F(LibreOfficeTest, PdfHoldsCoverSummaryAndEveryLineInOrder) {
  if (!PdfToolsInstalled()) GTEST_SKIP() << "pdftotext and pdffonts are not installed";
  const SampleDesign d = SaveSampleDesign(TempDir());
  const exportdoc::ProjectInfo project = {.name = "某住宅小区1#楼", .site = "北京", .client = "某公司",
                               .designer = "张三", .checker = "李四", .approver = "王五",
                               .date = "2026年12月1日"};
  const std::string pdf = appdir_ + "/计算书.pdf";
  const Status exported = exportdoc::ExportReportToFile(appdir_, pdf, project);
  ASSERT_TRUE(exported) << exported.error;

  const std::string text = PdfText(pdf);
  std::vector<std::string> expected = {"门窗抗风压计算书", "工程名称：某住宅小区1#楼", "工程地点：北京",
                                       "建设单位：某公司", "计算：张三", "校对：李四", "审核：王五",
                                       "日期：2026年12月1日", "计算依据", "计算结果汇总",
                                       "玻璃强度 22.873N/mm^2 28.000N/mm^2 0.82 满足", "竖向杆件强度",
                                       "不满足", "横向杆件挠度"};
  for (std::string& line : AsInDocument({nq::calc::LineTexts(d.wind.lines), nq::calc::LineTexts(d.vertical.lines),
                                         nq::calc::LineTexts(d.horizontal.lines)},
                                        true)) {
    expected.push_back(std::move(line));
  }
  expected.push_back("结论");
  EXPECT_EQ(FirstMissingInOrder(text, expected), "");
  // The header and the footer of the pages after the cover.
  EXPECT_EQ(FirstMissingInOrder(text, {"某住宅小区1#楼", "第 2 页 共"}), "");
  EXPECT_TRUE(EmbedsCjkFont(pdf)) << ProgramOutput({"pdffonts", pdf});
}

}  // namespace
}  // namespace nq::test
