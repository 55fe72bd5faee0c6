// MainForm: the frame of the program. A QMdiArea client area holds every
// other window as a child; Toolbar1 opens the parameter window, the
// profile editor and the About box, and ends the program.
//
// Object names: ClientArea the client area, Toolbar1 the toolbar,
// Toolbar1Action1..5 and Toolbar1Button1..5 its buttons (1 parameter
// window, 2 profile editor, 3 About box, 4 website, 5 quit).
#pragma once

#include <QMainWindow>
#include <QSizeF>
#include <functional>
#include <memory>

#include "ui/design_session.h"
#include "ui/window_services.h"

class QAction;
class QMdiArea;
class QPrintPreviewDialog;
class QToolBar;

namespace nq {
struct ReportDocument;
}

namespace nq::ui {

class WindForm;
class MemberForm;
class ProfileEditorForm;
class AboutForm;
class ProjectForm;

class MainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainForm(QWidget* parent = nullptr);
  ~MainForm() override;

  // The program's start: this window maximised, then the parameter window
  // loaded and shown inside it at the top left of the client area.
  void Start();

  // Shows the parameter window (loading it first if needed), not moved.
  WindForm* ShowWindForm();
  // Shows and centres the parameter window (toolbar button 1).
  WindForm* ShowWindFormCentred();
  // Shows and centres the member window (the parameter window's "下一步").
  MemberForm* ShowMemberFormCentred();
  // Shows and centres the profile editor (toolbar button 2).
  ProfileEditorForm* ShowProfileEditor();
  // Shows and centres the About box (toolbar button 3).
  AboutForm* ShowAboutForm();

  // The child window slots (tests and the forms' own navigation).
  ChildHost& WindHost() { return *windHost_; }
  ChildHost& MemberHost() { return *memberHost_; }
  ChildHost& ProfileEditorHost() { return *profileEditorHost_; }
  ChildHost& AboutHost() { return *aboutHost_; }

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
  // exists (Temp/fy.qvr); the calculations call UpdateReportActions.
  void UpdateReportActions();
  // "工程信息": the project dialog, opened window-modal.
  ProjectForm* ShowProjectForm();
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

  // Ends the program at once (toolbar button 5): leaves the event loop
  // without running any window's close handling. Tests replace it.
  void SetQuitHook(std::function<void()> hook) { quitHook_ = std::move(hook); }

 private:
  DesignSession session_;
  QMdiArea* area_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  std::unique_ptr<ChildHost> windHost_;
  std::unique_ptr<ChildHost> memberHost_;
  std::unique_ptr<ChildHost> profileEditorHost_;
  std::unique_ptr<ChildHost> aboutHost_;
  std::function<void()> quitHook_;
  void CreateReportActions();
  // The 计算书 of the application directory; false after a message.
  bool BuildDocument(ReportDocument* document);
  QToolBar* reportToolbar_ = nullptr;
};

}  // namespace nq::ui
