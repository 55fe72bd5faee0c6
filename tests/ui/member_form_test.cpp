// The member window: controls and grid snapshot, the member check against
// norquill-calc, the result box, remembered dimensions, hide versus unload,
// going back, the report output, refusals and an unusable profile query.
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "calc/wind_glass.h"
#include "core/app_directory.h"
#include "core/ini_file.h"
#include "core/report_writer.h"
#include "data/database.h"
#include "ui/main_form.h"
#include "ui/member_form.h"
#include "ui/wind_form.h"
#include "tests/support/file_size_limit.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;

namespace {

// The six dimension boxes in the order of their settings keys t1..t6.
const char* const kBoxes[] = {"Text8", "Text9", "Text10", "Text5", "Text6", "Text7"};

// The fields stand in the order of kBoxes, so a braced list reads Text8, Text9, Text10, Text5,
// Text6, Text7: first the three for a vertical member, then the three for a horizontal one.
struct Dimensions {
  QString wsk1, wsk2, hskV;  // Text8, Text9, Text10
  QString wsk, hskH, hsk1;   // Text5, Text6, Text7
};

// Types each text into its box. The boxes of the member kind not chosen
// take no keys: they are given their texts as a remembered one would be.
void EnterDimensions(MemberForm* gj, const Dimensions& d) {
  // Must keep the order of kBoxes, because both arrays share one index: entry 3 is Wsk, which
  // belongs in Text5 and is saved as t4.
  const QString texts[] = {d.wsk1, d.wsk2, d.hskV, d.wsk, d.hskH, d.hsk1};
  for (int k = 0; k < 6; ++k) {
    auto* box = Child<QLineEdit>(gj, kBoxes[k]);
    // Which boxes are enabled depends on the member kind chosen at this moment, so a test that
    // wants the horizontal boxes typed has to click Option2 before it calls this.
    if (box->isEnabled()) {
      Retype(gj, kBoxes[k], texts[k]);
    } else {
      box->setText(texts[k]);
    }
  }
}

// Returns the texts in settings order and not by box number, so the list can be compared directly
// with SavedDimensions().
QStringList BoxTexts(MemberForm* gj) {
  QStringList texts;
  for (const char* name : kBoxes) texts << Child<QLineEdit>(gj, name)->text();
  return texts;
}

// Reads the file afresh on each call and so shows what was really saved, not what the window
// holds. With no settings file the result is six empty texts.
QStringList SavedDimensions() {
  QStringList texts;
  for (const char* key : {"t1", "t2", "t3", "t4", "t5", "t6"}) {
    texts << Q(nq::ReadIniValue(nq::SettingsPath(), "gj", key));
  }
  return texts;
}

// norquill-calc member for the same inputs into a new folder: the report
// file's bytes and the printed result box.
struct CalcRun {
  // Stays -1 when the calculator did not run, so a comparison with 0 cannot pass by accident.
  int exitCode = -1;
  std::string report;
  QString box;
};

// The three dimensions change meaning with the kind: Wsk1, Wsk2, Hsk for a vertical member and
// Wsk, Hsk, Hsk1 for a horizontal one. {\"1200\", \"2400\", \"1500\"} with vertical false becomes
// --wsk 1200 --hsk 2400 --hsk1 1500.
CalcRun RunCalculator(const QString& wk, bool vertical, const QStringList& dims,
                      const std::vector<std::string>& row) {
  QStringList args = {"member", "--wk", wk};
  if (vertical) {
    args << "--vertical" << "--wsk1" << dims[0] << "--wsk2" << dims[1] << "--hsk" << dims[2];
  } else {
    args << "--horizontal" << "--wsk" << dims[0] << "--hsk" << dims[1] << "--hsk1" << dims[2];
  }
  const CalcOutput cli = RunNorquillCalc(args + ProfileArgs(row), "ui-gj-cli");
  CalcRun run;
  if (cli.exitCode < 0) return run;
  run.exitCode = cli.exitCode;
  run.box = QString::fromUtf8(cli.out);
  // A missing report becomes an empty string, which checkWritesTheCalculatorsReport rules out
  // before it compares the files.
  run.report = ReadFileBytes(cli.dir + "/gj.qvr").value_or(std::string());
  return run;
}

}  // namespace

// Each test has its own MainForm, and init() removes the settings and the member report. The
// database is not reset: profiles added by one test are still there in the next, so expected rows
// are read with ProfileRows() and not counted in advance.
class MemberFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void controlsHaveTheirCaptionsPlacesAndFonts();
  void firstShowingIsEmptyWithGridSnapshot();
  void checkWritesTheCalculatorsReport_data();
  void checkWritesTheCalculatorsReport();
  void secondCalculationReplacesReportAndSummary();
  void horizontalCheckStillSavesAllSixBoxes();
  void hideKeepsEverything();
  void closeBoxUnloadsAndLoadRunsAnew();
  void previousStepShowsParameterWindowUnmoved();
  void outputRunsExportAndConfirms();
  void failingExportShowsNoSuccess();
  void unusableInputIsRefused_data();
  void unusableInputIsRefused();
  void checkBeforeAnyWindLoadIsRefused();
  void reportThatCannotBeWrittenIsReported();
  void failedReplacementKeepsOldReportAndDisablesOutput();
  void emptyProfileTableIsRefused();
  void failingProfileQueryLeavesWindowUsable();

 private:
  MemberForm* OpenGj(MainForm& main);
  // With `exportCommand` as the word processor and a first report file in
  // place: a vertical check without any message, then "输 出".
  void CheckThenOutput(MemberForm* gj, const std::string& exportCommand);

  // Also serves failingExportShowsNoSuccess as a folder in which a certain program does not exist.
  std::string dataHome_;
  // Emptied before each test by init(), so a test may count the messages from zero without
  // clearing them first.
  std::unique_ptr<MessageCapture> capture_;
  // The design wind load each test's main window starts its design with.
  float designWk_ = 0.85f;
};

void MemberFormTest::initTestCase() {
  dataHome_ = nq::ui::test::UseFreshDataHome();
  capture_ = std::make_unique<MessageCapture>();
  // Opens the shared database once for all tests; the windows and ProfileRows() read through this
  // one connection.
  const nq::Status opened = nq::db::EnsureConnectionOpen();
  QVERIFY2(opened, opened.error.c_str());
}

// Runs before each test and also before each row of a data-driven one.
void MemberFormTest::init() {
  capture_->messages.clear();
  // Without this, the dimensions saved by the last test would fill the boxes of the next window,
  // and firstShowingIsEmptyWithGridSnapshot would not find them empty.
  std::remove(nq::SettingsPath().c_str());
  // The refusal tests conclude from a missing report that nothing was written, so no earlier
  // report may be lying there.
  std::remove(nq::MemberReportPath().c_str());
  // checkWritesTheCalculatorsReport overwrites this with the wind load of its row, for example
  // 2.137, which must not reach the next test.
  designWk_ = 0.85f;
}

void MemberFormTest::cleanup() {
  // A test that switched databases leaves the shared one open again.
  if (!nq::db::IsConnectionOpen()) {
    // Called without a path, so it opens the shared database again and not the separate one that
    // emptyProfileTableIsRefused uses.
    const nq::Status opened = nq::db::EnsureConnectionOpen();
    QVERIFY2(opened, opened.error.c_str());
  }
}

// The member window as the parameter window's "下一步" shows it.
MemberForm* MemberFormTest::OpenGj(MainForm& main) {
  main.showMaximized();
  main.ShowWindForm();
  // Leaves the parameter window loaded but hidden, the state in which the user reaches the member
  // window.
  main.WindHost().Hide();
  MemberForm* gj = main.ShowMemberFormCentred();
  // QVERIFY ends a function with a plain return and cannot be used where a pointer has to be
  // returned, so a missing window stops the run here.
  if (!gj) qFatal("no member window");
  return gj;
}

// Expects a window with the vertical kind chosen, a design wind load above 0 and no message
// captured yet. A failing check in here returns from this helper alone; the calling test runs on
// and meets the failure in its own checks.
void MemberFormTest::CheckThenOutput(MemberForm* gj, const std::string& exportCommand) {
  QVERIFY(SetExportCommand(exportCommand));
  // The export needs the report of the wind calculation as well as the member report, and no test
  // in this class runs that calculation, so a short stand-alone file takes its place.
  QVERIFY(nq::WriteReportFile(nq::WindReportPath(), {"一、风荷载计算", ""}));
  EnterDimensions(gj, {"1200", "900", "1500", "", "", ""});
  Click(gj, "Command1");
  QVERIFY(capture_->messages.empty());

  // Returns without looking at the outcome, since the word processor may still be running. The
  // caller waits for the message or expects it at once.
  Click(gj, "Command3");
}

void MemberFormTest::controlsHaveTheirCaptionsPlacesAndFonts() {
  MainForm main;
  main.Session().wind.designWk = designWk_;
  MemberForm* gj = OpenGj(main);
  QCOMPARE(gj->objectName(), QStringLiteral("GjForm"));
  QCOMPARE(gj->windowTitle(), QStringLiteral("杆件选择与校核"));
  // Laid out, and resizable: it opens at 13200 x 8400 twips.
  QCOMPARE(gj->size(), QSize(TwipsToPixelsX(13200), TwipsToPixelsY(8400)));

  // One row per control. The caption is null for boxes, images and the grid, where there is no
  // text to compare.
  struct Control {
    const char* name;
    const char* frame;    // the frame it sits in
    const char* caption;  // nullptr: no caption to compare
  };
  const Control controls[] = {
      {"Frame1", "GjForm", "杆件选择"},  {"Option1", "Frame1", "竖向杆件"},
      {"Option2", "Frame1", "横向杆件"}, {"Image1", "Frame1", nullptr},
      {"Image2", "Frame1", nullptr},     {"Text8", "Frame1", nullptr},
      {"Text9", "Frame1", nullptr},      {"Text10", "Frame1", nullptr},
      {"Text5", "Frame1", nullptr},      {"Text6", "Frame1", nullptr},
      {"Text7", "Frame1", nullptr},      {"Frame2", "GjForm", "型材选择"},
      {"Flex", "Frame2", nullptr},       {"FilterBox", "Frame2", nullptr},
      {"Frame3", "GjForm", "计算结果"},  {"Text1", "Frame3", nullptr},
      {"Command1", "GjForm", "计 算"},   {"Command2", "GjForm", "上一步"},
      {"Command3", "GjForm", "输 出"},   {"Command4", "GjForm", "关 闭"},
  };
  for (const Control& c : controls) {
    QWidget* w = Child<QWidget>(gj, c.name);
    // Climbs from the control to the nearest group box or to the form itself, so plain container
    // widgets used for the layout in between do not matter.
    QWidget* frame = w->parentWidget();
    while (frame && frame != gj && !qobject_cast<QGroupBox*>(frame)) frame = frame->parentWidget();
    QCOMPARE(frame->objectName(), QString::fromLatin1(c.frame));
    if (!c.caption) continue;
    const QString caption = QString::fromUtf8(c.caption);
    if (auto* group = qobject_cast<QGroupBox*>(w)) QCOMPARE(group->title(), caption);
    // QAbstractButton covers both the push buttons and the two radio buttons; the line above takes
    // the frames.
    if (auto* button = qobject_cast<QAbstractButton*>(w)) QCOMPARE(button->text(), caption);
  }
  for (const char* name : {"Command1", "Command2", "Command3", "Command4"}) {
    auto* button = Child<QPushButton>(gj, name);
    QCOMPARE(button->font().pointSizeF(), 10.5);
    QVERIFY(button->font().families().contains(QStringLiteral("SimSun")));
    QCOMPARE(button->size(), QSize(TwipsToPixelsX(855), TwipsToPixelsY(375)));
  }
  // The buttons in a row at the bottom right, in their order.
  QVERIFY(Child<QWidget>(gj, "Command1")->x() < Child<QWidget>(gj, "Command4")->x());
  // Together with the order above, this pins the row to the right: the last button has to end in
  // the right quarter of the window.
  QVERIFY(Child<QWidget>(gj, "Command4")->geometry().right() > gj->width() * 3 / 4);

  // Each box under its caption, its unit beside it.
  const struct {
    const char* label;
    const char* caption;
    const char* box;
  } labels[] = {{"Label1", "Wsk1", "Text8"}, {"Label2", "Wsk2", "Text9"},
                {"Label3", "Hsk", "Text10"}, {"Label4", "Wsk", "Text5"},
                {"Label5", "Hsk", "Text6"},  {"Label6", "Hsk1", "Text7"}};
  for (const auto& l : labels) {
    auto* label = Child<QLabel>(gj, l.label);
    auto* box = Child<QLineEdit>(gj, l.box);
    auto* unit = Child<QLabel>(gj, qPrintable(QString::fromLatin1(l.box) + "Unit"));
    QCOMPARE(label->text(), QString::fromLatin1(l.caption));
    // The buddy is the box that a label passes the focus to, so this ties each caption to its box
    // beyond merely standing near it.
    QCOMPARE(label->buddy(), box);
    QCOMPARE(unit->text(), QStringLiteral("mm"));
    // Positions are relative to the parent widget, so the comparisons below hold only while the
    // label, the box and the unit share the same parent.
    const QRect b = box->geometry();
    QVERIFY(label->geometry().bottom() < b.top());
    QCOMPARE(label->x(), b.x());
    QVERIFY(unit->x() > b.right());
    // The rectangle is one pixel wide, stands at the unit's left edge and is as high as the box,
    // so only the vertical overlap counts. For a box from 40 to 59, a unit from 35 to 49 passes
    // and one from 60 on fails.
    QVERIFY(unit->geometry().intersects(QRect(unit->x(), b.top(), 1, b.height())));
    // A label narrower than its size hint would have its caption cut off.
    QVERIFY(label->width() >= label->sizeHint().width());
  }
  // The diagrams at their size, the vertical one left of the horizontal.
  QCOMPARE(Child<QLabel>(gj, "Image1")->size(), QSize(TwipsToPixelsX(2535), TwipsToPixelsY(2295)));
  QCOMPARE(Child<QLabel>(gj, "Image2")->size(), QSize(TwipsToPixelsX(2655), TwipsToPixelsY(2295)));
  QVERIFY(Child<QWidget>(gj, "Image1")->x() < Child<QWidget>(gj, "Image2")->x());

  // The two diagrams are drawn, stretched to their controls.
  for (const char* name : {"Image1", "Image2"}) {
    auto* image = Child<QLabel>(gj, name);
    QVERIFY(!image->pixmap().isNull());
    QVERIFY(image->hasScaledContents());
  }

  // Result box: read-only, vertical scroll bar, blue text.
  auto* text1 = Child<QPlainTextEdit>(gj, "Text1");
  QCOMPARE(text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QCOMPARE(text1->palette().color(QPalette::Text), QColor(0, 0, 255));
}

void MemberFormTest::firstShowingIsEmptyWithGridSnapshot() {
  MainForm main;
  // Set before the window opens, as in most tests here;
  // failedReplacementKeepsOldReportAndDisablesOutput sets it afterwards.
  main.Session().wind.designWk = designWk_;
  MemberForm* gj = OpenGj(main);
  QVERIFY(Child<QRadioButton>(gj, "Option1")->isChecked());
  QVERIFY(!Child<QRadioButton>(gj, "Option2")->isChecked());
  QCOMPARE(BoxTexts(gj), QStringList({"", "", "", "", "", ""}));
  QVERIFY(Child<QPlainTextEdit>(gj, "Text1")->toPlainText().isEmpty());
  // There is no result yet, so there is nothing to output; the button is enabled by a calculation
  // that succeeds.
  QVERIFY(!Child<QPushButton>(gj, "Command3")->isEnabled());
  QVERIFY(Child<QPushButton>(gj, "Command1")->isEnabled());

  // The headers in the profile editor's terms, the unit under each value.
  auto* flex = Child<ProfileGrid>(gj, "Flex");
  const QStringList headers = {"序号",
                               "材料类别",
                               "材料系列",
                               "材料代号",
                               "弹性模量\n(N/mm^2)",
                               "抗弯强度设计值 fa\n(N/mm^2)",
                               "X轴惯性矩\n(cm^4)",
                               "X轴抵抗矩\n(cm^3)",
                               "抗剪强度设计值 [τ]\n(N/mm^2)",
                               "校核处壁厚\n(mm)",
                               "型材面积矩\n(cm^3)",
                               "材质"};
  // Twelve headers, against the eleven fields that are compared for each row further down; \"材质\"
  // is the last column and lies outside that comparison.
  QCOMPARE(flex->columnCount(), headers.size());
  for (int c = 0; c < headers.size(); ++c) {
    QCOMPARE(flex->headerText(c), headers[c]);
    QVERIFY(!flex->isColumnHidden(c));
  }
  QCOMPARE(flex->selectionBehavior(), QAbstractItemView::SelectRows);
  QCOMPARE(flex->editTriggers(), QAbstractItemView::NoEditTriggers);

  // Every row of xck, cell by cell, in database order; the first data row
  // is current.
  const auto rows = ProfileRows();
  QVERIFY(!rows.empty());
  QCOMPARE(flex->rowCount(), static_cast<int>(rows.size()));
  for (int r = 0; r < flex->rowCount(); ++r) {
    for (int c = 0; c < 11; ++c) {
      // Grid row and database row share one index. The other tests rely on this when they click a
      // row and pass the row of the same number to the calculator.
      QCOMPARE(flex->text(r, c), Q(rows[r][c]));
      QCOMPARE(flex->alignment(r, c),
               Qt::Alignment(Qt::AlignLeft | Qt::AlignBottom));
    }
  }
  QCOMPARE(flex->currentRow(), 0);
  // Every column as wide as its header and its cells: no text cut off.
  const QFontMetrics cells(flex->font());
  for (int c = 0; c < flex->columnCount(); ++c) {
    int widest = 0;
    for (int r = 0; r < flex->rowCount(); ++r) {
      // Measured with the grid's own font, so the limit follows the font that is in use and is not
      // a fixed number of pixels.
      widest = std::max(widest, cells.horizontalAdvance(flex->text(r, c)));
    }
    QVERIFY2(flex->columnWidth(c) >= widest, qPrintable(headers[c]));
    // Adding 1 lets the limit itself pass: at 15 twips per pixel, 2400 twips are 160 pixels, so a
    // column of 160 is accepted and one of 161 is not.
    QVERIFY2(flex->columnWidth(c) < TwipsToPixelsX(2400) + 1, qPrintable(headers[c]));
  }
  QVERIFY(capture_->messages.empty());
}

void MemberFormTest::checkWritesTheCalculatorsReport_data() {
  // The wind load is given twice, as a number for the session and as text for the calculator's
  // command line. Both must state the same value, or the two reports would differ for no fault of
  // the window.
  QTest::addColumn<bool>("vertical");
  QTest::addColumn<float>("wk");
  QTest::addColumn<QString>("wkText");
  QTest::addColumn<QStringList>("dims");
  QTest::addColumn<int>("row");
  // Dimensions of the checked kind; the other three boxes hold other texts.
  QTest::newRow("vertical, first row") << true << 0.85f << "0.85"
                                       << QStringList{"1200", "900", "1500"} << 0;
  QTest::newRow("vertical, strong wind, later row")
      << true << 2.137f << "2.137" << QStringList{"1500", "1500", "3000"} << 6;
  QTest::newRow("horizontal, tall upper unit")
      << false << 0.85f << "0.85" << QStringList{"1200", "2400", "1500"} << 2;
  QTest::newRow("horizontal, low upper unit")
      << false << 1.5f << "1.5" << QStringList{"1800", "2000", "600"} << 9;
}

// Runs the same check in the window and in norquill-calc and demands the same report and the same
// summary, so the expected numbers are never written down here.
void MemberFormTest::checkWritesTheCalculatorsReport() {
  QFETCH(bool, vertical);
  QFETCH(float, wk);
  QFETCH(QString, wkText);
  QFETCH(QStringList, dims);
  QFETCH(int, row);
  designWk_ = wk;

  MainForm main;
  main.Session().wind.designWk = designWk_;
  MemberForm* gj = OpenGj(main);
  Dimensions d;
  // The boxes of the other kind get different but valid numbers. A window that read the wrong
  // three would still calculate, and the difference would show in the report.
  if (vertical) {
    d = {dims[0], dims[1], dims[2], "1000", "2000", "700"};
  } else {
    d = {"1100", "800", "2100", dims[0], dims[1], dims[2]};
    // Has to come before the dimensions are entered, as the choice decides which boxes take keys.
    QTest::mouseClick(Child<QRadioButton>(gj, "Option2"), Qt::LeftButton);
    QVERIFY(Child<QRadioButton>(gj, "Option2")->isChecked());
    QVERIFY(!Child<QRadioButton>(gj, "Option1")->isChecked());
  }
  EnterDimensions(gj, d);
  ClickRow(Child<ProfileGrid>(gj, "Flex"), row);
  Click(gj, "Command1");
  QVERIFY(capture_->messages.empty());

  // Uses the database row with the number of the clicked grid row, so both sides work with the
  // same profile.
  const CalcRun cli = RunCalculator(wkText, vertical, dims, ProfileRows()[row]);
  QCOMPARE(cli.exitCode, 0);
  QVERIFY(!cli.report.empty());
  const auto written = ReadFileBytes(nq::MemberReportPath());
  QVERIFY(written.has_value());
  // Compares the whole file byte for byte, line ends and encoding included.
  QVERIFY(*written == cli.report);

  // The eight-line summary, as the calculator prints it.
  const QString box = Child<QPlainTextEdit>(gj, "Text1")->toPlainText();
  // The calculator ends its last line with a line break, which the text of the box does not have,
  // so one is added here.
  QCOMPARE(box + "\n", cli.box);
  QCOMPARE(box.split('\n').size(), 8);
  QVERIFY(Child<QPushButton>(gj, "Command3")->isEnabled());
  // The boxes of the kind that was not checked are saved as well, hence all six are compared.
  QCOMPARE(SavedDimensions(), BoxTexts(gj));
}

void MemberFormTest::secondCalculationReplacesReportAndSummary() {
  MainForm main;
  main.Session().wind.designWk = designWk_;
  MemberForm* gj = OpenGj(main);
  EnterDimensions(gj, {"1500", "1500", "3600", "", "", ""});
  ClickRow(Child<ProfileGrid>(gj, "Flex"), 0);
  Click(gj, "Command1");
  const QString firstBox = Child<QPlainTextEdit>(gj, "Text1")->toPlainText();
  const auto firstReport = ReadFileBytes(nq::MemberReportPath());
  QVERIFY(firstReport.has_value());

  // A smaller member on a stiffer profile: a shorter, different report.
  EnterDimensions(gj, {"600", "600", "1200", "", "", ""});
  ClickRow(Child<ProfileGrid>(gj, "Flex"), 9);
  Click(gj, "Command1");
  QVERIFY(capture_->messages.empty());
  // The wind load must be the text form of designWk_, which init() has set to 0.85 for this test.
  const CalcRun cli = RunCalculator("0.85", true, {"600", "600", "1200"}, ProfileRows()[9]);
  QCOMPARE(cli.exitCode, 0);
  // A missing file gives an empty optional, which never equals the calculator's report, so this
  // also proves that the file exists.
  QVERIFY(ReadFileBytes(nq::MemberReportPath()) == cli.report);
  // If both inputs led to the same report, the comparison above would pass even with the first
  // file left in place.
  QVERIFY(cli.report != *firstReport);
  const QString secondBox = Child<QPlainTextEdit>(gj, "Text1")->toPlainText();
  QCOMPARE(secondBox + "\n", cli.box);
  QVERIFY(secondBox != firstBox);
}

void MemberFormTest::horizontalCheckStillSavesAllSixBoxes() {
  MainForm main;
  main.Session().wind.designWk = designWk_;
  MemberForm* gj = OpenGj(main);
  QTest::mouseClick(Child<QRadioButton>(gj, "Option2"), Qt::LeftButton);
  // The vertical boxes hold texts that are no numbers at all: the
  // horizontal check does not read them, and they are saved as they stand.
  EnterDimensions(gj, {"abc", "", "1,500", "1200", "2400", "1500"});
  // No row was clicked, so the check uses the first profile, which is current when the window
  // opens.
  Click(gj, "Command1");
  QVERIFY(capture_->messages.empty());
  // \"abc\", the empty text and \"1,500\" land in t1 to t3 unchanged. Turning them into numbers
  // before saving would alter or lose them.
  QCOMPARE(SavedDimensions(), QStringList({"abc", "", "1,500", "1200", "2400", "1500"}));
  QVERIFY(Child<QPushButton>(gj, "Command3")->isEnabled());
}

void MemberFormTest::hideKeepsEverything() {
  MainForm main;
  main.Session().wind.designWk = designWk_;
  QPointer<MemberForm> gj = OpenGj(main);
  QTest::mouseClick(Child<QRadioButton>(gj, "Option2"), Qt::LeftButton);
  EnterDimensions(gj, {"1", "2", "3", "1200", "2400", "1500"});
  auto* flex = Child<ProfileGrid>(gj, "Flex");
  ClickRow(flex, 3);
  Click(gj, "Command1");
  const QString box = Child<QPlainTextEdit>(gj, "Text1")->toPlainText();
  QVERIFY(!box.isEmpty());
  // Typed after the calculation, not saved.
  Child<QLineEdit>(gj, "Text8")->setText("777");
  // Taken before a profile is added, to show later that the grid was not filled again.
  const int rows = flex->rowCount();

  Click(gj, "Command4");
  QVERIFY(!main.MemberHost().IsVisible());
  QVERIFY(main.MemberHost().IsLoaded());

  // A profile added meanwhile stays out of the hidden window's grid.
  const nq::Status added = nq::db::AddProfile(
      {"", "钢材", "方管", "40×40×2", "206000", "215", "8.5", "4.2", "125", "2", "2.5"});
  QVERIFY2(added, added.error.c_str());

  MemberForm* again = main.ShowMemberFormCentred();
  // The same object has to come back; the checks that follow all depend on nothing having been
  // loaded anew.
  QCOMPARE(again, gj.data());
  QVERIFY(main.MemberHost().IsVisible());
  QVERIFY(Child<QRadioButton>(gj, "Option2")->isChecked());
  // Text8 must still show the unsaved \"777\". Had the boxes been read from the settings again, it
  // would show the saved \"1\".
  QCOMPARE(BoxTexts(gj), QStringList({"777", "2", "3", "1200", "2400", "1500"}));
  QCOMPARE(Child<QPlainTextEdit>(gj, "Text1")->toPlainText(), box);
  QCOMPARE(flex->rowCount(), rows);
  QCOMPARE(flex->currentRow(), 3);
  QVERIFY(Child<QPushButton>(gj, "Command3")->isEnabled());
  QVERIFY(capture_->messages.empty());
}

// The counterpart of hideKeepsEverything: after the close box, what was saved returns, while the
// unsaved text, the summary, the chosen kind and the current row are lost.
void MemberFormTest::closeBoxUnloadsAndLoadRunsAnew() {
  MainForm main;
  main.Session().wind.designWk = designWk_;
  QPointer<MemberForm> gj = OpenGj(main);
  QTest::mouseClick(Child<QRadioButton>(gj, "Option2"), Qt::LeftButton);
  EnterDimensions(gj, {"1200", "900", "1500", "1300", "2600", "1600"});
  ClickRow(Child<ProfileGrid>(gj, "Flex"), 4);
  Click(gj, "Command1");
  QVERIFY(Child<QPushButton>(gj, "Command3")->isEnabled());
  Child<QLineEdit>(gj, "Text5")->setText("999");  // not saved

  const nq::Status added = nq::db::AddProfile(
      {"", "钢材", "方管", "50×50×2", "206000", "215", "14.8", "5.9", "125", "2", "3.5"});
  QVERIFY2(added, added.error.c_str());

  main.MemberHost().SubWindow()->close();  // the title bar's close box
  // The form is deleted later from the event loop, so the test waits; the next call has to find no
  // loaded form and build a new one.
  QTRY_VERIFY(gj.isNull());
  QVERIFY(!main.MemberHost().IsLoaded());

  MemberForm* fresh = main.ShowMemberFormCentred();
  QVERIFY(fresh != nullptr);
  // The member kind is not remembered: Option2 was chosen before closing, yet the new window
  // starts with the vertical kind.
  QVERIFY(Child<QRadioButton>(fresh, "Option1")->isChecked());
  // Text5 is back at the saved \"1300\"; the \"999\" typed after the calculation is gone.
  QCOMPARE(BoxTexts(fresh), QStringList({"1200", "900", "1500", "1300", "2600", "1600"}));
  QVERIFY(Child<QPlainTextEdit>(fresh, "Text1")->toPlainText().isEmpty());
  QVERIFY(!Child<QPushButton>(fresh, "Command3")->isEnabled());
  auto* flex = Child<ProfileGrid>(fresh, "Flex");
  const auto rows = ProfileRows();
  QCOMPARE(flex->rowCount(), static_cast<int>(rows.size()));
  // The new window queries the table again, so the added profile is there. Column 3 holds
  // \"材料代号\", the fourth field of the row passed to AddProfile.
  QCOMPARE(flex->text(flex->rowCount() - 1, 3), QStringLiteral("50×50×2"));
  QCOMPARE(flex->currentRow(), 0);
}

void MemberFormTest::previousStepShowsParameterWindowUnmoved() {
  MainForm main;
  main.Session().wind.designWk = designWk_;
  main.showMaximized();
  main.ShowWindForm();
  // Neither the corner nor chosen to be the centre, so that a move by \"上一步\" would show.
  main.WindHost().MoveTwips(300, 450);
  const QPoint windPos = main.WindHost().SubWindow()->pos();
  main.WindHost().Hide();
  MemberForm* gj = main.ShowMemberFormCentred();
  EnterDimensions(gj, {"1200", "900", "1500", "", "", ""});

  Click(gj, "Command2");
  QVERIFY(!main.MemberHost().IsVisible());
  QVERIFY(main.MemberHost().IsLoaded());
  QVERIFY(main.WindHost().IsVisible());
  // Going back keeps the position, whereas the toolbar button of the main window centres the
  // parameter window again.
  QCOMPARE(main.WindHost().SubWindow()->pos(), windPos);

  // Back again: the member window kept its boxes.
  main.ShowMemberFormCentred();
  QCOMPARE(Child<QLineEdit>(gj, "Text8")->text(), QStringLiteral("1200"));
}

void MemberFormTest::outputRunsExportAndConfirms() {
  // The word processor is a script that records its arguments.
  const QString dir = Q(nq::ui::test::MakeTempDir("ui-gj-export"));
  const QString script = dir + "/wordproc.sh";
  const QString record = dir + "/args.txt";
  // The script writes its arguments to args.tmp and then renames that file, so args.txt appears
  // only when it is complete and waiting for its existence is enough. arg(dir, record) fills in
  // both places in one pass.
  QVERIFY(WriteScript(script, QStringLiteral("#!/bin/sh\n"
                                             "[ -f \"$1\" ] && cp \"$1\" '%1/document'\n"
                                             "printf '%s\\n' \"$@\" > '%1/args.tmp'\n"
                                             "mv '%1/args.tmp' '%2'\n")
                                  .arg(dir, record)));

  MainForm main;
  main.Session().wind.designWk = designWk_;
  MemberForm* gj = OpenGj(main);
  // {file} stands for the document that the export has made; the script receives its path as an
  // argument.
  CheckThenOutput(gj, script.toStdString() + " {file}");
  // Confirmed once the word processor has ended without failure.
  QTRY_COMPARE_WITH_TIMEOUT(capture_->messages.size(), size_t{1}, 20000);
  QCOMPARE(capture_->messages[0].text, QStringLiteral("计算书输出成功!"));
  QCOMPARE(capture_->messages[0].title, QStringLiteral("系统提示"));
  QVERIFY(capture_->messages[0].icon == MessageIcon::Information);

  // The word processor was started on one new document.
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 20000);
  QFile args(record);
  QVERIFY(args.open(QIODevice::ReadOnly));
  const QStringList words = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
  // The script writes one argument per line, so one line means that the path arrived as a single
  // argument and nothing else was passed.
  QCOMPARE(words.size(), 1);
  // The script copies the file only if it exists, so the copy proves that the document was there
  // when the program started.
  QVERIFY(QFile::exists(dir + "/document"));
  // The output button stays enabled for another export.
  QVERIFY(Child<QPushButton>(gj, "Command3")->isEnabled());
}

void MemberFormTest::failingExportShowsNoSuccess() {
  MainForm main;
  main.Session().wind.designWk = designWk_;
  MemberForm* gj = OpenGj(main);
  CheckThenOutput(gj, dataHome_ + "/no-such-word-processor {file}");
  // Compared without waiting: a program that cannot be started is reported before the click
  // returns.
  QCOMPARE(capture_->messages.size(), size_t{1});
  QVERIFY(capture_->messages[0].text != QStringLiteral("计算书输出成功!"));
  QVERIFY(!capture_->messages[0].text.isEmpty());
  QCOMPARE(capture_->messages[0].title, QStringLiteral("运行提示"));
  QVERIFY(capture_->messages[0].icon == MessageIcon::Exclamation);

  // A missing first report file fails the same way.
  capture_->messages.clear();
  std::remove(nq::WindReportPath().c_str());
  // A command that would succeed, so that the missing wind report is the one thing left to make
  // the export fail.
  QVERIFY(SetExportCommand("true {file}"));
  Click(gj, "Command3");
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].title, QStringLiteral("运行提示"));
}

void MemberFormTest::unusableInputIsRefused_data() {
  QTest::addColumn<bool>("vertical");
  // The list is written in the order of kBoxes, not by box number, and each row has exactly one
  // unusable value for its kind.
  QTest::addColumn<QStringList>("boxes");  // Text8, Text9, Text10, Text5, Text6, Text7
  QTest::addColumn<QString>("message");
  QTest::newRow("Wsk1 not a number")
      << true << QStringList{"abc", "900", "1500", "", "", ""}
      << "“Wsk1”不是有效的数字,请重新输入!";
  // An empty box counts as no number and not as 0, which would have been a different message.
  QTest::newRow("Wsk2 empty") << true << QStringList{"1200", "", "1500", "", "", ""}
                              << "“Wsk2”不是有效的数字,请重新输入!";
  QTest::newRow("vertical Hsk zero") << true << QStringList{"1200", "900", "0", "", "", ""}
                                     << "“竖向Hsk”必须大于0,请重新输入!";
  QTest::newRow("horizontal Wsk zero")
      << false << QStringList{"1", "2", "3", "0", "2400", "1500"} << "“Wsk”必须大于0,请重新输入!";
  // Hsk and Wsk are already refused at 0, while the message for Wsk2 speaks of values below 0, so
  // the two limits need separate rows.
  QTest::newRow("Wsk2 negative") << true << QStringList{"1200", "-900", "1500", "", "", ""}
                                 << "“Wsk2”不能小于0,请重新输入!";
  // Hsk1 is a part of the horizontal Hsk and may not exceed it: 2500 is 100 above 2400, though
  // each number alone would be accepted.
  QTest::newRow("Hsk1 above Hsk") << false << QStringList{"", "", "", "1200", "2400", "2500"}
                                  << "“Hsk1”不能大于“横向Hsk”,请重新输入!";
  QTest::newRow("decimal comma") << true << QStringList{"1200", "900", "1,5", "", "", ""}
                                 << "“竖向Hsk”不是有效的数字,请重新输入!";
  QTest::newRow("Hsk1 with a letter")
      << false << QStringList{"", "", "", "1200", "2400", "15o0"}
      << "“Hsk1”不是有效的数字,请重新输入!";
}

// Calculates once with good input and then with one bad value, so that there is an old report,
// summary and set of dimensions which the refusal could damage.
void MemberFormTest::unusableInputIsRefused() {
  QFETCH(bool, vertical);
  QFETCH(QStringList, boxes);
  QFETCH(QString, message);

  MainForm main;
  main.Session().wind.designWk = designWk_;
  MemberForm* gj = OpenGj(main);
  // A first, good calculation leaves a report, a summary and settings.
  EnterDimensions(gj, {"1200", "900", "1500", "1200", "2400", "1500"});
  Click(gj, "Command1");
  QVERIFY(capture_->messages.empty());
  const auto report = ReadFileBytes(nq::MemberReportPath());
  QVERIFY(report.has_value());
  const QString box = Child<QPlainTextEdit>(gj, "Text1")->toPlainText();
  // The first calculation has saved these; a refused one must not replace them with the rejected
  // texts.
  const QStringList saved = SavedDimensions();

  // The kind is switched only now, because the first calculation has to be a vertical one for the
  // checks of the session at the end.
  if (!vertical) QTest::mouseClick(Child<QRadioButton>(gj, "Option2"), Qt::LeftButton);
  EnterDimensions(gj, {boxes[0], boxes[1], boxes[2], boxes[3], boxes[4], boxes[5]});
  Click(gj, "Command1");
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].text, message);
  QCOMPARE(capture_->messages[0].title, QStringLiteral("运行提示"));
  QVERIFY(capture_->messages[0].icon == MessageIcon::Exclamation);
  // Nothing written; the old result goes and nothing is output until a
  // calculation succeeds again.
  QVERIFY(ReadFileBytes(nq::MemberReportPath()) == report);
  QVERIFY(!box.isEmpty());
  QCOMPARE(Child<QPlainTextEdit>(gj, "Text1")->toPlainText(), QString());
  QVERIFY(!Child<QPushButton>(gj, "Command3")->isEnabled());
  QCOMPARE(SavedDimensions(), saved);
  // The design still holds the first, vertical result alone.
  QVERIFY(main.Session().lastMember == nq::calc::MemberKind::Vertical);
  // The stored result separates its lines with CR LF, while the text read from the box has LF
  // alone.
  QCOMPARE(Q(nq::calc::BoxText(main.Session().vertical->resultBox)).replace("\r\n", "\n"), box);
  // For the horizontal rows this shows that a refused check leaves no half-filled result in the
  // session.
  QVERIFY(!main.Session().horizontal.has_value());
}

// Before any wind-load calculation the design wind load is 0: the check
// would pass everything, so it is refused and nothing is written.
void MemberFormTest::checkBeforeAnyWindLoadIsRefused() {
  MainForm main;
  MemberForm* gj = OpenGj(main);
  // States the precondition: this test leaves the session's wind load unset, so the refusal below
  // comes from the 0 and not from the dimensions, which are valid.
  QCOMPARE(main.Session().DesignWk(), 0.0f);
  EnterDimensions(gj, {"1200", "900", "1500", "", "", ""});
  Click(gj, "Command1");
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].text,
           QStringLiteral("风荷载标准值“Wk”必须大于0,请先在“参数设定与玻璃校核”中计算风荷载!"));
  // init() removed any earlier report, so a file found here could only come from this check.
  QVERIFY(!ReadFileBytes(nq::MemberReportPath()).has_value());
  QVERIFY(Child<QPlainTextEdit>(gj, "Text1")->toPlainText().isEmpty());
  QVERIFY(!Child<QPushButton>(gj, "Command3")->isEnabled());
}

void MemberFormTest::reportThatCannotBeWrittenIsReported() {
  MainForm main;
  main.Session().wind.designWk = designWk_;
  MemberForm* gj = OpenGj(main);
  EnterDimensions(gj, {"1200", "900", "1500", "", "", ""});
  Click(gj, "Command1");
  QVERIFY(Child<QPushButton>(gj, "Command3")->isEnabled());
  const QStringList saved = SavedDimensions();

  // A folder where the report file goes: the file cannot be created.
  const QString report = Q(nq::MemberReportPath());
  QVERIFY(QFile::remove(report));
  // A folder cannot be created while a file has the same name, hence the removal first.
  QVERIFY(QDir().mkdir(report));
  EnterDimensions(gj, {"1300", "900", "1500", "", "", ""});
  Click(gj, "Command1");
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].title, QStringLiteral("运行提示"));
  QVERIFY(capture_->messages[0].icon == MessageIcon::Exclamation);
  // No summary, nothing to output, the last saved dimensions kept.
  QVERIFY(Child<QPlainTextEdit>(gj, "Text1")->toPlainText().isEmpty());
  QVERIFY(!Child<QPushButton>(gj, "Command3")->isEnabled());
  // The second attempt used 1300 for Wsk1, so the saved 1200 shows that dimensions are stored only
  // after the report has been written.
  QCOMPARE(SavedDimensions(), saved);
  QVERIFY(QDir().rmdir(report));
}

// A write that fails part-way keeps the last member report byte for byte;
// "输 出" stays disabled, as the old report is not the one of these inputs.
void MemberFormTest::failedReplacementKeepsOldReportAndDisablesOutput() {
  MainForm main;
  MemberForm* gj = OpenGj(main);
  // Set after the window is open, so the calculation has to read the wind load at the click and
  // not keep the one from when it was loaded.
  main.Session().wind.designWk = designWk_;
  EnterDimensions(gj, {"1200", "900", "1500", "", "", ""});
  Click(gj, "Command1");
  QVERIFY(Child<QPushButton>(gj, "Command3")->isEnabled());
  const auto old = ReadFileBytes(nq::MemberReportPath());
  // The report must be longer than the limit set below; a report of up to 100 bytes could be
  // written whole and nothing would fail.
  QVERIFY(old.has_value() && old->size() > 100);
  const QStringList saved = SavedDimensions();
  capture_->messages.clear();

  EnterDimensions(gj, {"1300", "900", "1500", "", "", ""});
  {
    // The limit ends with this block, so it covers the click and nothing that the test writes or
    // reads afterwards.
    nq::test::ScopedFileSizeLimit limit(100);
    QVERIFY(limit.ok());
    Click(gj, "Command1");
  }
  QCOMPARE(capture_->messages.size(), size_t{1});
  QVERIFY(capture_->messages[0].icon == MessageIcon::Exclamation);
  QVERIFY(capture_->messages[0].text.contains(QStringLiteral("无法写入计算书文件")));
  QVERIFY(!Child<QPushButton>(gj, "Command3")->isEnabled());
  // Compares two optionals, so both the existence of the old file and its bytes are checked.
  QCOMPARE(ReadFileBytes(nq::MemberReportPath()), old);
  QCOMPARE(SavedDimensions(), saved);
}

void MemberFormTest::emptyProfileTableIsRefused() {
  // A database of its own whose profile table holds a row that the check
  // cannot use and then no row at all.
  const std::string path = nq::ui::test::MakeTempDir("ui-gj-db") + "/wind.db";
  const nq::Status created = nq::db::EnsureDatabaseFile(path);
  QVERIFY2(created, created.error.c_str());
  // The shared connection is closed first, so that the next call opens the file at the given path.
  nq::db::CloseConnection();
  const nq::Status opened = nq::db::EnsureConnectionOpen(path);
  QVERIFY2(opened, opened.error.c_str());
  for (const auto& row : ProfileRows()) QVERIFY(nq::db::DeleteProfile(row[0]));
  // The fifth field, the modulus of elasticity, is \"0\"; the other values are usable, so the
  // refusal can name just this one.
  const nq::Status added = nq::db::AddProfile(
      {"", "铝合金型材", "试验", "E为0", "0", "85.5", "7.42", "2.97", "49.6", "2.8", "1.80"});
  QVERIFY2(added, added.error.c_str());

  {
    // This window has a block of its own, because the grid is filled when the form loads: the
    // empty table needs a new window to be seen.
    MainForm main;
    main.Session().wind.designWk = designWk_;
    main.showMaximized();
    MemberForm* gj = main.ShowMemberFormCentred();
    EnterDimensions(gj, {"1200", "900", "1500", "", "", ""});
    QCOMPARE(Child<ProfileGrid>(gj, "Flex")->rowCount(), 1);
    Click(gj, "Command1");
    QCOMPARE(capture_->messages.size(), size_t{1});
    QCOMPARE(capture_->messages[0].text, QStringLiteral("“弹性模量”必须大于0,请重新输入!"));
    QVERIFY(!ReadFileBytes(nq::MemberReportPath()).has_value());
  }

  capture_->messages.clear();
  for (const auto& row : ProfileRows()) QVERIFY(nq::db::DeleteProfile(row[0]));
  {
    MainForm main;
    main.Session().wind.designWk = designWk_;
    main.showMaximized();
    MemberForm* gj = main.ShowMemberFormCentred();
    auto* flex = Child<ProfileGrid>(gj, "Flex");
    QCOMPARE(flex->rowCount(), 0);
    // The headers do not depend on the query finding rows, so an empty table still shows all
    // twelve columns.
    QCOMPARE(flex->columnCount(), 12);
    QCOMPARE(flex->headerText(3), QStringLiteral("材料代号"));
    QVERIFY(capture_->messages.empty());
    EnterDimensions(gj, {"1200", "900", "1500", "", "", ""});
    Click(gj, "Command1");
    QCOMPARE(capture_->messages.size(), size_t{1});
    QVERIFY(capture_->messages[0].text.contains(QStringLiteral("型材选择")));
    QCOMPARE(capture_->messages[0].title, QStringLiteral("运行提示"));
    QVERIFY(capture_->messages[0].icon == MessageIcon::Exclamation);
    QVERIFY(!ReadFileBytes(nq::MemberReportPath()).has_value());
    QVERIFY(Child<QPlainTextEdit>(gj, "Text1")->toPlainText().isEmpty());
    QVERIFY(!Child<QPushButton>(gj, "Command3")->isEnabled());
    // init() removed the settings file, so six empty texts mean that the refused check saved
    // nothing.
    QVERIFY(SavedDimensions() == QStringList({"", "", "", "", "", ""}));
  }
  // Leaves no connection open, upon which cleanup() opens the shared database again for the next
  // test.
  nq::db::CloseConnection();
}

void MemberFormTest::failingProfileQueryLeavesWindowUsable() {
  // No connection: the profile query fails.
  nq::db::CloseConnection();
  // Opened without the parameter window, so the one message expected below comes from loading the
  // member window.
  MainForm main;
  main.Session().wind.designWk = designWk_;
  main.showMaximized();
  QPointer<MemberForm> gj = main.ShowMemberFormCentred();
  QVERIFY(gj);
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].title, QStringLiteral("运行提示"));
  QVERIFY(capture_->messages[0].icon == MessageIcon::Exclamation);
  QCOMPARE(Child<ProfileGrid>(gj, "Flex")->rowCount(), 0);

  // The window still works: the calculation refuses, the buttons answer.
  capture_->messages.clear();
  EnterDimensions(gj, {"1200", "900", "1500", "", "", ""});
  Click(gj, "Command1");
  QCOMPARE(capture_->messages.size(), size_t{1});
  // A failed query and an empty table end in the same refusal: with no row in the grid there is no
  // profile to check.
  QVERIFY(capture_->messages[0].text.contains(QStringLiteral("型材选择")));
  Click(gj, "Command4");
  QVERIFY(!main.MemberHost().IsVisible());
  // \"关 闭\" only hides the window, so the form must still exist even though its query failed.
  QVERIFY(!gj.isNull());
}

QTEST_MAIN(MemberFormTest)
#include "member_form_test.moc"
