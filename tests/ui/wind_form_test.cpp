// The parameter window: load, region pick, glass category, the calculation
// flow against norquill-calc, remembered inputs, refusals, hide versus
// unload, and an unusable database.
#include <sqlite3.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "calc/wind_glass.h"
#include "core/app_directory.h"
#include "core/gbk.h"
#include "core/ini_file.h"
#include "data/database.h"
#include "ui/form_controls.h"
#include "ui/main_form.h"
#include "ui/member_form.h"
#include "ui/wind_form.h"
#include "project/type_fields.h"
#include "tests/support/file_size_limit.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;

namespace {

// One set of window inputs and the matching norquill-calc options.
struct Inputs {
  QString pressure = "450";
  QString terrain = "C类";
  QString shape = "1.2";
  QString height = "30";
  bool min075 = true;
  bool min100 = false;
  QString glass = "中空玻璃";
  QString width = "1200";
  QString glassHeight = "1500";
  QString outerType = "浮法玻璃";
  QString outerThickness = "5";
  QString innerThickness = "5";
};

// Picks the entry of `text` in a pick-only list, as the user's pick.
void Pick(QComboBox* list, const QString& text) {
  const int index = list->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  list->setCurrentIndex(index);
  emit list->activated(index);
}

void EnterInputs(WindForm* form, const Inputs& in) {
  Child<QLineEdit>(form, "Text1")->setText(in.pressure);
  Child<QComboBox>(form, "Combo2")->setEditText(in.terrain);
  Child<QLineEdit>(form, "Text2")->setText(in.shape);
  Child<QLineEdit>(form, "Text3")->setText(in.height);
  Child<QCheckBox>(form, "Check1")->setChecked(in.min075);
  Child<QCheckBox>(form, "Check2")->setChecked(in.min100);
  Pick(Child<QComboBox>(form, "Combo3"), in.glass);
  Child<QLineEdit>(form, "Text4")->setText(in.width);
  Child<QLineEdit>(form, "Text5")->setText(in.glassHeight);
  Pick(Child<QComboBox>(form, "Combo4"), in.outerType);
  Pick(Child<QComboBox>(form, "Combo5"), in.outerThickness);
  Pick(Child<QComboBox>(form, "Combo7"), in.innerThickness);
}

// Runs `norquill-calc wind-glass` for the inputs into a new folder; returns
// the folder and fills stdout.
std::string RunCli(const Inputs& in, QByteArray* out) {
  const CalcOutput cli = RunNorquillCalc(
      {"wind-glass", "--pressure", in.pressure, "--terrain", in.terrain, "--shape", in.shape,
       "--height", in.height, "--min075", in.min075 ? "1" : "0", "--min100",
       in.min100 ? "1" : "0", "--glass", in.glass, "--width", in.width, "--glass-height",
       in.glassHeight, "--outer-type", in.outerType, "--outer-thickness", in.outerThickness,
       "--inner-thickness", in.innerThickness},
      "ui-cli");
  if (cli.exitCode != 0) return {};
  *out = cli.out;
  return cli.dir;
}

// A database file with the given regions (and an empty profile table).
bool MakeRegionDatabase(const std::string& path, const QStringList& regions, bool withWind) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  std::string sql =
      "CREATE TABLE xck (ID INTEGER PRIMARY KEY, lb TEXT, xl TEXT, dh TEXT, E, fa, Ix, Wx, "
      "tau, t, Ss, cz TEXT);";
  // Of the current layout, so that opening it does not add the stations.
  if (withWind) {
    sql += "CREATE TABLE wind (ID INTEGER PRIMARY KEY, fcity TEXT, w0 NUMERIC, province TEXT,"
           " w10, w100, altitude); PRAGMA user_version = 2;";
  }
  bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const QString& region : regions) {
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO wind (fcity, w0) VALUES (?, 700)", -1, &st,
                                  nullptr) == SQLITE_OK;
    const QByteArray name = region.toUtf8();
    ok = ok && sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
    ok = ok && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return ok;
}

}  // namespace

class WindFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void layoutCaptionsAndFonts();
  void loadFillsListsAndPicksFirstRegion();
  void regionPickFillsPressureButTypingDoesNot();
  void provinceFilterListsItsStations();
  void returnPeriodFillsThePressureIn2012Only();
  void editionControlsFillTheInput();
  void typedTextIsNotCompletedFromTheList();
  void enterAfterTypingAnEntryIsNoPick();
  void glassCategoryPickSwitchesInnerPane_data();
  void glassCategoryPickSwitchesInnerPane();
  void glassListsArePickOnlyAndRemembered();
  void unlistedGlassOfADesignIsKeptForTheRefusal();
  void theHintOfTheLocalCoefficientFollowsTheEdition();
  void theRegionNoteAndTheCaptionsFitTheirFrames();
  void theWholeShortResultShowsWithoutScrolling();
  void calculationWritesSameReportAsCli();
  void fullWidthAndUnitTextsGiveThePlainReport();
  void secondCalculationReplacesReport();
  void settingsAreRememberedForNextLoad();
  void refusalsShowMessageAndWriteNothing_data();
  void refusalsShowMessageAndWriteNothing();
  void unwritableReportLeavesStateAlone();
  void failedReplacementKeepsOldReportAndDisablesNext();
  void nextShowsMemberWindowCentred();
  void closeHidesAndCloseBoxUnloads();
  void singleRegionIsListedButNotPicked();
  void unusableDatabaseLeavesEmptyListAndKeepsRunning_data();
  void unusableDatabaseLeavesEmptyListAndKeepsRunning();

 private:
  std::unique_ptr<MessageCapture> capture_;
  std::unique_ptr<MainForm> main_;
  WindForm* Open() {
    main_->showMaximized();
    return main_->ShowWindForm();
  }
  void Calculate(WindForm* form) {
    QTest::mouseClick(Child<QPushButton>(form, "Command1"), Qt::LeftButton);
  }
};

void WindFormTest::initTestCase() {
  nq::ui::test::UseFreshDataHome();
  capture_ = std::make_unique<MessageCapture>();
}

void WindFormTest::init() {
  capture_->messages.clear();
  // Every test starts from the lists' own first picks: no region, terrain,
  // category or pane type remembered by an earlier calculation.
  for (const char* key : {"fcity", "terrain", "category", "outer_type", "inner_type",
                          "outer_thickness", "inner_thickness"}) {
    nq::WriteIniValue(nq::SettingsPath(), "wind", key, "");
  }
  // The first version's flow: GB50009-2001 as its user left it picked.
  QVERIFY(nq::ui::test::RememberEdition2001());
  main_ = std::make_unique<MainForm>();
}

void WindFormTest::cleanup() { main_.reset(); }

void WindFormTest::layoutCaptionsAndFonts() {
  WindForm* form = Open();
  QCOMPARE(form->windowTitle(), QStringLiteral("参数设定与玻璃校核"));
  // Places in twips relative to the containing frame.
  struct Place {
    const char* name;
    int left, top, width, height;
  };
  const Place places[] = {
      // The province filter sits before the region box in its row, the
      // return period beside the terrain class.
      // The note of a region not in the database has a line of its own
      // under the pressure box; each minimum box has its basis under it.
      {"Frame1", 240, 240, 3855, 5400},  {"ComboProvince", 1200, 360, 855, 300},
      {"Combo1", 2115, 360, 1620, 300},  {"Combo2", 1200, 1380, 975, 300},
      {"ComboReturnPeriod", 2280, 1380, 1455, 300},
      {"Text1", 1200, 720, 975, 300},    {"Text3", 1200, 3420, 1575, 300},
      {"Check1", 240, 3840, 3495, 300},  {"Check2", 240, 4440, 3495, 300},
      {"Frame2", 4320, 240, 5055, 2415},
      {"Frame4", 120, 1200, 2415, 1095}, {"Combo7", 960, 600, 1215, 300},
      {"Frame3", 4320, 2760, 5055, 2880}, {"Text6", 120, 360, 4815, 2400},
      {"Command1", 6240, 5745, 975, 375}, {"Command3", 8400, 5745, 855, 375},
      // The frame of GB 55001-2021 beside the edition's, its boxes in one
      // column after their captions.
      {"Frame7", 12720, 240, 3135, 5400}, {"safetyClassCombo", 1500, 360, 1155, 300},
      {"topographyCombo", 1500, 780, 1515, 300}, {"etaEdit", 1500, 1200, 1155, 300},
      {"openingCombo", 1500, 1620, 1155, 300}, {"sillEdit", 1500, 2040, 1155, 300},
      {"storeysEdit", 1500, 2460, 465, 300}, {"ProjectInfoButton", 2025, 2445, 990, 330},
  };
  for (const Place& p : places) {
    QWidget* control = Child<QWidget>(form, p.name);
    QCOMPARE(control->geometry(), TwipsRect(p.left, p.top, p.width, p.height));
  }
  QCOMPARE(Child<QWidget>(form, "Combo7")->parentWidget()->objectName(), QStringLiteral("Frame5"));
  // Each caption of the GB 55001-2021 frame ends before its box.
  const char* const captioned[][2] = {{"Label24", "safetyClassCombo"}, {"Label25", "topographyCombo"},
                                      {"Label26", "etaEdit"},          {"Label27", "openingCombo"},
                                      {"Label28", "sillEdit"},         {"Label30", "storeysEdit"}};
  for (const auto& c : captioned) {
    QVERIFY2(Child<QWidget>(form, c[0])->geometry().right() < Child<QWidget>(form, c[1])->geometry().left(), c[0]);
  }
  QVERIFY(Child<QWidget>(form, "Label29")->geometry().right() < Child<QWidget>(form, "Frame7")->width());

  struct Caption {
    const char* name;
    const char* text;
    bool songTi;  // "宋体" 10.5 pt
  };
  const Caption captions[] = {
      {"Label1", "地区选择", false},         {"Label2", "基本风压", false},
      {"Label20", "N/m^2", true},            {"Label10", "m", true},
      {"Label14", "mm", true},               {"Label15", "mm", true},
      {"Label4", "A类指近海海面和海岛、海岸及沙漠地区;", false},
      {"Label9", "计算处标高", false},
  };
  for (const Caption& c : captions) {
    auto* label = Child<QLabel>(form, c.name);
    QCOMPARE(label->text(), QString::fromUtf8(c.text));
    QCOMPARE(label->font().pointSizeF() == 10.5, c.songTi);
  }
  QCOMPARE(Child<QCheckBox>(form, "Check1")->text(), QStringLiteral("小于750N/m^2时,按750N/m^2取"));
  QCOMPARE(Child<QCheckBox>(form, "Check2")->text(),
           QStringLiteral("小于1000N/m^2时,按1000N/m^2取"));
  // Each minimum names its basis under its box and in its tool tip; the
  // defaults stay: 0.75 ticked, 1.0 not.
  QCOMPARE(Child<QLabel>(form, "Check1Basis")->text(), QStringLiteral("本程序第一版的规定,非规范条文"));
  QCOMPARE(Child<QLabel>(form, "Check2Basis")->text(), QStringLiteral("JGJ 102-2003 第5.3.2条(幕墙)"));
  QVERIFY(Child<QCheckBox>(form, "Check1")->toolTip().contains(QStringLiteral("本程序第一版的规定")));
  QVERIFY(Child<QCheckBox>(form, "Check2")->toolTip().contains(QStringLiteral("JGJ 102-2003 第5.3.2条")));
  QVERIFY(Child<QCheckBox>(form, "Check1")->isChecked());
  QVERIFY(!Child<QCheckBox>(form, "Check2")->isChecked());
  // Each caption in the middle of its box's height.
  const char* const leveled[][2] = {
      {"Label1", "ComboProvince"}, {"Label2", "Text1"}, {"Label3", "Combo2"},  {"Label8", "Text2"},
      {"Label9", "Text3"},         {"Label10", "Text3"}, {"Label11", "Combo3"}, {"Label12", "Text4"},
      {"Label16", "Combo4"},       {"Label17", "Combo5"}, {"Label18", "Combo6"}, {"Label19", "Combo7"},
      {"Label21", "Combo8"},       {"Label22", "Combo9"}, {"Label24", "safetyClassCombo"},
      {"Label28", "sillEdit"},     {"Label30", "storeysEdit"}};
  for (const auto& pair : leveled) {
    const QRect label = Child<QWidget>(form, pair[0])->geometry(), box = Child<QWidget>(form, pair[1])->geometry();
    QVERIFY2(std::abs(label.center().y() - box.center().y()) <= 1, pair[0]);
  }
  const char* buttons[][2] = {{"Command1", "计 算"}, {"Command2", "下一步"}, {"Command3", "关 闭"}};
  for (const auto& b : buttons) {
    auto* button = Child<QPushButton>(form, b[0]);
    QCOMPARE(button->text(), QString::fromUtf8(b[1]));
    QCOMPARE(button->font().pointSizeF(), 10.5);
  }
  QCOMPARE(Child<QLabel>(form, "Label5")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  QCOMPARE(Child<QPlainTextEdit>(form, "Text6")->palette().color(QPalette::Text), QColor(0, 0, 255));
  // The region, terrain and return period lists accept typed text; the
  // province filter, the glass lists, the edition and the shape
  // coefficient picks are only picked.
  for (QComboBox* combo : form->findChildren<QComboBox*>()) {
    const bool pickOnly = combo->objectName() == QStringLiteral("ComboProvince") ||
                          QStringList({"Combo3", "Combo4", "Combo5", "Combo6", "Combo7"})
                              .contains(combo->objectName()) ||
                          combo->objectName() == QStringLiteral("Combo8") ||
                          combo->objectName() == QStringLiteral("Combo9") ||
                          combo->objectName() == QStringLiteral("safetyClassCombo") ||
                          combo->objectName() == QStringLiteral("topographyCombo") ||
                          combo->objectName() == QStringLiteral("openingCombo");
    QCOMPARE(combo->isEditable(), !pickOnly);
  }
}

void WindFormTest::loadFillsListsAndPicksFirstRegion() {
  WindForm* form = Open();
  QVERIFY(capture_->messages.empty());
  QCOMPARE(Entries(Child<QComboBox>(form, "Combo2")), QStringList({"A类", "B类", "C类", "D类"}));
  QCOMPARE(Child<QComboBox>(form, "Combo2")->currentText(), QStringLiteral("C类"));
  QCOMPARE(Entries(Child<QComboBox>(form, "Combo3")), QStringList({"单片玻璃", "中空玻璃", "夹层玻璃"}));
  QCOMPARE(Child<QComboBox>(form, "Combo3")->currentText(), QStringLiteral("中空玻璃"));
  for (const char* name : {"Combo4", "Combo6"}) {
    QCOMPARE(Entries(Child<QComboBox>(form, name)), QStringList({"浮法玻璃", "钢化玻璃"}));
    QCOMPARE(Child<QComboBox>(form, name)->currentText(), QStringLiteral("浮法玻璃"));
  }
  for (const char* name : {"Combo5", "Combo7"}) {
    QCOMPARE(Entries(Child<QComboBox>(form, name)), QStringList({"4", "5", "6", "8", "10", "12"}));
    QCOMPARE(Child<QComboBox>(form, name)->currentText(), QStringLiteral("5"));
  }
  // Regions in database order; the first one picked fills the pressure.
  auto regions = nq::db::ListRegions();
  QVERIFY(regions && regions.value->size() > 1);
  QStringList expected;
  for (const std::string& r : *regions.value) expected << QString::fromStdString(r);
  auto* combo1 = Child<QComboBox>(form, "Combo1");
  QCOMPARE(Entries(combo1), expected);
  QCOMPARE(combo1->currentText(), expected.first());
  auto pressure = nq::db::RegionPressure(expected.first().toStdString());
  QVERIFY(pressure && pressure.value->has_value());
  QCOMPARE(Child<QLineEdit>(form, "Text1")->text(), QString::fromStdString(**pressure.value));
  QCOMPARE(Child<QLineEdit>(form, "Text1")->text(), QStringLiteral("450"));

  QVERIFY(Child<QCheckBox>(form, "Check1")->isChecked());
  QVERIFY(!Child<QCheckBox>(form, "Check2")->isChecked());
  QVERIFY(Child<QGroupBox>(form, "Frame5")->isEnabled());
  QVERIFY(!Child<QPushButton>(form, "Command2")->isEnabled());
  QVERIFY(Child<QPlainTextEdit>(form, "Text6")->toPlainText().isEmpty());
}

void WindFormTest::regionPickFillsPressureButTypingDoesNot() {
  WindForm* form = Open();
  auto* combo1 = Child<QComboBox>(form, "Combo1");
  auto* text1 = Child<QLineEdit>(form, "Text1");
  const int shanghai = combo1->findText(QStringLiteral("上海"));
  const int dalian = combo1->findText(QStringLiteral("大连"));
  QVERIFY(shanghai >= 0 && dalian >= 0);

  // Text set by the program: no lookup.
  combo1->setCurrentIndex(dalian);
  QCOMPARE(text1->text(), QStringLiteral("450"));
  // Typed by the user: a region of the database gives its pressure once its
  // name is complete; a text it does not hold leaves the box empty, and the
  // note beside it says why.
  auto* note = Child<QLabel>(form, "RegionNote");
  QVERIFY(note->isHidden());
  combo1->lineEdit()->clear();
  for (const QString& ch : {QStringLiteral("上"), QStringLiteral("海")}) {
    QTest::sendKeyEvent(QTest::Click, combo1->lineEdit(), Qt::Key_unknown, ch, Qt::NoModifier);
  }
  QCOMPARE(combo1->currentText(), QStringLiteral("上海"));
  QCOMPARE(text1->text(), QStringLiteral("550"));
  QVERIFY(note->isHidden());
  QTest::sendKeyEvent(QTest::Click, combo1->lineEdit(), Qt::Key_unknown, QStringLiteral("港"),
                      Qt::NoModifier);
  QCOMPARE(combo1->currentText(), QStringLiteral("上海港"));
  QCOMPARE(text1->text(), QString());
  QVERIFY(!note->isHidden());
  QCOMPARE(note->text(), QStringLiteral("库中无此地区"));
  // The user's own pressure stays while the region text is unchanged.
  QTest::keyClicks(text1, QStringLiteral("600"));
  QCOMPARE(text1->text(), QStringLiteral("600"));

  // A pick from the list (the view's activation of the entry).
  combo1->setCurrentIndex(shanghai);
  emit combo1->activated(shanghai);
  QCOMPARE(text1->text(), QStringLiteral("550"));
  QVERIFY(note->isHidden());
  combo1->setCurrentIndex(dalian);
  emit combo1->activated(dalian);
  QCOMPARE(text1->text(), QStringLiteral("650"));
  QVERIFY(capture_->messages.empty());
}

// The province filter: all regions at first; a province lists its own
// stations in database order and picks the first; "全部" lists all again.
void WindFormTest::provinceFilterListsItsStations() {
  WindForm* form = Open();
  auto* province = Child<QComboBox>(form, "ComboProvince");
  auto* combo1 = Child<QComboBox>(form, "Combo1");
  auto* text1 = Child<QLineEdit>(form, "Text1");
  auto pick = [](QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  };
  QCOMPARE(province->currentText(), QStringLiteral("全部"));
  QCOMPARE(province->count(), 35);
  QCOMPARE(combo1->count(), 589);

  pick(province, QStringLiteral("重庆"));
  QCOMPARE(Entries(combo1), QStringList({"重庆", "奉节", "梁平", "万州", "涪陵"}));
  QCOMPARE(combo1->currentText(), QStringLiteral("重庆"));
  QCOMPARE(text1->text(), QStringLiteral("400"));
  pick(combo1, QStringLiteral("奉节"));
  QCOMPARE(text1->text(), QStringLiteral("350"));

  pick(province, QStringLiteral("澳门"));
  QCOMPARE(Entries(combo1), QStringList({"澳门"}));
  QCOMPARE(text1->text(), QStringLiteral("850"));

  pick(province, QStringLiteral("全部"));
  QCOMPARE(combo1->count(), 589);
  QCOMPARE(combo1->currentText(), QStringLiteral("北京"));
  QCOMPARE(text1->text(), QStringLiteral("450"));
  QVERIFY(capture_->messages.empty());
}

// In the 2012 edition the return period decides the pressure: the table's
// values at 10, 50 and 100 years, the interpolation between (北京: 0.30,
// 0.45, 0.50 kN/m^2; 30 years: 300 + 200 (lg 30 − 1) = 395.4). The 2001
// edition keeps the 50-year value and greys the choice out.
void WindFormTest::returnPeriodFillsThePressureIn2012Only() {
  WindForm* form = Open();
  auto* period = Child<QComboBox>(form, "ComboReturnPeriod");
  auto* text1 = Child<QLineEdit>(form, "Text1");
  QVERIFY(!period->isEnabled());
  QCOMPARE(period->currentText(), QStringLiteral("50年一遇"));
  QCOMPARE(form->ReadInput().wind.returnPeriod, std::string("50"));

  form->SetEdition(nq::calc::CodeEdition::Gb2012);
  QVERIFY(period->isEnabled());
  const struct {
    const char* pick;
    const char* pressure;
  } picks[] = {{"10年一遇", "300"}, {"100年一遇", "500"}, {"30年一遇", "395"}, {"50年一遇", "450"}};
  for (const auto& p : picks) {
    const int index = period->findText(QString::fromUtf8(p.pick));
    QVERIFY(index >= 0);
    period->setCurrentIndex(index);
    emit period->activated(index);
    QCOMPARE(text1->text(), QString::fromUtf8(p.pressure));
  }
  // A typed period: 20 years, 300 + 200 (lg 20 − 1) = 360.2.
  period->lineEdit()->setText(QStringLiteral("20"));
  emit period->lineEdit()->editingFinished();
  QCOMPARE(text1->text(), QStringLiteral("360"));
  QCOMPARE(form->ReadInput().wind.returnPeriod, std::string("20"));
  QCOMPARE(form->ReadInput().edition, nq::calc::CodeEdition::Gb2012);
  QVERIFY(capture_->messages.empty());
  // The calculation by that period: the report names it. The settings it
  // remembers are put back afterwards, for the tests after this one.
  const std::optional<std::string> settings = ReadFileBytes(nq::SettingsPath());
  Retype(form, "Text2", "1.0");
  Retype(form, "Text3", "20");
  Retype(form, "Text4", "1200");
  Retype(form, "Text5", "1500");
  Calculate(form);
  QVERIFY2(capture_->messages.empty(),
           capture_->messages.empty() ? "" : qPrintable(capture_->messages[0].text));
  const auto report = ReadFileBytes(nq::WindReportPath());
  QVERIFY(report && report->find(nq::Utf8ToGbk("本设计按20年一遇风压计算")) != std::string::npos);
  if (settings) {
    std::ofstream(nq::SettingsPath(), std::ios::binary | std::ios::trunc) << *settings;
  } else {
    std::remove(nq::SettingsPath().c_str());
  }
  // Outside 10..100 years: refused by name, the box as it was.
  period->lineEdit()->setText(QStringLiteral("5"));
  emit period->lineEdit()->editingFinished();
  QCOMPARE(capture_->messages.size(), size_t{1});
  QVERIFY(capture_->messages[0].text.contains(QStringLiteral("重现期")));
  QCOMPARE(text1->text(), QStringLiteral("360"));

  // Back to 2001: the 50-year value again.
  form->SetEdition(nq::calc::CodeEdition::Gb2001);
  QVERIFY(!period->isEnabled());
  QCOMPARE(text1->text(), QStringLiteral("450"));
  QCOMPARE(form->ReadInput().wind.returnPeriod, std::string("50"));
}

// The 2012 controls: the edition list sets the edition and is remembered,
// the picks put their coefficient into the shape box, the internal
// pressure box and the inner pane type reach the calculation.
void WindFormTest::editionControlsFillTheInput() {
  WindForm* form = Open();
  auto* edition = Child<QComboBox>(form, "Combo8");
  auto* picks = Child<QComboBox>(form, "Combo9");
  auto* internal = Child<QCheckBox>(form, "Check3");
  QCOMPARE(edition->currentText(), QStringLiteral("GB50009-2001"));
  QVERIFY(!picks->isEnabled() && !internal->isEnabled());

  const int at2012 = edition->findText(QStringLiteral("GB50009-2012"));
  edition->setCurrentIndex(at2012);
  emit edition->activated(at2012);
  QCOMPARE(form->Edition(), nq::calc::CodeEdition::Gb2012);
  QVERIFY(picks->isEnabled() && internal->isEnabled());
  QCOMPARE(nq::ui::test::Q(nq::ReadIniValue(nq::SettingsPath(), "wind", "edition")),
           QStringLiteral("GB50009-2012"));
  const char* const values[] = {"1.0", "-1.0", "-1.4"};
  for (int i = 0; i < 3; ++i) {
    picks->setCurrentIndex(i);
    emit picks->activated(i);
    QCOMPARE(Child<QLineEdit>(form, "Text2")->text(), QString::fromUtf8(values[i]));
  }
  // Typing any other value stays possible.
  Retype(form, "Text2", "-1.8");
  QCOMPARE(form->ReadInput().wind.shape, std::string("-1.8"));
  QVERIFY(form->ReadInput().wind.internalPressure);
  internal->setChecked(false);
  QVERIFY(!form->ReadInput().wind.internalPressure);
  auto* innerType = Child<QComboBox>(form, "Combo6");
  innerType->setCurrentIndex(innerType->findText(QStringLiteral("钢化玻璃")));
  QCOMPARE(form->ReadInput().glass.innerType, std::string("钢化玻璃"));

  const int at2001 = edition->findText(QStringLiteral("GB50009-2001"));
  edition->setCurrentIndex(at2001);
  emit edition->activated(at2001);
  QCOMPARE(form->ReadInput().edition, nq::calc::CodeEdition::Gb2001);
  QVERIFY(!picks->isEnabled() && !internal->isEnabled());
  QCOMPARE(nq::ui::test::Q(nq::ReadIniValue(nq::SettingsPath(), "wind", "edition")),
           QStringLiteral("GB50009-2001"));
  QVERIFY(capture_->messages.empty());
}

// What the user types is the box's text, never lengthened to a list entry
// that begins with it ("1" is not "10", "中" is not "中空玻璃").
void WindFormTest::typedTextIsNotCompletedFromTheList() {
  WindForm* form = Open();
  main_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(main_.get()));
  const char* const cases[][2] = {{"Combo2", "D"}, {"Combo1", "上"}};
  for (const auto& c : cases) {
    auto* combo = Child<QComboBox>(form, c[0]);
    combo->lineEdit()->clear();
    combo->lineEdit()->setFocus();
    QTest::sendKeyEvent(QTest::Click, combo->lineEdit(), Qt::Key_unknown,
                        QString::fromUtf8(c[1]), Qt::NoModifier);
    QCOMPARE(combo->currentText(), QString::fromUtf8(c[1]));
  }
  QVERIFY(capture_->messages.empty());
}

// Typing an entry's full text and pressing Enter is no pick (the inner pane
// frame unchanged): Enter runs "计 算", as in every box of the window.
void WindFormTest::enterAfterTypingAnEntryIsNoPick() {
  WindForm* form = Open();
  auto type = [](QWidget* box, const QString& text) {
    for (const QChar ch : text) {
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  };
  auto* combo1 = Child<QComboBox>(form, "Combo1");
  auto* text1 = Child<QLineEdit>(form, "Text1");
  QCOMPARE(text1->text(), QStringLiteral("450"));
  combo1->lineEdit()->clear();
  type(combo1->lineEdit(), QStringLiteral("上海"));
  QTest::keyClick(combo1->lineEdit(), Qt::Key_Return);
  QTest::keyClick(combo1->lineEdit(), Qt::Key_Enter);
  QCOMPARE(combo1->currentText(), QStringLiteral("上海"));
  QCOMPARE(text1->text(), QStringLiteral("550"));
  // Both presses ran the calculation, which refused the empty boxes.
  QCOMPARE(capture_->messages.size(), size_t{2});
  capture_->messages.clear();

  // Enter in a pick-only list runs "计 算" too, and picks nothing.
  auto* combo3 = Child<QComboBox>(form, "Combo3");
  combo3->setFocus();
  QTest::keyClick(combo3, Qt::Key_Return);
  QCOMPARE(combo3->currentText(), QStringLiteral("中空玻璃"));
  QVERIFY(Child<QGroupBox>(form, "Frame5")->isEnabled());
  QCOMPARE(capture_->messages.size(), size_t{1});
  capture_->messages.clear();

  // The arrow keys pick, as the mouse does.
  combo3->setCurrentIndex(1);
  QTest::keyClick(combo3, Qt::Key_Up);
  QCOMPARE(combo3->currentText(), QStringLiteral("单片玻璃"));
  QVERIFY(!Child<QGroupBox>(form, "Frame5")->isEnabled());
  QVERIFY(capture_->messages.empty());
}

void WindFormTest::glassCategoryPickSwitchesInnerPane_data() {
  QTest::addColumn<QString>("category");
  QTest::addColumn<bool>("innerEnabled");
  QTest::newRow("单片玻璃") << "单片玻璃" << false;
  QTest::newRow("中空玻璃") << "中空玻璃" << true;
  QTest::newRow("夹层玻璃") << "夹层玻璃" << true;
}

void WindFormTest::glassCategoryPickSwitchesInnerPane() {
  QFETCH(QString, category);
  QFETCH(bool, innerEnabled);
  WindForm* form = Open();
  auto* combo3 = Child<QComboBox>(form, "Combo3");
  auto* frame5 = Child<QGroupBox>(form, "Frame5");
  // From the opposite state, so that each pick has something to change.
  const int single = combo3->findText(QStringLiteral("单片玻璃"));
  combo3->setCurrentIndex(single);
  emit combo3->activated(single);
  QVERIFY(!frame5->isEnabled());
  if (!innerEnabled) {
    combo3->setCurrentIndex(1);
    emit combo3->activated(1);
    QVERIFY(frame5->isEnabled());
  }
  const int index = combo3->findText(category);
  combo3->setCurrentIndex(index);
  emit combo3->activated(index);
  QCOMPARE(frame5->isEnabled(), innerEnabled);
  QCOMPARE(Child<QComboBox>(form, "Combo7")->isEnabled(), innerEnabled);
  // Setting the text by program changes nothing.
  combo3->setCurrentIndex(innerEnabled ? single : 1);
  QCOMPARE(frame5->isEnabled(), innerEnabled);
}

// The glass category, pane types and thicknesses are picked, never typed,
// and every pick is remembered for the next start, the thicknesses too.
void WindFormTest::glassListsArePickOnlyAndRemembered() {
  WindForm* form = Open();
  for (const char* name : {"Combo3", "Combo4", "Combo5", "Combo6", "Combo7"}) {
    auto* list = Child<QComboBox>(form, name);
    QVERIFY2(!list->isEditable() && !list->lineEdit(), name);
  }
  // A key picks the entry it begins, as in every pick-only list.
  auto* outer = Child<QComboBox>(form, "Combo5");
  outer->setFocus();
  QTest::keyClicks(outer, QStringLiteral("8"));
  QCOMPARE(outer->currentText(), QStringLiteral("8"));

  Inputs in;
  in.glass = "夹层玻璃";
  in.outerType = "钢化玻璃";
  in.outerThickness = "10";
  in.innerThickness = "6";
  EnterInputs(form, in);
  Pick(Child<QComboBox>(form, "Combo6"), QStringLiteral("钢化玻璃"));
  Calculate(form);
  QVERIFY(capture_->messages.empty());
  const std::string settings = nq::SettingsPath();
  QCOMPARE(nq::ReadIniValue(settings, "wind", "outer_thickness"), std::string("10"));
  QCOMPARE(nq::ReadIniValue(settings, "wind", "inner_thickness"), std::string("6"));

  // A new start: a new frame loads the window from the settings file.
  main_.reset();
  main_ = std::make_unique<MainForm>();
  WindForm* again = Open();
  const char* const picks[][2] = {{"Combo3", "夹层玻璃"}, {"Combo4", "钢化玻璃"}, {"Combo5", "10"},
                                  {"Combo6", "钢化玻璃"}, {"Combo7", "6"}};
  for (const auto& p : picks) QCOMPARE(Child<QComboBox>(again, p[0])->currentText(), QString::fromUtf8(p[1]));

  // A remembered text that is no entry (an older version's typed "7") is
  // not picked: the list's first pick stays.
  nq::WriteIniValue(settings, "wind", "outer_thickness", "7");
  main_.reset();
  main_ = std::make_unique<MainForm>();
  QCOMPARE(Child<QComboBox>(Open(), "Combo5")->currentText(), QStringLiteral("5"));
  QVERIFY(capture_->messages.empty());
}

// A design whose glass the lists do not offer (a project's type with a
// 7 mm pane, or 半钢化玻璃 by GB50009-2001) shows it as it is, an entry
// marked as not offered: the calculation takes it or refuses it by name,
// and the box never changes the design silently. Picking an entry takes
// the odd one out of the list.
void WindFormTest::unlistedGlassOfADesignIsKeptForTheRefusal() {
  WindForm* form = Open();
  EnterInputs(form, Inputs{});
  nq::calc::Design design = form->ReadDesign();
  design.glass.outerThickness = "7";
  form->ShowDesign(design);
  auto* thickness = Child<QComboBox>(form, "Combo5");
  QCOMPARE(thickness->currentText(), QStringLiteral("7"));
  QCOMPARE(form->ReadDesign().glass.outerThickness, std::string("7"));
  QCOMPARE(Entries(thickness), QStringList({"4", "5", "6", "8", "10", "12", "7"}));
  QVERIFY(!thickness->itemData(6, Qt::ToolTipRole).toString().isEmpty());
  Calculate(form);
  QVERIFY(capture_->messages.empty());
  const std::string report = *ReadFileBytes(nq::WindReportPath());
  QVERIFY(report.find(nq::Utf8ToGbk("玻璃选取厚度为: 7mm")) != std::string::npos);

  Pick(thickness, QStringLiteral("6"));
  QCOMPARE(Entries(thickness), QStringList({"4", "5", "6", "8", "10", "12"}));
  QCOMPARE(form->ReadDesign().glass.outerThickness, std::string("6"));

  // 半钢化玻璃 is not a pane type of GB50009-2001: refused by its box's name.
  design.glass.outerThickness = "6";
  design.glass.outerType = "半钢化玻璃";
  form->ShowDesign(design);
  auto* type = Child<QComboBox>(form, "Combo4");
  QCOMPARE(type->currentText(), QStringLiteral("半钢化玻璃"));
  Calculate(form);
  QCOMPARE(capture_->messages.size(), size_t{1});
  QVERIFY(capture_->messages[0].text.contains(QStringLiteral("外片玻璃种类")));
  QVERIFY(IsMarkedRefused(type));
}

// The hint on the local shape coefficient μsl (typed with its sign) is
// shown where the loads go by GB50009-2012, and not by 2001, where the box
// holds μs as a magnitude.
void WindFormTest::theHintOfTheLocalCoefficientFollowsTheEdition() {
  WindForm* form = Open();
  auto* hint = Child<QLabel>(form, "Label23");
  const struct {
    nq::calc::CodeEdition edition;
    bool shown;
  } cases[] = {{nq::calc::CodeEdition::Gb2001, false},
               {nq::calc::CodeEdition::Gb2012, true},
               {nq::calc::CodeEdition::Gb55001, true},
               {nq::calc::CodeEdition::Gb2001, false}};
  for (const auto& c : cases) {
    form->SetEdition(c.edition);
    QCOMPARE(hint->isVisible(), c.shown);
  }
}

// 库中无此地区 is shown whole inside its frame, and so are the captions of
// the minimum boxes and their bases.
void WindFormTest::theRegionNoteAndTheCaptionsFitTheirFrames() {
  WindForm* form = Open();
  auto* region = Child<QComboBox>(form, "Combo1");
  region->lineEdit()->clear();
  for (const QChar ch : QStringLiteral("无名镇")) {
    QTest::sendKeyEvent(QTest::Click, region->lineEdit(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  auto* note = Child<QLabel>(form, "RegionNote");
  QVERIFY(note->isVisible());
  auto* frame = Child<QGroupBox>(form, "Frame1");
  for (QWidget* w : std::initializer_list<QWidget*>{note, Child<QWidget>(form, "Check1"),
                                                    Child<QWidget>(form, "Check2"),
                                                    Child<QWidget>(form, "Check1Basis"),
                                                    Child<QWidget>(form, "Check2Basis")}) {
    QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));
    QVERIFY2(w->geometry().right() < frame->contentsRect().right(), qPrintable(w->objectName()));
    QVERIFY2(w->geometry().bottom() < frame->contentsRect().bottom(), qPrintable(w->objectName()));
  }
  // It does not cover the pressure box or its unit.
  QVERIFY(!note->geometry().intersects(Child<QWidget>(form, "Text1")->geometry()));
  QVERIFY(!note->geometry().intersects(Child<QWidget>(form, "Label20")->geometry()));
  QVERIFY(!note->geometry().intersects(Child<QWidget>(form, "Combo2")->geometry()));
}

// The longest short result (GB 55001-2021, insulating glass: the wind, the
// grade, both panes, the deflection and the safety glass) shows whole in
// the result box, without scrolling.
void WindFormTest::theWholeShortResultShowsWithoutScrolling() {
  WindForm* form = Open();
  form->SetEdition(nq::calc::CodeEdition::Gb55001);
  Inputs in;
  in.shape = "-1.4";
  EnterInputs(form, in);
  Pick(Child<QComboBox>(form, "openingCombo"), QStringLiteral("外平开"));
  Retype(form, "sillEdit", QStringLiteral("300"));
  nq::WriteIniValue(nq::SettingsPath(), "project", "storeys", "12");
  form->RefreshStoreys();
  Calculate(form);
  QVERIFY(capture_->messages.empty());
  auto* box = Child<QPlainTextEdit>(form, "Text6");
  QCOMPARE(box->document()->blockCount(), 7);
  QCOMPARE(box->verticalScrollBar()->maximum(), 0);
}

void WindFormTest::calculationWritesSameReportAsCli() {
  WindForm* form = Open();
  Inputs in;
  in.terrain = "B类";
  in.shape = "1.5";
  in.height = "45";
  in.glass = "夹层玻璃";
  in.outerType = "钢化玻璃";
  in.outerThickness = "6";
  in.innerThickness = "8";
  EnterInputs(form, in);
  main_->Session() = DesignSession{};
  Calculate(form);
  QVERIFY2(capture_->messages.empty(),
           capture_->messages.empty() ? "" : qPrintable(capture_->messages[0].text));

  QByteArray stdoutText;
  const std::string cliDir = RunCli(in, &stdoutText);
  QVERIFY(!cliDir.empty());
  const auto expected = ReadFileBytes(cliDir + "/fy.qvr");
  const auto written = ReadFileBytes(nq::WindReportPath());
  QVERIFY(expected && written);
  QVERIFY(!written->empty());
  QCOMPARE(QByteArray::fromStdString(*written), QByteArray::fromStdString(*expected));
  // The result box: the CLI prints its lines with LF and one final LF.
  QCOMPARE(Child<QPlainTextEdit>(form, "Text6")->toPlainText().toUtf8() + '\n', stdoutText);
  QVERIFY(Child<QPushButton>(form, "Command2")->isEnabled());
  QVERIFY(main_->Session().DesignWk() > 0.0f);
}

// Every box typed with full-width digits (a Chinese input method) and the
// boxes with their own unit: the report of the plain texts.
void WindFormTest::fullWidthAndUnitTextsGiveThePlainReport() {
  WindForm* form = Open();
  Inputs plain;
  plain.innerThickness = "6";
  QByteArray stdoutText;
  const std::string cliDir = RunCli(plain, &stdoutText);
  QVERIFY(!cliDir.empty());
  Inputs typed = plain;
  typed.pressure = QStringLiteral("４５０");
  typed.shape = QStringLiteral("１．２");
  typed.height = QStringLiteral("３０米");
  typed.width = QStringLiteral("１，２００mm");
  typed.glassHeight = QStringLiteral("1500 mm");
  // The thicknesses are picked from their lists, never typed.
  EnterInputs(form, typed);
  Calculate(form);
  QVERIFY2(capture_->messages.empty(),
           capture_->messages.empty() ? "" : qPrintable(capture_->messages[0].text));
  const auto expected = ReadFileBytes(cliDir + "/fy.qvr");
  const auto written = ReadFileBytes(nq::WindReportPath());
  QVERIFY(expected && written);
  QCOMPARE(QByteArray::fromStdString(*written), QByteArray::fromStdString(*expected));
  QCOMPARE(Child<QPlainTextEdit>(form, "Text6")->toPlainText().toUtf8() + '\n', stdoutText);
}

void WindFormTest::secondCalculationReplacesReport() {
  WindForm* form = Open();
  Inputs first;
  first.width = "2400";
  first.glassHeight = "3000";
  first.min100 = true;
  EnterInputs(form, first);
  Calculate(form);
  Inputs second;
  second.glass = "单片玻璃";
  second.terrain = "A类";
  EnterInputs(form, second);
  Calculate(form);
  QVERIFY(capture_->messages.empty());

  QByteArray stdoutText;
  const std::string cliDir = RunCli(second, &stdoutText);
  QVERIFY(!cliDir.empty());
  QCOMPARE(QByteArray::fromStdString(*ReadFileBytes(nq::WindReportPath())),
           QByteArray::fromStdString(*ReadFileBytes(cliDir + "/fy.qvr")));
  QCOMPARE(Child<QPlainTextEdit>(form, "Text6")->toPlainText().toUtf8() + '\n', stdoutText);
}

void WindFormTest::settingsAreRememberedForNextLoad() {
  WindForm* form = Open();
  Inputs in;
  in.shape = " 1.25 ";
  in.height = "18.5";
  in.width = "1,100";
  in.glassHeight = "1650";
  EnterInputs(form, in);
  Calculate(form);
  QVERIFY(capture_->messages.empty());
  const std::string settings = nq::SettingsPath();
  QCOMPARE(nq::ReadIniValue(settings, "wind", "tx"), std::string("1.25"));
  QCOMPARE(nq::ReadIniValue(settings, "wind", "bg"), std::string("18.5"));
  QCOMPARE(nq::ReadIniValue(settings, "wind", "w"), std::string("1,100"));
  QCOMPARE(nq::ReadIniValue(settings, "wind", "h"), std::string("1650"));
  // The order of the keys in the file is the order of writing.
  const QString file = QString::fromStdString(*ReadFileBytes(settings));
  const qsizetype tx = file.indexOf("tx="), bg = file.indexOf("bg="), w = file.indexOf("w="),
                  h = file.indexOf("h=");
  QVERIFY(tx >= 0 && tx < bg && bg < w && w < h);

  // Unload (close box) and load again: the boxes come from the file.
  main_->WindHost().SubWindow()->close();
  QTRY_VERIFY(!main_->WindHost().IsLoaded());
  WindForm* again = main_->ShowWindForm();
  QCOMPARE(Child<QLineEdit>(again, "Text2")->text(), QStringLiteral("1.25"));
  QCOMPARE(Child<QLineEdit>(again, "Text3")->text(), QStringLiteral("18.5"));
  QCOMPARE(Child<QLineEdit>(again, "Text4")->text(), QStringLiteral("1,100"));
  QCOMPARE(Child<QLineEdit>(again, "Text5")->text(), QStringLiteral("1650"));
  QVERIFY(Child<QPlainTextEdit>(again, "Text6")->toPlainText().isEmpty());
  QVERIFY(!Child<QPushButton>(again, "Command2")->isEnabled());
}

void WindFormTest::refusalsShowMessageAndWriteNothing_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");
  QTest::newRow("pressure not a number") << "Text1" << "abc" << "“基本风压”不是有效的数字,请重新输入!";
  QTest::newRow("pressure empty") << "Text1" << "" << "“基本风压”不是有效的数字,请重新输入!";
  QTest::newRow("shape not a number") << "Text2" << "1.2.3" << "“体型系数”不是有效的数字,请重新输入!";
  QTest::newRow("height zero") << "Text3" << "0" << "“计算处标高”必须大于0,请重新输入!";
  QTest::newRow("height letters") << "Text3" << "m" << "“计算处标高”必须大于0,请重新输入!";
  QTest::newRow("height letter O for 0") << "Text3" << "1OO" << "“计算处标高”不是有效的数字,请重新输入!";
  QTest::newRow("height with mm") << "Text3" << "20mm" << "计算处标高的单位是m: 20 mm 应输入 0.02";
  QTest::newRow("width below 1 mm") << "Text4" << "0.5" << "“玻璃宽”不能小于1mm,请重新输入!";
  QTest::newRow("width not a number") << "Text4" << "12x" << "“玻璃宽”不是有效的数字,请重新输入!";
  QTest::newRow("width in m") << "Text4" << "1.2m" << "玻璃宽的单位是mm: 1.2 m 应输入 1200";
  QTest::newRow("pressure in kN/m^2") << "Text1" << "0.45" << "基本风压的单位是N/m^2: 0.45 kN/m^2 应输入 450";
  QTest::newRow("width negative") << "Text4" << "-5" << "“玻璃宽”必须大于0,请重新输入!";
  QTest::newRow("glass height zero") << "Text5" << "0" << "“玻璃高”必须大于0,请重新输入!";
  QTest::newRow("outer thickness typed") << "Combo5" << "五" << "“外片玻璃厚度”不是有效的数字,请重新输入!";
  QTest::newRow("inner thickness zero") << "Combo7" << "0" << "“内片玻璃厚度”必须大于0,请重新输入!";
  QTest::newRow("pressure zero") << "Text1" << "0" << "“基本风压”必须大于0,请重新输入!";
  QTest::newRow("pressure negative") << "Text1" << "-450" << "“基本风压”必须大于0,请重新输入!";
  QTest::newRow("pressure decimal comma") << "Text1" << "0,45" << "“基本风压”不是有效的数字,请重新输入!";
  QTest::newRow("height decimal comma") << "Text3" << "2,5" << "“计算处标高”不是有效的数字,请重新输入!";
  QTest::newRow("shape negative") << "Text2" << "-1.2"
                                  << "“体型系数”必须大于0,请输入体型系数的绝对值!";
  QTest::newRow("terrain typed") << "Combo2" << "E类"
                                 << "“地面类型”须为A类、B类、C类或D类,请重新选择!";
  QTest::newRow("terrain empty") << "Combo2" << ""
                                 << "“地面类型”须为A类、B类、C类或D类,请重新选择!";
  QTest::newRow("category typed") << "Combo3" << "中空"
                                  << "“玻璃类别”须为单片玻璃、中空玻璃或夹层玻璃,请重新选择!";
  QTest::newRow("pane type typed") << "Combo4" << "浮法"
                                   << "“外片玻璃种类”须为浮法玻璃或钢化玻璃,请重新选择!";
}

void WindFormTest::refusalsShowMessageAndWriteNothing() {
  QFETCH(QString, control);
  QFETCH(QString, text);
  QFETCH(QString, message);
  WindForm* form = Open();
  // A good run first: its report, box and settings must survive the refusal.
  EnterInputs(form, Inputs{});
  Calculate(form);
  QVERIFY(capture_->messages.empty());
  const auto reportBefore = ReadFileBytes(nq::WindReportPath());
  const auto settingsBefore = ReadFileBytes(nq::SettingsPath());
  const QString boxBefore = Child<QPlainTextEdit>(form, "Text6")->toPlainText();
  const float wkBefore = main_->Session().DesignWk();

  // The glass lists are picked, never typed: their odd texts come with a
  // project's design, which shows them as they are.
  const QMap<QString, const char*> glassKeys = {{"Combo3", "glass"},
                                                {"Combo4", "outer-type"},
                                                {"Combo5", "outer-thickness"},
                                                {"Combo7", "inner-thickness"}};
  if (glassKeys.contains(control)) {
    nq::calc::Design design = form->ReadDesign();
    *nq::project::FindDesignField(glassKeys[control])->text(design) = text.toStdString();
    form->ShowDesign(design);
    QCOMPARE(Child<QComboBox>(form, qPrintable(control))->currentText(), text);
  } else if (control.startsWith("Combo")) {
    Child<QComboBox>(form, qPrintable(control))->setEditText(text);
  } else {
    Child<QLineEdit>(form, qPrintable(control))->setText(text);
  }
  Calculate(form);

  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].title, QStringLiteral("运行提示"));
  QCOMPARE(capture_->messages[0].icon, MessageIcon::Exclamation);
  QCOMPARE(capture_->messages[0].text, message);
  QCOMPARE(ReadFileBytes(nq::WindReportPath()), reportBefore);
  QCOMPARE(ReadFileBytes(nq::SettingsPath()), settingsBefore);
  QCOMPARE(main_->Session().DesignWk(), wkBefore);
  // The old result is gone and nothing goes on from it until a calculation
  // succeeds again.
  QVERIFY(!boxBefore.isEmpty());
  QCOMPARE(Child<QPlainTextEdit>(form, "Text6")->toPlainText(), QString());
  QVERIFY(!Child<QPushButton>(form, "Command2")->isEnabled());
  QVERIFY(main_->Session().windRefused);
}

void WindFormTest::unwritableReportLeavesStateAlone() {
  WindForm* form = Open();
  const std::string report = nq::WindReportPath();
  std::filesystem::remove(report);
  // A folder in the place of the report file cannot be replaced by it.
  std::filesystem::create_directories(report + "/blocked");
  const auto settingsBefore = ReadFileBytes(nq::SettingsPath());
  Inputs in;
  in.shape = "2.5";
  EnterInputs(form, in);
  Calculate(form);
  std::filesystem::remove_all(report);

  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].title, QStringLiteral("运行提示"));
  QCOMPARE(capture_->messages[0].icon, MessageIcon::Exclamation);
  QVERIFY(!capture_->messages[0].text.isEmpty());
  QVERIFY(!Child<QPushButton>(form, "Command2")->isEnabled());
  QVERIFY(Child<QPlainTextEdit>(form, "Text6")->toPlainText().isEmpty());
  QCOMPARE(ReadFileBytes(nq::SettingsPath()), settingsBefore);
}

// A write that fails part-way (a full disk; here the file size limit) keeps
// the report of the last run byte for byte, and "下一步" does not go on
// from it with the new inputs.
void WindFormTest::failedReplacementKeepsOldReportAndDisablesNext() {
  WindForm* form = Open();
  EnterInputs(form, Inputs{});
  Calculate(form);
  QVERIFY(Child<QPushButton>(form, "Command2")->isEnabled());
  const auto old = ReadFileBytes(nq::WindReportPath());
  QVERIFY(old.has_value() && old->size() > 100);
  const auto settingsBefore = ReadFileBytes(nq::SettingsPath());
  capture_->messages.clear();

  Inputs in;
  in.shape = "2.5";
  EnterInputs(form, in);
  {
    nq::test::ScopedFileSizeLimit limit(100);
    QVERIFY(limit.ok());
    Calculate(form);
  }
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].icon, MessageIcon::Exclamation);
  QVERIFY(capture_->messages[0].text.contains(QStringLiteral("无法写入计算书文件")));
  QVERIFY(!Child<QPushButton>(form, "Command2")->isEnabled());
  QCOMPARE(ReadFileBytes(nq::WindReportPath()), old);
  QCOMPARE(ReadFileBytes(nq::SettingsPath()), settingsBefore);
  const auto folder = std::filesystem::path(nq::WindReportPath()).parent_path();
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    QVERIFY2(e.path().filename().string().find(".tmp") == std::string::npos,
             e.path().c_str());
  }
}

void WindFormTest::nextShowsMemberWindowCentred() {
  WindForm* form = Open();
  EnterInputs(form, Inputs{});
  Calculate(form);
  QTest::mouseClick(Child<QPushButton>(form, "Command2"), Qt::LeftButton);
  QVERIFY(!main_->WindHost().IsVisible());
  QVERIFY(main_->WindHost().IsLoaded());
  QVERIFY(main_->MemberHost().IsVisible());
  QMdiSubWindow* gj = main_->MemberHost().SubWindow();
  QCOMPARE(gj->pos(), CentredPosition(*main_, gj));
}

void WindFormTest::closeHidesAndCloseBoxUnloads() {
  QPointer<WindForm> form = Open();
  EnterInputs(form, Inputs{});
  Calculate(form);
  const QString box = Child<QPlainTextEdit>(form, "Text6")->toPlainText();
  QVERIFY(!box.isEmpty());
  Child<QLineEdit>(form, "Text1")->setText(QStringLiteral("999"));

  QTest::mouseClick(Child<QPushButton>(form, "Command3"), Qt::LeftButton);
  QVERIFY(!main_->WindHost().IsVisible());
  QCOMPARE(main_->ShowWindFormCentred(), form.data());
  QCOMPARE(Child<QLineEdit>(form, "Text1")->text(), QStringLiteral("999"));
  QCOMPARE(Child<QPlainTextEdit>(form, "Text6")->toPlainText(), box);
  QVERIFY(Child<QPushButton>(form, "Command2")->isEnabled());

  main_->WindHost().SubWindow()->close();
  QTRY_VERIFY(form.isNull());
  WindForm* fresh = main_->ShowWindForm();
  QCOMPARE(Child<QLineEdit>(fresh, "Text1")->text(), QStringLiteral("450"));
  QVERIFY(Child<QPlainTextEdit>(fresh, "Text6")->toPlainText().isEmpty());
  QVERIFY(!Child<QPushButton>(fresh, "Command2")->isEnabled());
}

void WindFormTest::singleRegionIsListedButNotPicked() {
  const std::string path = nq::ui::test::MakeTempDir("ui-db") + "/wind.db";
  QVERIFY(MakeRegionDatabase(path, {"乌鲁木齐"}, true));
  nq::db::CloseConnection();
  QVERIFY(nq::db::EnsureConnectionOpen(path));
  WindForm* form = Open();
  nq::db::CloseConnection();

  QVERIFY(capture_->messages.empty());
  auto* combo1 = Child<QComboBox>(form, "Combo1");
  QCOMPARE(combo1->count(), 1);
  QCOMPARE(combo1->itemText(0), QStringLiteral("乌鲁木齐"));
  QCOMPARE(combo1->currentText(), QString());
  QCOMPARE(Child<QLineEdit>(form, "Text1")->text(), QString());
}

void WindFormTest::unusableDatabaseLeavesEmptyListAndKeepsRunning_data() {
  QTest::addColumn<int>("kind");
  QTest::newRow("no table wind") << 0;
  QTest::newRow("not a database") << 1;
}

void WindFormTest::unusableDatabaseLeavesEmptyListAndKeepsRunning() {
  QFETCH(int, kind);
  const std::string dir = nq::ui::test::MakeTempDir("ui-db");
  const std::string path = dir + "/wind.db";
  const std::string appDir = nq::AppDirectory();
  nq::db::CloseConnection();
  if (kind == 0) {
    QVERIFY(MakeRegionDatabase(path, {}, false));
    QVERIFY(nq::db::EnsureConnectionOpen(path));
  } else {
    // The window's own open of the application directory's wind.db fails:
    // a folder stands where the file should be.
    std::filesystem::create_directory(path);
    nq::SetAppDirectory(dir);
    QVERIFY(nq::ui::test::RememberEdition2001());
  }
  WindForm* form = Open();
  nq::db::CloseConnection();
  nq::SetAppDirectory(appDir);

  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].title, QStringLiteral("运行提示"));
  QCOMPARE(capture_->messages[0].icon, MessageIcon::Exclamation);
  QCOMPARE(Child<QComboBox>(form, "Combo1")->count(), 0);
  QCOMPARE(Child<QLineEdit>(form, "Text1")->text(), QString());
  // The rest of the load ran and the window still calculates.
  QCOMPARE(Child<QComboBox>(form, "Combo3")->currentText(), QStringLiteral("中空玻璃"));
  capture_->messages.clear();
  EnterInputs(form, Inputs{});
  Calculate(form);
  QVERIFY(capture_->messages.empty());
  QVERIFY(Child<QPushButton>(form, "Command2")->isEnabled());
}

QTEST_MAIN(WindFormTest)
#include "wind_form_test.moc"
