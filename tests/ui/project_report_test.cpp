// The project's 计算书 of a five-type project (tests/project/data/
// five_types.nqp: two types sharing one wind case, a failing member, a type
// of 2012 and a refused type) as the desktop writes it: the PDF read back
// with pdftotext (sections numbered in order, each line once, 目录 with the
// pages and 结论, no page that opens with a formula's result) and the ODT's
// contents. NQ_KEEP_DOCUMENTS=DIR keeps the files for a look at the pages.
#include <QFile>
#include <QPdfWriter>
#include <QTextDocument>
#include <QtTest>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>

#include "export/odf_document.h"
#include "project/batch.h"
#include "project/project_document.h"
#include "project/project_file.h"
#include "tests/support/pdf_check.h"
#include "ui/main_form.h"
#include "ui/report_printout.h"
#include "ui_test_support.h"

using namespace nq::ui::test;
using nq::test::PdfText;
using nq::test::WithoutBlanks;

namespace {

nq::exportdoc::ReportDocument FixtureDocument() {
  const nq::Result<nq::project::Project> read =
      nq::project::ReadProject(std::string(NQ_PROJECT_DATA) + "/five_types.nqp");
  if (!read) qFatal("%s", read.error.c_str());
  std::vector<nq::project::TypeCheck> checks;
  for (const nq::project::WindowType& type : read.value->types) checks.push_back(nq::project::CheckWindowType(type));
  return nq::project::ProjectDocument(*read.value, checks);
}

std::string Folder() {
  if (const char* keep = std::getenv("NQ_KEEP_DOCUMENTS")) {
    std::filesystem::create_directories(keep);
    return keep;
  }
  return nq::TempFolderPath();
}

// The pages of pdftotext's text (form feeds between them), each as its lines.
std::vector<std::vector<std::string>> Pages(const std::string& text) {
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  for (char c : text) {
    if (c == '\f') {
      if (!line.empty()) pages.back().push_back(line);
      line.clear();
      pages.emplace_back();
    } else if (c == '\n') {
      if (line.find_first_not_of(' ') != std::string::npos) pages.back().push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// The document's own text in order, a piece per block (a table's by its
// first column: pdftotext reads a wrapped cell's lines apart): what the
// pages hold besides their header, footer and the contents.
std::vector<std::string> Pieces(const nq::exportdoc::ReportDocument& doc) {
  std::vector<std::string> pieces;
  for (const nq::exportdoc::DocumentBlock& b : doc.blocks) {
    if (b.kind == nq::exportdoc::BlockKind::kContents) continue;
    if (b.kind == nq::exportdoc::BlockKind::kTable) {
      for (const auto& row : b.rows) pieces.push_back(row.front().text);
    } else if (b.kind == nq::exportdoc::BlockKind::kCoverField) {
      pieces.push_back(b.label + "：" + b.text + (b.signature ? "签名：" : ""));
    } else {
      pieces.push_back(b.text);
    }
  }
  return pieces;
}

}  // namespace

class ProjectReportTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { UseFreshDataHome(); }
  void sectionsNumberedThroughEachType();
  void frontMatterAndConclusion();
  void pdfPagesReadBack();
  void odtContentsAndKeeps();
  void exportWarnsOfFailedTypes();
};

// Each type's sections go 一、二、三、四 (the member sections 三 and 四, never
// both 三), the wind derivation of the two types of one wind case once.
void ProjectReportTest::sectionsNumberedThroughEachType() {
  const nq::exportdoc::ReportDocument doc = FixtureDocument();
  std::map<std::string, std::vector<std::string>> numerals;
  std::string type;
  int windCases = 0;
  for (const nq::exportdoc::DocumentBlock& b : doc.blocks) {
    if (b.kind != nq::exportdoc::BlockKind::kHeading) continue;
    if (b.level == 1) type = b.text;
    if (b.level == 2 && b.text.rfind("风荷载工况", 0) == 0) ++windCases;
    const std::size_t comma = b.text.find("、");
    if (b.level == 2 && comma != std::string::npos && comma <= 6) numerals[type].push_back(b.text.substr(0, comma));
  }
  using V = std::vector<std::string>;
  QCOMPARE(numerals["C1 推拉窗(数量 24)"], (V{"一", "二", "三", "四"}));
  QCOMPARE(numerals["C2 平开窗(数量 12)"], (V{"一", "二", "三"}));
  QCOMPARE(numerals["M1 阳台门(数量 30)"], (V{"一", "二", "三"}));
  QVERIFY(numerals.count("C5 高窗(数量 2)") == 0);
  // C1 and C2 share one wind case; C3 and M1 have their own.
  QCOMPARE(windCases, 3);
  // No line "基本参数: 基本风压" and no list of codes in the body.
  for (const nq::exportdoc::DocumentBlock& b : doc.blocks) {
    QVERIFY2(b.text.find("基本参数") == std::string::npos, b.text.c_str());
    QVERIFY2(b.text.rfind("计算依据：", 0) != 0 && b.text.rfind("设计依据：", 0) != 0, b.text.c_str());
  }
}

void ProjectReportTest::frontMatterAndConclusion() {
  const nq::exportdoc::ReportDocument doc = FixtureDocument();
  std::vector<std::string> cover, codes, conclusion;
  std::string heading;
  for (const nq::exportdoc::DocumentBlock& b : doc.blocks) {
    if (b.kind == nq::exportdoc::BlockKind::kCoverField) cover.push_back(b.label + (b.signature ? "+签名" : ""));
    if (b.kind == nq::exportdoc::BlockKind::kHeading) heading = b.text;
    if (b.kind == nq::exportdoc::BlockKind::kParagraph && heading == "计算依据") codes.push_back(b.text);
    if (b.kind == nq::exportdoc::BlockKind::kParagraph && heading == "结论") conclusion.push_back(b.text);
  }
  using V = std::vector<std::string>;
  QCOMPARE(cover, (V{"工程名称", "工程编号", "工程地点", "建设单位", "设计单位", "计算+签名", "校对+签名",
                     "审核+签名", "审定+签名", "日期"}));
  // The codes the reports use, once each: those of GB 55001-2021's reports,
  // JGJ 214-2010 of the members' deflection rule, then the 2012 type's
  // GB/T 7106-2008 grade.
  QCOMPARE(codes, (V{"1.GB 55001-2021  《工程结构通用规范》", "2.GB 50009-2012  《建筑结构荷载规范》",
                     "3.JGJ 102-2003  《玻璃幕墙工程技术规范》", "4.GB/T 31433-2015  《建筑幕墙、门窗通用技术条件》",
                     "5.GB/T 7106-2019  《建筑外门窗气密、水密、抗风压性能检测方法》",
                     "6.发改运行〔2003〕2116号  《建筑安全玻璃管理规定》", "7.JGJ 214-2010  《铝合金门窗工程技术规范》",
                     "8.GB/T 7106-2008  建筑外门窗气密、水密、抗风压性能分级及检测方法"}));
  QCOMPARE(conclusion.size(), std::size_t{6});
  QVERIFY2(conclusion[2].rfind("C3 固定窗(数量 6): 不满足(", 0) == 0, conclusion[2].c_str());
  QVERIFY2(conclusion[4].rfind("C5 高窗(数量 2): 未校核(", 0) == 0 && conclusion[4].find("玻璃宽") != std::string::npos,
           conclusion[4].c_str());
}

void ProjectReportTest::pdfPagesReadBack() {
  if (!nq::test::PdfToolsInstalled()) QSKIP("pdftotext and pdffonts are not installed");
  const nq::exportdoc::ReportDocument doc = FixtureDocument();
  const std::string pdf = Folder() + "/five_types.pdf";
  QString error;
  QVERIFY2(nq::ui::WriteReportPdf(doc, QString::fromStdString(pdf), &error), qPrintable(error));
  const std::string text = PdfText(pdf);
  const std::vector<std::vector<std::string>> pages = Pages(text);
  QVERIFY(pages.size() > 5);

  // Every page after the cover: the project above, "第 N 页 共 M 页" below.
  std::string body;
  for (std::size_t p = 1; p < pages.size(); ++p) {
    const std::vector<std::string>& lines = pages[p];
    QVERIFY(lines.size() >= 2);
    QCOMPARE(WithoutBlanks(lines.front()), WithoutBlanks(doc.project.name));
    QCOMPARE(WithoutBlanks(lines.back()),
             "第" + std::to_string(p + 1) + "页共" + std::to_string(pages.size()) + "页");
    // No page opens with the result of a formula of the page before.
    QVERIFY2(WithoutBlanks(lines[1]).rfind("=", 0) != 0, (std::to_string(p + 1) + ": " + lines[1]).c_str());
    if (p == 1) continue;  // the contents
    for (std::size_t l = 1; l + 1 < lines.size(); ++l) body += WithoutBlanks(lines[l]);
  }
  std::string cover;
  for (const std::string& line : pages[0]) cover += WithoutBlanks(line);
  body.insert(0, cover);

  // 目录: each level-1 and level-2 heading with the page it is on (and
  // nothing else).
  std::string contents;
  for (std::size_t l = 1; l + 1 < pages[1].size(); ++l) contents += WithoutBlanks(pages[1][l]);
  QPdfWriter writer(QString::fromStdString(nq::TempFolderPath() + "/scratch.pdf"));
  writer.setResolution(300);
  nq::ui::ReportPrintout printout(doc, &writer);
  std::string want = "目录";
  for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
    const nq::exportdoc::DocumentBlock& b = doc.blocks[i];
    if (b.kind != nq::exportdoc::BlockKind::kHeading || b.level > 2) continue;
    const int page = printout.PageOfBlock(i);
    want += WithoutBlanks(b.text) + std::to_string(page + 1);
    // The heading is on the page the contents name.
    QVERIFY(page >= 0 && static_cast<std::size_t>(page) < pages.size());
    bool found = false;
    for (const std::string& line : pages[static_cast<std::size_t>(page)]) {
      found = found || WithoutBlanks(line) == WithoutBlanks(b.text);
    }
    QVERIFY2(found, b.text.c_str());
  }
  QCOMPARE(QString::fromStdString(contents), QString::fromStdString(want));

  // Each line of the document as often on the pages as in the document
  // (no invisible copy of a line, nothing lost), and in order.
  const std::vector<std::string> pieces = Pieces(doc);
  std::string own;
  for (const std::string& piece : pieces) own += WithoutBlanks(piece);
  QCOMPARE(QString::fromStdString(nq::test::FirstMissingInOrder(body, pieces)), QString());
  for (const nq::exportdoc::DocumentBlock& b : doc.blocks) {
    const std::string t = WithoutBlanks(b.text);
    if (t.size() < 12) continue;
    QVERIFY2(Count(body, t) == Count(own, t), b.text.c_str());
  }
  QVERIFY(nq::test::EmbedsCjkFont(pdf));
}

void ProjectReportTest::odtContentsAndKeeps() {
  const nq::exportdoc::ReportDocument doc = FixtureDocument();
  const std::string odt = Folder() + "/five_types.odt";
  const nq::Status written = nq::exportdoc::WriteOdfDocument(odt, doc, nq::exportdoc::OdfKind::kText);
  QVERIFY2(written, written.error.c_str());
  const nq::Result<std::string> xml = nq::exportdoc::OdfContentXml(doc);
  QVERIFY(xml);
  // A real table of contents: its source and an entry per heading, each
  // with the page of the heading's bookmark.
  QVERIFY(xml.value->find("<text:table-of-content ") != std::string::npos);
  std::size_t headings = 0;
  for (const nq::exportdoc::DocumentBlock& b : doc.blocks) {
    headings += b.kind == nq::exportdoc::BlockKind::kHeading && b.level <= 2;
  }
  QCOMPARE(Count(*xml.value, "<text:bookmark-ref text:reference-format=\"page\""), headings);
  // A formula followed by its result keeps with it.
  QVERIFY(Count(*xml.value, "text:style-name=\"Keep_Formula\"") > 20);
  // The tables repeat their header row.
  std::size_t tables = 0;
  for (const nq::exportdoc::DocumentBlock& b : doc.blocks) tables += b.kind == nq::exportdoc::BlockKind::kTable;
  QCOMPARE(Count(*xml.value, "<table:table-header-rows>"), tables);
}

// 导出PDF of a project with refused and failing types asks first; the
// project's 计算书 is also written as .odt.
void ProjectReportTest::exportWarnsOfFailedTypes() {
  const std::string dir = nq::TempFolderPath() + "/warn";
  std::filesystem::create_directories(dir);
  const std::string nqp = dir + "/five_types.nqp";
  std::filesystem::copy_file(std::string(NQ_PROJECT_DATA) + "/five_types.nqp", nqp,
                             std::filesystem::copy_options::overwrite_existing);
  MessageCapture capture;
  nq::ui::MainForm main;
  QVERIFY(main.OpenProjectFile(QString::fromStdString(nqp)));
  const QString pdf = QString::fromStdString(dir + "/计算书.pdf");
  capture.answer = false;
  QVERIFY(!main.ExportProjectPdfTo(pdf, {}));
  QCOMPARE(capture.questions.size(), std::size_t{1});
  QVERIFY2(capture.questions[0].contains(QStringLiteral("C5 未校核")), qPrintable(capture.questions[0]));
  QVERIFY2(capture.questions[0].contains(QStringLiteral("C1、C3 不满足")), qPrintable(capture.questions[0]));
  QVERIFY(!QFile::exists(pdf));
  capture.answer = true;
  QVERIFY(main.ExportProjectPdfTo(pdf, {}));
  QVERIFY(QFile::exists(pdf));
  // Only the types that pass: no question.
  QVERIFY(main.ExportProjectPdfTo(QString::fromStdString(dir + "/c2.odt"), {false, true, false, true, false}));
  QCOMPARE(capture.questions.size(), std::size_t{2});
  QFile odt(QString::fromStdString(dir + "/c2.odt"));
  QVERIFY(odt.open(QIODevice::ReadOnly));
  QVERIFY(odt.read(80).contains("application/vnd.oasis.opendocument.text"));
  QVERIFY(capture.messages.empty());
}

QTEST_MAIN(ProjectReportTest)
#include "project_report_test.moc"
