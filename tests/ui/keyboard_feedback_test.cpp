// The windows as a designer works them: Tab in reading order, Enter and
// Esc, read-only result boxes, a refusal's mark and focus, failed checks in
// red, the member kind's boxes, the profile grid's sort, filter and refresh,
// the remembered picks, the region type-ahead, and the report output's
// feedback while the word processor starts.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <memory>
#include <string>
#include <vector>

#include "core/app_directory.h"
#include "core/ini_file.h"
#include "core/report_writer.h"
#include "data/database.h"
#include "ui/form_controls.h"
#include "ui/main_form.h"
#include "ui/manual_form.h"
#include "ui/member_form.h"
#include "ui/profile_editor_form.h"
#include "ui/report_output.h"
#include "ui/wind_form.h"
#include "ui_test_support.h"

using namespace nq::ui;
using nq::ui::test::Child;
using nq::ui::test::Click;
using nq::ui::test::MessageCapture;
using nq::ui::test::Retype;

namespace {

// The named control that holds the focus (a list's edit field counts as
// the list).
QString FocusName() {
  // Climbs from the focused widget to the first ancestor with a name of its own. An editable list
  // gives the focus to its inner edit field, and names beginning with "qt_" belong to Qt's own
  // inner widgets, so both are passed over until the control's name is reached. Without a focused
  // widget the loop does not run and the result is an empty string.
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
      return w->objectName();
    }
  }
  return {};
}

// The names the focus visits from `first` on, pressing Tab `count` times.
QStringList TabWalk(QWidget* first, int count) {
  // The focus must land on a widget before the first key goes out, because each Tab is sent to
  // whatever holds the focus at that moment. The list starts with the name of `first`, so the
  // result holds count + 1 names.
  first->setFocus(Qt::TabFocusReason);
  QStringList names{FocusName()};
  for (int i = 0; i < count; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    names << FocusName();
  }
  return names;
}

// Of `names`, the controls of `form` that Tab stops at now: enabled,
// visible, and of a group of option buttons only the one checked.
QStringList Reachable(QWidget* form, const QStringList& names) {
  QStringList out;
  for (const QString& name : names) {
    // A name the form does not have is skipped in silence, so one order list can name controls
    // that are disabled or hidden in the current state.
    auto* w = form->findChild<QWidget*>(name);
    if (!w || !w->isEnabled() || !w->isVisible()) continue;
    // Tab enters an exclusive group of option buttons at the checked one; the arrow keys move
    // between the others.
    if (auto* option = qobject_cast<QRadioButton*>(w); option && !option->isChecked()) continue;
    out << name;
  }
  return out;
}

// Inputs of the parameter window that pass.
void EnterGoodWindInputs(WindForm* wind) {
  // Text goes in by setText, without key events. Tests that need a wind result call this first and
  // then press Command1 or Enter.
  Child<QLineEdit>(wind, "Text1")->setText("450");
  Child<QLineEdit>(wind, "Text2")->setText("1.2");
  Child<QLineEdit>(wind, "Text3")->setText("30");
  Child<QLineEdit>(wind, "Text4")->setText("1200");
  Child<QLineEdit>(wind, "Text5")->setText("1500");
}

// The texts of a column in the rows shown (the filter leaves the others
// out of the grid).
// Wsk1 1200, Wsk2 900 and Hsk 1500 mm typed into the member window.
void TypeVerticalDimensions(MemberForm* member) {
  // These are the boxes of the vertical member, so Option1 has to be the chosen kind; with Option2
  // they are disabled.
  Retype(member, "Text8", "1200");
  Retype(member, "Text9", "900");
  Retype(member, "Text10", "1500");
}

QStringList GridColumn(const nq::ui::ProfileGrid* grid, int column) {
  QStringList texts;
  for (int r = 0; r < grid->rowCount(); ++r) texts << grid->text(r, column);
  return texts;
}

// The colour the result box draws the text at `position` in.
QColor ColourAt(const QPlainTextEdit* box, int position) {
  QTextCursor cursor(box->document());
  // charFormat() gives the format of the character before the cursor, so the cursor goes one past
  // the character asked for. For position 0 it stands at 1 and reads the first character. Text
  // without a foreground of its own is drawn in the box's palette colour, which is the fallback
  // below.
  cursor.setPosition(position + 1);
  const QTextCharFormat format = cursor.charFormat();
  return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                          : box->palette().color(QPalette::Text);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase once at the
// start and init and cleanup around every test and every data row. Each test gets a new main
// window, but the message capture, the database and the settings file stay for the whole run, so
// what one test stores there can reach the next.
class KeyboardFeedbackTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void tabFollowsReadingOrderThenButtons_data();
  void tabFollowsReadingOrderThenButtons();
  void enterCalculatesAndEscCloses();
  void enterOnAFocusedButtonPressesThatOne();
  void resultBoxesAreReadOnlyButCopyable();
  void windRefusalMarksFocusesAndStopsTheMemberCheck();
  void memberRefusalMarksTheBoxOrTheGridCell();
  void failuresRedByTheChecksTheLinesState();
  void failedMemberCheckShowsInRed();
  void memberKindEnablesItsOwnBoxes();
  void gridSortsByAHeaderClick();
  void gridFiltersByCategorySeriesOrCode();
  void gridShowsTheEditorsChangesAtOnce();
  void leavingAListWithAnEntrysTextPicksNothing();
  void picksAreRememberedWithTheBoxes();
  void regionTypeAheadFindsAnyPartOfTheName();
  void outputShowsBusyCursorAndStatusWhileStarting();
  void wordProcessorThatFailsToStartIsReported();

 private:
  // Made once in initTestCase and emptied before each test, so message counts start from 0.
  std::unique_ptr<MessageCapture> capture_;
  // Owns the windows of the running test. Raw form pointers taken from it dangle after a reset and
  // must be fetched again.
  std::unique_ptr<MainForm> main_;
};

void KeyboardFeedbackTest::initTestCase() {
  nq::ui::test::UseFreshDataHome();
  // QVERIFY returns from the function on failure, so the steps below run only when this one has
  // succeeded.
  QVERIFY(nq::ui::test::RememberEdition2001());
  capture_ = std::make_unique<MessageCapture>();
  const nq::Status opened = nq::db::EnsureConnectionOpen();
  QVERIFY2(opened, opened.error.c_str());
}

void KeyboardFeedbackTest::init() {
  capture_->messages.clear();
  capture_->questions.clear();
  capture_->answer = true;
  main_ = std::make_unique<MainForm>();
  main_->Start();
  // The window has to be on screen and active before a test starts: QApplication::focusWidget()
  // reports a widget of the active window, and the Tab walks and focus checks depend on it.
  QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
  QApplication::setActiveWindow(main_.get());
}

// Destroys the window before the next init builds another, so that two main windows do not exist
// side by side.
void KeyboardFeedbackTest::cleanup() { main_.reset(); }

void KeyboardFeedbackTest::tabFollowsReadingOrderThenButtons_data() {
  QTest::addColumn<int>("window");  // 0 parameter, 1 member, 2 profile editor
  QTest::addColumn<QStringList>("order");
  // The rows list every stop a window can have, whatever its present state. The test cuts the list
  // down through Reachable: with Option1 checked in the member window, for example, Option2 and
  // the disabled Text5 to Text7 drop out.
  QTest::newRow("parameter window")
      << 0
      << QStringList{"Combo8",        "ComboProvince", "Combo1",   "Text1",    "Combo2",
                     "ComboReturnPeriod", "Text2",     "Text3",    "Check1",   "Check2",
                     "Combo3",        "Text4",    "Text5",    "Combo4",   "Combo5",   "Combo6",
                     "Combo7",        "Combo9",   "Check3",   "safetyClassCombo",
                     "topographyCombo", "etaEdit", "openingCombo", "sillEdit", "ProjectInfoButton",
                     "Command1",      "Command2", "Command3"};
  QTest::newRow("member window")
      << 1
      << QStringList{"Option1", "Option2",   "Text8", "Text9",    "Text10",   "Text5",
                     "Text6",   "Text7",     "Combo1", "FilterBox", "Flex",    "Command1",
                     "Command2", "Command3", "Command4"};
  QTest::newRow("profile editor")
      << 2
      << QStringList{"Combo4",        "Combo5",        "Combo6",         "materialCombo",   "Text11",
                     "Text12",        "Text13",        "Text14",         "Text15",
                     "Text16",        "Text17",        "CommandImport",  "CommandExport",
                     "CommandSection", "Command9",     "Command10",      "Command11",
                     "Command1"};
}

void KeyboardFeedbackTest::tabFollowsReadingOrderThenButtons() {
  QFETCH(int, window);
  QFETCH(QStringList, order);
  // The parameter window is already loaded after Start, so row 0 takes it as it is; the other two
  // rows open their window first.
  ChildForm* form = main_->WindHost().Form();
  if (window == 1) form = main_->ShowMemberFormCentred();
  if (window == 2) form = main_->ShowProfileEditor();
  const QStringList expected = Reachable(form, order);
  // Guards against a hollow pass: if nearly everything were disabled, the comparison would prove
  // little, and first() needs a list that is not empty.
  QVERIFY(expected.size() > 5);
  // One Tab for each expected stop gives one name more than the list. With 20 reachable controls
  // the walk has 21 names: the first 20 must equal the list and the last must be the first control
  // again.
  const QStringList walk = TabWalk(form->findChild<QWidget*>(expected.first()),
                                   static_cast<int>(expected.size()));
  // Every input in reading order, then the buttons, then round again; the
  // result box never.
  QCOMPARE(walk.mid(0, expected.size()), expected);
  QCOMPARE(walk.last(), expected.first());
  // The same name means different things in different windows: Text6 is the result box of the
  // parameter window but an input of the member window.
  QVERIFY(!walk.contains(QStringLiteral("Text6")) || window != 0);
  for (const char* box : {"Text1", "Text6"}) {
    // Searching by type tells the two apart. In the member window Text1 is found as a result box,
    // while Text6 is a line edit and gives null here.
    auto* result = form->findChild<QPlainTextEdit*>(QString::fromLatin1(box));
    if (result) QVERIFY(!walk.contains(result->objectName()));
  }
}

void KeyboardFeedbackTest::enterCalculatesAndEscCloses() {
  auto* wind = static_cast<WindForm*>(main_->WindHost().Form());
  EnterGoodWindInputs(wind);
  auto* height = Child<QLineEdit>(wind, "Text3");
  height->setFocus();
  // Key_Return is the main Enter key; the list below is tried with Key_Enter, the one on the
  // keypad. Both have to calculate.
  QTest::keyClick(height, Qt::Key_Return);
  QVERIFY(capture_->messages.empty());
  QVERIFY(!Child<QPlainTextEdit>(wind, "Text6")->toPlainText().isEmpty());
  QVERIFY(Child<QPushButton>(wind, "Command1")->isDefault());
  // Enter in a list's edit field calculates as well, and picks nothing.
  auto* region = Child<QComboBox>(wind, "Combo1");
  // Emptied first, so that text found afterwards must come from the second calculation and not
  // from the first.
  Child<QPlainTextEdit>(wind, "Text6")->clear();
  QTest::keyClick(region->lineEdit(), Qt::Key_Enter);
  QVERIFY(!Child<QPlainTextEdit>(wind, "Text6")->toPlainText().isEmpty());

  // Esc: the parameter window hides (it keeps its values).
  QTest::keyClick(height, Qt::Key_Escape);
  // Hidden but still loaded: the form object lives on, which is why `height` and `wind` stay valid
  // after Esc.
  QVERIFY(!main_->WindHost().IsVisible());
  QVERIFY(main_->WindHost().IsLoaded());

  // The member window: Enter calculates, Esc hides.
  MemberForm* member = main_->ShowMemberFormCentred();
  TypeVerticalDimensions(member);
  QTest::keyClick(Child<QLineEdit>(member, "Text10"), Qt::Key_Return);
  QVERIFY(capture_->messages.empty());
  QVERIFY(!Child<QPlainTextEdit>(member, "Text1")->toPlainText().isEmpty());
  QTest::keyClick(Child<QLineEdit>(member, "Text8"), Qt::Key_Escape);
  QVERIFY(!main_->MemberHost().IsVisible());

  // The profile editor and the manual close on Esc.
  QPointer<ProfileEditorForm> editor = main_->ShowProfileEditor();
  // Unlike the two windows above, this one is destroyed on closing. The QPointer turns null when
  // that happens, and QTRY_VERIFY keeps the event loop running until a deferred deletion has been
  // carried out.
  QTest::keyClick(Child<QLineEdit>(editor, "Text11"), Qt::Key_Escape);
  QTRY_VERIFY(editor.isNull());
  QPointer<ManualForm> manual = main_->ShowManual();
  QTest::keyClick(manual->findChild<QWidget*>(QStringLiteral("ManualText")), Qt::Key_Escape);
  QTRY_VERIFY(manual.isNull());
}

void KeyboardFeedbackTest::enterOnAFocusedButtonPressesThatOne() {
  auto* wind = static_cast<WindForm*>(main_->WindHost().Form());
  auto* close = Child<QPushButton>(wind, "Command3");
  close->setFocus();
  // Command1 is the window's default button, so Enter would calculate from most places. With
  // Command3 focused the window must close instead, and the empty result box below shows that no
  // calculation ran as well.
  QTest::keyClick(close, Qt::Key_Return);
  QVERIFY(!main_->WindHost().IsVisible());
  QVERIFY(Child<QPlainTextEdit>(wind, "Text6")->toPlainText().isEmpty());
  QVERIFY(capture_->messages.empty());
}

void KeyboardFeedbackTest::resultBoxesAreReadOnlyButCopyable() {
  auto* wind = static_cast<WindForm*>(main_->WindHost().Form());
  EnterGoodWindInputs(wind);
  Click(wind, "Command1");
  MemberForm* member = main_->ShowMemberFormCentred();
  for (QPlainTextEdit* box :
       {Child<QPlainTextEdit>(wind, "Text6"), Child<QPlainTextEdit>(member, "Text1")}) {
    QVERIFY(box->isReadOnly());
    // Click focus leaves the box out of the Tab order, which is what the Tab walk relies on, yet a
    // user can still click into it to select and copy.
    QCOMPARE(box->focusPolicy(), Qt::ClickFocus);
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
  }
  auto* result = Child<QPlainTextEdit>(wind, "Text6");
  const QString before = result->toPlainText();
  QVERIFY(!before.isEmpty());
  result->setFocus();
  // One key that would insert and one that would delete; both go straight to the box, so read-only
  // mode has to turn them away.
  QTest::keyClicks(result, QStringLiteral("x"));
  QTest::keyClick(result, Qt::Key_Backspace);
  QCOMPARE(result->toPlainText(), before);
  result->selectAll();
  result->copy();
  QCOMPARE(QApplication::clipboard()->text(), before);
}

void KeyboardFeedbackTest::windRefusalMarksFocusesAndStopsTheMemberCheck() {
  auto* wind = static_cast<WindForm*>(main_->WindHost().Form());
  EnterGoodWindInputs(wind);
  Click(wind, "Command1");
  // A good calculation first, so that the later disabled button and empty result are changes
  // caused by the refusal and not the state at the start.
  QVERIFY(Child<QPushButton>(wind, "Command2")->isEnabled());
  MemberForm* member = main_->ShowMemberFormCentred();
  TypeVerticalDimensions(member);
  main_->ShowWindForm();

  auto* height = Child<QLineEdit>(wind, "Text3");
  // "Thirty" in Chinese characters, which does not pass as a number. The parameter window answers
  // it with the message that the value must be greater than 0.
  height->setText(QStringLiteral("三十"));
  // Moves the focus to another box beforehand; otherwise the focus check below could pass just
  // because the height box still had it.
  Child<QWidget>(wind, "Text4")->setFocus();
  Click(wind, "Command1");
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].text, QStringLiteral("“计算处标高”必须大于0,请重新输入!"));
  // The box has the focus and a mark, the old result is gone, no next step.
  QCOMPARE(QApplication::focusWidget(), height);
  QVERIFY(IsMarkedRefused(height));
  // The mark is visible as a background that differs from the application's normal one, and the
  // tooltip keeps the refusal's text after the message is closed.
  QVERIFY(height->palette().color(QPalette::Base) != QApplication::palette().color(QPalette::Base));
  QCOMPARE(height->toolTip(), capture_->messages[0].text);
  QVERIFY(Child<QPlainTextEdit>(wind, "Text6")->toPlainText().isEmpty());
  QVERIFY(!Child<QPushButton>(wind, "Command2")->isEnabled());

  // The member window does not go on with the previous wind load.
  capture_->messages.clear();
  // The member's own dimensions are valid here, so the single message can only be about the wind
  // load. It names the parameter window as the place to go.
  Click(member, "Command1");
  QCOMPARE(capture_->messages.size(), size_t{1});
  QVERIFY(capture_->messages[0].text.contains(QStringLiteral("参数设定与玻璃校核")));
  QVERIFY(!Child<QPushButton>(member, "Command3")->isEnabled());

  // Typing takes the mark away; a good calculation lets both go on.
  capture_->messages.clear();
  // clear() empties the box without counting as typing; the characters after it arrive as key
  // events, the way a user enters them.
  height->clear();
  QTest::keyClicks(height, QStringLiteral("30"));
  QVERIFY(!IsMarkedRefused(height));
  QCOMPARE(height->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
  Click(wind, "Command1");
  QVERIFY(capture_->messages.empty());
  QVERIFY(Child<QPushButton>(wind, "Command2")->isEnabled());
  Click(member, "Command1");
  QVERIFY(capture_->messages.empty());
  QVERIFY(Child<QPushButton>(member, "Command3")->isEnabled());
}

void KeyboardFeedbackTest::memberRefusalMarksTheBoxOrTheGridCell() {
  // Puts a wind load straight into the session, so the member check can run without a calculation
  // in the parameter window.
  main_->Session().wind.designWk = 0.85f;
  MemberForm* member = main_->ShowMemberFormCentred();
  TypeVerticalDimensions(member);
  Click(member, "Command1");
  QVERIFY(capture_->messages.empty());
  // Proves that the output button was enabled, so finding it disabled after the refusal means
  // something.
  QVERIFY(Child<QPushButton>(member, "Command3")->isEnabled());

  // A dimension: its box.
  Retype(member, "Text10", "0");
  Click(member, "Command1");
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].text, QStringLiteral("“竖向Hsk”必须大于0,请重新输入!"));
  QCOMPARE(FocusName(), QStringLiteral("Text10"));
  QVERIFY(IsMarkedRefused(Child<QWidget>(member, "Text10")));
  QVERIFY(Child<QPlainTextEdit>(member, "Text1")->toPlainText().isEmpty());
  QVERIFY(!Child<QPushButton>(member, "Command3")->isEnabled());
  // The refusal also withdraws the main window's permission to export, not just the button in this
  // form.
  QVERIFY(!main_->CanExportReport());

  // The horizontal member names its own Hsk.
  capture_->messages.clear();
  QTest::mouseClick(Child<QRadioButton>(member, "Option2"), Qt::LeftButton);
  // The boxes before and after Text6 get valid values, so the refusal must pick out the middle
  // one. Text that is no number gets a different message here than a zero does.
  Retype(member, "Text5", "1500");
  Retype(member, "Text6", "abc");
  Retype(member, "Text7", "900");
  Click(member, "Command1");
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].text, QStringLiteral("“横向Hsk”不是有效的数字,请重新输入!"));
  QCOMPARE(FocusName(), QStringLiteral("Text6"));

  // A profile value: the grid, at that cell of the chosen row.
  capture_->messages.clear();
  Retype(member, "Text6", "2100");
  // The values stand in the grid's column order, starting with an empty id. Index 5 is the
  // strength, set to 0, so this profile is refused although its other values are above 0.
  QVERIFY(nq::db::AddProfile({"", "铝合金型材", "零值系列", "Z-0", "70000", "0", "10", "4",
                              "49.6", "2", "3"}));
  // The profile went into the database directly, not through the editor, so the grid has to be
  // told to load again. The new row is then the last one.
  member->RefreshProfiles();
  auto* grid = Child<nq::ui::ProfileGrid>(member, "Flex");
  const int row = grid->rowCount() - 1;
  QCOMPARE(grid->text(row, 3), QStringLiteral("Z-0"));
  // Starts in column 1 on purpose: the refusal must keep the row but move the current cell to
  // column 5, the strength.
  grid->setCurrentCell(row, 1);
  Click(member, "Command1");
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].text, QStringLiteral("“强度设计值”必须大于0,请重新输入!"));
  QCOMPARE(FocusName(), QStringLiteral("Flex"));
  QCOMPARE(grid->currentRow(), row);
  QCOMPARE(grid->currentColumn(), 5);
  QVERIFY(IsMarkedRefused(grid));
}

void KeyboardFeedbackTest::failuresRedByTheChecksTheLinesState() {
  // The colour comes from what each line states, not from its words: a
  // note that mentions 不满足 states no check, a comparison that fails is
  // red without any verdict word.
  using nq::calc::LineKind;
  using nq::calc::StatedCheck;
  // A line's checks are listed apart from its text. A line with an empty list states no check and
  // stays blue whatever its words say.
  const std::vector<StatedCheck> glass = {{"glass-strength", 1}};
  const std::vector<StatedCheck> deflection = {{"member-deflection-ratio", std::nullopt},
                                               {"member-deflection", std::nullopt}};
  // Each entry holds kind, a number, text, stated checks and whether they pass, then the expected
  // colour. The Du/Umax line is the telling one: it has no verdict word and a first comparison
  // that holds, but Umax=25.00 exceeds 20 and its pass flag is false, so it must be red. The note
  // with 不满足 has no checks and must stay blue.
  const struct {
    nq::calc::ReportLine line;
    bool red;
  } lines[] = {
      {{LineKind::kValue, 0, "风荷载标准值:Wk=1.105kN/m^2", {}, true}, false},
      {{LineKind::kBlank, 0, "", {}, true}, false},
      {{LineKind::kVerdict, 0, "玻璃的强度:σw=33.576N/mm^2＞fg=28.000N/mm^2玻璃的强度不能满足!", glass, false},
       true},
      {{LineKind::kVerdict, 0, "玻璃的强度:σw=18.278N/mm^2≤fg=28.000N/mm^2玻璃的强度满足!", glass, true},
       false},
      {{LineKind::kValue, 0, "Du=0.0069≤1/130=0.0077但Umax=25.00＞[U]=20mm", deflection, false}, true},
      {{LineKind::kText, 0, "横向杆件的校核早于本次风荷载计算,未列入计算书", {}, true}, false},
      {{LineKind::kText, 0, "注: 不满足时＞限值", {}, true}, false},
      {{LineKind::kVerdict, 0, "挠度满足要求!", deflection, true}, false},
  };
  nq::calc::ReportLines box_lines;
  QStringList expected;
  for (const auto& l : lines) {
    box_lines.push_back(l.line);
    expected << Q(l.line.text);
  }
  QPlainTextEdit box;
  // The normal colour has to be set before the text is shown; lines that do not fail are expected
  // in it.
  SetTextColour(&box, kBlue);
  ShowResultText(&box, box_lines);
  // Positions below are counted in this joined text, so it must match exactly, with the blank line
  // kept as an empty one.
  QCOMPARE(box.toPlainText(), expected.join(QLatin1Char('\n')));
  int at = 0;
  for (const auto& l : lines) {
    const int length = static_cast<int>(Q(l.line.text).size());
    // A blank line has no character whose colour could be read.
    if (length > 0) {
      QVERIFY2(ColourAt(&box, at) == (l.red ? kFailedRed : kBlue), l.line.text.c_str());
      // First and last character are both tested, so a colour that covers only part of a line or
      // spills over from its neighbour is noticed.
      QVERIFY2(ColourAt(&box, at + length - 1) == (l.red ? kFailedRed : kBlue), l.line.text.c_str());
    }
    // One extra for the line break. The first line has 21 characters, so the blank second line
    // starts at 22 and the third at 23.
    at += length + 1;
  }
}

void KeyboardFeedbackTest::failedMemberCheckShowsInRed() {
  // A high wind load on a slender profile: the strength fails.
  main_->Session().wind.designWk = 3.0f;
  MemberForm* member = main_->ShowMemberFormCentred();
  Retype(member, "Text8", "1500");
  Retype(member, "Text9", "1500");
  Retype(member, "Text10", "3000");
  Click(member, "Command1");
  QVERIFY(capture_->messages.empty());
  auto* box = Child<QPlainTextEdit>(member, "Text1");
  const QString text = box->toPlainText();
  // indexOf gives -1 when the sentence is missing; the check below then fails and prints the whole
  // result. In a plain text box an index into the text is also the document position ColourAt
  // needs.
  const int failure = static_cast<int>(text.indexOf(QStringLiteral("杆件强度不能满足!")));
  QVERIFY2(failure >= 0, qPrintable(text));
  QCOMPARE(ColourAt(box, failure), kFailedRed);
  const int pass = static_cast<int>(text.indexOf(QStringLiteral("可以满足!")));
  // Whether another check passes depends on the profile, so the blue sentence is tested only if it
  // is there.
  if (pass >= 0) QCOMPARE(ColourAt(box, pass), kBlue);
}

void KeyboardFeedbackTest::memberKindEnablesItsOwnBoxes() {
  MemberForm* member = main_->ShowMemberFormCentred();
  const char* const vertical[] = {"Text8", "Text9", "Text10"};
  const char* const horizontal[] = {"Text5", "Text6", "Text7"};
  // Switches there and back again, so that re-enabling the first group is tested as well as
  // disabling it.
  for (const bool isVertical : {true, false, true}) {
    QTest::mouseClick(Child<QRadioButton>(member, isVertical ? "Option1" : "Option2"),
                      Qt::LeftButton);
    for (const char* name : vertical) QCOMPARE(Child<QWidget>(member, name)->isEnabled(), isVertical);
    for (const char* name : horizontal) {
      QCOMPARE(Child<QWidget>(member, name)->isEnabled(), !isVertical);
    }
  }
  for (const char* name : {"Text8", "Text9", "Text10", "Text5", "Text6", "Text7"}) {
    // Each input has a unit label named after it, such as Text8Unit. The pointer from qPrintable
    // is valid only until the end of this statement, so it goes straight into the call.
    QCOMPARE(Child<QLabel>(member, qPrintable(QString::fromLatin1(name) + "Unit"))->text(),
             QStringLiteral("mm"));
  }
}

void KeyboardFeedbackTest::gridSortsByAHeaderClick() {
  MemberForm* member = main_->ShowMemberFormCentred();
  auto* grid = Child<nq::ui::ProfileGrid>(member, "Flex");
  // The id identifies the profile; its row number changes with every sort.
  const QString currentId = grid->text(grid->currentRow(), 0);
  QHeaderView* header = grid->horizontalHeader();
  const auto clickHeader = [header](int column) {
    // The middle of the header section, in the viewport's coordinates: a section that begins at
    // 300 and is 80 wide is clicked at 340. Staying off the edges matters, because a press there
    // would start resizing the column.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  };
  // X轴惯性矩 (column 6): by value, not as text ("100" after "20").
  const auto values = [grid] {
    // Reads the column afresh on each call, in the order the rows have at that moment.
    std::vector<double> v;
    for (const QString& t : GridColumn(grid, 6)) v.push_back(t.toDouble());
    return v;
  };
  clickHeader(6);
  auto ascending = values();
  QVERIFY(std::is_sorted(ascending.begin(), ascending.end()));
  // A column of equal values would count as sorted in both directions; this makes sure there is a
  // real order to test.
  QVERIFY(ascending.front() < ascending.back());
  clickHeader(6);
  auto descending = values();
  // Descending order is ascending order read from the back, hence the reverse iterators.
  QVERIFY(std::is_sorted(descending.rbegin(), descending.rend()));
  // The chosen profile stays chosen.
  QCOMPARE(grid->text(grid->currentRow(), 0), currentId);
  // A text column sorts as text.
  clickHeader(2);
  const QStringList series = GridColumn(grid, 2);
  for (qsizetype i = 1; i < series.size(); ++i) {
    // Neighbours may be equal, since several profiles can share a series.
    QVERIFY(QString::localeAwareCompare(series[i - 1], series[i]) <= 0);
  }
}

void KeyboardFeedbackTest::gridFiltersByCategorySeriesOrCode() {
  main_->Session().wind.designWk = 0.85f;
  MemberForm* member = main_->ShowMemberFormCentred();
  auto* grid = Child<nq::ui::ProfileGrid>(member, "Flex");
  auto* filter = Child<QLineEdit>(member, "FilterBox");
  // Taken apart from the grid, so the expected counts do not depend on the filter being tested.
  const auto rows = nq::ui::test::ProfileRows();
  QVERIFY(grid->currentRow() >= 0);
  const QString picked = grid->text(grid->currentRow(), 0);
  const auto matching = [&rows](const QString& text) {
    int n = 0;
    for (const auto& row : rows) {
      // Columns 1 to 3 are category, series and code. The break counts a row once even if the text
      // occurs in more than one of them.
      for (int c : {1, 2, 3}) {
        if (nq::ui::test::Q(row[static_cast<size_t>(c)]).contains(text, Qt::CaseInsensitive)) {
          ++n;
          break;
        }
      }
    }
    return n;
  };
  // T6 and t6 must give the same rows, 50× tries a character that is not a letter or digit, and 铝
  // is a word from the category.
  for (const QString& text : {QStringLiteral("T6"), QStringLiteral("t6"), QStringLiteral("50×"),
                              QStringLiteral("铝")}) {
    filter->setText(text);
    const int shown = static_cast<int>(GridColumn(grid, 0).size());
    QCOMPARE(shown, matching(text));
    QVERIFY(shown > 0);
    // The filter picks nothing by itself: the profile picked stays current
    // while it is shown, and none is while it is hidden.
    const bool pickedShown = GridColumn(grid, 0).contains(picked);
    // `picked` is read once before the loop, so a profile hidden by one filter text must become
    // current again as soon as a later text shows it.
    QCOMPARE(grid->currentRow() >= 0 ? grid->text(grid->currentRow(), 0) : QString(),
             pickedShown ? picked : QString());
    QVERIFY(Child<QLabel>(member, "FilterCount")->text().startsWith(QString::number(shown)));
  }
  // Nothing matches: no profile to check.
  filter->setText(QStringLiteral("没有这种型材"));
  QVERIFY(GridColumn(grid, 0).isEmpty());
  // With a wind load and valid dimensions in place, the missing profile is the one thing left to
  // refuse.
  TypeVerticalDimensions(member);
  Click(member, "Command1");
  QCOMPARE(capture_->messages.size(), size_t{1});
  QVERIFY(capture_->messages[0].text.contains(QStringLiteral("型材选择")));
  // Emptied, every row again.
  filter->clear();
  QCOMPARE(static_cast<size_t>(GridColumn(grid, 0).size()), rows.size());
}

void KeyboardFeedbackTest::gridShowsTheEditorsChangesAtOnce() {
  MemberForm* member = main_->ShowMemberFormCentred();
  auto* grid = Child<nq::ui::ProfileGrid>(member, "Flex");
  nq::ui::test::ClickRow(grid, 1);
  // Kept by id, since adding and deleting profiles may move the row.
  const QString chosen = grid->text(1, 0);
  const int rows = grid->rowCount();

  ProfileEditorForm* editor = main_->ShowProfileEditor();
  // setEditText enters the names as typed text, because this combination is new and cannot be
  // picked from the lists.
  Child<QComboBox>(editor, "Combo4")->setEditText(QStringLiteral("钢型材"));
  Child<QComboBox>(editor, "Combo5")->setEditText(QStringLiteral("方管"));
  Child<QComboBox>(editor, "Combo6")->setEditText(QStringLiteral("G-40"));
  const char* const values[] = {"206000", "215", "8.5", "4.2", "125", "2", "2.5"};
  for (int k = 0; k < 7; ++k) {
    // The boxes run from Text11 to Text17 in the order of `values`: k = 0 puts 206000 into Text11,
    // k = 1 puts 215 into Text12, the strength, and k = 6 puts 2.5 into Text17.
    Child<QLineEdit>(editor, qPrintable(QStringLiteral("Text%1").arg(11 + k)))
        ->setText(QString::fromLatin1(values[k]));
  }
  Click(editor, "Command9");
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].text, QStringLiteral("记录添加成功!"));
  // The grid in the other window has to grow without any call to RefreshProfiles from here.
  QCOMPARE(grid->rowCount(), rows + 1);
  QVERIFY(GridColumn(grid, 3).contains(QStringLiteral("G-40")));
  QCOMPARE(grid->text(grid->currentRow(), 0), chosen);

  // Modified: the grid shows the new value.
  const auto added = nq::db::FindProfile("钢型材", "方管", "G-40");
  // Two separate questions: whether the lookup itself worked, and whether it found a profile.
  QVERIFY(added && added.value->has_value());
  const QString id = nq::ui::test::Q((*added.value)->id);
  // Typed text is not a pick, so the slot is called directly to load the stored record. Label31
  // then holds its id, which confirms that the change and the deletion below act on the right
  // profile.
  editor->onCodePicked();
  QCOMPARE(Child<QLabel>(editor, "Label31")->text(), id);
  Child<QLineEdit>(editor, "Text12")->setText(QStringLiteral("205"));
  Click(editor, "Command11");
  const QStringList ids = GridColumn(grid, 0);
  // The row is looked up again by id instead of assuming that the profile is the last one. Column
  // 5 must have gone from 215 to 205.
  const int at = static_cast<int>(ids.indexOf(id));
  QVERIFY(at >= 0);
  QCOMPARE(grid->text(at, 5), QStringLiteral("205"));

  // Deleted: gone from the grid.
  Click(editor, "Command10");
  // Back to the count from before the addition, with the profile chosen at the start still
  // current.
  QCOMPARE(grid->rowCount(), rows);
  QVERIFY(!GridColumn(grid, 0).contains(id));
  QCOMPARE(grid->text(grid->currentRow(), 0), chosen);
}

// Typing an entry's text into a list and moving on (Tab, a click on a
// button) is typing, not a pick: nothing after it is emptied.
void KeyboardFeedbackTest::leavingAListWithAnEntrysTextPicksNothing() {
  ProfileEditorForm* editor = main_->ShowProfileEditor();
  auto* category = Child<QComboBox>(editor, "Combo4");
  QVERIFY(category->count() > 0);
  // These two values are the evidence: a real pick in Combo4 would empty what follows it.
  Child<QComboBox>(editor, "Combo5")->setEditText(QStringLiteral("新系列"));
  Child<QLineEdit>(editor, "Text11")->setText(QStringLiteral("70000"));
  category->lineEdit()->setFocus();
  // The text equals the first entry exactly, which is the case where leaving the field could be
  // mistaken for choosing that entry.
  category->setEditText(category->itemText(0));
  QTest::keyClick(category->lineEdit(), Qt::Key_Tab);
  QVERIFY(!category->hasFocus());
  QCOMPARE(Child<QComboBox>(editor, "Combo5")->currentText(), QStringLiteral("新系列"));
  QCOMPARE(Child<QLineEdit>(editor, "Text11")->text(), QStringLiteral("70000"));
  QVERIFY(capture_->messages.empty());
}

void KeyboardFeedbackTest::picksAreRememberedWithTheBoxes() {
  auto* wind = static_cast<WindForm*>(main_->WindHost().Form());
  EnterGoodWindInputs(wind);
  const struct {
    const char* list;
    const char* pick;
  } picks[] = {{"Combo2", "B类"}, {"Combo3", "单片玻璃"}, {"Combo4", "钢化玻璃"}, {"Combo6", "钢化玻璃"}};
  for (const auto& p : picks) {
    auto* list = Child<QComboBox>(wind, p.list);
    // findText gives -1 for an unknown text, which would leave the list without a pick; the
    // comparison after the restart would then fail.
    list->setCurrentIndex(list->findText(QString::fromUtf8(p.pick)));
  }
  auto* region = Child<QComboBox>(wind, "Combo1");
  region->setCurrentIndex(region->findText(QStringLiteral("上海")));
  // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the signal is
  // sent by hand to make this count as a pick.
  emit region->activated(region->currentIndex());
  Click(wind, "Command1");
  QVERIFY(capture_->messages.empty());
  QCOMPARE(nq::ui::test::Q(nq::ReadIniValue(nq::SettingsPath(), "wind", "fcity")),
           QStringLiteral("上海"));

  // The next start shows them again, the region's pressure with it.
  main_.reset();
  // The old window is destroyed before this line. Assigning the new one alone would build it while
  // the old one still existed.
  main_ = std::make_unique<MainForm>();
  main_->Start();
  wind = static_cast<WindForm*>(main_->WindHost().Form());
  QCOMPARE(Child<QComboBox>(wind, "Combo1")->currentText(), QStringLiteral("上海"));
  // EnterGoodWindInputs typed 450, so 550 can only have come from the region 上海.
  QCOMPARE(Child<QLineEdit>(wind, "Text1")->text(), QStringLiteral("550"));
  for (const auto& p : picks) {
    QCOMPARE(Child<QComboBox>(wind, p.list)->currentText(), QString::fromUtf8(p.pick));
  }
  QVERIFY(!Child<QGroupBox>(wind, "Frame5")->isEnabled());  // 单片玻璃: no inner pane

  // A region the database does not hold comes back with an empty pressure.
  nq::WriteIniValue(nq::SettingsPath(), "wind", "fcity", "某新城");
  main_.reset();
  main_ = std::make_unique<MainForm>();
  main_->Start();
  wind = static_cast<WindForm*>(main_->WindHost().Form());
  QCOMPARE(Child<QComboBox>(wind, "Combo1")->currentText(), QStringLiteral("某新城"));
  QVERIFY(Child<QLineEdit>(wind, "Text1")->text().isEmpty());
  // isHidden() asks about the label's own state; isVisible() would also need every parent to be on
  // screen, and this restarted window has not been waited for.
  QVERIFY(!Child<QLabel>(wind, "RegionNote")->isHidden());
  // Blanks the stored picks, because the settings file outlives this test and later main windows
  // would start with them.
  for (const char* key : {"fcity", "terrain", "category", "outer_type", "inner_type"}) {
    nq::WriteIniValue(nq::SettingsPath(), "wind", key, "");
  }
}

void KeyboardFeedbackTest::regionTypeAheadFindsAnyPartOfTheName() {
  auto* wind = static_cast<WindForm*>(main_->WindHost().Form());
  auto* region = Child<QComboBox>(wind, "Combo1");
  QCompleter* finder = region->completer();
  QVERIFY(finder != nullptr);
  // Matching from the start of the name would miss 上海 here, as 海 is its second character.
  QCOMPARE(finder->filterMode(), Qt::MatchContains);
  finder->setCompletionPrefix(QStringLiteral("海"));
  QVERIFY(finder->completionCount() >= 1);
  QStringList found;
  // setCurrentRow returns false past the last proposal, which ends the loop.
  for (int i = 0; finder->setCurrentRow(i); ++i) found << finder->currentCompletion();
  for (const QString& name : found) QVERIFY2(name.contains(QStringLiteral("海")), qPrintable(name));
  QVERIFY(found.contains(QStringLiteral("上海")));
  // Taking a proposal picks the region.
  Child<QLineEdit>(wind, "Text1")->clear();
  // Stands for the user's click on a proposal. Text1 was emptied just before, so the 550 below
  // must have been filled in by the pick.
  emit finder->activated(QStringLiteral("上海"));
  QCOMPARE(region->currentText(), QStringLiteral("上海"));
  QCOMPARE(Child<QLineEdit>(wind, "Text1")->text(), QStringLiteral("550"));
}

void KeyboardFeedbackTest::outputShowsBusyCursorAndStatusWhileStarting() {
  main_->Session().wind.designWk = 0.85f;
  // No wind calculation runs in this test, so the wind part of the report is written by hand for
  // the output to find.
  QVERIFY(nq::WriteReportFile(nq::WindReportPath(), {"一、风荷载计算", ""}));
  MemberForm* member = main_->ShowMemberFormCentred();
  TypeVerticalDimensions(member);
  Click(member, "Command1");
  // A word processor that keeps running: up once the wait is over.
  const QString dir = nq::ui::test::Q(nq::ui::test::MakeTempDir("ui-output"));
  // exec replaces the shell with sleep, so the process started is the one that keeps running, for
  // 5 seconds.
  QVERIFY(nq::ui::test::WriteScript(dir + "/wordproc.sh", "#!/bin/sh\nexec sleep 5\n"));
  QVERIFY(nq::ui::test::SetExportCommand((dir + "/wordproc.sh {file}").toStdString()));
  const int wait = ReportOutput::StartWaitMs();
  // Shorter than the script's 5 seconds, so the program is still alive when the wait ends and
  // counts as started. The setting is static and shared by all outputs, hence the saved value put
  // back at the end.
  ReportOutput::SetStartWaitMs(400);
  Click(member, "Command3");
  // While it starts: the busy cursor, a line in the status bar, no second
  // output.
  QVERIFY(QApplication::overrideCursor() != nullptr);
  // Reached while the program is still starting, which works because the click returns at once and
  // the wait goes on in the event loop.
  QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  QVERIFY(main_->statusBar()->currentMessage().contains(QStringLiteral("正在启动文字处理程序")));
  QVERIFY(!Child<QPushButton>(member, "Command3")->isEnabled());
  QVERIFY(capture_->messages.empty());
  // Then the confirmation, the cursor back, the output ready again.
  QTRY_COMPARE_WITH_TIMEOUT(capture_->messages.size(), size_t{1}, 10000);
  QCOMPARE(capture_->messages[0].text, QStringLiteral("计算书输出成功!"));
  // The override cursor applies to the whole application, so each one set has to be taken back;
  // null means none is left.
  QVERIFY(QApplication::overrideCursor() == nullptr);
  QVERIFY(Child<QPushButton>(member, "Command3")->isEnabled());
  QVERIFY(main_->statusBar()->currentMessage().contains(QStringLiteral("文字处理程序")));
  ReportOutput::SetStartWaitMs(wait);
}

void KeyboardFeedbackTest::wordProcessorThatFailsToStartIsReported() {
  main_->Session().wind.designWk = 0.85f;
  QVERIFY(nq::WriteReportFile(nq::WindReportPath(), {"一、风荷载计算", ""}));
  QPointer<MemberForm> member = main_->ShowMemberFormCentred();
  TypeVerticalDimensions(member);
  Click(member, "Command1");
  const QString dir = nq::ui::test::Q(nq::ui::test::MakeTempDir("ui-output-fails"));
  // Ends after 0.2 seconds with status 3, before the start wait is over, so it is reported as a
  // failed start and the message has to name that status.
  QVERIFY(nq::ui::test::WriteScript(dir + "/wordproc.sh", "#!/bin/sh\nsleep 0.2\nexit 3\n"));
  QVERIFY(nq::ui::test::SetExportCommand((dir + "/wordproc.sh {file}").toStdString()));
  Click(member, "Command3");
  QTRY_COMPARE_WITH_TIMEOUT(capture_->messages.size(), size_t{1}, 10000);
  QCOMPARE(capture_->messages[0].title, QStringLiteral("运行提示"));
  QVERIFY(capture_->messages[0].text.contains(QStringLiteral("没有启动起来")));
  QVERIFY(capture_->messages[0].text.contains(QStringLiteral("退出状态 3")));
  QVERIFY(QApplication::overrideCursor() == nullptr);
  QVERIFY(main_->statusBar()->currentMessage().contains(QStringLiteral("失败")));
  // A failed start must leave the output ready for another try, as a successful one does.
  QVERIFY(Child<QPushButton>(member, "Command3")->isEnabled());

  // The window closed while the word processor starts: the cursor comes
  // back all the same.
  capture_->messages.clear();
  // Same path as before, so the export command set above still applies; only the script's
  // behaviour changes.
  QVERIFY(nq::ui::test::WriteScript(dir + "/wordproc.sh", "#!/bin/sh\nexec sleep 5\n"));
  Click(member, "Command3");
  QVERIFY(QApplication::overrideCursor() != nullptr);
  // Closing the subwindow destroys the member form, whereas Esc merely hides it. The form is
  // therefore gone in the middle of the start, and the cursor must not depend on it to be
  // restored.
  main_->MemberHost().SubWindow()->close();
  QTRY_VERIFY(member.isNull());
  QVERIFY(QApplication::overrideCursor() == nullptr);
}

// Creates the QApplication that the widgets need and runs the tests. The .moc file is included at
// the end because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(KeyboardFeedbackTest)
#include "keyboard_feedback_test.moc"
