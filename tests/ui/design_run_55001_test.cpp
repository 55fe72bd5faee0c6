// GB 55001-2021 in the windows, by object names and user input: the
// edition list and its boxes by edition, one design switched between the
// three editions (each report against the calculation library's own for
// the same inputs, built here from the inputs typed, not read back from the
// window), the storeys from the 工程信息 dialog, a refused η and a refused
// 建筑层数 naming their boxes, the remembered edition and safety class over
// a restart, and a member check by GB 55001-2021 from the member window.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "calc/design.h"
#include "calc/report_line.h"
#include "calc/wind_glass.h"
#include "core/app_directory.h"
#include "core/ini_file.h"
#include "core/section_profile.h"
#include "ui/form_controls.h"
#include "ui/main_form.h"
#include "ui/member_form.h"
#include "ui/project_form.h"
#include "ui/wind_form.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;
using nq::calc::CodeEdition;

namespace {

// Picks the entry of that text with the arrow keys, as a user would.
void PickWithKeys(QComboBox* combo, const QString& text) {
  const int index = combo->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  QVERIFY2(combo->isEnabled(), qPrintable(combo->objectName()));
  combo->setFocus();
  for (int keys = 0; keys < 16 && combo->currentIndex() < index; ++keys) QTest::keyClick(combo, Qt::Key_Down);
  for (int keys = 0; keys < 16 && combo->currentIndex() > index; ++keys) QTest::keyClick(combo, Qt::Key_Up);
  QCOMPARE(combo->currentText(), text);
}

QString Name(CodeEdition e) { return QString::fromStdString(std::string(nq::calc::EditionName(e))); }

// The inputs the test types, as the calculation takes them.
nq::calc::WindGlassInput TypedInput(CodeEdition edition) {
  nq::calc::WindGlassInput in;
  in.edition = edition;
  in.wind.pressure = "450";
  in.wind.terrain = "C类";
  in.wind.shape = "1.2";
  in.wind.height = "30";
  in.wind.min075 = true;
  in.wind.min100 = false;
  in.wind.internalPressure = true;
  in.wind.returnPeriod = "50";
  in.wind.safetyClass = "二级";
  in.wind.topography = "平坦";
  in.glass.category = "中空玻璃";
  in.glass.width = "1200";
  in.glass.height = "1500";
  in.glass.outerType = "浮法玻璃";
  in.glass.outerThickness = "5";
  in.glass.innerType = "浮法玻璃";
  in.glass.innerThickness = "5";
  in.glass.opening = "外平开";
  in.glass.sill = "900";
  in.storeys = "12";
  return in;
}

nq::calc::WindGlassReport Expected(const nq::calc::WindGlassInput& in) {
  const auto result = nq::calc::RunWindGlass(in);
  if (!result) {
    qFatal("expected report refused: %s", result.error.c_str());
  }
  return *result.value;
}

QString BoxOf(const nq::calc::ReportLines& lines) {
  QString text = QString::fromStdString(nq::calc::BoxText(lines)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text;
}

QString Report() {
  const auto bytes = ReadFileBytes(nq::WindReportPath());
  return bytes ? QString::fromLatin1(QByteArray::fromStdString(*bytes).toHex()) : QString();
}

}  // namespace

class DesignRun55001Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void theEditionListAndItsBoxes();
  void oneDesignInEachEditionGivesThatEditionsReport();
  void refusalsNameTheirBoxes_data();
  void refusalsNameTheirBoxes();
  void theStoreysComeFromTheProjectInformation();
  void editionAndSafetyClassSurviveARestart();
  void aMemberIsCheckedByGb55001();

 private:
  // The design of TypedInput typed into the window (edition as it stands).
  void TypeDesign(WindForm* wind);
  std::unique_ptr<MessageCapture> capture_;
  std::unique_ptr<MainForm> main_;
  WindForm* wind_ = nullptr;
};

void DesignRun55001Test::initTestCase() {
  UseFreshDataHome();
  capture_ = std::make_unique<MessageCapture>();
}

void DesignRun55001Test::init() {
  capture_->messages.clear();
  // Nothing remembered from the test before.
  for (const char* key : {"edition", "safety_class", "topography", "opening", "eta", "sill"}) {
    QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "wind", key, ""));
  }
  main_ = std::make_unique<MainForm>();
  main_->Start();
  QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
  QApplication::setActiveWindow(main_.get());
  wind_ = static_cast<WindForm*>(main_->WindHost().Form());
  QVERIFY(wind_);
}

void DesignRun55001Test::cleanup() {
  main_.reset();
  wind_ = nullptr;
}

void DesignRun55001Test::TypeDesign(WindForm* wind) {
  Retype(wind, "Text1", "450");
  Retype(wind, "Text2", "1.2");
  Retype(wind, "Text3", "30");
  Retype(wind, "Text4", "1200");
  Retype(wind, "Text5", "1500");
  Retype(wind, "sillEdit", "900");
  auto* opening = Child<QComboBox>(wind, "openingCombo");
  if (opening->isEnabled()) {
    PickWithKeys(opening, "外平开");
  } else {
    opening->setCurrentIndex(opening->findText(QStringLiteral("外平开")));
  }
}

// A first start (nothing remembered) is by GB 55001-2021, listed first;
// its boxes take input in that edition only, η only off flat land; the
// pane lists of the editions that load by 2012 offer 半钢化玻璃, 15 and 19.
void DesignRun55001Test::theEditionListAndItsBoxes() {
  auto* edition = Child<QComboBox>(wind_, "Combo8");
  QCOMPARE(Entries(edition), (QStringList{"GB 55001-2021", "GB50009-2012", "GB50009-2001"}));
  QCOMPARE(edition->currentText(), QStringLiteral("GB 55001-2021"));
  QCOMPARE(wind_->Edition(), CodeEdition::Gb55001);
  QCOMPARE(Entries(Child<QComboBox>(wind_, "safetyClassCombo")), (QStringList{"一级", "二级"}));
  QCOMPARE(Child<QComboBox>(wind_, "safetyClassCombo")->currentText(), QStringLiteral("二级"));
  QCOMPARE(Entries(Child<QComboBox>(wind_, "topographyCombo")),
           (QStringList{"平坦", "山峰山坡", "山间盆地谷地", "谷口山口"}));
  QCOMPARE(Child<QComboBox>(wind_, "topographyCombo")->currentText(), QStringLiteral("平坦"));
  QCOMPARE(Entries(Child<QComboBox>(wind_, "openingCombo")),
           (QStringList{"固定", "内平开", "外平开", "推拉", "上悬", "内倒"}));
  // No opening is assumed: it is picked.
  QCOMPARE(Child<QComboBox>(wind_, "openingCombo")->currentIndex(), -1);
  QVERIFY(Child<QLineEdit>(wind_, "storeysEdit")->isReadOnly());

  const QStringList types2001 = {"浮法玻璃", "钢化玻璃"};
  const QStringList types2012 = {"浮法玻璃", "半钢化玻璃", "钢化玻璃"};
  const QStringList thick2001 = {"4", "5", "6", "8", "10", "12"};
  const QStringList thick2012 = thick2001 + QStringList{"15", "19"};
  const struct {
    CodeEdition edition;
    bool loads2012, frame55001;
  } cases[] = {
      {CodeEdition::Gb2012, true, false},
      {CodeEdition::Gb2001, false, false},
      {CodeEdition::Gb55001, true, true},
  };
  for (const auto& c : cases) {
    PickWithKeys(edition, Name(c.edition));
    QCOMPARE(wind_->Edition(), c.edition);
    for (const char* name : {"safetyClassCombo", "topographyCombo", "openingCombo", "sillEdit",
                             "ProjectInfoButton"}) {
      QVERIFY2(Child<QWidget>(wind_, name)->isEnabled() == c.frame55001, name);
      QVERIFY(Child<QWidget>(wind_, name)->isVisible());
    }
    for (const char* name : {"Combo9", "Check3", "ComboReturnPeriod"}) {
      QVERIFY2(Child<QWidget>(wind_, name)->isEnabled() == c.loads2012, name);
    }
    for (const char* name : {"Combo4", "Combo6"}) {
      QCOMPARE(Entries(Child<QComboBox>(wind_, name)), c.loads2012 ? types2012 : types2001);
      QCOMPARE(Child<QComboBox>(wind_, name)->currentText(), QStringLiteral("浮法玻璃"));
    }
    for (const char* name : {"Combo5", "Combo7"}) {
      QCOMPARE(Entries(Child<QComboBox>(wind_, name)), c.loads2012 ? thick2012 : thick2001);
      QCOMPARE(Child<QComboBox>(wind_, name)->currentText(), QStringLiteral("5"));
    }
  }

  // η: typed on hills, basins and gorges; flat land empties the box.
  auto* topography = Child<QComboBox>(wind_, "topographyCombo");
  auto* eta = Child<QLineEdit>(wind_, "etaEdit");
  QVERIFY(!eta->isEnabled());
  PickWithKeys(topography, "山峰山坡");
  QVERIFY(eta->isEnabled());
  Retype(wind_, "etaEdit", "1.3");
  PickWithKeys(topography, "谷口山口");
  QCOMPARE(eta->text(), QStringLiteral("1.3"));
  QCOMPARE(wind_->ReadDesign().wind.eta, std::string("1.3"));
  PickWithKeys(topography, "平坦");
  QVERIFY(!eta->isEnabled());
  QVERIFY(eta->text().isEmpty());
  QVERIFY(wind_->ReadDesign().wind.eta.empty());

  // A pane type the edition does not list stays as it was, for the
  // calculation to refuse by name: it is never changed silently.
  PickWithKeys(Child<QComboBox>(wind_, "Combo4"), "半钢化玻璃");
  PickWithKeys(edition, Name(CodeEdition::Gb2001));
  QCOMPARE(Child<QComboBox>(wind_, "Combo4")->currentText(), QStringLiteral("半钢化玻璃"));
  TypeDesign(wind_);
  Click(wind_, "Command1");
  QCOMPARE(capture_->messages.size(), std::size_t{1});
  QVERIFY(capture_->messages[0].text.contains(QStringLiteral("外片玻璃种类")));
  QVERIFY(IsMarkedRefused(Child<QWidget>(wind_, "Combo4")));
}

// One design, calculated by each edition in turn: each report file and
// result box is the calculation's own for those inputs and that edition,
// and the three differ.
void DesignRun55001Test::oneDesignInEachEditionGivesThatEditionsReport() {
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "project", "storeys", "12"));
  wind_->RefreshStoreys();
  TypeDesign(wind_);
  auto* edition = Child<QComboBox>(wind_, "Combo8");
  QStringList reports;
  for (CodeEdition e : {CodeEdition::Gb55001, CodeEdition::Gb2012, CodeEdition::Gb2001, CodeEdition::Gb55001}) {
    PickWithKeys(edition, Name(e));
    Click(wind_, "Command1");
    QVERIFY2(capture_->messages.empty(),
             capture_->messages.empty() ? "" : qPrintable(capture_->messages[0].text));
    const nq::calc::WindGlassReport expected = Expected(TypedInput(e));
    QVERIFY(ReadFileBytes(nq::WindReportPath()) == nq::calc::ReportBytes(expected.lines));
    QCOMPARE(Child<QPlainTextEdit>(wind_, "Text6")->toPlainText(), BoxOf(expected.resultBox));
    QCOMPARE(main_->Session().windGlass->edition, e);
    reports << Report();
  }
  QCOMPARE(reports[3], reports[0]);
  QVERIFY(reports[0] != reports[1] && reports[1] != reports[2] && reports[0] != reports[2]);
  // By GB 55001-2021 the box ends with the safety-glass verdict: 12
  // storeys, outward opening, float glass.
  QVERIFY(Child<QPlainTextEdit>(wind_, "Text6")->toPlainText().endsWith(
      QStringLiteral("安全玻璃的构造要求:不满足!(须使用安全玻璃)")));
  // Tempered panes are safety glass.
  PickWithKeys(Child<QComboBox>(wind_, "Combo4"), "钢化玻璃");
  PickWithKeys(Child<QComboBox>(wind_, "Combo6"), "钢化玻璃");
  Click(wind_, "Command1");
  QVERIFY(capture_->messages.empty());
  nq::calc::WindGlassInput tempered = TypedInput(CodeEdition::Gb55001);
  tempered.glass.outerType = tempered.glass.innerType = "钢化玻璃";
  QVERIFY(ReadFileBytes(nq::WindReportPath()) == nq::calc::ReportBytes(Expected(tempered).lines));
  QVERIFY(Child<QPlainTextEdit>(wind_, "Text6")->toPlainText().endsWith(
      QStringLiteral("安全玻璃的构造要求:满足!")));

  // The factors of a hill and of 一级 go in as picked and typed.
  PickWithKeys(Child<QComboBox>(wind_, "safetyClassCombo"), "一级");
  PickWithKeys(Child<QComboBox>(wind_, "topographyCombo"), "山峰山坡");
  Retype(wind_, "etaEdit", "1.25");
  Click(wind_, "Command1");
  QVERIFY(capture_->messages.empty());
  tempered.wind.safetyClass = "一级";
  tempered.wind.topography = "山峰山坡";
  tempered.wind.eta = "1.25";
  QVERIFY(ReadFileBytes(nq::WindReportPath()) == nq::calc::ReportBytes(Expected(tempered).lines));
}

// A refused input names its box: the message, the mark and the focus, and
// the report of the last good calculation is left alone.
void DesignRun55001Test::refusalsNameTheirBoxes_data() {
  QTest::addColumn<QString>("topography");
  QTest::addColumn<QString>("eta");
  QTest::addColumn<QString>("sill");
  QTest::addColumn<QString>("storeys");
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("says");
  QTest::newRow("basin η below 0.75") << "山间盆地谷地" << "0.7" << "900" << "12" << "etaEdit"
                                      << "“地形修正系数η”不能小于0.75";
  QTest::newRow("gorge η below 1.20") << "谷口山口" << "1.19" << "900" << "12" << "etaEdit"
                                      << "“地形修正系数η”不能小于1.20";
  QTest::newRow("hill η not typed") << "山峰山坡" << "" << "900" << "12" << "etaEdit"
                                    << "地形修正系数η";
  QTest::newRow("sill not typed") << "平坦" << "" << "" << "12" << "sillEdit" << "玻璃底边离地";
  QTest::newRow("sill below 0") << "平坦" << "" << "-1" << "12" << "sillEdit" << "玻璃底边离地";
  QTest::newRow("no storeys") << "平坦" << "" << "900" << "" << "storeysEdit" << "“建筑层数”须为正整数";
}

void DesignRun55001Test::refusalsNameTheirBoxes() {
  QFETCH(QString, topography);
  QFETCH(QString, eta);
  QFETCH(QString, sill);
  QFETCH(QString, storeys);
  QFETCH(QString, box);
  QFETCH(QString, says);
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "project", "storeys", "12"));
  wind_->RefreshStoreys();
  TypeDesign(wind_);
  Click(wind_, "Command1");
  QVERIFY(capture_->messages.empty());
  const auto before = ReadFileBytes(nq::WindReportPath());

  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "project", "storeys", storeys.toStdString()));
  wind_->RefreshStoreys();
  PickWithKeys(Child<QComboBox>(wind_, "topographyCombo"), topography);
  if (Child<QLineEdit>(wind_, "etaEdit")->isEnabled()) Retype(wind_, "etaEdit", eta);
  Retype(wind_, "sillEdit", sill);
  Click(wind_, "Command1");
  QCOMPARE(capture_->messages.size(), std::size_t{1});
  QVERIFY2(capture_->messages[0].text.contains(says), qPrintable(capture_->messages[0].text));
  QWidget* named = Child<QWidget>(wind_, qPrintable(box));
  QVERIFY(IsMarkedRefused(named));
  QCOMPARE(QApplication::focusWidget(), named);
  QVERIFY(Child<QPlainTextEdit>(wind_, "Text6")->toPlainText().isEmpty());
  QVERIFY(ReadFileBytes(nq::WindReportPath()) == before);
  QVERIFY(!Child<QWidget>(wind_, "Command2")->isEnabled());
}

// 建筑层数 is typed in the 工程信息 dialog, kept in the settings file and
// shown in the parameter window; a text that is no number of storeys is
// refused there with its box named, and nothing is stored.
void DesignRun55001Test::theStoreysComeFromTheProjectInformation() {
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "project", "storeys", "6"));
  wind_->RefreshStoreys();
  QCOMPARE(Child<QLineEdit>(wind_, "storeysEdit")->text(), QStringLiteral("6"));

  Click(wind_, "ProjectInfoButton");
  auto* dialog = main_->findChild<ProjectForm*>(QStringLiteral("ProjectForm"));
  QVERIFY(dialog);
  auto* box = Child<QLineEdit>(dialog, "ProjectStoreys");
  QCOMPARE(box->text(), QStringLiteral("6"));
  for (const char* bad : {"七", "7.5", "0", "7层"}) {
    capture_->messages.clear();
    box->setText(QString::fromUtf8(bad));
    Click(dialog, "ProjectOk");
    QCOMPARE(capture_->messages.size(), std::size_t{1});
    QVERIFY(capture_->messages[0].text.contains(QStringLiteral("“建筑层数”须为正整数")));
    QVERIFY(IsMarkedRefused(box));
    QVERIFY(dialog->isVisible());
    QCOMPARE(QString::fromStdString(nq::ReadIniValue(nq::SettingsPath(), "project", "storeys")), QStringLiteral("6"));
  }
  capture_->messages.clear();
  Retype(dialog, "ProjectStoreys", "7");
  Click(dialog, "ProjectOk");
  QVERIFY(capture_->messages.empty());
  QCOMPARE(QString::fromStdString(nq::ReadIniValue(nq::SettingsPath(), "project", "storeys")), QStringLiteral("7"));
  QCOMPARE(Child<QLineEdit>(wind_, "storeysEdit")->text(), QStringLiteral("7"));
  QCOMPARE(wind_->ReadDesign().storeys, std::string("7"));
}

// The edition and the safety class picked are those of the next start; an
// edition remembered from before GB 55001-2021 was offered stays.
void DesignRun55001Test::editionAndSafetyClassSurviveARestart() {
  PickWithKeys(Child<QComboBox>(wind_, "safetyClassCombo"), "一级");
  PickWithKeys(Child<QComboBox>(wind_, "Combo8"), Name(CodeEdition::Gb2012));
  main_.reset();
  main_ = std::make_unique<MainForm>();
  main_->Start();
  wind_ = static_cast<WindForm*>(main_->WindHost().Form());
  QCOMPARE(wind_->Edition(), CodeEdition::Gb2012);
  QCOMPARE(Child<QComboBox>(wind_, "Combo8")->currentText(), QStringLiteral("GB50009-2012"));
  QCOMPARE(Child<QComboBox>(wind_, "safetyClassCombo")->currentText(), QStringLiteral("一级"));

  // The user's pick of an earlier version, and no pick at all.
  const struct {
    const char* remembered;
    CodeEdition edition;
  } cases[] = {{"GB50009-2001", CodeEdition::Gb2001},
               {"GB50009-2012", CodeEdition::Gb2012},
               {"", CodeEdition::Gb55001}};
  for (const auto& c : cases) {
    QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "wind", "edition", c.remembered));
    DesignSession session;
    WindForm fresh(nullptr, session);
    fresh.Load();
    QCOMPARE(fresh.Edition(), c.edition);
    QCOMPARE(Child<QComboBox>(&fresh, "Combo8")->currentText(), Name(c.edition));
  }
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "wind", "safety_class", ""));
  DesignSession session;
  WindForm fresh(nullptr, session);
  fresh.Load();
  QCOMPARE(Child<QComboBox>(&fresh, "safetyClassCombo")->currentText(), QStringLiteral("二级"));
}

// The member window follows a wind calculation by GB 55001-2021: its
// rule list is open and its check is by that edition (γ0 and γw = 1.5),
// the report the calculation's own for the same wind and member.
void DesignRun55001Test::aMemberIsCheckedByGb55001() {
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "wind", "edition", ""));
  main_.reset();
  main_ = std::make_unique<MainForm>();
  main_->Start();
  wind_ = static_cast<WindForm*>(main_->WindHost().Form());
  QCOMPARE(wind_->Edition(), CodeEdition::Gb55001);
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "project", "storeys", "12"));
  wind_->RefreshStoreys();
  TypeDesign(wind_);
  PickWithKeys(Child<QComboBox>(wind_, "safetyClassCombo"), "一级");
  Click(wind_, "Command1");
  QVERIFY(capture_->messages.empty());
  Click(wind_, "Command2");

  auto* member = static_cast<MemberForm*>(main_->MemberHost().Form());
  auto* rule = Child<QComboBox>(member, "Combo1");
  QVERIFY(rule->isEnabled());
  QCOMPARE(member->WindEdition(), std::string("55001"));
  const std::vector<std::string> row = ProfileRows().at(2);
  ClickRow(Child<ProfileGrid>(member, "Flex"), 2);
  QTest::mouseClick(Child<QRadioButton>(member, "Option1"), Qt::LeftButton);
  Retype(member, "Text8", "1200");
  Retype(member, "Text9", "900");
  Retype(member, "Text10", "2400");
  rule->setCurrentIndex(rule->findText(QStringLiteral("JGJ 214-2010 门窗")));
  Click(member, "Command1");
  QVERIFY2(capture_->messages.empty(),
           capture_->messages.empty() ? "" : qPrintable(capture_->messages[0].text));

  nq::calc::WindGlassInput in = TypedInput(CodeEdition::Gb55001);
  in.wind.safetyClass = "一级";
  nq::calc::Design design;
  design.edition = "55001";
  design.vertical = nq::calc::VerticalDesign{{"1200", "900", "2400"}, "jgj214", nq::ProfileFromCells(row)};
  const auto expected = nq::calc::RunMemberCheck(design, nq::calc::MemberKind::Vertical,
                                                 nq::calc::MemberWindRecordOf(Expected(in)));
  QVERIFY(expected);
  const auto& report = *expected.value;
  QCOMPARE(report.summary.edition, CodeEdition::Gb55001);
  const std::string bytes = nq::calc::ReportBytes(report.lines);
  QVERIFY(ReadFileBytes(nq::MemberReportPath()) == bytes);
  // The factors of the edition are in the report the window wrote.
  QVERIFY(nq::calc::BoxText(report.lines).find("γ0=1.1") != std::string::npos);
  QVERIFY(nq::calc::BoxText(report.lines).find("γw=1.5") != std::string::npos);
  QCOMPARE(main_->Session().vertical->summary.edition, CodeEdition::Gb55001);
  QVERIFY(main_->Session().FollowsWindGlass(nq::calc::MemberKind::Vertical));
}

QTEST_MAIN(DesignRun55001Test)
#include "design_run_55001_test.moc"
