// One GB50009-2012 design through the real windows, by object names and
// user input: the edition picked in the parameter window, a local shape
// coefficient picked into the shape box, the calculation, "下一步", a
// vertical member by the windows rule and a horizontal one by the
// curtain-wall rule, each report file compared with norquill-calc's; then
// the remembered edition and rule, and the member window back on 2001
// after a 2001 calculation.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "core/app_directory.h"
#include "core/ini_file.h"
#include "data/database.h"
#include "ui/main_form.h"
#include "ui/member_form.h"
#include "ui/wind_form.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;

namespace {

// Picks the entry `index` of a list with the arrow keys, as a user would.
void PickWithKeys(QComboBox* combo, int index) {
  combo->setFocus();
  while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
  while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
}

std::optional<std::string> Calculator(const QStringList& args, const char* file, QByteArray* box) {
  return CalculatorReport(args, file, box, "ui-run2012-cli");
}

}  // namespace

class DesignRun2012Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void wholeRun();

 private:
  std::unique_ptr<MessageCapture> capture_;
};

void DesignRun2012Test::initTestCase() {
  UseFreshDataHome();
  capture_ = std::make_unique<MessageCapture>();
}

void DesignRun2012Test::wholeRun() {
  MainForm main;
  main.Start();
  auto* wind = static_cast<WindForm*>(main.WindHost().Form());

  // A first start calculates by GB 55001-2021, listed first; by
  // GB50009-2001 (last) the 2012 inputs wait.
  auto* edition = Child<QComboBox>(wind, "Combo8");
  QCOMPARE(edition->currentText(), QStringLiteral("GB 55001-2021"));
  PickWithKeys(edition, 2);
  QCOMPARE(edition->currentText(), QStringLiteral("GB50009-2001"));
  QVERIFY(!Child<QComboBox>(wind, "Combo9")->isEnabled());
  QVERIFY(!Child<QCheckBox>(wind, "Check3")->isEnabled());
  PickWithKeys(edition, 1);
  QCOMPARE(wind->Edition(), nq::calc::CodeEdition::Gb2012);
  QVERIFY(Child<QCheckBox>(wind, "Check3")->isEnabled());
  QVERIFY(Child<QCheckBox>(wind, "Check3")->isChecked());
  QCOMPARE(Q(nq::ReadIniValue(nq::SettingsPath(), "wind", "edition")),
           QStringLiteral("GB50009-2012"));

  // The corner strip's coefficient goes into the shape box.
  PickWithKeys(Child<QComboBox>(wind, "Combo9"), 2);
  QCOMPARE(Child<QLineEdit>(wind, "Text2")->text(), QStringLiteral("-1.4"));
  Retype(wind, "Text3", "45");
  Retype(wind, "Text4", "1500");
  Retype(wind, "Text5", "1800");
  PickWithKeys(Child<QComboBox>(wind, "Combo6"), 2);  // a tempered inner pane
  const QString pressure = Child<QLineEdit>(wind, "Text1")->text();
  QVERIFY(!pressure.isEmpty());
  Click(wind, "Command1");
  QVERIFY(capture_->messages.empty());

  const QStringList windArgs = {"--pressure", pressure, "--terrain", "C类", "--shape", "-1.4",
                                "--height",   "45",     "--glass",   "中空玻璃"};
  QByteArray box;
  const auto fy = Calculator(QStringList{"wind-glass", "--edition", "2012", "--width", "1500",
                                         "--glass-height", "1800", "--inner-type", "钢化玻璃"} +
                                 windArgs,
                             "fy.qvr", &box);
  QVERIFY(fy.has_value());
  QVERIFY(ReadFileBytes(nq::WindReportPath()) == fy);
  QCOMPARE(Child<QPlainTextEdit>(wind, "Text6")->toPlainText().toUtf8() + '\n', box);
  QVERIFY(main.Session().wind2012.has_value());

  // The member window follows the 2012 wind record.
  Click(wind, "Command2");
  auto* member = static_cast<MemberForm*>(main.MemberHost().Form());
  auto* rule = Child<QComboBox>(member, "Combo1");
  QVERIFY(rule->isEnabled());
  QCOMPARE(rule->currentText(), QStringLiteral("JGJ 214-2010 门窗"));
  auto all = nq::db::SelectAllProfiles();
  QVERIFY(all && all.value->rows.size() > 2);
  const std::vector<std::string> row = all.value->rows[2];
  QVERIFY(row[1].find("铝") != std::string::npos);  // the curtain-wall rule needs its material
  ClickRow(Child<ProfileGrid>(member, "Flex"), 2);
  Retype(member, "Text8", "1200");
  Retype(member, "Text9", "900");
  Retype(member, "Text10", "2400");
  Click(member, "Command1");
  QVERIFY(capture_->messages.empty());
  auto gj = Calculator(QStringList{"member", "--edition", "2012", "--vertical", "--wsk1", "1200",
                                   "--wsk2", "900", "--hsk", "2400"} +
                           windArgs + ProfileArgs(row),
                       "gj.qvr", &box);
  QVERIFY(gj.has_value());
  QVERIFY(ReadFileBytes(nq::MemberReportPath()) == gj);
  QVERIFY(Child<QPlainTextEdit>(member, "Text1")->toPlainText().toUtf8().startsWith(
      box.left(box.indexOf('\n'))));

  PickWithKeys(rule, 1);
  QCOMPARE(Q(nq::ReadIniValue(nq::SettingsPath(), "gj", "limit")),
           QStringLiteral("JGJ 102-2003 幕墙"));
  QTest::mouseClick(Child<QRadioButton>(member, "Option2"), Qt::LeftButton);
  // The horizontal boxes take input once that kind is chosen.
  Retype(member, "Text5", "1500");
  Retype(member, "Text6", "2700");
  Retype(member, "Text7", "1800");
  Click(member, "Command1");
  QVERIFY(capture_->messages.empty());
  gj = Calculator(QStringList{"member", "--edition", "2012", "--limit", "jgj102", "--horizontal",
                              "--wsk", "1500", "--hsk", "2700", "--hsk1", "1800"} +
                      windArgs + ProfileArgs(row),
                  "gj.qvr", &box);
  QVERIFY(gj.has_value());
  QVERIFY(ReadFileBytes(nq::MemberReportPath()) == gj);
  QVERIFY(main.Session().vertical.has_value() && main.Session().horizontal.has_value());
  QCOMPARE(main.Session().horizontal->summary.edition, nq::calc::CodeEdition::Gb2012);

  // A window loaded anew shows the remembered edition; back to 2001, a
  // calculation there takes the member window off the 2012 rule.
  {
    nq::ui::DesignSession other;
    WindForm fresh(nullptr, other);
    fresh.Load();
    QCOMPARE(Child<QComboBox>(&fresh, "Combo8")->currentText(), QStringLiteral("GB50009-2012"));
    QCOMPARE(fresh.Edition(), nq::calc::CodeEdition::Gb2012);
  }
  Click(member, "Command2");
  PickWithKeys(edition, 2);
  Retype(wind, "Text2", "1.4");  // 2001 takes the magnitude
  Click(wind, "Command1");
  QVERIFY(capture_->messages.empty());
  QVERIFY(!main.Session().wind2012.has_value());
  Click(wind, "Command2");
  QVERIFY(!rule->isEnabled());
  Click(member, "Command1");
  QVERIFY(capture_->messages.empty());
  QCOMPARE(main.Session().horizontal->summary.edition, nq::calc::CodeEdition::Gb2001);
}

QTEST_MAIN(DesignRun2012Test)
#include "design_run_2012_test.moc"
