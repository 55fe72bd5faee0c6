// One whole design run through the real windows, driven by object names and
// user input only: the program's start, a region picked by keyboard, the
// parameter window's calculation, "下一步", a vertical and a horizontal
// member check on the wind load just calculated, the ten remembered inputs
// and the report output.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "calc/wind_glass.h"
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

std::optional<std::string> RunCalculator(const QStringList& args, const char* file,
                                         QByteArray* out) {
  return CalculatorReport(args, file, out, "ui-run-cli");
}

}  // namespace

class DesignRunTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void wholeRun();

 private:
  std::unique_ptr<MessageCapture> capture_;
};

void DesignRunTest::initTestCase() {
  nq::ui::test::UseFreshDataHome();
  QVERIFY(nq::ui::test::RememberEdition2001());
  capture_ = std::make_unique<MessageCapture>();
}

void DesignRunTest::wholeRun() {
  MainForm main;
  main.Start();
  QVERIFY(main.WindHost().IsVisible());
  auto* wind = static_cast<WindForm*>(main.WindHost().Form());

  // The second region, picked with the arrow key, fills its pressure.
  auto* combo1 = Child<QComboBox>(wind, "Combo1");
  QVERIFY(combo1->count() > 1);
  combo1->setFocus();
  QTest::keyClick(combo1, Qt::Key_Down);
  QCOMPARE(combo1->currentIndex(), 1);
  auto pressure = nq::db::RegionPressure(combo1->currentText().toStdString());
  QVERIFY(pressure && pressure.value->has_value());
  QCOMPARE(Child<QLineEdit>(wind, "Text1")->text(), Q(**pressure.value));

  Retype(wind, "Text2", "1.5");
  Retype(wind, "Text3", "60");
  Retype(wind, "Text4", "1500");
  Retype(wind, "Text5", "1800");
  Click(wind, "Command1");
  QVERIFY(capture_->messages.empty());

  QByteArray windBox;
  const auto windReport = RunCalculator(
      {"wind-glass", "--pressure", Q(**pressure.value), "--terrain", "C类", "--shape", "1.5",
       "--height", "60", "--min075", "1", "--min100", "0", "--glass", "中空玻璃", "--width",
       "1500", "--glass-height", "1800", "--outer-type", "浮法玻璃", "--outer-thickness", "5",
       "--inner-thickness", "5"},
      "fy.qvr", &windBox);
  QVERIFY(windReport.has_value());
  QVERIFY(ReadFileBytes(nq::WindReportPath()) == windReport);
  QCOMPARE(Child<QPlainTextEdit>(wind, "Text6")->toPlainText().toUtf8() + '\n', windBox);
  QVERIFY(main.Session().DesignWk() > 0.0f);
  QVERIFY(main.Session().hasWind);

  // "下一步": the member window centred in the client area.
  Click(wind, "Command2");
  QVERIFY(!main.WindHost().IsVisible());
  QVERIFY(main.MemberHost().IsVisible());
  auto* gj = static_cast<MemberForm*>(main.MemberHost().Form());
  QMdiSubWindow* sub = main.MemberHost().SubWindow();
  QCOMPARE(sub->pos(), CentredPosition(main, sub));

  // The member checks take the wind load just calculated.
  auto all = nq::db::SelectAllProfiles();
  QVERIFY(all && all.value->rows.size() > 2);
  const std::vector<std::string> row = all.value->rows[2];
  ClickRow(Child<ProfileGrid>(gj, "Flex"), 2);
  const QString wk = QString::number(main.Session().DesignWk(), 'g', 9);

  Retype(gj, "Text8", "1200");
  Retype(gj, "Text9", "900");
  Retype(gj, "Text10", "2400");
  Click(gj, "Command1");
  QVERIFY(capture_->messages.empty());
  QByteArray memberBox;
  auto memberReport = RunCalculator(QStringList{"member", "--wk", wk, "--vertical", "--wsk1",
                                                "1200", "--wsk2", "900", "--hsk", "2400"} +
                                        ProfileArgs(row),
                                    "gj.qvr", &memberBox);
  QVERIFY(memberReport.has_value());
  QVERIFY(ReadFileBytes(nq::MemberReportPath()) == memberReport);
  // The summary, then which member checks the 计算书 holds.
  QCOMPARE(Child<QPlainTextEdit>(gj, "Text1")->toPlainText().toUtf8() + '\n',
           memberBox + QStringLiteral("\n计算书包含的杆件校核:竖向杆件\n").toUtf8());
  // The design keeps the result of each member kind.
  QVERIFY(main.Session().lastMember == nq::calc::MemberKind::Vertical);
  QVERIFY(main.Session().vertical.has_value());
  QCOMPARE(Q(nq::calc::BoxText(main.Session().vertical->resultBox)).replace("\r\n", "\n") + '\n',
           QString::fromUtf8(memberBox));

  QTest::mouseClick(Child<QRadioButton>(gj, "Option2"), Qt::LeftButton);
  // The horizontal boxes take input once that kind is chosen.
  Retype(gj, "Text5", "1500");
  Retype(gj, "Text6", "2700");
  Retype(gj, "Text7", "1800");
  Click(gj, "Command1");
  QVERIFY(capture_->messages.empty());
  memberReport = RunCalculator(QStringList{"member", "--wk", wk, "--horizontal", "--wsk", "1500",
                                           "--hsk", "2700", "--hsk1", "1800"} +
                                   ProfileArgs(row),
                               "gj.qvr", &memberBox);
  QVERIFY(memberReport.has_value());
  QVERIFY(ReadFileBytes(nq::MemberReportPath()) == memberReport);
  QCOMPARE(Child<QPlainTextEdit>(gj, "Text1")->toPlainText().toUtf8() + '\n',
           memberBox + QStringLiteral("\n计算书包含的杆件校核:竖向杆件、横向杆件\n").toUtf8());
  QVERIFY(main.Session().lastMember == nq::calc::MemberKind::Horizontal);
  QVERIFY(main.Session().vertical.has_value() && main.Session().horizontal.has_value());

  // The settings file holds the ten remembered inputs.
  const char* const remembered[][3] = {
      {"wind", "tx", "1.5"}, {"wind", "bg", "60"},   {"wind", "w", "1500"},
      {"wind", "h", "1800"}, {"gj", "t1", "1200"},   {"gj", "t2", "900"},
      {"gj", "t3", "2400"},  {"gj", "t4", "1500"},   {"gj", "t5", "2700"},
      {"gj", "t6", "1800"}};
  for (const auto& r : remembered) {
    QCOMPARE(Q(nq::ReadIniValue(nq::SettingsPath(), r[0], r[1])), QString::fromUtf8(r[2]));
  }

  // "输 出" starts the word processor (a script that copies its document).
  const QString dir = Q(nq::ui::test::MakeTempDir("ui-run-export"));
  const QString script = dir + "/wordproc.sh";
  QVERIFY(WriteScript(script, QStringLiteral("#!/bin/sh\ncp \"$1\" '%1/document.tmp' && mv "
                                             "'%1/document.tmp' '%1/document'\n")
                                  .arg(dir)));
  QVERIFY(SetExportCommand(script.toStdString() + " {file}"));
  QVERIFY(Child<QPushButton>(gj, "Command3")->isEnabled());
  Click(gj, "Command3");
  QTRY_COMPARE_WITH_TIMEOUT(capture_->messages.size(), size_t{1}, 20000);
  QCOMPARE(capture_->messages[0].text, QStringLiteral("计算书输出成功!"));
  QCOMPARE(capture_->messages[0].title, QStringLiteral("系统提示"));
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir + "/document"), 20000);

  // "上一步": back to the parameter window as it was left.
  Click(gj, "Command2");
  QVERIFY(!main.MemberHost().IsVisible());
  QVERIFY(main.WindHost().IsVisible());
  QCOMPARE(main.WindHost().Form(), wind);
  QCOMPARE(Child<QLineEdit>(wind, "Text4")->text(), QStringLiteral("1500"));
  QVERIFY(Child<QPushButton>(wind, "Command2")->isEnabled());
}

QTEST_MAIN(DesignRunTest)
#include "design_run_test.moc"
