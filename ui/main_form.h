// MainForm: the frame of the program. A QMdiArea client area holds every
// other window as a child; the menu bar and Toolbar1 open the parameter
// window, the profile editor, the manual and the About box, and end the
// program; the status bar names the application directory and the database
// in use.
//
// Object names: ClientArea the client area, Toolbar1 the toolbar,
// Toolbar1Action1..5 and Toolbar1Button1..5 its buttons (1 parameter
// window, 2 profile editor, 3 About box, 4 website, 5 quit); MenuBar with
// the menus MenuFile, MenuData, MenuHelp and their actions (BuildMenus in
// main_form.cpp lists them); StatusBar with StatusAppDirectory and
// StatusDatabase.
#pragma once

#include <QMainWindow>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/project_document.h"
#include "ui/design_session.h"
#include "ui/window_services.h"

class QAction;
class QMdiArea;
class QPrintPreviewDialog;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace nq::exportdoc {
struct ReportDocument;
}

namespace nq::ui {

class WindForm;
class MemberForm;
class ProfileEditorForm;
class AboutForm;
class ProjectForm;
class ManualForm;
class ProjectSession;
class ProjectTypesForm;
class ElevationEditorForm;

class MainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainForm(QWidget* parent = nullptr);
  ~MainForm() override;

  // The program's start: this window maximised (or at the size it was
  // last left at, not maximised), then the parameter window loaded and
  // shown inside it at the top left of the client area.
  void Start();
  // The size it opens at when never left at another one, in twips: the
  // parameter and member windows fit into its client area.
  static constexpr int kDefaultWidthTwips = 16800;
  static constexpr int kDefaultHeightTwips = 11340;
  // The window's size and whether it is maximised, kept in the settings
  // file (section "layout", key MainForm: "width,height,maximised" in
  // twips) when the program ends; RestoreSize reads it and says whether
  // to maximise.
  void RememberSize() const;
  bool RestoreSize();

  // Shows the parameter window (loading it first if needed), not moved.
  WindForm* ShowWindForm();
  // Shows and centres the parameter window (toolbar button 1).
  WindForm* ShowWindFormCentred();
  // Shows and centres the member window (the parameter window's "下一步").
  MemberForm* ShowMemberFormCentred();
  // Shows and centres the profile editor (toolbar button 2).
  ProfileEditorForm* ShowProfileEditor();
  // Shows and centres the window-type editor (数据 → 窗型分格, Ctrl+3),
  // whose 校核 takes the parameter window's inputs, or a project type's;
  // opened anew it picks the project's current type (CurrentProjectType).
  ElevationEditorForm* ShowElevationEditor();
  // The project type in hand: the project window's current row, else the
  // type loaded into the parameter window; -1 for none.
  int CurrentProjectType() const;
  // Shows and centres the About box (toolbar button 3).
  AboutForm* ShowAboutForm();
  // Shows the manual (F1) at the section of the active child window, or at
  // `section` when one is given.
  ManualForm* ShowManual(const QString& section = {});
  // 文件 → 输出计算书: the member window's "输 出", when it has a report
  // to output; otherwise says what is missing.
  void ExportReport();
  // Whether the member window has a report to output.
  bool CanExportReport() const;

  // The profile editor changed table xck: the member window's grid shows
  // it at once.
  void ProfilesChanged();

  // A line in the status bar; `timeoutMs` 0 keeps it until the next one.
  void ShowStatusMessage(const QString& text, int timeoutMs = 0);
  // Names the database in use in the status bar again.
  void UpdateStatusBar();

  // The menu of that object name ("MenuFile", "MenuData", "MenuHelp").
  QMenu* Menu(const char* objectName) const;

  // The website of the toolbar's button 4 (text.ini [web] url), empty when
  // none is set or it is not an http(s) address.
  QUrl WebsiteUrl() const { return websiteUrl_; }

  // The child window slots (tests and the forms' own navigation).
  ChildHost& WindHost() { return *windHost_; }
  ChildHost& MemberHost() { return *memberHost_; }
  ChildHost& ProfileEditorHost() { return *profileEditorHost_; }
  ChildHost& AboutHost() { return *aboutHost_; }
  ChildHost& ManualHost() { return *manualHost_; }
  ChildHost& ElevationEditorHost() { return *elevationEditorHost_; }

  // The state of the design in hand, shared by the parameter and member
  // windows.
  DesignSession& Session() { return session_; }

  QMdiArea* ClientArea() const { return area_; }
  // Size of the client area below the toolbar, in twips.
  QSizeF ClientSizeTwips() const;

  // The toolbar's click handling, by button index 1..5.
  void onToolbarButton(int index);

  // The 计算书 actions (menu 文件 and the toolbar ReportToolbar; object
  // names ProjectInfoAction, PrintPreviewAction, PrintAction,
  // ExportPdfAction). The print and PDF actions are enabled while a report
  // exists (Temp/fy.qvr) or the project in hand has types; with a project
  // they give its 计算书 (ChooseReport); the calculations call
  // UpdateReportActions.
  void UpdateReportActions();
  // "工程信息": the project dialog, opened window-modal.
  ProjectForm* ShowProjectForm();
  // 建筑层数 of the project information: the project's while one is in
  // hand, else the settings file's.
  std::string BuildingStoreys() const;
  // "打印预览": the preview of the 计算书, opened window-modal; nullptr
  // (after a message) when the document cannot be built.
  QPrintPreviewDialog* ShowPrintPreview();
  // "打印": the print dialog, then the printer.
  void PrintReport();
  // "导出PDF": asks for the file name, then ExportPdfTo.
  void ExportPdf();
  // Writes the 计算书 as a PDF file; false after a message.
  bool ExportPdfTo(const QString& path);
  QAction* ReportAction(const char* objectName) const;
  // What the project's 计算书 holds: AllDerivationsAction (计算书列出全部杆件和
  // 玻璃的计算过程, menu 文件) ticked, every bar's and pane's derivation of a
  // type checked by its elevation.
  project::ProjectDocumentOptions ProjectReportOptions() const;

  // ---- the project of window types (main_form_project.cpp) -------------
  // Menu 文件: 新建项目, 打开项目, 保存项目, 项目另存为, 最近的项目
  // (MenuRecentProjects), 项目窗型表 (object names ActionNewProject,
  // ActionOpenProject, ActionSaveProject, ActionSaveProjectAs,
  // ActionProjectTypes). The title names the project and marks unsaved
  // changes; closing the program asks to save them.
  ProjectSession& Projects() { return *projects_; }
  ChildHost& ProjectTypesHost() { return *projectTypesHost_; }
  ProjectTypesForm* ShowProjectTypesForm();
  void NewProject();
  // 打开项目: asks for the file; OpenProjectFile opens the one given.
  void OpenProject();
  bool OpenProjectFile(const QString& path);
  void SaveProject();
  void SaveProjectAs();
  // Loads the type of that index into the parameter and member windows,
  // which then show "保存到项目".
  void LoadProjectType(int index);
  // "保存到项目" of the parameter and of the member window: their inputs
  // into the loaded type.
  void SaveWindToProject();
  void SaveMemberToProject();
  // A calculation (计 算) in the parameter or member window while a type
  // is loaded: inputs that differ from the type mark the project changed,
  // and the next save (or 保存 of the closing question) takes that
  // window's inputs into the type first (CollectLoadedTypeEdits).
  void NoteCalculation(bool inWindWindow);
  void CollectLoadedTypeEdits();
  // The project's 计算书 of the chosen types (all when empty): its print
  // preview (ProjectReportPreview), or a PDF file asked for and written.
  QPrintPreviewDialog* ShowProjectReport(const std::vector<bool>& chosen);
  void ExportProjectPdf(const std::vector<bool>& chosen);
  bool ExportProjectPdfTo(const QString& path, const std::vector<bool>& chosen);

  // Ends the program at once (toolbar button 5): leaves the event loop
  // without running any window's close handling. Tests replace it.
  void SetQuitHook(std::function<void()> hook) { quitHook_ = std::move(hook); }
  // Opens an address in the desktop's browser (QDesktopServices). Tests
  // replace it.
  void SetUrlOpener(std::function<bool(const QUrl&)> opener) { urlOpener_ = std::move(opener); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  DesignSession session_;
  void CreateProjectMenu();
  // With a project in hand, 工程信息 shows and edits the project's cover
  // and storeys.
  void TieProjectInfo(ProjectForm* form);
  // A project opened, saved or with types (not the untouched empty one).
  bool HasProjectInHand() const;
  void UpdateProjectTitle();
  void FillRecentProjects();
  ProjectSession* projects_ = nullptr;
  // The window's 计 算 reports to NoteCalculation.
  void WatchCalculation(ChildForm* form, bool inWindWindow);
  // The windows whose calculated inputs the loaded type does not hold yet.
  bool windEdited_ = false;
  bool memberEdited_ = false;
  std::unique_ptr<ChildHost> projectTypesHost_;
  QMenu* recentProjects_ = nullptr;
  QString baseTitle_;
  void BuildToolbar();
  void BuildMenus();
  void BuildStatusBar();
  void Quit();
  void OpenWebsite();

  QMdiArea* area_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QLabel* statusAppDirectory_ = nullptr;
  QLabel* statusDatabase_ = nullptr;
  QUrl websiteUrl_;
  std::unique_ptr<ChildHost> windHost_;
  std::unique_ptr<ChildHost> memberHost_;
  std::unique_ptr<ChildHost> profileEditorHost_;
  std::unique_ptr<ChildHost> aboutHost_;
  std::unique_ptr<ChildHost> manualHost_;
  std::unique_ptr<ChildHost> elevationEditorHost_;
  std::function<void()> quitHook_;
  void CreateReportActions();
  // A toolbar along the top that cannot be moved, floated or hidden.
  QToolBar* AddFixedToolbar(const char* objectName, Qt::ToolButtonStyle style);
  // The 计算书 of the application directory; false after a message.
  bool BuildDocument(exportdoc::ReportDocument* document);
  // The print preview of a 计算书, opened window-modal.
  QPrintPreviewDialog* OpenReportPreview(std::shared_ptr<const exportdoc::ReportDocument> document,
                                         const char* objectName, const QString& title);
  // Which 计算书 the toolbar's 打印预览, 打印 and 导出PDF give: with a
  // project of types open, the project's (of the types ticked in the
  // project window), or, when the design in hand has a report too, the one
  // the user picks (项目计算书 / 当前设计计算书); else the design's.
  enum class ReportChoice { Project, Design, None };
  ReportChoice ChooseReport();
  std::vector<bool> ChosenProjectTypes() const;
  exportdoc::ReportDocument ProjectReportDocument(const std::vector<bool>& chosen) const;
  QToolBar* reportToolbar_ = nullptr;
  std::function<bool(const QUrl&)> urlOpener_;
};

}  // namespace nq::ui
