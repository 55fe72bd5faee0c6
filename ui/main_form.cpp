/*
 * Assembles the program's frame and routes what the user asks for to its child windows. The
 * constructor gives each ChildHost a factory, so a form is built when its host needs it, and the
 * Show functions go through those hosts. Toolbar buttons and several menu entries meet in
 * onToolbarButton, which keeps both routes to a window the same. The parameter and member windows
 * share session_, and the frame reaches their current state through Form() of their hosts,
 * checking for null because a window may not be loaded yet. Construction order matters: the
 * website address, the report actions and the recent-projects menu must exist before the menus are
 * built.
 */
#include "ui/main_form.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <string_view>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "core/app_directory.h"
#include "core/ini_file.h"
#include "data/database.h"
#include "ui/about_form.h"
#include "ui/project_session.h"
#include "ui/form_controls.h"
#include "ui/manual_form.h"
#include "ui/elevation_editor_form.h"
#include "ui/member_form.h"
#include "ui/profile_editor_form.h"
#include "ui/profile_selection.h"
#include "ui/program_info.h"
#include "ui/wind_form.h"

namespace nq::ui {

namespace {

struct ToolbarButton {
  const char* caption;
  const char* image;
  const char* toolTip;
};

// The order of the rows is significant: a row's position, counted from 1, is the index passed to
// onToolbarButton and the number in its object names. The second row thus becomes Toolbar1Action2
// and opens the profile editor. BuildToolbar also picks the website button by position, as
// actions().at(3), so moving a row means changing the switch and that lookup too.
constexpr ToolbarButton kToolbarButtons[] = {
    {"Norquill", ":/resources/toolbar1.svg", "参数设定与玻璃校核"},
    {"型材数据库维护", ":/resources/toolbar2.svg", "型材数据库维护"},
    {"关于程序", ":/resources/toolbar3.svg", "关于Norquill"},
    {"访问Morvane网站", ":/resources/toolbar4.svg", "在浏览器中打开网站"},
    {"退出程序", ":/resources/toolbar5.svg", "退出程序"},
};

// Shows the host's window (loading it first if needed) and centres it.
template <class Form>
Form* ShowCentred(ChildHost& host) {
  // The cast is unchecked: Form must be the class that this host's factory creates, so the pairing
  // in the callers below has to follow the constructor.
  return static_cast<Form*>(host.ShowCentred());
}

// The website of text.ini [web] url: only an http or https address with a
// host; anything else (a file, a program's scheme) is not opened.
QUrl ConfiguredWebsite() {
  const QString text = Q(ReadIniValue(SettingsPath(), "web", "url")).trimmed();
  if (text.isEmpty()) return {};
  // A host name written without a scheme parses as a relative path, which leaves host() empty, so
  // such an entry counts as no website. An empty QUrl is the one signal for that, and the button,
  // the menu entry and OpenWebsite test it.
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    return {};
  }
  return url;
}

}  // namespace

MainForm::MainForm(QWidget* parent) : QMainWindow(parent) {
  InitResources();
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(MainWindowTitle());
  setWindowIcon(ProgramIcon());
  setFont(DefaultCjkFont());

  area_ = new QMdiArea(this);
  area_->setObjectName(QStringLiteral("ClientArea"));
  // The application-workspace colour of the system palette.
  area_->setBackground(QApplication::palette().brush(QPalette::Dark));
  // Without scroll bars, a child window dragged past the edge does not make the client area
  // scroll.
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setCentralWidget(area_);

  // The factories capture this and run later, so they read the members as they are at that time.
  // The flag given to WatchCalculation tells the two calculating windows apart: true for the
  // parameter window, false for the member window.
  windHost_ = std::make_unique<ChildHost>(area_, [this] {
    auto* form = new WindForm(this, session_);
    WatchCalculation(form, true);
    return form;
  });
  memberHost_ = std::make_unique<ChildHost>(area_, [this] {
    auto* form = new MemberForm(this, session_);
    WatchCalculation(form, false);
    new ProfileSelection(form);
    return form;
  });
  profileEditorHost_ =
      std::make_unique<ChildHost>(area_, [this] { return new ProfileEditorForm(this); });
  aboutHost_ = std::make_unique<ChildHost>(area_, [this] { return new AboutForm(this); });
  manualHost_ = std::make_unique<ChildHost>(area_, [] { return new ManualForm(); });
  // The editor gets a callback instead of a design, so each call reads the inputs the parameter
  // window holds at that moment. Until that window has been loaded the cast gives null and the
  // callback returns nullopt.
  elevationEditorHost_ = std::make_unique<ChildHost>(area_, [this] {
    auto* form = new ElevationEditorForm([this]() -> std::optional<calc::Design> {
      const auto* wind = qobject_cast<WindForm*>(windHost_->Form());
      if (!wind) return std::nullopt;
      return wind->ReadDesign();
    });
    form->SetProject(projects_, [this] { return CurrentProjectType(); });
    return form;
  });

  quitHook_ = [] { QApplication::exit(0); };
  urlOpener_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  // Read once, before the toolbar and menus are built, because both decide from it whether their
  // website entry is visible. A later change in the settings file is not picked up by this window.
  websiteUrl_ = ConfiguredWebsite();

  // BuildMenus looks up the report actions by name and inserts recentProjects_, so it has to come
  // after the two Create calls. A report action not found at that point would be left out of the
  // menu without a message.
  BuildToolbar();
  CreateReportActions();
  CreateProjectMenu();
  BuildMenus();
  BuildStatusBar();

  // Restored size, large enough for the member window (the largest) in
  // the client area; the program shows the window maximised unless it was
  // last left at another size (RestoreSize).
  resize(TwipsToPixelsX(kDefaultWidthTwips), TwipsToPixelsY(kDefaultHeightTwips));
}

void MainForm::RememberSize() const {
  // For a maximised window normalGeometry is the size it returns to, so the full-screen size is
  // not stored as the normal one. If that geometry is not valid yet, the current size stands in.
  const QSize normal = normalGeometry().size().isValid() ? normalGeometry().size() : size();
  const QString value = QStringLiteral("%1,%2,%3")
                            .arg(std::lround(PixelsToTwipsX(normal.width())))
                            .arg(std::lround(PixelsToTwipsY(normal.height())))
                            .arg(isMaximized() ? 1 : 0);
  const std::string settings = SettingsPath();
  // The settings file is written only when the value differs from the stored one.
  if (ReadIniValue(settings, kLayoutSection, "MainForm") != value.toStdString()) {
    WriteIniValue(settings, kLayoutSection, "MainForm", value.toStdString());
  }
}

bool MainForm::RestoreSize() {
  const QStringList parts =
      Q(ReadIniValue(SettingsPath(), kLayoutSection, "MainForm")).split(QLatin1Char(','));
  // An empty value splits into one part, so it ends here too: the default size stays and the
  // window is maximised.
  if (parts.size() != 3) return true;
  bool okWidth = false, okHeight = false;
  // The lower limits are half the default size, 8400 by 5670 twips. "8399,6000,0" is therefore
  // refused as a whole, including its 0, and the window opens maximised, while "8400,6000,0" is
  // taken and opens at that size.
  const int width = parts[0].toInt(&okWidth), height = parts[1].toInt(&okHeight);
  // A size too small for the windows, or not a size, is not taken.
  if (!okWidth || !okHeight || width < kDefaultWidthTwips / 2 || height < kDefaultHeightTwips / 2 ||
      width > 100000 || height > 100000) {
    return true;
  }
  resize(TwipsToPixelsX(width), TwipsToPixelsY(height));
  // Anything but an exact "0" means maximised. The resize above is done in either case, so a
  // maximised window has the remembered size to return to.
  return parts[2] != QLatin1String("0");
}

QToolBar* MainForm::AddFixedToolbar(const char* objectName, Qt::ToolButtonStyle style) {
  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName(QString::fromLatin1(objectName));
  toolbar->setMovable(false);
  toolbar->setFloatable(false);
  // PreventContextMenu also keeps the right click from reaching the main window, whose own popup
  // menu offers to hide toolbars.
  toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
  toolbar->setToolButtonStyle(style);
  toolbar->toggleViewAction()->setEnabled(false);
  addToolBar(Qt::TopToolBarArea, toolbar);
  return toolbar;
}

void MainForm::BuildToolbar() {
  toolbar_ = AddFixedToolbar("Toolbar1", Qt::ToolButtonTextUnderIcon);
  toolbar_->setIconSize(QSize(TwipsToPixelsX(360), TwipsToPixelsY(360)));
  toolbar_->setMinimumHeight(TwipsToPixelsY(510));

  int index = 1;
  for (const ToolbarButton& button : kToolbarButtons) {
    QAction* action = toolbar_->addAction(SvgIcon(QString::fromUtf8(button.image)),
                                          QString::fromUtf8(button.caption));
    action->setObjectName(QStringLiteral("Toolbar1Action%1").arg(index));
    action->setToolTip(QString::fromUtf8(button.toolTip));
    toolbar_->widgetForAction(action)->setObjectName(QStringLiteral("Toolbar1Button%1").arg(index));
    // index is captured by value, so each action keeps its own number. A reference would refer to
    // a local variable that is gone once this function returns.
    connect(action, &QAction::triggered, this, [this, index] { onToolbarButton(index); });
    ++index;
  }
  // The website button only when there is a website to open.
  QAction* website = toolbar_->actions().at(3);
  website->setVisible(!websiteUrl_.isEmpty());
  if (!websiteUrl_.isEmpty()) {
    website->setToolTip(QStringLiteral("在浏览器中打开 ") + websiteUrl_.toDisplayString());
  }
}

// The one place that builds the menu bar: each entry names its menu, its
// object name, its text, its key and what it does; an entry without a
// name is a separator, one without a text an action made elsewhere (the
// 计算书 actions of CreateReportActions). New actions are new lines here.
void MainForm::BuildMenus() {
  struct Entry {
    const char* menu;
    const char* name;
    const char* text;
    QKeySequence key;
    std::function<void()> run;
  };
  // Rows appear in their menu in the order given here. The loop below tests the name first and the
  // text second, so a separator needs both left null, and a row with a null text is looked up by
  // its name instead of creating an action.
  const Entry entries[] = {
      {"MenuFile", "ActionNewProject", "新建项目(&N)", QKeySequence::New, [this] { NewProject(); }},
      {"MenuFile", "ActionOpenProject", "打开项目(&O)...", QKeySequence::Open, [this] { OpenProject(); }},
      {"MenuFile", "ActionSaveProject", "保存项目(&S)", QKeySequence::Save, [this] { SaveProject(); }},
      {"MenuFile", "ActionSaveProjectAs", "项目另存为(&A)...", QKeySequence::SaveAs,
       [this] { SaveProjectAs(); }},
      {"MenuFile", "MenuRecentProjects", nullptr, {}, {}},
      {"MenuFile", "ActionProjectTypes", "项目窗型表(&T)", {}, [this] { ShowProjectTypesForm(); }},
      {"MenuFile", nullptr, nullptr, {}, {}},
      {"MenuFile", "ActionExportReport", "输出计算书(&E)", {}, [this] { ExportReport(); }},
      {"MenuFile", "PrintPreviewAction", nullptr, {}, {}},
      {"MenuFile", "PrintAction", nullptr, {}, {}},
      {"MenuFile", "ExportPdfAction", nullptr, {}, {}},
      {"MenuFile", "AllDerivationsAction", nullptr, {}, {}},
      {"MenuFile", nullptr, nullptr, {}, {}},
      {"MenuFile", "ProjectInfoAction", nullptr, {}, {}},
      {"MenuFile", nullptr, nullptr, {}, {}},
      {"MenuFile", "ActionQuit", "退出(&X)", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { Quit(); }},
      {"MenuData", "ActionWindWindow", "参数设定与玻璃校核(&W)", QKeySequence(Qt::CTRL | Qt::Key_1),
       [this] { onToolbarButton(1); }},
      {"MenuData", "ActionProfileDatabase", "型材数据库维护(&P)", QKeySequence(Qt::CTRL | Qt::Key_2),
       [this] { onToolbarButton(2); }},
      {"MenuData", "ActionElevationEditor", "窗型分格(&G)", QKeySequence(Qt::CTRL | Qt::Key_3),
       [this] { ShowElevationEditor(); }},
      {"MenuHelp", "ActionManual", "使用说明(&H)", QKeySequence(Qt::Key_F1),
       [this] { ShowManual(); }},
      {"MenuHelp", "ActionWebsite", "访问网站(&W)", QKeySequence(Qt::CTRL | Qt::Key_F1),
       [this] { onToolbarButton(4); }},
      {"MenuHelp", "ActionAbout", "关于(&A)", QKeySequence(Qt::SHIFT | Qt::Key_F1),
       [this] { onToolbarButton(3); }},
  };
  const struct {
    const char* name;
    const char* title;
  } menus[] = {{"MenuFile", "文件(&F)"}, {"MenuData", "数据(&D)"}, {"MenuHelp", "帮助(&H)"}};

  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MenuBar"));
  for (const auto& m : menus) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(m.title));
    menu->setObjectName(QString::fromLatin1(m.name));
  }
  // The menus are created and named above because Menu finds them by object name. It returns null
  // for an unknown name and the result is used unchecked, so a row's menu must be one of the three
  // in the table.
  for (const Entry& entry : entries) {
    QMenu* menu = Menu(entry.menu);
    if (!entry.name) {
      menu->addSeparator();
      continue;
    }
    if (!entry.text) {
      // MenuRecentProjects is a submenu and not an action, so ReportAction is expected to find
      // nothing for it and the name comparison then adds recentProjects_.
      if (QAction* made = ReportAction(entry.name)) {
        menu->addAction(made);
      } else if (std::string_view(entry.name) == "MenuRecentProjects") {
        menu->addMenu(recentProjects_);
      }
      continue;
    }
    QAction* action = menu->addAction(QString::fromUtf8(entry.text));
    action->setObjectName(QString::fromLatin1(entry.name));
    if (!entry.key.isEmpty()) {
      action->setShortcut(entry.key);
      // F1 works in every child window of the frame.
      action->setShortcutContext(Qt::WindowShortcut);
    }
    // The connection keeps its own copy of run, so the local table may go out of scope when this
    // function returns.
    connect(action, &QAction::triggered, this, entry.run);
  }
  // The website entry, as its button, only when there is a website.
  Menu("MenuHelp")->findChild<QAction*>(QStringLiteral("ActionWebsite"))->setVisible(!websiteUrl_.isEmpty());
  // 输出计算书 only when there is a report to output.
  QMenu* file = Menu("MenuFile");
  // The state is worked out each time the menu opens, so the member window need not report
  // changes. This entry has no shortcut that could bypass the menu, and ExportReport checks again
  // for itself.
  connect(file, &QMenu::aboutToShow, this, [this, file] {
    if (auto* action = file->findChild<QAction*>(QStringLiteral("ActionExportReport"))) {
      action->setEnabled(CanExportReport());
    }
  });
}

void MainForm::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  statusAppDirectory_ = new QLabel(bar);
  statusAppDirectory_->setObjectName(QStringLiteral("StatusAppDirectory"));
  statusDatabase_ = new QLabel(bar);
  statusDatabase_->setObjectName(QStringLiteral("StatusDatabase"));
  for (QLabel* label : {statusAppDirectory_, statusDatabase_}) {
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar->addPermanentWidget(label);
  }
  UpdateStatusBar();
}

void MainForm::UpdateStatusBar() {
  statusAppDirectory_->setText(QStringLiteral("应用程序目录: ") + Q(AppDirectory()));
  // With no open connection the label shows the path from DatabasePath, marked as not open.
  const std::string database =
      db::IsConnectionOpen() ? db::ConnectionPath() : DatabasePath();
  statusDatabase_->setText(QStringLiteral("数据库: ") + Q(database) +
                           (db::IsConnectionOpen() ? QString() : QStringLiteral(" (未打开)")));
}

void MainForm::ShowStatusMessage(const QString& text, int timeoutMs) {
  statusBar()->showMessage(text, timeoutMs);
}

// Searches direct children of the menu bar only, so a submenu such as the recent projects is not
// found. Returns nullptr for an unknown name.
QMenu* MainForm::Menu(const char* objectName) const {
  return menuBar()->findChild<QMenu*>(QString::fromLatin1(objectName),
                                      Qt::FindDirectChildrenOnly);
}

// Members are destroyed before the base class deletes its child widgets, so the hosts go while
// area_ still exists.
MainForm::~MainForm() = default;

void MainForm::Start() {
  // RestoreSize also applies the stored size, so it must run before the window is shown.
  if (RestoreSize()) {
    showMaximized();
  } else {
    show();
  }
  ShowWindForm();
  // At the top left of the client area, unless it is remembered elsewhere.
  if (!windHost_->PlacedFromMemory()) windHost_->MoveTwips(0, 0);
  UpdateStatusBar();
}

WindForm* MainForm::ShowWindForm() { return static_cast<WindForm*>(windHost_->Show()); }

WindForm* MainForm::ShowWindFormCentred() { return ShowCentred<WindForm>(*windHost_); }

MemberForm* MainForm::ShowMemberFormCentred() { return ShowCentred<MemberForm>(*memberHost_); }

ElevationEditorForm* MainForm::ShowElevationEditor() {
  // Read before ShowCentred, after which the editor is on screen in either case. An editor that
  // was already visible keeps the type the user has picked in it.
  const bool shown = elevationEditorHost_->IsVisible();
  auto* form = ShowCentred<ElevationEditorForm>(*elevationEditorHost_);
  // Opened anew: the project's current type.
  if (!shown) form->PickType(CurrentProjectType());
  return form;
}

ProfileEditorForm* MainForm::ShowProfileEditor() {
  return ShowCentred<ProfileEditorForm>(*profileEditorHost_);
}

AboutForm* MainForm::ShowAboutForm() { return ShowCentred<AboutForm>(*aboutHost_); }

ManualForm* MainForm::ShowManual(const QString& section) {
  QString heading = section;
  // A section passed in wins over the active window. The active window is examined before the
  // manual is shown, since showing the manual can make it the active one. If no heading results,
  // ShowSection is not called.
  if (heading.isEmpty()) {
    if (QMdiSubWindow* active = area_->activeSubWindow()) {
      // F1 in the manual itself leaves it where it is.
      const auto* form = qobject_cast<ChildForm*>(active->widget());
      if (form && !qobject_cast<const ManualForm*>(form)) heading = form->ManualSection();
    }
  }
  auto* manual = ShowCentred<ManualForm>(*manualHost_);
  if (!heading.isEmpty()) manual->ShowSection(heading);
  return manual;
}

bool MainForm::CanExportReport() const {
  // Form() is cast with a null check because the member window may not have been loaded, which
  // counts as having no report.
  const auto* member = qobject_cast<MemberForm*>(memberHost_->Form());
  return member && member->CanExport();
}

void MainForm::ExportReport() {
  auto* member = qobject_cast<MemberForm*>(memberHost_->Form());
  if (!member || !member->CanExport()) {
    ShowInformation(this, QStringLiteral("请先在“杆件选择与校核”窗口中完成计算,再输出计算书。"));
    return;
  }
  member->onExport();
}

void MainForm::ProfilesChanged() {
  // While the member window is not loaded there is no grid to refresh, and the call does nothing.
  if (auto* member = qobject_cast<MemberForm*>(memberHost_->Form())) member->RefreshProfiles();
}

void MainForm::Quit() {
  // When MaybeSave returns false the program goes on running and the remembered size stays
  // untouched. The size is stored here because the default quit hook leaves the event loop without
  // a close event.
  if (!projects_->MaybeSave()) return;
  RememberSize();
  if (quitHook_) quitHook_();
}

void MainForm::OpenWebsite() {
  if (websiteUrl_.isEmpty()) return;
  // A missing opener and an opener that returns false end in the same message, which shows the
  // address so that the user can open it by hand.
  if (!urlOpener_ || !urlOpener_(websiteUrl_)) {
    ShowExclamation(this, QStringLiteral("无法打开浏览器:") + websiteUrl_.toDisplayString());
  }
}

// The qualified name is needed: inside the class, the plain name finds this member, which takes no
// argument, and hides the free function.
QSizeF MainForm::ClientSizeTwips() const { return nq::ui::ClientSizeTwips(area_); }

// Menu entries call this with the same numbers as the buttons, so renumbering a case affects both.
// Other numbers are ignored.
void MainForm::onToolbarButton(int index) {
  switch (index) {
    case 1:
      ShowWindFormCentred();
      break;
    case 2:
      ShowProfileEditor();
      break;
    case 3:
      ShowAboutForm();
      break;
    case 4:
      OpenWebsite();
      break;
    case 5:
      Quit();
      break;
    default:
      break;
  }
}

}  // namespace nq::ui
