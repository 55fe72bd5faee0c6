// Odd texts in every box of the three editing windows, and buttons pressed
// in odd orders: the program never ends, a refused calculation leaves the
// previous report file as it was, and a finished one leaves a whole report.
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/app_directory.h"
#include "ui/main_form.h"
#include "ui/member_form.h"
#include "ui/profile_editor_form.h"
#include "ui/wind_form.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;

namespace {

// Texts a user may leave in a box: empty, blanks, signs, exponents beyond
// the range of a double, not-a-number words, full-width digits, a decimal
// comma, a very long number, control characters.
QStringList OddTexts() {
  return {QString(),
          QStringLiteral("   "),
          QStringLiteral("-"),
          QStringLiteral("-1200"),
          QStringLiteral("0"),
          QStringLiteral("1e308"),
          QStringLiteral("1e-320"),
          QStringLiteral("1e999"),
          QStringLiteral("inf"),
          QStringLiteral("nan"),
          QStringLiteral("１２００"),
          QStringLiteral("1,5"),
          QString(4000, QLatin1Char('9')),
          QStringLiteral("12\t3"),
          QStringLiteral("'; drop table xck; --")};
}

void SetBox(QWidget* form, const char* name, const QString& text) {
  QWidget* control = Child<QWidget>(form, name);
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    combo->setEditText(text);
  } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
    box->setText(text);
  }
}

}  // namespace

class OddInputTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void parameterWindowOddTexts();
  void memberWindowOddTexts();
  void memberWindowButtonsInOddOrder();
  void editorOddTextsAndOrders();

 private:
  std::unique_ptr<MessageCapture> capture_;
  std::unique_ptr<MainForm> main_;

  // After a click: either one exclamation box and the report file as it was,
  // or no box and a report file that is there.
  void ExpectRefusedOrWritten(const std::string& path, const std::optional<std::string>& before,
                              const QString& what) {
    const auto after = ReadFileBytes(path);
    if (capture_->messages.empty()) {
      QVERIFY2(after.has_value() && !after->empty(), qPrintable(what));
    } else {
      QCOMPARE(capture_->messages.size(), size_t{1});
      QCOMPARE(capture_->messages[0].title, QStringLiteral("运行提示"));
      QVERIFY2(capture_->messages[0].icon == MessageIcon::Exclamation, qPrintable(what));
      QVERIFY2(after == before, qPrintable(what));
    }
    capture_->messages.clear();
  }

  // Every odd text in every one of `boxes` in turn, the boxes of `good`
  // holding their good texts again before each try; each `calculate` ends
  // in a refusal or a whole report file at `report`.
  using GoodText = std::pair<const char*, const char*>;
  void TryOddTexts(QWidget* form, const std::vector<GoodText>& good,
                   const std::vector<const char*>& boxes, const std::function<void()>& calculate,
                   const std::string& report) {
    for (const char* box : boxes) {
      for (const QString& odd : OddTexts()) {
        for (const GoodText& g : good) SetBox(form, g.first, QString::fromUtf8(g.second));
        SetBox(form, box, odd);
        const auto before = ReadFileBytes(report);
        calculate();
        ExpectRefusedOrWritten(report, before,
                               QStringLiteral("%1 = \"%2\"").arg(box, odd.left(20)));
      }
    }
  }
};

void OddInputTest::initTestCase() {
  nq::ui::test::UseFreshDataHome();
  QVERIFY(nq::ui::test::RememberEdition2001());
  capture_ = std::make_unique<MessageCapture>();
}

void OddInputTest::init() {
  capture_->messages.clear();
  main_ = std::make_unique<MainForm>();
  main_->showMaximized();
}

void OddInputTest::cleanup() { main_.reset(); }

void OddInputTest::parameterWindowOddTexts() {
  WindForm* form = main_->ShowWindForm();
  const std::vector<GoodText> good = {
      {"Text1", "450"},         {"Text2", "1.2"},         {"Text3", "30"},
      {"Text4", "1200"},        {"Text5", "1500"},        {"Combo2", "C类"},
      {"Combo3", "中空玻璃"},   {"Combo4", "浮法玻璃"},   {"Combo5", "5"},
      {"Combo6", "浮法玻璃"},   {"Combo7", "5"}};
  for (const GoodText& g : good) SetBox(form, g.first, QString::fromUtf8(g.second));
  form->onCalculate();
  QVERIFY(capture_->messages.empty());

  TryOddTexts(form, good,
              {"Text1", "Text2", "Text3", "Text4", "Text5", "Combo1", "Combo2", "Combo3",
               "Combo4", "Combo5", "Combo6", "Combo7"},
              [form] { form->onCalculate(); }, nq::WindReportPath());
}

void OddInputTest::memberWindowOddTexts() {
  WindForm* wind = main_->ShowWindForm();
  wind->onCalculate();  // the remembered or empty inputs: refused or not
  capture_->messages.clear();
  MemberForm* gj = main_->ShowMemberFormCentred();
  const std::vector<GoodText> good = {{"Text8", "1200"}, {"Text9", "900"},  {"Text10", "1500"},
                                      {"Text5", "1200"}, {"Text6", "2400"}, {"Text7", "1500"}};
  for (bool vertical : {true, false}) {
    Child<QWidget>(gj, vertical ? "Option1" : "Option2")->setProperty("checked", true);
    TryOddTexts(gj, good, {"Text8", "Text9", "Text10", "Text5", "Text6", "Text7"},
                [gj] { gj->onCalculate(); }, nq::MemberReportPath());
  }
}

void OddInputTest::memberWindowButtonsInOddOrder() {
  // The member window before any wind-load calculation, output before a
  // check, back and forth, closed by its close box and shown again.
  MemberForm* gj = main_->ShowMemberFormCentred();
  QVERIFY(!Child<QPushButton>(gj, "Command3")->isEnabled());
  gj->onBack();
  QVERIFY(main_->WindHost().IsVisible());
  gj = main_->ShowMemberFormCentred();
  gj->onClose();
  QVERIFY(!main_->MemberHost().IsVisible());
  gj = main_->ShowMemberFormCentred();
  main_->MemberHost().SubWindow()->close();
  QTRY_VERIFY(!main_->MemberHost().IsLoaded());
  gj = main_->ShowMemberFormCentred();
  // No current row: the grid emptied of its selection.
  auto* flex = Child<ProfileGrid>(gj, "Flex");
  flex->setCurrentCell(-1, -1);
  const auto before = ReadFileBytes(nq::MemberReportPath());
  gj->onCalculate();
  ExpectRefusedOrWritten(nq::MemberReportPath(), before, QStringLiteral("no current row"));
  // The parameter window unloaded while the member window is open.
  main_->WindHost().Unload();
  gj->onBack();
  QVERIFY(main_->WindHost().IsVisible());
  capture_->messages.clear();
}

void OddInputTest::editorOddTextsAndOrders() {
  ProfileEditorForm* form = main_->ShowProfileEditor();
  // Modify and delete before anything is picked, twice each: their
  // buttons wait for a profile, and the handlers do nothing.
  QVERIFY(!Child<QPushButton>(form, "Command10")->isEnabled());
  QVERIFY(!Child<QPushButton>(form, "Command11")->isEnabled());
  const auto rows = nq::db::SelectAllProfiles();
  for (int k = 0; k < 2; ++k) {
    form->onModifyProfile();
    form->onDeleteProfile();
  }
  QVERIFY(capture_->messages.empty());
  QVERIFY(nq::db::SelectAllProfiles().value->rows == rows.value->rows);

  // List picks with typed texts that match nothing.
  SetBox(form, "Combo4", QString(4000, QLatin1Char('x')));
  form->onCategoryPicked();
  SetBox(form, "Combo5", QStringLiteral("'"));
  form->onSeriesPicked();
  SetBox(form, "Combo6", QString());
  form->onCodePicked();
  QVERIFY(capture_->messages.empty());

  // Add with odd texts in every box: stored, or refused by the database
  // through "当前错误:"; either way the window stays usable.
  const char* const boxes[] = {"Text11", "Text12", "Text13", "Text14",
                               "Text15", "Text16", "Text17"};
  for (const char* box : boxes) {
    for (const QString& odd : {QStringLiteral("abc"), QStringLiteral("1e999"), QString()}) {
      SetBox(form, "Combo4", QStringLiteral("测试类别"));
      SetBox(form, "Combo5", QStringLiteral("测试系列"));
      SetBox(form, "Combo6", QStringLiteral("T-1"));
      for (const char* other : boxes) SetBox(form, other, QStringLiteral("1"));
      SetBox(form, box, odd);
      form->onAddProfile();
      QVERIFY(!capture_->messages.empty());
      const MessageRequest& m = capture_->messages.front();
      QVERIFY2(m.text == QStringLiteral("记录添加成功!") ||
                   m.text.startsWith(QStringLiteral("当前错误:")),
               qPrintable(m.text));
      capture_->messages.clear();
    }
  }
  form->onClose();
  QTRY_VERIFY(!main_->ProfileEditorHost().IsLoaded());
}

QTEST_MAIN(OddInputTest)
#include "odd_input_test.moc"
