// The frame around the windows: the menu bar and what each entry does, the
// status bar, toolbar tooltips and the website button, the manual on F1,
// Qt's own texts in Chinese, and the windows' remembered places.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "core/app_directory.h"
#include "core/ini_file.h"
#include "core/report_writer.h"
#include "ui/about_form.h"
#include "ui/elevation_editor_form.h"
#include "ui/main_form.h"
#include "ui/manual_form.h"
#include "ui/member_form.h"
#include "ui/profile_editor_form.h"
#include "ui/project_types_form.h"
#include "ui/program_info.h"
#include "ui/wind_form.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;

namespace {

// The texts of a menu's entries in order, "-" for a separator.
QStringList MenuTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    // The "-" makes the position of a separator part of the comparison. QMenu::actions() also
    // returns hidden entries, so a hidden one has to be in the expected lists too.
    texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return texts;
}

// Searches all descendants of the menu bar by object name, so an action is found whichever menu
// owns it. A wrong name ends the program through qFatal, which is why callers use the pointer
// without checking it.
QAction* MenuAction(const MainForm& main, const char* name) {
  auto* action = main.menuBar()->findChild<QAction*>(QString::fromLatin1(name));
  if (!action) qFatal("no menu action %s", name);
  return action;
}

// Sends F1 to the widget that has the keyboard focus in `main`.
void PressF1(MainForm& main) {
  // Without an active window QApplication::focusWidget() is null, and a test run may not have one
  // of its own accord.
  QApplication::setActiveWindow(&main);
  // With no focus anywhere the key goes to the window itself.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &main;
  QTest::keyClick(target, Qt::Key_F1);
}

// The heading that the manual's text cursor stands in.
QString ManualCursorBlock(ManualForm* manual) {
  // The cursor tells the section exactly. The scroll position would not, since a section near the
  // end cannot be scrolled to the top.
  return Child<QTextBrowser>(manual, "ManualText")->textCursor().block().text();
}

}  // namespace

// Each test builds its own MainForm, so tests can influence each other only through the settings
// file and the shared message capture, and init() resets both. Most tests drive the window through
// its named actions and buttons and then look at the hosts of the child windows or at the captured
// messages.
class ShellTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void menuBarHoldsFileDataAndHelp();
  void menuEntriesOpenTheirWindows();
  void exportEntryWaitsForAMemberCalculation();
  void statusBarNamesAppDirectoryAndDatabase();
  void toolbarButtonsHaveToolTips();
  void websiteButtonFollowsTheSettings_data();
  void websiteButtonFollowsTheSettings();
  void websiteThatCannotBeOpenedIsReported();
  void f1OpensTheManualAtTheWindowsSection_data();
  void f1OpensTheManualAtTheWindowsSection();
  void manualShowsItsDiagramsAndResizes();
  void qtTextsAreChinese();
  void windowPlacesAreRememberedAcrossRuns();
  void unusableRememberedPlaceIsIgnored_data();
  void unusableRememberedPlaceIsIgnored();

 private:
  // Created in initTestCase() and kept for the whole run. Tests that count messages rely on init()
  // having cleared it, or clear it themselves halfway through.
  std::unique_ptr<MessageCapture> capture_;
};

void ShellTest::initTestCase() {
  // Comes first so that the settings written by init() and by the windows land in the fresh data
  // home.
  UseFreshDataHome();
  capture_ = std::make_unique<MessageCapture>();
  // Installed before any window or message box exists, because Qt looks up its button and menu
  // texts when it creates them.
  QVERIFY(InstallQtTranslations());
}

void ShellTest::init() {
  capture_->messages.clear();
  // Every test starts from the default places.
  for (const char* form : {"WindForm", "GjForm", "dbForm", "frmAbout", "ManualForm", "ElevationEditorForm"}) {
    // Windows store their places in the same settings file, so without this a window moved in one
    // test would open at that place in the next.
    nq::WriteIniValue(nq::SettingsPath(), kLayoutSection, form, "");
  }
  // The website tests leave their URL behind, and it changes the button's visibility and tooltip.
  nq::WriteIniValue(nq::SettingsPath(), "web", "url", "");
}

void ShellTest::menuBarHoldsFileDataAndHelp() {
  MainForm main;
  QMenuBar* bar = main.menuBar();
  QCOMPARE(bar->objectName(), QStringLiteral("MenuBar"));
  QStringList titles;
  for (const QAction* action : bar->actions()) titles << action->text();
  // The mnemonics are part of the action texts, so a changed access key fails here as well.
  QCOMPARE(titles, QStringList({"文件(&F)", "数据(&D)", "帮助(&H)"}));
  QCOMPARE(MenuTexts(main.Menu("MenuFile")),
           QStringList({"新建项目(&N)", "打开项目(&O)...", "保存项目(&S)", "项目另存为(&A)...",
                        "最近的项目(&R)", "项目窗型表(&T)", "-", "输出计算书(&E)", "打印预览(&V)...",
                        "打印(&P)...", "导出PDF(&D)...", "计算书列出全部杆件和玻璃的计算过程(&L)", "-", "工程信息(&I)...", "-", "退出(&X)"}));
  QCOMPARE(MenuTexts(main.Menu("MenuData")),
           QStringList({"参数设定与玻璃校核(&W)", "型材数据库维护(&P)", "窗型分格(&G)"}));
  // The website's entry is there while a website is set (hidden here).
  QCOMPARE(MenuTexts(main.Menu("MenuHelp")), QStringList({"使用说明(&H)", "访问网站(&W)", "关于(&A)"}));
  // PressF1() depends on this shortcut to reach the manual.
  QCOMPARE(MenuAction(main, "ActionManual")->shortcut(), QKeySequence(Qt::Key_F1));
}

void ShellTest::menuEntriesOpenTheirWindows() {
  MainForm main;
  main.Start();
  int quits = 0;
  // The hook takes the place of really quitting, which would end the test program.
  main.SetQuitHook([&quits] { ++quits; });

  MenuAction(main, "ActionProfileDatabase")->trigger();
  QVERIFY(main.ProfileEditorHost().IsVisible());
  MenuAction(main, "ActionAbout")->trigger();
  QVERIFY(main.AboutHost().IsVisible());
  MenuAction(main, "ActionElevationEditor")->trigger();
  QVERIFY(main.ElevationEditorHost().IsVisible());
  MenuAction(main, "ActionManual")->trigger();
  QVERIFY(main.ManualHost().IsVisible());
  // Checked before the quit entry is used, so that the count of 1 below can only come from that
  // entry.
  QCOMPARE(quits, 0);
  MenuAction(main, "ActionQuit")->trigger();
  QCOMPARE(quits, 1);
  QVERIFY(capture_->messages.empty());
}

void ShellTest::exportEntryWaitsForAMemberCalculation() {
  MainForm main;
  main.Start();
  QMenu* file = main.Menu("MenuFile");
  QAction* exportReport = MenuAction(main, "ActionExportReport");

  // No member window yet: the entry is disabled when the menu opens, and
  // taken anyway (a key) it says what is missing.
  emit file->aboutToShow();
  // The menu works out the entry's state when it is about to open. Emitting the signal by hand
  // does that without a popup.
  QVERIFY(!exportReport->isEnabled());
  QVERIFY(!main.CanExportReport());
  // Called directly, because triggering a disabled QAction does nothing and the message would
  // never be reached.
  main.ExportReport();
  QCOMPARE(capture_->messages.size(), size_t{1});
  QVERIFY(capture_->messages[0].text.contains(QStringLiteral("杆件选择与校核")));

  // After a member calculation it runs the member window's "输 出".
  QVERIFY(nq::WriteReportFile(nq::WindReportPath(), {"一、风荷载计算", ""}));
  // Together with the report file above this stands in for a wind calculation, which the test does
  // not run.
  main.Session().wind.designWk = 0.85f;
  MemberForm* member = main.ShowMemberFormCentred();
  // Only the first element names its type; the braces after it are converted to the same pair of C
  // strings.
  for (const auto& [box, text] : {std::pair{"Text8", "1200"}, {"Text9", "900"}, {"Text10", "1500"}}) {
    Retype(member, box, QString::fromUtf8(text));
  }
  // The calculation is what makes CanExportReport() true; opening the member window and filling
  // its boxes is only the preparation.
  Click(member, "Command1");
  QVERIFY(main.CanExportReport());
  // The entry still has its state from the last opening, so the menu has to "open" again before it
  // can be enabled.
  emit file->aboutToShow();
  QVERIFY(exportReport->isEnabled());

  const QString dir = Q(MakeTempDir("ui-shell-export"));
  QVERIFY(WriteScript(dir + "/wordproc.sh", QStringLiteral("#!/bin/sh\ntouch '%1/started'\n").arg(dir)));
  QVERIFY(SetExportCommand((dir + "/wordproc.sh {file}").toStdString()));
  // Makes the count of 1 below stand for the export alone.
  capture_->messages.clear();
  exportReport->trigger();
  // The export finishes later than trigger() returns, so the event loop runs until its message
  // arrives, for at most 20 seconds.
  QTRY_COMPARE_WITH_TIMEOUT(capture_->messages.size(), size_t{1}, 20000);
  QCOMPARE(capture_->messages[0].text, QStringLiteral("计算书输出成功!"));
  QVERIFY(QFile::exists(dir + "/started"));
}

void ShellTest::statusBarNamesAppDirectoryAndDatabase() {
  MainForm main;
  // The database label checked below is filled by the parameter window that Start() opens.
  main.Start();
  QCOMPARE(main.statusBar()->objectName(), QStringLiteral("StatusBar"));
  QCOMPARE(Child<QLabel>(&main, "StatusAppDirectory")->text(),
           QStringLiteral("应用程序目录: ") + Q(nq::AppDirectory()));
  // The parameter window's load opened the database of the directory.
  QCOMPARE(Child<QLabel>(&main, "StatusDatabase")->text(),
           QStringLiteral("数据库: ") + Q(nq::DatabasePath()));
  // QStatusBar hides ordinary widgets while a passing message is shown and keeps only permanent
  // ones. The visibility check below therefore fails if the label is added the ordinary way.
  main.ShowStatusMessage(QStringLiteral("正在启动"));
  QCOMPARE(main.statusBar()->currentMessage(), QStringLiteral("正在启动"));
  // The permanent fields stay beside a passing message.
  QVERIFY(Child<QLabel>(&main, "StatusDatabase")->isVisible());
}

void ShellTest::toolbarButtonsHaveToolTips() {
  MainForm main;
  const QStringList tips = {"参数设定与玻璃校核", "型材数据库维护", "关于Norquill",
                            "在浏览器中打开网站", "退出程序"};
  const QList<QAction*> actions = Child<QToolBar>(&main, "Toolbar1")->actions();
  // Compared before the loop, which would otherwise index past the end of a toolbar with too few
  // actions.
  QCOMPARE(actions.size(), tips.size());
  for (int i = 0; i < tips.size(); ++i) {
    QCOMPARE(actions[i]->toolTip(), tips[i]);
    // Button names count from 1 while the list counts from 0: i = 3 is Toolbar1Button4, the
    // website button. The button is checked besides its action because a QToolButton can have a
    // tooltip of its own.
    QCOMPARE(Child<QToolButton>(&main, qPrintable(QStringLiteral("Toolbar1Button%1").arg(i + 1)))
                 ->toolTip(),
             tips[i]);
  }
}

void ShellTest::websiteButtonFollowsTheSettings_data() {
  QTest::addColumn<QString>("setting");
  QTest::addColumn<QString>("opened");  // empty: the button is hidden
  QTest::newRow("none") << "" << "";
  QTest::newRow("https") << "https://www.example.com/norquill" << "https://www.example.com/norquill";
  QTest::newRow("http, blanks around") << "  http://example.org/  " << "http://example.org/";
  QTest::newRow("a local file") << "file:///etc/passwd" << "";
  QTest::newRow("a script") << "javascript:alert(1)" << "";
  // This parses with a scheme but an empty host, so checking the scheme alone would let it
  // through.
  QTest::newRow("no host") << "http://" << "";
  // Without a scheme QUrl takes the text for a relative path and finds no host in it.
  QTest::newRow("no scheme") << "www.example.com" << "";
}

void ShellTest::websiteButtonFollowsTheSettings() {
  QFETCH(QString, setting);
  QFETCH(QString, opened);
  // Stored before the window is built, so the button's state is right from the start and no later
  // refresh is involved.
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "web", "url", setting.toStdString()));
  MainForm main;
  // isVisible() is true only when the parents are shown too. In a window never shown the hidden
  // rows would pass for the wrong reason.
  main.showMaximized();
  QList<QUrl> urls;
  // Records the address instead of starting a browser; true reports that it was opened.
  main.SetUrlOpener([&urls](const QUrl& url) {
    urls << url;
    return true;
  });
  auto* button = Child<QToolButton>(&main, "Toolbar1Button4");
  QCOMPARE(button->isVisible(), !opened.isEmpty());
  if (opened.isEmpty()) {
    QVERIFY(main.WebsiteUrl().isEmpty());
    return;
  }
  QVERIFY(button->toolTip().contains(opened));
  QTest::mouseClick(button, Qt::LeftButton);
  // The whole list is compared, so one click must open the address exactly once.
  QCOMPARE(urls, QList<QUrl>({QUrl(opened)}));
  QVERIFY(capture_->messages.empty());
}

void ShellTest::websiteThatCannotBeOpenedIsReported() {
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), "web", "url", "https://www.example.com/"));
  MainForm main;
  main.showMaximized();
  // false is the opener's report of a failure, which the window has to turn into a message naming
  // the address.
  main.SetUrlOpener([](const QUrl&) { return false; });
  QTest::mouseClick(Child<QToolButton>(&main, "Toolbar1Button4"), Qt::LeftButton);
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].title, QStringLiteral("运行提示"));
  QVERIFY(capture_->messages[0].text.contains(QStringLiteral("https://www.example.com/")));
}

// The headings must equal the manual's heading lines, numbers included, so renumbering its
// sections means changing these rows.
void ShellTest::f1OpensTheManualAtTheWindowsSection_data() {
  // 0 parameter, 1 member, 2 editor, 3 none, 4 project, 5 window-type editor
  QTest::addColumn<int>("window");
  QTest::addColumn<QString>("heading");
  QTest::newRow("parameter window") << 0 << "2 参数设定与玻璃校核";
  QTest::newRow("member window") << 1 << "3 杆件选择与校核";
  QTest::newRow("profile editor") << 2 << "4 型材数据库维护";
  QTest::newRow("project window") << 4 << "9 项目窗型表";
  QTest::newRow("window-type editor") << 5 << "10 窗型分格";
  // The About box has no section of its own, so the manual opens at its title.
  QTest::newRow("About box: the top") << 3 << "Norquill 使用说明";
}

void ShellTest::f1OpensTheManualAtTheWindowsSection() {
  QFETCH(int, window);
  QFETCH(QString, heading);
  MainForm main;
  main.Start();
  // Focus can be set reliably only once the window is on the screen.
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  // Window 0 is already open after Start(), so this value stays unless one of the lines below
  // replaces it.
  ChildForm* form = main.WindHost().Form();
  if (window == 1) form = main.ShowMemberFormCentred();
  if (window == 2) form = main.ShowProfileEditor();
  if (window == 3) form = main.ShowAboutForm();
  if (window == 4) form = main.ShowProjectTypesForm();
  if (window == 5) form = main.ShowElevationEditor();
  QApplication::setActiveWindow(&main);
  form->setFocus();
  // Focus moves on to a control inside the form, since that is where a user presses F1; the
  // section must then be found from the control's window. For the About box focus stays on the
  // form.
  if (QWidget* first = form->nextInFocusChain(); first && window != 3) first->setFocus();
  PressF1(main);

  QVERIFY(main.ManualHost().IsVisible());
  auto* manual = qobject_cast<ManualForm*>(main.ManualHost().Form());
  QVERIFY(manual != nullptr);
  QCOMPARE(manual->windowTitle(), QStringLiteral("使用说明"));
  QCOMPARE(ManualCursorBlock(manual), heading);
  // Being visible is not enough: the manual must also come to the front of the window that asked
  // for it.
  QCOMPARE(main.ClientArea()->activeSubWindow(), main.ManualHost().SubWindow());

  // F1 again in the manual itself leaves it where it is.
  auto* text = Child<QTextBrowser>(manual, "ManualText");
  // Taken before the second F1 so that any jump in the text shows up as a difference.
  const int scrolled = text->verticalScrollBar()->value();
  text->setFocus();
  PressF1(main);
  QCOMPARE(text->verticalScrollBar()->value(), scrolled);
  // The host must reuse its subwindow; a second manual window would be a second entry here.
  QCOMPARE(main.ClientArea()->subWindowList().count(main.ManualHost().SubWindow()), 1);
}

void ShellTest::manualShowsItsDiagramsAndResizes() {
  MainForm main;
  main.showMaximized();
  ManualForm* manual = main.ShowManual();
  auto* text = Child<QTextBrowser>(manual, "ManualText");
  QVERIFY(text->isReadOnly());
  // The Markdown is rendered: headings, tables, no Markdown marks left.
  const QStringList headings = manual->Headings();
  for (const char* h : {"1 一次设计的步骤", "2 参数设定与玻璃校核", "3 杆件选择与校核",
                        "4 型材数据库维护", "5 依据的规范", "6 文件放在哪里", "7 输出计算书",
                        "8 键盘操作", "9 项目窗型表", "10 窗型分格", "11 计算公式", "GB50009-2001",
                        "GB50009-2012", "GB 55001-2021", "窗型分格"}) {
    // Headings are compared whole, while the formulas further down only have to occur somewhere in
    // the text.
    QVERIFY2(headings.contains(QString::fromUtf8(h)), h);
  }
  // The formulas of every edition and of the window by its elevation, and
  // the current test-method and grade standards.
  for (const char* formula :
       {"Wk = βgz × μz × μs × Wo", "βgz = k × (1 + 2μf)", "μz = 35^0.30 × (z/zG)^(2α)",
        "βgz = 1 + 2 × 2.5 × I10 × (z/10)^(−α)", "βgz2 = 1 + 0.7/μz^0.5", "wk = βgz × μz × η × μs × w0",
        "σ = γ0 × γw × Mw × 10^3/Wx ≤ fa", "df = μ × wk × a^4 × η/D ≤ a/60",
        "q(x) = wk × min(x, L − x, s/2)", "GB/T 7106-2019", "GB/T 31433-2015", "JGJ 102-2003 第5.3.2条"}) {
    QVERIFY2(text->toPlainText().contains(QString::fromUtf8(formula)), formula);
  }
  // Heading marks would survive if the file were shown as plain text instead of being converted.
  QVERIFY(!text->toPlainText().contains(QStringLiteral("## ")));
  QVERIFY(text->toPlainText().contains(QStringLiteral("GB50009")));
  QVERIFY(text->toPlainText().contains(QStringLiteral("text.ini")));

  // Both member diagrams, found beside the manual in the resources.
  QStringList images;
  for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
    // An image in a QTextDocument is a fragment with an image format in the middle of the text, so
    // every fragment of every block has to be looked at.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isImageFormat()) images << format.toImageFormat().name();
    }
  }
  QCOMPARE(images.size(), 2);
  for (const QString& name : images) {
    // Loaded through the browser, which resolves the name against the manual's own location. A
    // picture that is missing and one that cannot be decoded both give a null image.
    const QVariant data = text->loadResource(QTextDocument::ImageResource, QUrl(name));
    QVERIFY2(!QImage::fromData(data.toByteArray()).isNull(), qPrintable(name));
  }

  // The user may resize the manual's window.
  QMdiSubWindow* sub = main.ManualHost().SubWindow();
  // A window of fixed size has equal minimum and maximum sizes.
  QVERIFY(sub->minimumSize() != sub->maximumSize());
  const QSize before = sub->size();
  const QSize textBefore = text->size();
  sub->resize(before + QSize(120, 90));
  QCOMPARE(sub->size(), before + QSize(120, 90));
  // The text has to grow by the same 120 by 90 pixels as the window, which shows that the layout
  // follows and no margin opens up.
  QCOMPARE(text->size(), textBefore + QSize(120, 90));
}

void ShellTest::qtTextsAreChinese() {
  QMessageBox box(QMessageBox::Information, QStringLiteral("系统提示"), QStringLiteral("x"),
                  QMessageBox::Ok | QMessageBox::Cancel);
  // The texts are read from the box without showing it, so nothing waits for a click.
  QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
  QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));

  QLineEdit edit;
  edit.setText(QStringLiteral("1200"));
  // createStandardContextMenu() hands the menu over to the caller, so it must be deleted here.
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    // Removes the mnemonic and the shortcut after the tab: "复制(&C)\tCtrl+C" becomes "复制". The
    // comparisons below need the bare word.
    if (!action->isSeparator()) texts << action->text().remove(QRegularExpression("\\(&.\\)|&|\\t.*"));
  }
  QVERIFY2(texts.contains(QStringLiteral("复制")), qPrintable(texts.join('|')));
  QVERIFY2(texts.contains(QStringLiteral("粘贴")), qPrintable(texts.join('|')));
  QVERIFY2(!texts.contains(QStringLiteral("Copy")), qPrintable(texts.join('|')));
}

void ShellTest::windowPlacesAreRememberedAcrossRuns() {
  QPoint memberPlace;
  QSize manualSize;
  {
    // The inner scope stands for the first run. Destroying this window ends it, so the second
    // MainForm can know the places only from the settings file.
    MainForm main;
    main.Start();
    MemberForm* member = main.ShowMemberFormCentred();
    QVERIFY(member);
    main.MemberHost().MoveTwips(600, 450);
    // Read back in pixels after the move, so rounding from twips does not matter to the later
    // comparison.
    memberPlace = main.MemberHost().SubWindow()->pos();
    main.ShowManual();
    QMdiSubWindow* manual = main.ManualHost().SubWindow();
    manual->resize(manual->size() + QSize(50, 40));
    manualSize = manual->size();
    main.WindHost().MoveTwips(300, 150);
    // The program ends with the windows open.
  }
  MainForm main;
  main.Start();
  // The parameter window comes up where it was, not at the top left.
  QCOMPARE(main.WindHost().SubWindow()->pos(),
           QPoint(TwipsToPixelsX(300), TwipsToPixelsY(150)));
  // In spite of its name this call must prefer a remembered place to the centre.
  main.ShowMemberFormCentred();
  QCOMPARE(main.MemberHost().SubWindow()->pos(), memberPlace);
  main.ShowManual();
  QCOMPARE(main.ManualHost().SubWindow()->size(), manualSize);

  // Hidden by its own button, shown again: the toolbar centres it as before.
  Click(main.WindHost().Form(), "Command3");
  // The remembered place counts only for the first showing in a run; from then on the toolbar
  // button centres the window.
  QTest::mouseClick(Child<QToolButton>(&main, "Toolbar1Button1"), Qt::LeftButton);
  QCOMPARE(main.WindHost().SubWindow()->pos(),
           CentredPosition(main, main.WindHost().SubWindow()));
}

// A usable value has four comma-separated numbers within some range. 99999999 is refused and the
// window is centred, while 900000 is accepted and then pulled back into view.
void ShellTest::unusableRememberedPlaceIsIgnored_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<bool>("centred");
  QTest::newRow("not numbers") << "a,b,c,d" << true;
  QTest::newRow("three numbers") << "100,100,5000" << true;
  QTest::newRow("huge") << "99999999,1,1,1" << true;
  // Far outside the client area: pulled back so that its title bar shows.
  QTest::newRow("off to the right") << "900000,900000,0,0" << false;
}

void ShellTest::unusableRememberedPlaceIsIgnored() {
  QFETCH(QString, value);
  QFETCH(bool, centred);
  QVERIFY(nq::WriteIniValue(nq::SettingsPath(), kLayoutSection, "GjForm", value.toStdString()));
  MainForm main;
  // Centring and pulling back both need the real size of the client area, so the window is shown
  // first.
  main.showMaximized();
  main.ShowMemberFormCentred();
  QMdiSubWindow* sub = main.MemberHost().SubWindow();
  if (centred) {
    QCOMPARE(sub->pos(), CentredPosition(main, sub));
  } else {
    const QRect client = main.ClientArea()->viewport()->rect();
    // A subwindow's position is relative to the viewport, so its top left corner can be tested
    // directly against the viewport's rectangle.
    QVERIFY(client.contains(sub->pos()));
  }
  // A damaged setting is passed over silently; the user gets no message about it.
  QVERIFY(capture_->messages.empty());
}

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
