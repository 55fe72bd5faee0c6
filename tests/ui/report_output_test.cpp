// The 计算书 through Qt: the PDF written without a word processor (cover,
// summary, every report line in order, the Chinese font embedded), the
// stale member check left out, the layout's headings, the main window's
// 工程信息, 打印预览, 打印 and 导出PDF actions and the project dialog.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <filesystem>

#include "export/word_export.h"
#include "tests/support/design_folder.h"
#include "tests/support/document_lines.h"
#include "tests/support/pdf_check.h"
#include "ui/project_form.h"
#include "ui/report_printout.h"
#include "ui_test_support.h"

using namespace nq::ui::test;
using nq::test::EmbedsCjkFont;
using nq::test::FirstMissingInOrder;
using nq::test::PdfText;

// The tests share the folder path in temp_ and the settings under one data home. Most of them save
// the sample design, build a ReportDocument from it and then look at one output: the text of the
// PDF, the laid-out QTextDocument or the state of the window's actions. Qt Test runs the slots in
// the order declared here, with init() before each one.
class ReportOutputTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void init();
  void pdfHoldsTheWholeDocument();
  void staleMemberCheckLeftOut();
  void layoutHeadingsAndPages();
  void actionsFollowTheReport();
  void projectDialogKeepsTheProject();

 private:
  nq::exportdoc::ProjectInfo Project() const;
  std::string temp_;
};

// Runs once, not before each test, so settings written by one slot are still there for the next.
// The project dialog's test is last and is the only one that saves project data.
void ReportOutputTest::initTestCase() { UseFreshDataHome(); }

void ReportOutputTest::init() {
  temp_ = nq::TempFolderPath();
  for (const char* name : {"fy.qvr", "fy.json", "gj.qvr", "gj-vertical.qvr", "gj-vertical.json",
                           "gj-horizontal.qvr", "gj-horizontal.json"}) {
    // Removing a file that does not exist is no error, so the first test passes through here as
    // well. Without the removal actionsFollowTheReport would find the previous test's reports and
    // its actions enabled from the start.
    std::filesystem::remove(temp_ + "/" + name);
  }
}

// Each field has its own text, so a cover line that is lost or filled from the wrong field can be
// told from the others.
nq::exportdoc::ProjectInfo ReportOutputTest::Project() const {
  return {.name = "某住宅小区1#楼", .site = "北京", .client = "某公司", .designer = "张三",
          .checker = "李四", .approver = "王五", .date = "2026年12月1日"};
}

void ReportOutputTest::pdfHoldsTheWholeDocument() {
  // A skip ends the test without failing it. The layout test below needs neither tool and still
  // checks the report lines on such a machine.
  if (!nq::test::PdfToolsInstalled()) QSKIP("pdftotext and pdffonts are not installed");
  // The reports must be on disk before the document is built; d keeps the same calculations in
  // memory to compare against.
  const nq::test::SampleDesign d = nq::test::SaveSampleDesign(temp_);
  const nq::Result<nq::exportdoc::ReportDocument> built =
      nq::exportdoc::BuildAppDirDocument(nq::AppDirectory(), Project());
  QVERIFY2(built, built.error.c_str());
  // doc refers into built, so built has to stay alive as long as doc is used. The check above
  // comes first because a failed result has no document to refer to.
  const nq::exportdoc::ReportDocument& doc = *built.value;
  const QString pdf = Q(temp_) + QStringLiteral("/计算书.pdf");
  QString qerror;
  QVERIFY2(nq::ui::WriteReportPdf(doc, pdf, &qerror), qPrintable(qerror));

  const std::string text = PdfText(pdf.toStdString());
  // The texts are searched in order, so this list is also the expected sequence: cover, basis,
  // summary. The figures are the glass row: 22.873 / 28.000 = 0.8169, shown as 0.82 and therefore
  // 满足, while the vertical member after it fails.
  std::vector<std::string> expected = {"门窗抗风压计算书", "工程名称：某住宅小区1#楼", "工程地点：北京",
                                       "建设单位：某公司", "计算：张三", "校对：李四", "审核：王五",
                                       "日期：2026年12月1日", "计算依据", "计算结果汇总",
                                       "玻璃强度", "22.873N/mm^2", "28.000N/mm^2", "0.82", "满足",
                                       "竖向杆件强度", "不满足", "计算书包含的杆件校核:竖向杆件、横向杆件"};
  // The groups must be in the order of the document's sections: wind and glass, vertical member,
  // horizontal member.
  for (std::string& line : nq::test::AsInDocument({nq::calc::LineTexts(d.wind.lines), nq::calc::LineTexts(d.vertical.lines),
                                                   nq::calc::LineTexts(d.horizontal.lines)},
                                                  true)) {
    expected.push_back(std::move(line));
  }
  expected.push_back("结论");
  // FirstMissingInOrder gives an empty text when everything was found. Comparing strings instead
  // of testing a bool makes a failure print the line that is missing.
  QCOMPARE(Q(FirstMissingInOrder(text, expected)), QString());
  // Header and footer of the second page; the cover has neither.
  QCOMPARE(Q(FirstMissingInOrder(text, {"审核：王五", "某住宅小区1#楼", "计算依据", "第 2 页 共"})),
           QString());
  // The cover counts as page 1 although it shows no number, so this text may not occur anywhere. A
  // page 11 would not match, because of the blanks around the digit.
  QVERIFY(text.find("第 1 页") == std::string::npos);
  // Text can be extracted from a PDF whose fonts are not embedded, so the checks above do not
  // cover this.
  QVERIFY2(EmbedsCjkFont(pdf.toStdString()),
           nq::test::ProgramOutput({"pdffonts", pdf.toStdString()}).c_str());
}

void ReportOutputTest::staleMemberCheckLeftOut() {
  if (!nq::test::PdfToolsInstalled()) QSKIP("pdftotext and pdffonts are not installed");
  const nq::test::SampleDesign d = nq::test::SaveSampleDesign(temp_);
  // A new wind-glass run: both member checks were made before it.
  QVERIFY(nq::exportdoc::SaveWindGlassRun(temp_, d.wind));
  const nq::Result<nq::exportdoc::ReportDocument> built =
      nq::exportdoc::BuildAppDirDocument(nq::AppDirectory(), Project());
  // Stale member checks are no error: the document is still built, with a note in their place.
  QVERIFY(built);
  const nq::exportdoc::ReportDocument& doc = *built.value;
  const QString pdf = Q(temp_) + QStringLiteral("/stale.pdf");
  QString qerror;
  QVERIFY2(nq::ui::WriteReportPdf(doc, pdf, &qerror), qPrintable(qerror));
  const std::string text = PdfText(pdf.toStdString());
  QCOMPARE(Q(FirstMissingInOrder(text, nq::test::AsInDocument({nq::calc::LineTexts(d.wind.lines)}, true))), QString());
  QCOMPARE(Q(FirstMissingInOrder(text, {"竖向杆件的校核早于本次风荷载计算,未列入计算书"})), QString());
  QVERIFY(text.find("三、门窗竖向受力构件计算") == std::string::npos);
  QVERIFY(text.find("三、门窗横向受力构件计算") == std::string::npos);
}

void ReportOutputTest::layoutHeadingsAndPages() {
  const nq::test::SampleDesign d = nq::test::SaveSampleDesign(temp_);
  const nq::Result<nq::exportdoc::ReportDocument> built =
      nq::exportdoc::BuildAppDirDocument(nq::AppDirectory(), Project());
  QVERIFY(built);
  const nq::exportdoc::ReportDocument& doc = *built.value;
  QPdfWriter writer(Q(temp_) + QStringLiteral("/layout.pdf"));
  // Set before the printout is made on the writer, since a QPdfWriter gives its page size in dots
  // of the current resolution.
  writer.setResolution(300);
  nq::ui::ReportPrintout printout(doc, &writer);
  // The headings carry their levels; every report line is one block.
  QStringList level1, level2, blocks;
  for (QTextBlock b = printout.Text().begin(); b.isValid(); b = b.next()) {
    // Qt stores a break inside a paragraph as U+2028. Taking it out of this copy gives back the
    // unbroken report line and leaves the document as it is.
    blocks << b.text().remove(QChar(QChar::LineSeparator));  // a long line's breaks
    if (b.blockFormat().headingLevel() == 1) level1 << b.text();
    if (b.blockFormat().headingLevel() == 2) level2 << b.text();
  }
  QVERIFY(level1.contains(QStringLiteral("计算依据")));
  QVERIFY(level1.contains(QStringLiteral("三、门窗竖向受力构件计算:")));
  QVERIFY(level2.contains(QStringLiteral("(1)风荷载标准值计算:")));
  for (const std::string& line :
       nq::test::AsInDocument({nq::calc::LineTexts(d.wind.lines), nq::calc::LineTexts(d.vertical.lines),
                               nq::calc::LineTexts(d.horizontal.lines)},
                              true)) {
    // The list is searched for a whole block, so a line split over two paragraphs fails here.
    // Order is not checked; the PDF test does that.
    QVERIFY2(blocks.contains(Q(line)), line.c_str());
  }
  QVERIFY(level1.contains(QStringLiteral("四、门窗横向受力构件计算:")));
  // A4 with the cover page alone, the summary, then the sections.
  QVERIFY(printout.PageCount() >= 5);
  QVERIFY(printout.Paint());
}

void ReportOutputTest::actionsFollowTheReport() {
  // Made before the main window, so it also collects messages from the window's construction and
  // outlives it.
  MessageCapture capture;
  nq::ui::MainForm main;
  const char* const reportActions[] = {"PrintPreviewAction", "PrintAction", "ExportPdfAction"};
  // In the menu 文件 and on the toolbar.
  auto* file = main.findChild<QMenu*>(QStringLiteral("MenuFile"));
  auto* toolbar = main.findChild<QToolBar*>(QStringLiteral("ReportToolbar"));
  QVERIFY(file && toolbar);
  for (const char* name : {"ProjectInfoAction", "PrintPreviewAction", "PrintAction", "ExportPdfAction"}) {
    // The menu and the toolbar must hold the same QAction object; enabling or disabling it then
    // changes both places at once.
    QAction* action = main.ReportAction(name);
    QVERIFY2(action, name);
    QVERIFY(file->actions().contains(action));
    QVERIFY(toolbar->actions().contains(action));
  }
  // No report yet: nothing to print.
  for (const char* name : reportActions) QVERIFY(!main.ReportAction(name)->isEnabled());
  QVERIFY(main.ReportAction("ProjectInfoAction")->isEnabled());

  nq::test::SaveSampleDesign(temp_);
  // The files were written behind the window's back, so it has to be told to look again.
  main.UpdateReportActions();
  for (const char* name : reportActions) QVERIFY(main.ReportAction(name)->isEnabled());

  QPrintPreviewDialog* preview = main.ShowPrintPreview();
  QVERIFY(preview);
  QCOMPARE(preview->objectName(), QStringLiteral("ReportPreview"));
  // The preview is shown without blocking the caller; this runs the event loop until it appears.
  QTRY_VERIFY(preview->isVisible());
  preview->close();

  const QString pdf = Q(temp_) + QStringLiteral("/out.pdf");
  QVERIFY(main.ExportPdfTo(pdf));
  QFile written(pdf);
  QVERIFY(written.open(QIODevice::ReadOnly));
  QCOMPARE(written.read(5), QByteArray("%PDF-"));
  QVERIFY(capture.messages.empty());

  // A report that is gone: a message, and the actions follow.
  std::filesystem::remove(temp_ + "/fy.qvr");
  QVERIFY(!main.ExportPdfTo(pdf));
  QCOMPARE(capture.messages.size(), size_t{1});
  QVERIFY(capture.messages[0].text.contains(QStringLiteral("fy.qvr")));
  // Nobody calls UpdateReportActions() here: the failed export itself has to bring the actions up
  // to date.
  for (const char* name : reportActions) QVERIFY(!main.ReportAction(name)->isEnabled());
}

void ReportOutputTest::projectDialogKeepsTheProject() {
  MessageCapture capture;
  nq::ui::MainForm main;
  nq::ui::ProjectForm* form = main.ShowProjectForm();
  QVERIFY(form);
  QCOMPARE(form->windowTitle(), QStringLiteral("工程信息"));
  // Chinese texts are set, not typed: the test's key events carry Latin
  // letters only. An empty date is today's.
  QCOMPARE(Child<QLineEdit>(form, "ProjectDate")->text(), Q(nq::exportdoc::CoverDate(std::time(nullptr))));
  Child<QLineEdit>(form, "ProjectName")->setText(QStringLiteral("某住宅小区1#楼"));
  Child<QLineEdit>(form, "ProjectDesigner")->setText(QStringLiteral("张三"));
  Child<QLineEdit>(form, "ProjectChecker")->setText(QStringLiteral("李四"));
  Click(form, "ProjectOk");
  // Site, client and approver were left empty, so empty fields must be accepted without a message.
  QVERIFY(capture.messages.empty());
  // The values are read back from the settings file, not from the dialog, to show that they were
  // really stored.
  const std::string ini = nq::SettingsPath();
  QCOMPARE(Q(nq::ReadIniValue(ini, "project", "name")), QStringLiteral("某住宅小区1#楼"));
  QCOMPARE(Q(nq::ReadIniValue(ini, "project", "designer")), QStringLiteral("张三"));
  QCOMPARE(Q(nq::ReadIniValue(ini, "project", "checker")), QStringLiteral("李四"));
  QCOMPARE(Q(nq::ReadIniValue(ini, "project", "date")), Q(nq::exportdoc::CoverDate(std::time(nullptr))));

  // The next document's cover and header hold them.
  nq::test::SaveSampleDesign(temp_);
  // AppDirProject() takes the place of the fixed Project() here, which covers the whole way from
  // the dialog through the settings to the document.
  const nq::Result<nq::exportdoc::ReportDocument> built =
      nq::exportdoc::BuildAppDirDocument(nq::AppDirectory(), nq::exportdoc::AppDirProject(nq::AppDirectory()));
  QVERIFY(built);
  const nq::exportdoc::ReportDocument& doc = *built.value;
  QCOMPARE(Q(doc.project.name), QStringLiteral("某住宅小区1#楼"));

  // 取 消 keeps the file as it was.
  form = main.ShowProjectForm();
  Child<QLineEdit>(form, "ProjectName")->setText(QStringLiteral("别的工程"));
  Click(form, "ProjectCancel");
  QCOMPARE(Q(nq::ReadIniValue(ini, "project", "name")), QStringLiteral("某住宅小区1#楼"));
}

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(ReportOutputTest)
#include "report_output_test.moc"
