// The main window's part in the project of window types: the 文件 menu's
// project actions, the title, the question on closing, and the loading
// and saving of a type through the parameter and member windows.
#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

#include "core/app_directory.h"
#include "export/project_info.h"
#include "export/word_export.h"
#include "project/project_document.h"
#include "project/project_file.h"

#include "ui/form_controls.h"
#include "ui/main_form.h"
#include "ui/member_form.h"
#include "ui/project_form.h"
#include "ui/project_session.h"
#include "ui/project_types_form.h"
#include "ui/report_printout.h"
#include "ui/wind_form.h"

namespace nq::ui {

// Connects the main window to a ProjectSession, which holds the project, its path and the index of
// the loaded window type. LoadProjectType fills the parameter and member windows from that type; a
// calculation there marks windEdited_ or memberEdited_, and the save actions or
// CollectLoadedTypeEdits write the typed values back with SetType. The session's Changed signal
// refreshes the title and the report actions. Reports and exports check the chosen types afresh
// before a document is built. CreateProjectMenu has to run before any method here that reads
// projects_, which is not tested for null.
void MainForm::CreateProjectMenu() {
  // Read before UpdateProjectTitle first changes the title; read later it would already contain a
  // project name, and the names would pile up.
  baseTitle_ = windowTitle();
  projects_ = new ProjectSession(this);
  projectTypesHost_ =
      std::make_unique<ChildHost>(area_, [this] { return new ProjectTypesForm(this, *projects_); });
  recentProjects_ = new QMenu(QStringLiteral("最近的项目(&R)"), this);
  recentProjects_->setObjectName(QStringLiteral("MenuRecentProjects"));
  // Refilled at each opening, so the list needs no upkeep when the session's recent projects
  // change.
  connect(recentProjects_, &QMenu::aboutToShow, this, [this] { FillRecentProjects(); });
  projects_->SetEditsCollector([this] { CollectLoadedTypeEdits(); });
  // The forms are looked up at each signal rather than captured, because Form() can be null while
  // a window has not been made.
  connect(projects_, &ProjectSession::Changed, this, [this] {
    UpdateProjectTitle();
    UpdateReportActions();
    // A project opened, made or closed brings its own storeys.
    if (auto* wind = static_cast<WindForm*>(windHost_->Form())) wind->RefreshStoreys();
    // A type that is no longer there cannot be saved to.
    if (projects_->LoadedType() < 0) {
      if (auto* wind = static_cast<WindForm*>(windHost_->Form())) wind->ShowSaveToProject(false);
      if (auto* member = static_cast<MemberForm*>(memberHost_->Form())) member->ShowSaveToProject(false);
    }
  });
}

void MainForm::UpdateProjectTitle() {
  // Untouched means no file, no change and no types; the window then keeps its plain title instead
  // of naming a project.
  const bool untouched = projects_->Path().isEmpty() && !projects_->IsModified() &&
                         projects_->Project().types.empty();
  // Qt replaces [*] with the modified mark when setWindowModified is true and hides it otherwise.
  // A changed project shown as A gives the base title followed by " - A*".
  setWindowTitle(untouched ? baseTitle_
                           : baseTitle_ + QStringLiteral(" - ") + projects_->DisplayName() +
                                 QStringLiteral("[*]"));
  setWindowModified(projects_->IsModified());
}

void MainForm::FillRecentProjects() {
  recentProjects_->clear();
  const QStringList paths = projects_->RecentProjects();
  if (paths.isEmpty()) {
    recentProjects_->addAction(QStringLiteral("(无)"))->setEnabled(false);
    return;
  }
  int n = 1;
  for (const QString& path : paths) {
    // The number goes in first and the path last, so a percent sign in the path is not taken for a
    // placeholder. The ampersand makes the digit the entry's key: the first path reads "&1 " and
    // then the path.
    QAction* action = recentProjects_->addAction(QStringLiteral("&%1 %2").arg(n).arg(path));
    // The increment waits until here so that the caption and the object name carry the same
    // number.
    action->setObjectName(QStringLiteral("RecentProject%1").arg(n++));
    connect(action, &QAction::triggered, this, [this, path] { OpenProjectFile(path); });
  }
}

// A saved project counts even without types, and an unsaved one counts once it has a type.
// BuildingStoreys and TieProjectInfo both ask this, so the storeys are read from the same place
// the dialog stores them: the project, or else the settings file.
bool MainForm::HasProjectInHand() const {
  return !projects_->Path().isEmpty() || !projects_->Project().types.empty();
}

std::string MainForm::BuildingStoreys() const {
  if (HasProjectInHand()) return projects_->Project().info.storeys;
  return exportdoc::ReadProjectInfo(SettingsPath()).storeys;
}

// Call this before the dialog is shown. Whether it edits the project or the settings is decided
// here once, by which handler is connected to accepted.
void MainForm::TieProjectInfo(ProjectForm* form) {
  if (!HasProjectInHand()) {
    // The parameter window's 建筑层数 follows what the dialog stored.
    connect(form, &QDialog::accepted, this, [this] {
      if (auto* wind = static_cast<WindForm*>(windHost_->Form())) wind->RefreshStoreys();
    });
    return;
  }
  const project::Project& project = projects_->Project();
  for (const exportdoc::ProjectField& field : exportdoc::ProjectFields()) {
    // Each ProjectField pairs a member pointer into ProjectInfo with the name of an edit box, so a
    // field added to that list is filled and compared here without further code.
    const std::string& value = project.info.*field.member;
    auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(field.box));
    // An empty project value leaves in the box what the form put there itself.
    if (box && !value.empty()) box->setText(Q(value));
  }
  // The storeys go into every type's checks: the project's own, even
  // when it has none yet.
  if (auto* box = form->findChild<QLineEdit*>(QStringLiteral("ProjectStoreys"))) {
    box->setText(Q(project.info.storeys));
  }
  connect(form, &QDialog::accepted, this, [this, form] {
    const exportdoc::ProjectInfo typed = form->Project();
    const exportdoc::ProjectInfo& held = projects_->Project().info;
    // Storeys are compared on their own, as they are also filled through their own box above; the
    // loop then covers the listed fields.
    bool changed = typed.storeys != held.storeys;
    for (const exportdoc::ProjectField& f : exportdoc::ProjectFields()) {
      if (typed.*f.member != held.*f.member) changed = true;
    }
    // SetInfo is called for a real difference alone, so confirming the dialog without changes does
    // not touch the project.
    if (changed) projects_->SetInfo(typed);
    if (auto* wind = static_cast<WindForm*>(windHost_->Form())) wind->RefreshStoreys();
  });
}

// The row selected in the visible types window wins over the loaded type. With three types, rows 0
// to 2 are accepted; row -1 (nothing selected) or 3 falls through to LoadedType, which may be
// negative, so callers must test the result.
int MainForm::CurrentProjectType() const {
  if (projectTypesHost_->IsVisible()) {
    if (auto* table = projectTypesHost_->Form()->findChild<QTableWidget*>(QStringLiteral("TypesTable"))) {
      const int row = table->currentRow();
      if (row >= 0 && row < static_cast<int>(projects_->Project().types.size())) return row;
    }
  }
  return projects_->LoadedType();
}

ProjectTypesForm* MainForm::ShowProjectTypesForm() {
  auto* form = static_cast<ProjectTypesForm*>(projectTypesHost_->Show());
  return form;
}

void MainForm::NewProject() {
  if (projects_->NewProject()) ShowProjectTypesForm();
}

void MainForm::OpenProject() {
  const QString dir = DialogFolder(projects_->Path());
  const QString path = ProjectSession::AskFileName(this, false, dir);
  if (!path.isEmpty()) OpenProjectFile(path);
}

bool MainForm::OpenProjectFile(const QString& path) {
  if (!projects_->OpenProject(path)) return false;
  ShowProjectTypesForm();
  ShowStatusMessage(QStringLiteral("已打开项目 ") + path, 5000);
  return true;
}

void MainForm::SaveProject() {
  if (projects_->SaveProject()) ShowStatusMessage(QStringLiteral("已保存项目 ") + projects_->Path(), 5000);
}

void MainForm::SaveProjectAs() {
  // The suggestion is the display name with .nqp, placed in the current file's folder if there is
  // one; an unsaved project gets the bare name.
  const QString name = projects_->DisplayName() + QStringLiteral(".nqp");
  const QString path = ProjectSession::AskFileName(
      this, true, projects_->Path().isEmpty() ? name : DialogFolder(projects_->Path()) + QLatin1Char('/') + name);
  if (projects_->SaveProjectAs(path)) {
    ShowStatusMessage(QStringLiteral("已保存项目 ") + projects_->Path(), 5000);
  }
}

void MainForm::LoadProjectType(int index) {
  if (index < 0 || index >= static_cast<int>(projects_->Project().types.size())) return;
  // A copy, so both windows are filled from the same design whatever the calls in between do to
  // the project's list.
  const project::WindowType type = projects_->Project().types[static_cast<std::size_t>(index)];
  projects_->SetLoadedType(index);
  // The marks belonged to the type loaded before; left set, they would make CollectLoadedTypeEdits
  // write the windows back into the new type without a calculation.
  windEdited_ = memberEdited_ = false;
  // The member window takes its part out of sight; it shows on 下一步.
  const bool memberShown = memberHost_->IsVisible();
  auto* member = static_cast<MemberForm*>(memberHost_->Show());
  member->ShowDesign(type.design);
  member->ShowSaveToProject(true);
  // Hidden again only if it was hidden before, so a member window the user already had open stays
  // open.
  if (!memberShown) memberHost_->Hide();
  WindForm* wind = ShowWindFormCentred();
  wind->ShowDesign(type.design);
  wind->ShowSaveToProject(true);
  ShowStatusMessage(QStringLiteral("已载入窗型 ") + Q(type.id), 5000);
}

void MainForm::SaveWindToProject() {
  const int index = projects_->LoadedType();
  auto* wind = static_cast<WindForm*>(windHost_->Form());
  if (index < 0 || !wind) return;
  // Starts from the stored type, so whatever TakeDesign does not fill in keeps its stored value.
  project::WindowType type = projects_->Project().types[static_cast<std::size_t>(index)];
  wind->TakeDesign(type.design);
  // Taken before the type is moved into SetType, as the message below still needs it.
  const QString id = Q(type.id);
  windEdited_ = false;
  projects_->SetType(index, std::move(type));
  ShowStatusMessage(QStringLiteral("参数已保存到窗型 ") + id, 5000);
}

void MainForm::SaveMemberToProject() {
  const int index = projects_->LoadedType();
  auto* member = static_cast<MemberForm*>(memberHost_->Form());
  if (index < 0 || !member) return;
  project::WindowType type = projects_->Project().types[static_cast<std::size_t>(index)];
  // TakeDesign can fail here, unlike in the parameter window. It writes into a local copy, so a
  // failure leaves the project as it was and memberEdited_ still set.
  if (const Status taken = member->TakeDesign(type.design); !taken) {
    ShowExclamation(member, Q(taken.error));
    return;
  }
  const QString id = Q(type.id);
  memberEdited_ = false;
  projects_->SetType(index, std::move(type));
  ShowStatusMessage(QStringLiteral("杆件已保存到窗型 ") + id, 5000);
}

namespace {

// Whether two types would be written to the project file alike.
bool SameType(const project::WindowType& a, const project::WindowType& b) {
  // Comparing the written text spares a field-by-field comparison; a difference the file format
  // does not record therefore counts as no change.
  project::Project pa, pb;
  pa.types.push_back(a);
  pb.types.push_back(b);
  return project::ProjectText(pa) == project::ProjectText(pb);
}

}  // namespace

void MainForm::WatchCalculation(ChildForm* form, bool inWindWindow) {
  // After the window's own handler of the button, which is connected first.
  if (auto* calculate = form->findChild<QPushButton*>(QStringLiteral("Command1"))) {
    connect(calculate, &QPushButton::clicked, this, [this, inWindWindow] { NoteCalculation(inWindWindow); });
  }
}

// Runs after a calculation and records that the window differs from the stored type, without
// writing to the project. The values are fetched later by CollectLoadedTypeEdits, so what is
// stored is what the window holds at that time.
void MainForm::NoteCalculation(bool inWindWindow) {
  const int index = projects_->LoadedType();
  if (index < 0) return;
  const project::WindowType& stored = projects_->Project().types[static_cast<std::size_t>(index)];
  // Both sides start equal, so any difference found below comes from the window just calculated.
  project::WindowType typed = stored;
  if (inWindWindow) {
    auto* wind = static_cast<WindForm*>(windHost_->Form());
    if (!wind) return;
    wind->TakeDesign(typed.design);
  } else {
    auto* member = static_cast<MemberForm*>(memberHost_->Form());
    if (!member || !member->TakeDesign(typed.design)) return;
  }
  // An equal result leaves an earlier mark standing; the collector compares again and skips
  // SetType if nothing differs in the end.
  if (SameType(typed, stored)) return;
  (inWindWindow ? windEdited_ : memberEdited_) = true;
  projects_->MarkEdited();
}

// The session's edits collector. It does nothing without a loaded type or a mark, so values typed
// but never calculated are not picked up here.
void MainForm::CollectLoadedTypeEdits() {
  const int index = projects_->LoadedType();
  if (index < 0 || (!windEdited_ && !memberEdited_)) return;
  const project::WindowType& stored = projects_->Project().types[static_cast<std::size_t>(index)];
  project::WindowType typed = stored;
  if (auto* wind = static_cast<WindForm*>(windHost_->Form()); wind && windEdited_) {
    // The parameter part goes in first and the member part is laid over it, so edits from both
    // windows reach the project in one SetType.
    wind->TakeDesign(typed.design);
  }
  if (auto* member = static_cast<MemberForm*>(memberHost_->Form()); member && memberEdited_) {
    // Without a current profile the member part stays as it was.
    project::WindowType withMember = typed;
    if (member->TakeDesign(withMember.design)) typed = std::move(withMember);
  }
  // Cleared before SetType, so anything that call sets off already finds the edits collected.
  windEdited_ = memberEdited_ = false;
  if (!SameType(typed, stored)) projects_->SetType(index, std::move(typed));
}

namespace {

// Every chosen type checked afresh (an unchosen one left empty).
std::vector<project::TypeCheck> CheckChosen(const project::Project& project, const std::vector<bool>& chosen) {
  std::vector<project::TypeCheck> checks;
  checks.reserve(project.types.size());
  for (std::size_t i = 0; i < project.types.size(); ++i) {
    const bool wanted = chosen.empty() || (i < chosen.size() && chosen[i]);
    checks.push_back(wanted ? project::CheckWindowType(project.types[i]) : project::TypeCheck{});
  }
  return checks;
}

// "C3、C5 未校核(拒绝计算); C2 不满足" of the chosen types, or "" when each
// was computed and passes.
QString ProblemTypes(const project::Project& project, const std::vector<project::TypeCheck>& checks,
                     const std::vector<bool>& chosen) {
  QStringList refused, failed;
  for (std::size_t i = 0; i < project.types.size() && i < checks.size(); ++i) {
    // Skipped by the same rule as in CheckChosen; otherwise the empty placeholder of an unchosen
    // type would be judged as if it were a result.
    if (!chosen.empty() && (i >= chosen.size() || !chosen[i])) continue;
    const project::TypeCheck& c = checks[i];
    // The glass checks are judged if nothing was refused; a vertical or horizontal bar counts only
    // when the type has one. A refused type is listed as refused and not as failing too.
    bool ok = !c.refusal && calc::AllChecksPass(c.windGlass.checks);
    if (c.vertical) ok = ok && calc::AllChecksPass(c.vertical->checks);
    if (c.horizontal) ok = ok && calc::AllChecksPass(c.horizontal->checks);
    if (c.refusal) {
      refused << Q(project.types[i].id);
    } else if (!ok) {
      failed << Q(project.types[i].id);
    }
  }
  QStringList parts;
  if (!refused.isEmpty()) parts << refused.join(QStringLiteral("、")) + QStringLiteral(" 未校核(拒绝计算)");
  if (!failed.isEmpty()) parts << failed.join(QStringLiteral("、")) + QStringLiteral(" 不满足");
  return parts.join(QStringLiteral("; "));
}

}  // namespace

// The project's 计算书 as it stands: every type checked afresh.
exportdoc::ReportDocument MainForm::ProjectReportDocument(const std::vector<bool>& chosen) const {
  const project::Project& project = projects_->Project();
  return project::ProjectDocument(project, CheckChosen(project, chosen), chosen, ProjectReportOptions());
}

QPrintPreviewDialog* MainForm::ShowProjectReport(const std::vector<bool>& chosen) {
  // Returns null without opening anything when the project has no types.
  if (projects_->Project().types.empty()) return nullptr;
  return OpenReportPreview(
      std::make_shared<const exportdoc::ReportDocument>(ProjectReportDocument(chosen)),
      "ProjectReportPreview", QStringLiteral("打印预览 - 项目计算书 ") + projects_->DisplayName());
}

void MainForm::ExportProjectPdf(const std::vector<bool>& chosen) {
  // A project saved as /a/tower.v2.nqp suggests /a/tower.v2.pdf, since completeBaseName drops just
  // the last suffix.
  const QString suggested = projects_->Path().isEmpty()
                                ? projects_->DisplayName() + QStringLiteral(".pdf")
                                : QFileInfo(projects_->Path()).path() + QLatin1Char('/') +
                                      QFileInfo(projects_->Path()).completeBaseName() +
                                      QStringLiteral(".pdf");
  // Also the word processor's formats.
  const QString path = AskSaveFileName(
      this, QStringLiteral("导出项目计算书"), suggested,
      QStringLiteral("PDF 文件 (*.pdf);;OpenDocument 文本 (*.odt);;Word 文档 (*.docx)"));
  if (path.isEmpty()) return;
  if (ExportProjectPdfTo(path, chosen)) ShowInformation(this, QStringLiteral("项目计算书已导出为 ") + path);
}

// Returns false both when the user declines and when writing fails; error messages are shown here,
// so the caller reports success alone.
bool MainForm::ExportProjectPdfTo(const QString& path, const std::vector<bool>& chosen) {
  const project::Project& project = projects_->Project();
  // Computed once and used for both the question and the document, so the two agree on which types
  // fail.
  const std::vector<project::TypeCheck> checks = CheckChosen(project, chosen);
  // A 计算书 with refused or failing types is exported only when asked for.
  const QString problems = ProblemTypes(project, checks, chosen);
  if (!problems.isEmpty() &&
      !AskQuestion(this, QStringLiteral("项目中有窗型未通过校核: ") + problems +
                             QStringLiteral("。\n计算书将列出这些窗型的结论。仍要导出吗?"),
                   QStringLiteral("导 出"), false)) {
    return false;
  }
  const exportdoc::ReportDocument document = project::ProjectDocument(project, checks, chosen, ProjectReportOptions());
  // The suffix chooses the format, ignoring case: Report.DOCX goes to the word export, while any
  // other suffix, or none, is written as PDF.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QStringLiteral("odt") || suffix == QStringLiteral("docx")) {
    // The word processor's formats through the export of the 计算书.
    if (const Status written = exportdoc::WriteDocumentToFile(AppDirectory(), document, S(path)); !written) {
      ShowExclamation(this, Q(written.error));
      return false;
    }
    return true;
  }
  QString error;
  if (!WriteReportPdf(document, path, &error)) {
    ShowExclamation(this, error);
    return false;
  }
  return true;
}

void MainForm::closeEvent(QCloseEvent* event) {
  // A false answer keeps the window open; the size is remembered only once closing goes ahead.
  if (!projects_->MaybeSave()) {
    event->ignore();
    return;
  }
  RememberSize();
  QMainWindow::closeEvent(event);
}

}  // namespace nq::ui
