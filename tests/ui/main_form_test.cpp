// The main window: toolbar captions and actions, centring in the client
// area, hide versus unload of the children, the About box.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "core/app_directory.h"
#include "core/ini_file.h"
#include "data/database.h"
#include "export/launcher.h"
#include "ui/about_form.h"
#include "ui/main_form.h"
#include "ui/member_form.h"
#include "ui/profile_editor_form.h"
#include "ui/wind_form.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;

namespace {

// Each isVisible() result is added as 0 or 1, so a child that is loaded but hidden counts as 0
// although subWindowList() still returns it. One shown and one hidden child give 1.
int CountVisibleSubWindows(const MainForm& main) {
  int visible = 0;
  for (QMdiSubWindow* sub : main.ClientArea()->subWindowList()) visible += sub->isVisible();
  return visible;
}

}  // namespace

// Each test builds its own MainForm on the stack, so no window state passes from one test to the
// next. The settings file and the captured messages do pass on: a test that depends on
// sysinfo/command therefore writes that value itself before using it.
class MainFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void startsMaximisedWithParameterWindowInside();
  void toolbarHasFiveCaptionedButtonsInOrder();
  void websiteButtonChangesNothing();
  void exitButtonEndsEvenWithChildOpen();
  void parameterButtonReshowsHiddenWindowWithValuesCentred();
  void closeBoxUnloadsParameterWindow();
  void editorButtonTwiceLeavesOneEditor();
  void childLargerThanClientAreaIsCentredPartlyOutside();
  void childWindowsHaveFixedDialogFrame();
  void aboutBoxShowsItsTexts();
  void aboutBoxClosesOnEnterEscAndOk_data();
  void aboutBoxClosesOnEnterEscAndOk();
  void enterOnSystemInfoButtonPressesIt();
  void sysInfoWithoutToolSaysUnavailable();
  void sysInfoStartsConfiguredCommand();
  void sysInfoCommandSplitsLikeTheExportCommand();

 private:
  // Lives from initTestCase to the end of the run. Tests that count messages clear the list just
  // before the action, while websiteButtonChangesNothing expects it empty without clearing, so the
  // tests declared before that one must leave no message behind.
  std::unique_ptr<MessageCapture> capture_;
};

// Qt Test calls this once before the first test, so the data home and the message capture are in
// place before any MainForm loads a child.
void MainFormTest::initTestCase() {
  nq::ui::test::UseFreshDataHome();
  capture_ = std::make_unique<MessageCapture>();
}

void MainFormTest::startsMaximisedWithParameterWindowInside() {
  MainForm main;
  main.Start();
  QVERIFY(main.isMaximized());
  // The version is spelt out here, while aboutBoxShowsItsTexts takes it from NQ_PROJECT_VERSION. A
  // new project version therefore needs this text changed as well.
  QCOMPARE(main.windowTitle(), QStringLiteral("NorquillV1.0"));
  QCOMPARE(main.objectName(), QStringLiteral("MainForm"));
  QVERIFY(qobject_cast<QMdiArea*>(main.centralWidget()) != nullptr);
  QVERIFY(main.WindHost().IsVisible());
  auto* wind = main.findChild<WindForm*>(QStringLiteral("WindForm"));
  QVERIFY(wind != nullptr);
  // The parameter window must sit in this window's own MDI area; a form shown as a separate
  // top-level window would fail here.
  QCOMPARE(wind->SubWindow()->mdiArea(), main.ClientArea());
  QCOMPARE(wind->SubWindow()->pos(), QPoint(0, 0));  // not centred at start
  // Restored size: large enough for the parameter and member windows.
  QCOMPARE(main.normalGeometry().size(), QSize(TwipsToPixelsX(MainForm::kDefaultWidthTwips),
                                               TwipsToPixelsY(MainForm::kDefaultHeightTwips)));
  // frameGeometry() includes the border and title bar, so the child has to fit with its frame and
  // not just with its form. Both widths are put into the failure message.
  QVERIFY2(wind->SubWindow()->frameGeometry().width() < main.normalGeometry().width(),
           qPrintable(QStringLiteral("%1 >= %2").arg(wind->SubWindow()->frameGeometry().width())
                          .arg(main.normalGeometry().width())));
}

// The order checked here is what the other tests rest on, because they click the buttons by
// number: Toolbar1Button1 is the parameter window, Button2 the profile editor, Button3 the About
// box, Button4 the website and Button5 the exit.
void MainFormTest::toolbarHasFiveCaptionedButtonsInOrder() {
  MainForm main;
  auto* toolbar = main.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
  QVERIFY(toolbar != nullptr);
  QCOMPARE(main.toolBarArea(toolbar), Qt::TopToolBarArea);
  QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  const QStringList captions = {"Norquill", "型材数据库维护", "关于程序", "访问Morvane网站",
                                "退出程序"};
  const QList<QAction*> actions = toolbar->actions();
  QCOMPARE(actions.size(), captions.size());
  for (int i = 0; i < captions.size(); ++i) {
    QCOMPARE(actions[i]->text(), captions[i]);
    QVERIFY(!actions[i]->icon().isNull());
    QVERIFY(actions[i]->shortcut().isEmpty());
    // Button names count from 1 and the action list from 0: with i = 2 the button is
    // Toolbar1Button3, its action is actions[2] and its caption is \"关于程序\".
    auto* button = main.findChild<QToolButton*>(QStringLiteral("Toolbar1Button%1").arg(i + 1));
    QVERIFY(button != nullptr);
    // The button must carry the very action from the toolbar's list, as a default action is what a
    // click on the button triggers.
    QCOMPARE(button->defaultAction(), actions[i]);
  }
}

void MainFormTest::websiteButtonChangesNothing() {
  MainForm main;
  main.showMaximized();
  main.ShowWindForm();
  // Moves the child away from the corner where it starts, so that a handler which put it back
  // there would be noticed.
  main.WindHost().MoveTwips(300, 450);
  const QPoint before = main.WindHost().SubWindow()->pos();
  // The list holds pointers, so comparing it later catches a child that was replaced by a new one
  // as well as one added or closed.
  const auto subsBefore = main.ClientArea()->subWindowList();
  bool quit = false;
  // The hook turns a request to end the program into a flag that can be checked after the click.
  main.SetQuitHook([&quit] { quit = true; });

  QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("Toolbar1Button4")),
                    Qt::LeftButton);

  QCOMPARE(main.ClientArea()->subWindowList(), subsBefore);
  QCOMPARE(main.WindHost().SubWindow()->pos(), before);
  QCOMPARE(CountVisibleSubWindows(main), 1);
  QVERIFY(!quit);
  QVERIFY(capture_->messages.empty());
}

void MainFormTest::exitButtonEndsEvenWithChildOpen() {
  MainForm main;
  main.showMaximized();
  main.ShowWindForm();
  main.ShowAboutForm();
  // A counter instead of a flag, so that a single click ending the program twice would give 2 and
  // fail.
  int quits = 0;
  main.SetQuitHook([&quits] { ++quits; });
  QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("Toolbar1Button5")),
                    Qt::LeftButton);
  QCOMPARE(quits, 1);
  // The children are left as they were: no close handling ran.
  QVERIFY(main.WindHost().IsVisible());
  // The About box was opened last and lies in the same client area; it too must stay visible,
  // which shows that the exit does not close the children one by one first.
  QVERIFY(main.AboutHost().IsVisible());
}

// Follows one form object through hide and show again. The typed \"1.5\" is never saved by the
// test, so it can come back only if the button shows the old form instead of loading a new one.
void MainFormTest::parameterButtonReshowsHiddenWindowWithValuesCentred() {
  MainForm main;
  main.showMaximized();
  WindForm* wind = main.ShowWindForm();
  // Puts the window into the corner first, so the centred position found later must come from the
  // toolbar button.
  main.WindHost().MoveTwips(0, 0);
  auto* text2 = wind->findChild<QLineEdit*>(QStringLiteral("Text2"));
  text2->setText(QStringLiteral("1.5"));

  // The window's own "关 闭" only hides it.
  QTest::mouseClick(wind->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
  QVERIFY(!main.WindHost().IsVisible());
  // Hidden and loaded together are what separate \"关 闭\" from the close box, after which
  // IsLoaded() is false.
  QVERIFY(main.WindHost().IsLoaded());

  QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("Toolbar1Button1")),
                    Qt::LeftButton);
  QVERIFY(main.WindHost().IsVisible());
  QCOMPARE(main.WindHost().Form(), wind);
  QCOMPARE(text2->text(), QStringLiteral("1.5"));
  QMdiSubWindow* sub = main.WindHost().SubWindow();
  QCOMPARE(sub->pos(), CentredPosition(main, sub));
  // Showing is not enough: the window must also become the active child, so that keys go to it and
  // not to another window.
  QCOMPARE(main.ClientArea()->activeSubWindow(), sub);

  // Centred again on every click, also after the user moved it.
  sub->move(5, 7);
  QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("Toolbar1Button1")),
                    Qt::LeftButton);
  QCOMPARE(sub->pos(), CentredPosition(main, sub));
}

void MainFormTest::closeBoxUnloadsParameterWindow() {
  MainForm main;
  main.showMaximized();
  // A QPointer turns null when the form is destroyed. A plain pointer would keep its old value and
  // could not show that the form is gone.
  QPointer<WindForm> first = main.ShowWindForm();
  first->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("9.9"));
  // The close box of the title bar closes the sub-window.
  main.WindHost().SubWindow()->close();
  // The sub-window has WA_DeleteOnClose, which deletes it later from the event loop and not inside
  // close(). QTRY_VERIFY keeps processing events until the form has gone.
  QTRY_VERIFY(first.isNull());
  // The host must have noticed the deletion as well, because the next ShowWindFormCentred()
  // decides by it whether to build a new form.
  QVERIFY(!main.WindHost().IsLoaded());

  WindForm* second = main.ShowWindFormCentred();
  QVERIFY(second != nullptr);
  QVERIFY(main.WindHost().IsVisible());
  // A new load: the box comes from the (empty) settings file.
  QCOMPARE(second->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), QString());
  // The closed sub-window must have left the client area, so the new one stands alone in the list.
  QCOMPARE(main.ClientArea()->subWindowList().size(), 1);
}

void MainFormTest::editorButtonTwiceLeavesOneEditor() {
  MainForm main;
  main.showMaximized();
  auto* button2 = main.findChild<QToolButton*>(QStringLiteral("Toolbar1Button2"));
  QTest::mouseClick(button2, Qt::LeftButton);
  // The editor is looked up by its object name \"dbForm\", which differs from its class name.
  QPointer<ProfileEditorForm> first = main.findChild<ProfileEditorForm*>(QStringLiteral("dbForm"));
  QVERIFY(first);
  QTest::mouseClick(button2, Qt::LeftButton);
  // findChildren() searches the whole tree below the main window, so a second editor would be
  // found even if it were hidden.
  QCOMPARE(main.findChildren<ProfileEditorForm*>().size(), 1);
  QCOMPARE(main.findChild<ProfileEditorForm*>(QStringLiteral("dbForm")), first.data());
  QMdiSubWindow* sub = main.ProfileEditorHost().SubWindow();
  QCOMPARE(sub->pos(), CentredPosition(main, sub));

  sub->close();
  // Waits for the deferred deletion before the next click; otherwise the old editor could still be
  // in the tree and be counted beside the new one.
  QTRY_VERIFY(first.isNull());
  QTest::mouseClick(button2, Qt::LeftButton);
  QCOMPARE(main.findChildren<ProfileEditorForm*>().size(), 1);
  QVERIFY(main.ProfileEditorHost().IsVisible());
}

void MainFormTest::childLargerThanClientAreaIsCentredPartlyOutside() {
  MainForm main;
  // Smaller than the member window on purpose. Centring takes half the difference of the sizes,
  // which turns negative here: a child 900 wide in an area 300 wide would start at (300 - 900) / 2
  // = -300.
  main.resize(300, 200);
  main.show();
  // The window must be laid out before the child is centred, since the position depends on the
  // client area's final size.
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  MemberForm* gj = main.ShowMemberFormCentred();
  QVERIFY(gj != nullptr);
  QMdiSubWindow* sub = main.MemberHost().SubWindow();
  QVERIFY(sub->x() < 0);
  QVERIFY(sub->y() < 0);
  QCOMPARE(sub->pos(), CentredPosition(main, sub));
}

// Opens all four kinds of child and checks each for its buttons, its deletion on close and its
// system menu. A new kind of child has to be opened here too and sorted into the resizable or the
// fixed group.
void MainFormTest::childWindowsHaveFixedDialogFrame() {
  MainForm main;
  main.showMaximized();
  main.ShowWindForm();
  main.ShowMemberFormCentred();
  main.ShowProfileEditor();
  main.ShowAboutForm();
  for (QMdiSubWindow* sub : main.ClientArea()->subWindowList()) {
    const Qt::WindowFlags flags = sub->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // The tests of the close box rely on this attribute: without it, closing would hide the
    // sub-window and the form would never be destroyed.
    QVERIFY(sub->testAttribute(Qt::WA_DeleteOnClose));
    QStringList menu;
    for (QAction* action : sub->systemMenu()->actions()) {
      // Hidden entries and separators are skipped and the mnemonic sign is removed, so \"&Move\"
      // is compared as \"Move\". An entry the window does not offer may therefore exist as long as
      // it is invisible.
      if (action->isVisible() && !action->isSeparator()) menu << action->text().remove('&');
    }
    // The member window and the profile editor may be resized by their
    // border; the others not.
    if (sub == main.MemberHost().SubWindow() || sub == main.ProfileEditorHost().SubWindow()) {
      QVERIFY(sub->minimumSize() != sub->maximumSize());
      QCOMPARE(menu, QStringList({"Move", "Size", "Close"}));
    } else {
      // Equal minimum and maximum sizes leave nothing to drag, which is why \"Size\" has to be
      // missing from the menu as well.
      QCOMPARE(sub->minimumSize(), sub->maximumSize());
      QCOMPARE(menu, QStringList({"Move", "Close"}));
    }
  }
  // The parameter window states its client size: 9600 twips wide, the
  // frame of the code edition beside them and the frame of GB 55001-2021
  // beside that, 16095 x 6270 (tall enough for the whole short result).
  QCOMPARE(main.WindHost().Form()->size(), QSize(TwipsToPixelsX(16095), TwipsToPixelsY(6270)));
}

void MainFormTest::aboutBoxShowsItsTexts() {
  MainForm main;
  main.showMaximized();
  QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("Toolbar1Button3")),
                    Qt::LeftButton);
  auto* about = main.findChild<AboutForm*>(QStringLiteral("frmAbout"));
  QVERIFY(about != nullptr);
  QCOMPARE(about->windowTitle(), QStringLiteral("关于Norquill"));
  QMdiSubWindow* sub = main.AboutHost().SubWindow();
  // 420 twips taller than 5730 x 2565 for the build date and the directory.
  QCOMPARE(about->size(), QSize(TwipsToPixelsX(5730), TwipsToPixelsY(2985)));
  // The box was opened through the toolbar button, so this checks that the button centres it, too.
  QCOMPARE(sub->pos(), CentredPosition(main, sub));

  auto* title = about->findChild<QLabel*>(QStringLiteral("lblTitle"));
  QCOMPARE(title->text(), QStringLiteral("Norquill"));
  QVERIFY(title->font().bold());
  QCOMPARE(title->font().pointSizeF(), 10.5);
  // The version of the CMake project, as in the title bar.
  QCOMPARE(about->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
           QStringLiteral("V" NQ_PROJECT_VERSION));
  // The literals are joined at compile time, so NQ_PROJECT_VERSION has to be a string literal and
  // not a number.
  QVERIFY(main.windowTitle().endsWith(QStringLiteral("V" NQ_PROJECT_VERSION)));
  const QString built = about->findChild<QLabel*>(QStringLiteral("lblBuildDate"))->text();
  // The pattern is anchored at both ends and tests the form of the date, not its value: a month
  // written with one digit or any text after the day fails.
  QVERIFY2(QRegularExpression(QStringLiteral("^构建日期: \\d{4}-\\d{2}-\\d{2}$")).match(built).hasMatch(),
           qPrintable(built));
  QCOMPARE(about->findChild<QLineEdit*>(QStringLiteral("AppDirectoryBox"))->text(),
           Q(nq::AppDirectory()));
  QVERIFY(about->findChild<QLineEdit*>(QStringLiteral("AppDirectoryBox"))->isReadOnly());
  QVERIFY(!about->findChild<QLabel*>(QStringLiteral("lblDescription"))->text().isEmpty());
  QVERIFY(!about->findChild<QLabel*>(QStringLiteral("Label1"))->text().isEmpty());
  QVERIFY(!about->findChild<QLabel*>(QStringLiteral("picIcon"))->pixmap().isNull());
  QVERIFY(about->findChild<QWidget*>(QStringLiteral("Line1")) != nullptr);
  QCOMPARE(about->findChild<QPushButton*>(QStringLiteral("cmdOK"))->text(),
           QStringLiteral("确 定"));
  QCOMPARE(about->findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->text(),
           QStringLiteral("系统信息(&S)..."));
}

void MainFormTest::aboutBoxClosesOnEnterEscAndOk_data() {
  QTest::addColumn<int>("key");  // 0: click on 确 定
  QTest::newRow("Enter") << int(Qt::Key_Return);
  // Qt gives the main Enter key and the one on the keypad different codes, so each needs a row of
  // its own.
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
  QTest::newRow("Esc") << int(Qt::Key_Escape);
  QTest::newRow("确 定") << 0;
}

void MainFormTest::aboutBoxClosesOnEnterEscAndOk() {
  QFETCH(int, key);
  MainForm main;
  main.showMaximized();
  // Keyboard focus needs a window that is on screen, so the test waits for it before it sets the
  // focus.
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  QPointer<AboutForm> about = main.ShowAboutForm();
  auto* ok = about->findChild<QPushButton*>(QStringLiteral("cmdOK"));
  if (key == 0) {
    QTest::mouseClick(ok, Qt::LeftButton);
  } else {
    // setFocus() takes effect only in the active window, which a test run does not get by itself
    // on every platform.
    QApplication::setActiveWindow(&main);
    ok->setFocus();
    QTest::keyClick(ok, static_cast<Qt::Key>(key));
  }
  QTRY_VERIFY(about.isNull());
  // All four ways must unload the box and not merely hide it, unlike \"关 闭\" in the parameter
  // window.
  QVERIFY(!main.AboutHost().IsLoaded());
}

void MainFormTest::enterOnSystemInfoButtonPressesIt() {
  // A tool that cannot be started makes the button press visible as a message. If Enter went to
  // \"确 定\" instead, the box would close and no message would appear.
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "sysinfo", "command", "/nonexistent/tool"));
  MainForm main;
  main.showMaximized();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  QPointer<AboutForm> about = main.ShowAboutForm();
  auto* sysInfo = about->findChild<QPushButton*>(QStringLiteral("cmdSysInfo"));
  QApplication::setActiveWindow(&main);
  sysInfo->setFocus();
  capture_->messages.clear();
  QTest::keyClick(sysInfo, Qt::Key_Return);
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].text, QStringLiteral("此时系统信息不可用"));
  // The box must stay open, which shows that \"确 定\" was not pressed along with the system
  // information button.
  QVERIFY(!about.isNull());
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "sysinfo", "command", ""));
}

void MainFormTest::sysInfoWithoutToolSaysUnavailable() {
  MainForm main;
  main.showMaximized();
  AboutForm* about = main.ShowAboutForm();
  // Kept to be put back, because the search path belongs to the whole process and is emptied for
  // each case.
  const QByteArray path = qgetenv("PATH");

  struct Case {
    const char* setting;  // sysinfo/command
    const char* path;     // PATH while searching
  };
  const Case cases[] = {
      {"", ""},                                    // nothing configured, nothing found
      {"/nonexistent/norquill-sysinfo --all", ""},  // configured but not startable
  };
  for (const Case& c : cases) {
    QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "sysinfo", "command", c.setting));
    qputenv("PATH", c.path);
    capture_->messages.clear();
    QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("cmdSysInfo")),
                      Qt::LeftButton);
    // Restored before the comparisons, as a failing QCOMPARE returns at once and would leave the
    // later tests with an empty PATH.
    qputenv("PATH", path);
    QCOMPARE(capture_->messages.size(), size_t{1});
    QCOMPARE(capture_->messages[0].text, QStringLiteral("此时系统信息不可用"));
    QCOMPARE(capture_->messages[0].title, QStringLiteral("Norquill"));
    QCOMPARE(capture_->messages[0].icon, MessageIcon::None);
  }
  QVERIFY(main.AboutHost().IsVisible());
}

void MainFormTest::sysInfoStartsConfiguredCommand() {
  // The configured command is split into program and arguments without a
  // shell: the quoted argument stays one argument and ";" separates nothing.
  const std::string dir = nq::ui::test::MakeTempDir("sysinfo");
  // One name with a space and one with a semicolon: a shell would end the command at \";\", touch
  // \".../c\" and then try to run \"d\".
  const std::string spaced = dir + "/a b";
  const std::string semicolon = dir + "/c;d";
  const std::string command = "/usr/bin/touch \"" + spaced + "\" " + semicolon;
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "sysinfo", "command", command));
  QCOMPARE(SystemInfoCommand(), QStringList({"/usr/bin/touch", QString::fromStdString(spaced),
                                          QString::fromStdString(semicolon)}));

  MainForm main;
  main.showMaximized();
  AboutForm* about = main.ShowAboutForm();
  capture_->messages.clear();
  QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("cmdSysInfo")),
                    Qt::LeftButton);
  // Starting the tool successfully is silent; a message comes only when nothing could be started.
  QVERIFY(capture_->messages.empty());
  // The tool runs as a process of its own, so its files may appear some time after the click has
  // returned.
  QTRY_VERIFY(QFile::exists(QString::fromStdString(spaced)));
  QTRY_VERIFY(QFile::exists(QString::fromStdString(semicolon)));
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "sysinfo", "command", ""));
}

void MainFormTest::sysInfoCommandSplitsLikeTheExportCommand() {
  // Single quotes keep their words together as in export/command, and a
  // command that cannot be split names no program.
  const std::string command = "prog 'a b' \"c d\" e\\ f";
  // The expected words come from the export's own splitter, so a change to one of the two parsers
  // alone makes this test fail.
  const nq::Result<std::vector<std::string>> words = nq::exportdoc::SplitCommandLine(command);
  QVERIFY(words);
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "sysinfo", "command", command));
  QStringList expected;
  for (const std::string& w : *words.value) expected << QString::fromStdString(w);
  QCOMPARE(SystemInfoCommand(), expected);
  QCOMPARE(SystemInfoCommand(), QStringList({"prog", "a b", "c d", "e f"}));
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "sysinfo", "command", "prog 'unclosed"));
  // The quote is never closed, so the whole command is dropped; not even \"prog\" may be returned
  // as a program to start.
  QVERIFY(SystemInfoCommand().isEmpty());
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "sysinfo", "command", ""));
}

// Supplies main() with the QApplication that widgets need. The .moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
