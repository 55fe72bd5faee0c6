// The profile editor: controls, the category / series / code cascade,
// add, modify and delete with their messages and the "当前错误:" path,
// apostrophes in names, and a database that cannot be opened.
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app_directory.h"
#include "data/database.h"
#include "ui/main_form.h"
#include "ui/profile_editor_form.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;

namespace {

using Row = std::vector<std::string>;  // ID, lb, xl, dh, E, fa, Ix, Wx, tau, t, Ss

// The distinct values of one column over the rows that pass `keep`, in the
// order of their first appearance.
QStringList Distinct(int column, const std::function<bool(const Row&)>& keep) {
  QStringList values;
  for (const Row& row : ProfileRows()) {
    if (!keep(row)) continue;
    const QString value = Q(row[static_cast<size_t>(column)]);
    if (!values.contains(value)) values << value;
  }
  return values;
}

// Picks entry `index` from the list with the keyboard, as a user does;
// positioning the list beforehand by program raises no Click.
void Pick(QComboBox* combo, int index) {
  QVERIFY(index >= 0 && index < combo->count());
  combo->setCurrentIndex(index - 1);
  QTest::keyClick(combo, Qt::Key_Down);
  QCOMPARE(combo->currentIndex(), index);
}

void PickText(QComboBox* combo, const QString& text) {
  const int index = combo->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  Pick(combo, index);
}

// Types the text as the user's input method delivers it (Chinese text
// arrives as committed strings, not as key presses).
void TypeText(QWidget* target, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(target, &event);
}

void TypeInto(QComboBox* combo, const QString& text) {
  combo->lineEdit()->clear();
  TypeText(combo->lineEdit(), text);
}

const char* const kPropertyBoxes[] = {"Text11", "Text12", "Text13", "Text14",
                                      "Text15", "Text16", "Text17"};

QStringList PropertyTexts(ProfileEditorForm* form) {
  QStringList texts;
  for (const char* name : kPropertyBoxes) texts << Child<QLineEdit>(form, name)->text();
  return texts;
}

void EnterProperties(ProfileEditorForm* form, const QStringList& values) {
  for (int k = 0; k < 7; ++k) {
    auto* box = Child<QLineEdit>(form, kPropertyBoxes[k]);
    box->clear();
    TypeText(box, values[k]);
  }
}

const QStringList kEmptyProperties = {"", "", "", "", "", "", ""};

// Columns 4..10 and the ID of a row.
QStringList PropertiesOf(const Row& row) {
  QStringList texts;
  for (int c = 4; c <= 10; ++c) texts << Q(row[static_cast<size_t>(c)]);
  return texts;
}

// The first row whose lb, xl and dh are the given texts.
const Row* FirstRowOf(const std::vector<Row>& rows, const QString& lb, const QString& xl,
                      const QString& dh) {
  for (const Row& row : rows) {
    if (Q(row[1]) == lb && Q(row[2]) == xl && Q(row[3]) == dh) return &row;
  }
  return nullptr;
}

}  // namespace

class ProfileEditorFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();

  void controlsHaveTheirCaptionsAndPlaces();
  void loadListsEachCategoryOnceInTableOrder();
  void cascadeFillsListsThenBoxes();
  void typingIntoAListRefillsNothing();
  void addStoresProfileAndRefillsSeries();
  void newCategoryIsListedAtOnce();
  void addWithUnusableNumberReportsError();
  void modifyAndDeleteRightAfterOpeningReportError();
  void modifyRewritesThePickedRow();
  void modifyMovesProfileToTypedCategory();
  void modifyWithUnusableNumberLeavesRowAlone();
  void deleteAsksNamingTheProfile();
  void apostrophesAreOrdinaryCharacters();
  void codeMatchingNoRowLeavesBoxesEmpty();
  void materialIsPickedShownAndStored();
  void closeButtonUnloads();
  void unopenableDatabaseLeavesWindowUsable();

 private:
  ProfileEditorForm* Open(MainForm& main);
  // Picks a category, series and code by their texts.
  void PickProfile(ProfileEditorForm* form, const QString& lb, const QString& xl,
                   const QString& dh);
  void ExpectOneMessage(const QString& text, const QString& title, MessageIcon icon);
  void ExpectEditError();

  std::unique_ptr<MessageCapture> capture_;
};

void ProfileEditorFormTest::initTestCase() {
  nq::ui::test::UseFreshDataHome();
  capture_ = std::make_unique<MessageCapture>();
}

void ProfileEditorFormTest::init() {
  capture_->messages.clear();
  capture_->questions.clear();
  capture_->answer = true;
}

ProfileEditorForm* ProfileEditorFormTest::Open(MainForm& main) {
  main.showMaximized();
  ProfileEditorForm* form = main.ShowProfileEditor();
  if (!form) qFatal("no profile editor");
  return form;
}

void ProfileEditorFormTest::PickProfile(ProfileEditorForm* form, const QString& lb,
                                        const QString& xl, const QString& dh) {
  PickText(Child<QComboBox>(form, "Combo4"), lb);
  PickText(Child<QComboBox>(form, "Combo5"), xl);
  PickText(Child<QComboBox>(form, "Combo6"), dh);
}

void ProfileEditorFormTest::ExpectOneMessage(const QString& text, const QString& title,
                                             MessageIcon icon) {
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].text, text);
  QCOMPARE(capture_->messages[0].title, title);
  QVERIFY(capture_->messages[0].icon == icon);
  capture_->messages.clear();
}

// "当前错误:" followed directly by the database's description.
void ProfileEditorFormTest::ExpectEditError() {
  QCOMPARE(capture_->messages.size(), size_t{1});
  const QString text = capture_->messages[0].text;
  QVERIFY2(text.startsWith(QStringLiteral("当前错误:")), qPrintable(text));
  QVERIFY(text.size() > QStringLiteral("当前错误:").size());
  QCOMPARE(capture_->messages[0].title, QStringLiteral("运行提示"));
  QVERIFY(capture_->messages[0].icon == MessageIcon::Exclamation);
  capture_->messages.clear();
}

void ProfileEditorFormTest::controlsHaveTheirCaptionsAndPlaces() {
  MainForm main;
  ProfileEditorForm* form = Open(main);
  QCOMPARE(form->objectName(), QStringLiteral("dbForm"));
  QCOMPARE(form->windowTitle(), QStringLiteral("型材数据库维护"));
  // Laid out, and resizable: it opens at 8175 x 3225 twips, or larger when
  // the captions in the screen's font need more room.
  QVERIFY(form->width() >= TwipsToPixelsX(8175));
  QVERIFY(form->height() >= TwipsToPixelsY(3225));
  QVERIFY(main.ProfileEditorHost().SubWindow()->minimumSize() !=
          main.ProfileEditorHost().SubWindow()->maximumSize());

  for (const char* name : {"Combo4", "Combo5", "Combo6"}) {
    QVERIFY(Child<QComboBox>(form, name)->isEditable());
  }
  QVERIFY(!Child<QLabel>(form, "Label31")->isVisible());

  // The buttons in a row under the boxes, at the right, in their order.
  const struct {
    const char* name;
    const char* caption;
  } buttons[] = {{"Command9", "添 加"}, {"Command10", "删 除"}, {"Command11", "修 改"},
                 {"Command1", "关 闭"}};
  int x = 0;
  for (const auto& b : buttons) {
    auto* button = Child<QPushButton>(form, b.name);
    QCOMPARE(button->text(), QString::fromUtf8(b.caption));
    QCOMPARE(button->font().pointSizeF(), 10.5);
    QVERIFY(button->font().families().contains(QStringLiteral("SimSun")));
    QVERIFY(button->x() > x);
    QVERIFY(button->y() > Child<QWidget>(form, "Text12")->geometry().bottom());
    x = button->x();
  }
  QVERIFY(Child<QWidget>(form, "Command1")->geometry().right() > form->width() * 3 / 4);

  // Each caption in the window's own size, whole, left of its box on the
  // same line; two columns.
  const struct {
    const char* caption;
    const char* box;
    bool right;
  } labels[] = {
      {"材料类别", "Combo4", false},
      {"材料系列", "Combo5", false},
      {"材料代号", "Combo6", false},
      {"弹性模量(N/mm^2)", "Text11", false},
      {"抗弯强度设计值 fa(N/mm^2)", "Text12", false},
      {"X轴惯性矩(cm^4)", "Text13", true},
      {"X轴抵抗矩(cm^3)", "Text14", true},
      {"抗剪强度设计值 [τ](N/mm^2)", "Text15", true},
      {"校核处壁厚(mm)", "Text16", true},
      {"型材面积矩(cm^3)", "Text17", true},
  };
  const int middle = Child<QWidget>(form, "Combo4")->geometry().right();
  for (const auto& l : labels) {
    QLabel* found = nullptr;
    for (QLabel* label : form->findChildren<QLabel*>()) {
      if (label->text() == QString::fromUtf8(l.caption)) found = label;
    }
    QVERIFY2(found != nullptr, l.caption);
    QWidget* box = Child<QWidget>(form, l.box);
    QCOMPARE(found->buddy(), box);
    QVERIFY(found->isVisible());
    QCOMPARE(found->font().pointSizeF(), form->font().pointSizeF());
    QVERIFY2(found->width() >= found->sizeHint().width(), l.caption);
    QVERIFY2(found->geometry().right() < box->x(), l.caption);
    QVERIFY(std::abs(found->geometry().center().y() - box->geometry().center().y()) <= 2);
    QVERIFY(box->width() >= TwipsToPixelsX(1815));
    QCOMPARE(box->x() > middle, l.right);
  }

  // Wider, the boxes take the room.
  QMdiSubWindow* sub = main.ProfileEditorHost().SubWindow();
  const int before = Child<QWidget>(form, "Text13")->width();
  sub->resize(sub->width() + 200, sub->height());
  QVERIFY(Child<QWidget>(form, "Text13")->width() > before);
}

void ProfileEditorFormTest::loadListsEachCategoryOnceInTableOrder() {
  MainForm main;
  ProfileEditorForm* form = Open(main);
  QVERIFY(nq::db::IsConnectionOpen());
  auto* combo4 = Child<QComboBox>(form, "Combo4");
  const QStringList categories = Distinct(1, [](const Row&) { return true; });
  QVERIFY(categories.size() > 1);
  QCOMPARE(Entries(combo4), categories);
  // Nothing is picked yet.
  QVERIFY(combo4->currentText().isEmpty());
  QCOMPARE(Child<QComboBox>(form, "Combo5")->count(), 0);
  QCOMPARE(Child<QComboBox>(form, "Combo6")->count(), 0);
  QCOMPARE(PropertyTexts(form), kEmptyProperties);
  QVERIFY(Child<QLabel>(form, "Label31")->text().isEmpty());
  QVERIFY(capture_->messages.empty());
}

void ProfileEditorFormTest::cascadeFillsListsThenBoxes() {
  MainForm main;
  ProfileEditorForm* form = Open(main);
  auto* combo4 = Child<QComboBox>(form, "Combo4");
  auto* combo5 = Child<QComboBox>(form, "Combo5");
  auto* combo6 = Child<QComboBox>(form, "Combo6");
  auto* label31 = Child<QLabel>(form, "Label31");

  // A category with more than one series.
  const QString lb = combo4->itemText(0);
  const QStringList series = Distinct(2, [&](const Row& r) { return Q(r[1]) == lb; });
  QVERIFY(series.size() > 1);

  Pick(combo4, 0);
  QCOMPARE(Entries(combo5), series);
  QVERIFY(combo5->currentText().isEmpty());
  QCOMPARE(combo6->count(), 0);

  const QString xl = series[1];
  const QStringList codes =
      Distinct(3, [&](const Row& r) { return Q(r[1]) == lb && Q(r[2]) == xl; });
  Pick(combo5, 1);
  QCOMPARE(Entries(combo6), codes);
  QVERIFY(combo6->currentText().isEmpty());
  QCOMPARE(PropertyTexts(form), kEmptyProperties);

  const QString dh = codes.last();
  PickText(combo6, dh);
  const auto rows = ProfileRows();
  const Row* row = FirstRowOf(rows, lb, xl, dh);
  QVERIFY(row != nullptr);
  QCOMPARE(PropertyTexts(form), PropertiesOf(*row));
  QCOMPARE(label31->text(), Q((*row)[0]));

  // Picking the series again: back to the series stage.
  Pick(combo5, 0);
  QCOMPARE(Entries(combo6),
           Distinct(3, [&](const Row& r) { return Q(r[1]) == lb && Q(r[2]) == series[0]; }));
  QCOMPARE(PropertyTexts(form), kEmptyProperties);
  QVERIFY(label31->text().isEmpty());

  // Picking a category again: back to the category stage.
  PickText(combo6, combo6->itemText(0));
  QVERIFY(!label31->text().isEmpty());
  Pick(combo4, 1);
  const QString lb2 = combo4->itemText(1);
  QCOMPARE(Entries(combo5), Distinct(2, [&](const Row& r) { return Q(r[1]) == lb2; }));
  QCOMPARE(combo6->count(), 0);
  QVERIFY(combo6->currentText().isEmpty());
  QCOMPARE(PropertyTexts(form), kEmptyProperties);
  QVERIFY(label31->text().isEmpty());
  QVERIFY(capture_->messages.empty());
}

void ProfileEditorFormTest::typingIntoAListRefillsNothing() {
  MainForm main;
  ProfileEditorForm* form = Open(main);
  auto* combo4 = Child<QComboBox>(form, "Combo4");
  auto* combo5 = Child<QComboBox>(form, "Combo5");
  Pick(combo4, 0);
  const QStringList series = Entries(combo5);
  QVERIFY(!series.isEmpty());

  TypeInto(combo4, QStringLiteral("另一类别"));
  QCOMPARE(Entries(combo5), series);
  combo4->setEditText(QStringLiteral("程序设定"));
  QCOMPARE(Entries(combo5), series);
  // The typed text is no new entry.
  QVERIFY(!Entries(combo4).contains(QStringLiteral("另一类别")));
  QCOMPARE(combo4->currentText(), QStringLiteral("程序设定"));

  // Typing another entry's full text and pressing Enter is typing too: the
  // series list is not refilled for that category.
  QVERIFY(combo4->count() > 1);
  const QString other = combo4->itemText(1);
  TypeInto(combo4, other);
  QTest::keyClick(combo4->lineEdit(), Qt::Key_Return);
  QTest::keyClick(combo4->lineEdit(), Qt::Key_Enter);
  QCOMPARE(combo4->currentText(), other);
  QCOMPARE(Entries(combo5), series);
}

void ProfileEditorFormTest::addStoresProfileAndRefillsSeries() {
  MainForm main;
  ProfileEditorForm* form = Open(main);
  auto* combo4 = Child<QComboBox>(form, "Combo4");
  auto* combo5 = Child<QComboBox>(form, "Combo5");
  auto* combo6 = Child<QComboBox>(form, "Combo6");
  const QString lb = combo4->itemText(0);
  Pick(combo4, 0);
  const QStringList seriesBefore = Entries(combo5);
  const size_t rowsBefore = ProfileRows().size();

  TypeInto(combo5, QStringLiteral("新增系列 A"));
  TypeInto(combo6, QStringLiteral("75×45×2.0"));
  const QStringList values = {"70000", "85.5", "30.12", "8.03", "49.6", "4", "5.01"};
  EnterProperties(form, values);
  Click(form, "Command9");
  ExpectOneMessage(QStringLiteral("记录添加成功!"), QStringLiteral("系统提示"),
                   MessageIcon::Information);

  // One new row with a new record number, the ten values as typed.
  const auto rows = ProfileRows();
  QCOMPARE(rows.size(), rowsBefore + 1);
  const Row* row = FirstRowOf(rows, lb, QStringLiteral("新增系列 A"), QStringLiteral("75×45×2.0"));
  QVERIFY(row != nullptr);
  QCOMPARE(PropertiesOf(*row), values);
  QCOMPARE(Q(rows.back()[0]), Q((*row)[0]));

  // The boxes keep their values, so that a similar profile is one edit
  // away; the lists show the new series and code; no stored profile is
  // loaded, so there is nothing to modify or delete.
  QCOMPARE(combo4->currentText(), lb);
  QCOMPARE(Entries(combo5), QStringList(seriesBefore) << QStringLiteral("新增系列 A"));
  QCOMPARE(combo5->currentText(), QStringLiteral("新增系列 A"));
  QCOMPARE(Entries(combo6), QStringList{QStringLiteral("75×45×2.0")});
  QCOMPARE(combo6->currentText(), QStringLiteral("75×45×2.0"));
  QCOMPARE(PropertyTexts(form), values);
  QVERIFY(Child<QLabel>(form, "Label31")->text().isEmpty());
  QVERIFY(!Child<QPushButton>(form, "Command10")->isEnabled());
  QVERIFY(!Child<QPushButton>(form, "Command11")->isEnabled());

  // One edit, one more add: a second, similar profile.
  TypeInto(combo6, QStringLiteral("75×45×2.5"));
  Click(form, "Command9");
  QCOMPARE(ProfileRows().size(), rowsBefore + 2);
  QCOMPARE(Entries(combo6), QStringList({"75×45×2.0", "75×45×2.5"}));
}

void ProfileEditorFormTest::newCategoryIsListedAtOnce() {
  MainForm main;
  QPointer<ProfileEditorForm> form = Open(main);
  TypeInto(Child<QComboBox>(form, "Combo4"), QStringLiteral("塑钢型材"));
  TypeInto(Child<QComboBox>(form, "Combo5"), QStringLiteral("60系列"));
  TypeInto(Child<QComboBox>(form, "Combo6"), QStringLiteral("S60-1"));
  EnterProperties(form, {"2400", "30", "40.5", "10.1", "15", "2.5", "6.2"});
  Click(form, "Command9");
  ExpectOneMessage(QStringLiteral("记录添加成功!"), QStringLiteral("系统提示"),
                   MessageIcon::Information);
  QCOMPARE(Entries(Child<QComboBox>(form, "Combo4")).count(QStringLiteral("塑钢型材")), 1);
  QCOMPARE(Entries(Child<QComboBox>(form, "Combo5")), QStringList{QStringLiteral("60系列")});

  // The close box unloads; the next opening lists it as well.
  main.ProfileEditorHost().SubWindow()->close();
  QTRY_VERIFY(form.isNull());
  ProfileEditorForm* fresh = main.ShowProfileEditor();
  auto* combo4 = Child<QComboBox>(fresh, "Combo4");
  QCOMPARE(Entries(combo4).count(QStringLiteral("塑钢型材")), 1);
  QCOMPARE(Entries(combo4), Distinct(1, [](const Row&) { return true; }));
  PickProfile(fresh, QStringLiteral("塑钢型材"), QStringLiteral("60系列"),
              QStringLiteral("S60-1"));
  QCOMPARE(PropertyTexts(fresh), QStringList({"2400", "30", "40.5", "10.1", "15", "2.5", "6.2"}));
}

void ProfileEditorFormTest::addWithUnusableNumberReportsError() {
  MainForm main;
  ProfileEditorForm* form = Open(main);
  const size_t rowsBefore = ProfileRows().size();
  Pick(Child<QComboBox>(form, "Combo4"), 0);
  const QStringList series = Entries(Child<QComboBox>(form, "Combo5"));
  TypeInto(Child<QComboBox>(form, "Combo5"), QStringLiteral("错误系列"));
  TypeInto(Child<QComboBox>(form, "Combo6"), QStringLiteral("E1"));
  const QStringList values = {"70000", "八十五", "30.12", "8.03", "49.6", "4", "5.01"};
  EnterProperties(form, values);
  Click(form, "Command9");
  ExpectEditError();
  QCOMPARE(ProfileRows().size(), rowsBefore);
  // The controls keep their contents for a correction.
  QCOMPARE(PropertyTexts(form), values);
  QCOMPARE(Child<QComboBox>(form, "Combo5")->currentText(), QStringLiteral("错误系列"));
  QCOMPARE(Entries(Child<QComboBox>(form, "Combo5")), series);

  // Corrected, the same add succeeds.
  auto* text12 = Child<QLineEdit>(form, "Text12");
  text12->clear();
  QTest::keyClicks(text12, QStringLiteral("85.5"));
  Click(form, "Command9");
  ExpectOneMessage(QStringLiteral("记录添加成功!"), QStringLiteral("系统提示"),
                   MessageIcon::Information);
  QCOMPARE(ProfileRows().size(), rowsBefore + 1);
}

void ProfileEditorFormTest::modifyAndDeleteRightAfterOpeningReportError() {
  MainForm main;
  ProfileEditorForm* form = Open(main);
  const auto before = ProfileRows();
  // Even with texts in every control, no record number names a row: the
  // two buttons wait for a picked profile.
  TypeInto(Child<QComboBox>(form, "Combo4"), QString::fromStdString(before[0][1]));
  TypeInto(Child<QComboBox>(form, "Combo5"), QString::fromStdString(before[0][2]));
  TypeInto(Child<QComboBox>(form, "Combo6"), QString::fromStdString(before[0][3]));
  EnterProperties(form, {"1", "2", "3", "4", "5", "6", "7"});
  QVERIFY(!Child<QPushButton>(form, "Command11")->isEnabled());
  QVERIFY(!Child<QPushButton>(form, "Command10")->isEnabled());
  Click(form, "Command11");
  Click(form, "Command10");
  QVERIFY(capture_->messages.empty());
  QVERIFY(ProfileRows() == before);
  // Picked, they act; picking in an earlier list lets go of it again.
  PickProfile(form, Q(before[0][1]), Q(before[0][2]), Q(before[0][3]));
  QVERIFY(Child<QPushButton>(form, "Command11")->isEnabled());
  QVERIFY(Child<QPushButton>(form, "Command10")->isEnabled());
  PickText(Child<QComboBox>(form, "Combo5"), Q(before[0][2]));
  QVERIFY(!Child<QPushButton>(form, "Command11")->isEnabled());
  QVERIFY(!Child<QPushButton>(form, "Command10")->isEnabled());

  // A profile deleted elsewhere after it was picked: the edit error path.
  PickProfile(form, Q(before[0][1]), Q(before[0][2]), Q(before[0][3]));
  QVERIFY(nq::db::DeleteProfile(before[0][0]));
  Click(form, "Command11");
  ExpectEditError();
}

void ProfileEditorFormTest::modifyRewritesThePickedRow() {
  MainForm main;
  ProfileEditorForm* form = Open(main);
  auto* combo6 = Child<QComboBox>(form, "Combo6");
  const Row target = ProfileRows()[2];
  PickProfile(form, Q(target[1]), Q(target[2]), Q(target[3]));
  QCOMPARE(Child<QLabel>(form, "Label31")->text(), Q(target[0]));
  const QStringList codes = Entries(combo6);

  TypeInto(combo6, Q(target[3]) + QStringLiteral("改"));
  const QStringList values = {"72000", "90", "16.5", "5.5", "52", "3.4", "3.3"};
  EnterProperties(form, values);
  Click(form, "Command11");
  ExpectOneMessage(QStringLiteral("记录修改成功!"), QStringLiteral("系统提示"),
                   MessageIcon::Information);

  auto stored = nq::db::ProfileById(target[0]);
  QVERIFY(stored && stored.value->has_value());
  const auto& cells = **stored.value;
  QCOMPARE(Q(cells[1]), Q(target[1]));
  QCOMPARE(Q(cells[2]), Q(target[2]));
  QCOMPARE(Q(cells[3]), Q(target[3]) + QStringLiteral("改"));
  for (int k = 0; k < 7; ++k) QCOMPARE(Q(cells[4 + k]), values[k]);
  // The code list shows the new code in place of the old one; the
  // controls as they were.
  QStringList newCodes = codes;
  newCodes.replace(newCodes.indexOf(Q(target[3])), Q(target[3]) + QStringLiteral("改"));
  const QStringList listed = Entries(combo6);
  QCOMPARE(QSet<QString>(listed.begin(), listed.end()),
           QSet<QString>(newCodes.begin(), newCodes.end()));
  QCOMPARE(combo6->currentText(), Q(target[3]) + QStringLiteral("改"));
  QCOMPARE(PropertyTexts(form), values);
  QCOMPARE(Child<QLabel>(form, "Label31")->text(), Q(target[0]));
}

void ProfileEditorFormTest::modifyMovesProfileToTypedCategory() {
  MainForm main;
  ProfileEditorForm* form = Open(main);
  const Row target = ProfileRows()[5];
  PickProfile(form, Q(target[1]), Q(target[2]), Q(target[3]));
  const QStringList categories = Entries(Child<QComboBox>(form, "Combo4"));
  TypeInto(Child<QComboBox>(form, "Combo4"), QStringLiteral("移入类别"));
  TypeInto(Child<QComboBox>(form, "Combo5"), QStringLiteral("移入系列"));
  Click(form, "Command11");
  ExpectOneMessage(QStringLiteral("记录修改成功!"), QStringLiteral("系统提示"),
                   MessageIcon::Information);
  auto found = nq::db::FindProfile("移入类别", "移入系列", target[3]);
  QVERIFY(found && found.value->has_value());
  QCOMPARE(Q((*found.value)->id), Q(target[0]));
  // The category list shows the new category at once, in the database's
  // order.
  QCOMPARE(Entries(Child<QComboBox>(form, "Combo4")),
           Distinct(1, [](const Row&) { return true; }));
  QVERIFY(Entries(Child<QComboBox>(form, "Combo4")).contains(QStringLiteral("移入类别")));
  QCOMPARE(Entries(Child<QComboBox>(form, "Combo4")).size(), categories.size() + 1);
}

void ProfileEditorFormTest::modifyWithUnusableNumberLeavesRowAlone() {
  MainForm main;
  ProfileEditorForm* form = Open(main);
  const Row target = ProfileRows()[3];
  PickProfile(form, Q(target[1]), Q(target[2]), Q(target[3]));
  auto* text16 = Child<QLineEdit>(form, "Text16");
  text16->clear();  // an empty wall thickness
  Click(form, "Command11");
  ExpectEditError();
  auto stored = nq::db::ProfileById(target[0]);
  QVERIFY(stored && stored.value->has_value());
  for (int c = 0; c < 11; ++c) QCOMPARE(Q((**stored.value)[c]), Q(target[c]));
  QVERIFY(text16->text().isEmpty());
}

void ProfileEditorFormTest::deleteAsksNamingTheProfile() {
  MainForm main;
  ProfileEditorForm* form = Open(main);
  const Row target = ProfileRows()[1];
  PickProfile(form, Q(target[1]), Q(target[2]), Q(target[3]));
  const QStringList shown = PropertyTexts(form);
  const QStringList codes = Entries(Child<QComboBox>(form, "Combo6"));
  const QString question = QStringLiteral("确实要删除型材“%1 %2 %3”(序号 %4)吗?删除后不能恢复。")
                               .arg(Q(target[1]), Q(target[2]), Q(target[3]), Q(target[0]));

  // "否": nothing happens.
  capture_->answer = false;
  Click(form, "Command10");
  QCOMPARE(capture_->questions, std::vector<QString>{question});
  QVERIFY(capture_->messages.empty());
  auto kept = nq::db::ProfileById(target[0]);
  QVERIFY(kept && kept.value->has_value());

  // "是": deleted.
  capture_->answer = true;
  capture_->questions.clear();
  Click(form, "Command10");
  QCOMPARE(capture_->questions.size(), size_t{1});
  ExpectOneMessage(QStringLiteral("记录删除成功!"), QStringLiteral("系统提示"),
                   MessageIcon::Information);
  auto gone = nq::db::ProfileById(target[0]);
  QVERIFY(gone && !gone.value->has_value());
  // The boxes still show it (it can be added again); it is no longer one to
  // modify or delete, and the code list goes without it.
  QCOMPARE(PropertyTexts(form), shown);
  QVERIFY(Child<QLabel>(form, "Label31")->text().isEmpty());
  QVERIFY(!Child<QPushButton>(form, "Command10")->isEnabled());
  QVERIFY(!Child<QPushButton>(form, "Command11")->isEnabled());
  QStringList left = codes;
  left.removeOne(Q(target[3]));
  QCOMPARE(Entries(Child<QComboBox>(form, "Combo6")), left);
}

void ProfileEditorFormTest::apostrophesAreOrdinaryCharacters() {
  MainForm main;
  QPointer<ProfileEditorForm> form = Open(main);
  const QString lb = QStringLiteral("O'Neil's 型材");
  const QString xl = QStringLiteral("'; DROP TABLE xck; --");
  const QString dh = QStringLiteral("D'2");
  TypeInto(Child<QComboBox>(form, "Combo4"), lb);
  TypeInto(Child<QComboBox>(form, "Combo5"), xl);
  TypeInto(Child<QComboBox>(form, "Combo6"), dh);
  EnterProperties(form, {"70000", "85.5", "7.42", "2.97", "49.6", "2.8", "1.8"});
  Click(form, "Command9");
  ExpectOneMessage(QStringLiteral("记录添加成功!"), QStringLiteral("系统提示"),
                   MessageIcon::Information);
  // The refreshed series list found the new series by its category.
  QCOMPARE(Entries(Child<QComboBox>(form, "Combo5")), QStringList{xl});

  Click(form, "Command1");
  QTRY_VERIFY(form.isNull());
  ProfileEditorForm* fresh = main.ShowProfileEditor();
  QVERIFY(Entries(Child<QComboBox>(fresh, "Combo4")).contains(lb));
  PickProfile(fresh, lb, xl, dh);
  QCOMPARE(PropertyTexts(fresh), QStringList({"70000", "85.5", "7.42", "2.97", "49.6", "2.8", "1.8"}));
  QVERIFY(!Child<QLabel>(fresh, "Label31")->text().isEmpty());

  auto* text11 = Child<QLineEdit>(fresh, "Text11");
  text11->setText(QStringLiteral("69000"));
  Click(fresh, "Command11");
  ExpectOneMessage(QStringLiteral("记录修改成功!"), QStringLiteral("系统提示"),
                   MessageIcon::Information);
  auto found = nq::db::FindProfile(lb.toStdString(), xl.toStdString(), dh.toStdString());
  QVERIFY(found && found.value->has_value());
  QCOMPARE(Q((*found.value)->E), QStringLiteral("69000"));

  Click(fresh, "Command10");
  ExpectOneMessage(QStringLiteral("记录删除成功!"), QStringLiteral("系统提示"),
                   MessageIcon::Information);
  found = nq::db::FindProfile(lb.toStdString(), xl.toStdString(), dh.toStdString());
  QVERIFY(found && !found.value->has_value());
  QVERIFY(!ProfileRows().empty());
}

void ProfileEditorFormTest::codeMatchingNoRowLeavesBoxesEmpty() {
  MainForm main;
  ProfileEditorForm* form = Open(main);
  auto* combo4 = Child<QComboBox>(form, "Combo4");
  Pick(combo4, 0);
  Pick(Child<QComboBox>(form, "Combo5"), 0);
  // The category text no longer matches the listed codes.
  TypeInto(combo4, QStringLiteral("不存在的类别"));
  Pick(Child<QComboBox>(form, "Combo6"), 0);
  QCOMPARE(PropertyTexts(form), kEmptyProperties);
  QVERIFY(Child<QLabel>(form, "Label31")->text().isEmpty());
  QVERIFY(capture_->messages.empty());
  // And modify then has no row to change: its button waits.
  QVERIFY(!Child<QPushButton>(form, "Command11")->isEnabled());
}

// The material is a pick list (empty, 铝合金, 钢, 其他), shown for the
// picked profile, cleared with it, and stored by 添 加 and 修 改: the
// curtain-wall deflection rule takes it for a category such as 钢铝复合.
void ProfileEditorFormTest::materialIsPickedShownAndStored() {
  MainForm main;
  ProfileEditorForm* form = Open(main);
  auto* material = Child<QComboBox>(form, "materialCombo");
  QVERIFY(!material->isEditable());
  QCOMPARE(Entries(material), (QStringList{"", "铝合金", "钢", "其他"}));
  QCOMPARE(material->currentText(), QString());

  const auto rows = ProfileRows();
  const auto steel = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r[1] == "钢型材"; });
  QVERIFY(steel != rows.end());
  PickProfile(form, Q((*steel)[1]), Q((*steel)[2]), Q((*steel)[3]));
  QCOMPARE(material->currentText(), QStringLiteral("钢"));
  PickText(Child<QComboBox>(form, "Combo4"), Q(rows[0][1]));
  QCOMPARE(material->currentText(), QString());

  // A new profile of a composite category, its material picked.
  TypeInto(Child<QComboBox>(form, "Combo4"), QStringLiteral("钢铝复合"));
  TypeInto(Child<QComboBox>(form, "Combo5"), QStringLiteral("幕墙"));
  TypeInto(Child<QComboBox>(form, "Combo6"), QStringLiteral("GL-1"));
  EnterProperties(form, {"206000", "215", "30", "8", "125", "4", "5"});
  PickText(material, QStringLiteral("钢"));
  Click(form, "Command9");
  ExpectOneMessage(QStringLiteral("记录添加成功!"), QStringLiteral("系统提示"),
                   MessageIcon::Information);
  auto added = nq::db::FindProfile("钢铝复合", "幕墙", "GL-1");
  QVERIFY(added && added.value->has_value());
  QCOMPARE(Q((*added.value)->material), QStringLiteral("钢"));

  // Picked again, changed to 其他 and modified.
  capture_->messages.clear();
  PickProfile(form, QStringLiteral("钢铝复合"), QStringLiteral("幕墙"), QStringLiteral("GL-1"));
  QCOMPARE(material->currentText(), QStringLiteral("钢"));
  PickText(material, QStringLiteral("其他"));
  Click(form, "Command11");
  ExpectOneMessage(QStringLiteral("记录修改成功!"), QStringLiteral("系统提示"),
                   MessageIcon::Information);
  auto modified = nq::db::FindProfile("钢铝复合", "幕墙", "GL-1");
  QVERIFY(modified && modified.value->has_value());
  QCOMPARE(Q((*modified.value)->material), QStringLiteral("其他"));
}

void ProfileEditorFormTest::closeButtonUnloads() {
  MainForm main;
  QPointer<ProfileEditorForm> form = Open(main);
  Pick(Child<QComboBox>(form, "Combo4"), 0);
  Click(form, "Command1");
  QTRY_VERIFY(form.isNull());
  QVERIFY(!main.ProfileEditorHost().IsLoaded());
  // Closing the editor does not close the connection.
  QVERIFY(nq::db::IsConnectionOpen());
  ProfileEditorForm* fresh = main.ShowProfileEditor();
  QVERIFY(Child<QComboBox>(fresh, "Combo4")->currentText().isEmpty());
  QCOMPARE(Child<QComboBox>(fresh, "Combo5")->count(), 0);
}

void ProfileEditorFormTest::unopenableDatabaseLeavesWindowUsable() {
  // A damaged database file in place of the real one.
  const std::string path = nq::DatabasePath();
  const std::string saved = path + ".saved";
  nq::db::CloseConnection();
  QCOMPARE(std::rename(path.c_str(), saved.c_str()), 0);
  {
    FILE* file = std::fopen(path.c_str(), "wb");
    QVERIFY(file != nullptr);
    std::fputs("this is not a database file, just text\n", file);
    std::fclose(file);
  }

  {
    MainForm main;
    QPointer<ProfileEditorForm> form = Open(main);
    QVERIFY(form);
    QCOMPARE(capture_->messages.size(), size_t{1});
    QCOMPARE(capture_->messages[0].title, QStringLiteral("运行提示"));
    QVERIFY(capture_->messages[0].icon == MessageIcon::Exclamation);
    capture_->messages.clear();
    QCOMPARE(Child<QComboBox>(form, "Combo4")->count(), 0);

    // The buttons answer through the error path; the close button works.
    TypeInto(Child<QComboBox>(form, "Combo4"), QStringLiteral("类别"));
    Click(form, "Command9");
    ExpectEditError();
    QVERIFY(!Child<QPushButton>(form, "Command10")->isEnabled());
    Click(form, "Command1");
    QTRY_VERIFY(form.isNull());
  }

  nq::db::CloseConnection();
  QCOMPARE(std::rename(saved.c_str(), path.c_str()), 0);
  const nq::Status opened = nq::db::EnsureConnectionOpen();
  QVERIFY2(opened, opened.error.c_str());
}

QTEST_MAIN(ProfileEditorFormTest)
#include "profile_editor_form_test.moc"
