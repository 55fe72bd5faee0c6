// The main window's 计算书 actions: 工程信息, 打印预览, 打印, 导出PDF.
#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/app_directory.h"
#include "core/ini_file.h"
#include "export/word_export.h"
#include "ui/form_controls.h"
#include "ui/main_form.h"
#include "ui/project_form.h"
#include "ui/project_session.h"
#include "ui/project_types_form.h"
#include "ui/report_output.h"
#include "ui/report_printout.h"

namespace nq::ui {

// Builds the report actions and carries out preview, printing and PDF export. Each of the three
// first asks ChooseReport whether the project's report or the current design's is meant; the
// project's is built from the types ticked in the types window, the design's by BuildDocument from
// the session. UpdateReportActions enables them while at least one of the two sources exists, and
// has to be called again when either changes.
void MainForm::CreateReportActions() {
  // A toolbar of their own beside Toolbar1; BuildMenus puts them into the
  // menu 文件 as well.
  reportToolbar_ = AddFixedToolbar("ReportToolbar", Qt::ToolButtonTextOnly);

  // The menu's text with its mnemonic; the toolbar's without.
  const struct {
    const char* name;
    const char* caption;
    const char* menuText;
    QKeySequence key;
    std::function<void()> run;
  } actions[] = {
      {"ProjectInfoAction", "工程信息...", "工程信息(&I)...", QKeySequence(Qt::CTRL | Qt::Key_I),
       [this] { ShowProjectForm(); }},
      {"PrintPreviewAction", "打印预览...", "打印预览(&V)...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
       [this] { ShowPrintPreview(); }},
      {"PrintAction", "打印...", "打印(&P)...", QKeySequence::Print, [this] { PrintReport(); }},
      {"ExportPdfAction", "导出PDF...", "导出PDF(&D)...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
       [this] { ExportPdf(); }},
  };
  for (const auto& a : actions) {
    auto* action = new QAction(QString::fromUtf8(a.menuText), this);
    // A toolbar button shows the icon text, so the mnemonic in the menu text does not appear
    // there.
    action->setIconText(QString::fromUtf8(a.caption));
    action->setShortcut(a.key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setObjectName(QString::fromLatin1(a.name));
    connect(action, &QAction::triggered, this, a.run);
    reportToolbar_->addAction(action);
    // The button exists only after addAction has put the action on the toolbar, so it is named
    // afterwards.
    reportToolbar_->widgetForAction(action)->setObjectName(QString::fromLatin1(a.name) +
                                                           QStringLiteral("Button"));
  }
  // The project's 计算书: of a type checked by its elevation, every bar's
  // and pane's derivation or the governing ones' (remembered in text.ini
  // [report] derivations).
  auto* all = new QAction(QStringLiteral("计算书列出全部杆件和玻璃的计算过程(&L)"), this);
  all->setObjectName(QStringLiteral("AllDerivationsAction"));
  all->setCheckable(true);
  // Set before the toggled handler is connected, so reading the setting does not write it straight
  // back. Any value other than "all", a missing one included, leaves the action unchecked.
  all->setChecked(ReadIniValue(SettingsPath(), "report", "derivations") == "all");
  connect(all, &QAction::toggled, this, [](bool on) {
    WriteIniValue(SettingsPath(), "report", "derivations", on ? "all" : "governing");
  });
  UpdateReportActions();
}

project::ProjectDocumentOptions MainForm::ProjectReportOptions() const {
  project::ProjectDocumentOptions options;
  // Without the action the options keep their defaults.
  if (QAction* all = ReportAction("AllDerivationsAction")) options.allDerivations = all->isChecked();
  return options;
}

// Finds an action by object name among the window's children, so the names given in
// CreateReportActions must match those used in lookups; an unknown name gives null.
QAction* MainForm::ReportAction(const char* objectName) const {
  return findChild<QAction*>(QString::fromLatin1(objectName));
}

void MainForm::UpdateReportActions() {
  std::error_code ec;
  // The error_code form does not throw: an absent or unreadable path counts as no report. The null
  // test on projects_ lets this run before CreateProjectMenu has made the session.
  const bool report = std::filesystem::is_regular_file(WindReportPath(), ec) ||
                      (projects_ && !projects_->Project().types.empty());
  for (const char* name : {"PrintPreviewAction", "PrintAction", "ExportPdfAction"}) {
    if (QAction* action = ReportAction(name)) action->setEnabled(report);
  }
}

// The boxes are filled before the dialog opens. open() returns at once and the form deletes itself
// on closing, so the returned pointer must not be kept beyond that.
ProjectForm* MainForm::ShowProjectForm() {
  auto* form = new ProjectForm(this);
  form->setAttribute(Qt::WA_DeleteOnClose);
  TieProjectInfo(form);
  form->open();
  return form;
}

// On failure the message is shown here, the target stays unchanged, and the actions are refreshed
// in case the report file has gone since they were enabled.
bool MainForm::BuildDocument(exportdoc::ReportDocument* document) {
  Result<exportdoc::ReportDocument> built = SessionDocument(session_);
  if (!built) {
    ShowExclamation(this, Q(built.error));
    UpdateReportActions();
    return false;
  }
  *document = std::move(*built.value);
  return true;
}

// Asks only when both reports are available. Without project types the design is returned even if
// its file is missing, and BuildDocument then reports the failure; with types but no file the
// project is returned.
MainForm::ReportChoice MainForm::ChooseReport() {
  if (projects_->Project().types.empty()) return ReportChoice::Design;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(WindReportPath(), ec)) return ReportChoice::Project;
  switch (AskChoice(this,
                    QStringLiteral("项目“%1”有它的计算书,当前设计也有一份计算书。要哪一份?")
                        .arg(projects_->DisplayName()),
                    {QStringLiteral("项目计算书"), QStringLiteral("当前设计计算书")})) {
    case 0:
      return ReportChoice::Project;
    case 1:
      return ReportChoice::Design;
    // An answer that is neither button ends the action with nothing printed or written.
    default:
      return ReportChoice::None;
  }
}

std::vector<bool> MainForm::ChosenProjectTypes() const {
  const auto* form = qobject_cast<ProjectTypesForm*>(projectTypesHost_->Form());
  // Without a types window the choice is empty, which the project report reads as every type.
  return form ? form->ChosenTypes() : std::vector<bool>{};
}

QPrintPreviewDialog* MainForm::ShowPrintPreview() {
  switch (ChooseReport()) {
    case ReportChoice::Project:
      return ShowProjectReport(ChosenProjectTypes());
    case ReportChoice::None:
      return nullptr;
    case ReportChoice::Design:
      break;
  }
  auto document = std::make_shared<exportdoc::ReportDocument>();
  if (!BuildDocument(document.get())) return nullptr;
  return OpenReportPreview(std::move(document), "ReportPreview", QStringLiteral("打印预览 - 计算书"));
}

QPrintPreviewDialog* MainForm::OpenReportPreview(std::shared_ptr<const exportdoc::ReportDocument> document,
                                                 const char* objectName, const QString& title) {
  // The dialog does not own a printer passed to it, and open() returns while the preview is still
  // in use, so the printer lives on the heap. It is deleted on destroyed, which is emitted after
  // the dialog's own destructor has finished with it.
  auto* printer = new QPrinter(QPrinter::HighResolution);
  auto* dialog = new QPrintPreviewDialog(printer, this);
  dialog->setObjectName(QString::fromLatin1(objectName));
  dialog->setWindowTitle(title);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QObject::destroyed, dialog, [printer] { delete printer; });
  // The handler's shared pointer keeps the document alive for as long as the dialog can ask for a
  // repaint; each request paints the same document again.
  connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
          [document](QPrinter* target) { ReportPrintout(*document, target).Paint(); });
  // A main window of 1000 by 800 gives a preview of 900 by 720.
  dialog->resize(size() * 0.9);
  dialog->open();
  return dialog;
}

void MainForm::PrintReport() {
  // Filled before the print dialog appears, so a design that cannot be built is reported before
  // the user picks a printer.
  exportdoc::ReportDocument document;
  switch (ChooseReport()) {
    case ReportChoice::Project:
      document = ProjectReportDocument(ChosenProjectTypes());
      break;
    case ReportChoice::None:
      return;
    case ReportChoice::Design:
      if (!BuildDocument(&document)) return;
      break;
  }
  // On the stack, unlike in the preview, because exec() blocks until the dialog is answered and
  // painting ends within this method.
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("打印计算书"));
  if (dialog.exec() != QDialog::Accepted) return;
  if (!ReportPrintout(document, &printer).Paint()) {
    ShowExclamation(this, QStringLiteral("计算书打印失败"));
  }
}

void MainForm::ExportPdf() {
  switch (ChooseReport()) {
    case ReportChoice::Project:
      // The project's report takes its own path, with more file formats and a question about types
      // that do not pass.
      ExportProjectPdf(ChosenProjectTypes());
      return;
    case ReportChoice::None:
      return;
    case ReportChoice::Design:
      break;
  }
  const QString path = AskSaveFileName(this, QStringLiteral("导出PDF"),
                                       DialogFolder(projects_->Path()) + QStringLiteral("/计算书.pdf"),
                                       QStringLiteral("PDF 文件 (*.pdf)"));
  if (path.isEmpty()) return;
  if (ExportPdfTo(path)) ShowInformation(this, QStringLiteral("计算书已导出为 ") + path);
}

// Failures are already shown when this returns false, by BuildDocument or below, so ExportPdf adds
// no message of its own.
bool MainForm::ExportPdfTo(const QString& path) {
  exportdoc::ReportDocument document;
  if (!BuildDocument(&document)) return false;
  QString error;
  if (!WriteReportPdf(document, path, &error)) {
    ShowExclamation(this, error);
    return false;
  }
  return true;
}

}  // namespace nq::ui
