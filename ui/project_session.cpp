#include "ui/project_session.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <string>

#include "core/app_directory.h"
#include "core/file_read.h"
#include "core/file_replacement.h"
#include "project/project_file.h"
#include "ui/form_controls.h"
#include "ui/window_services.h"

namespace nq::ui {

namespace {

constexpr int kRecentProjects = 8;
constexpr const char* kRecentFile = "/recent-projects.txt";
const QString kFilter = QStringLiteral("Norquill 项目 (*.nqp);;所有文件 (*)");

ProjectSession::FileDialog& FileDialogHook() {
  static ProjectSession::FileDialog hook;
  return hook;
}
ProjectSession::SaveQuestion& SaveQuestionHook() {
  static ProjectSession::SaveQuestion hook;
  return hook;
}

ProjectSession::SaveAnswer AskToSave(QWidget* parent, const QString& name) {
  if (SaveQuestionHook()) return SaveQuestionHook()(parent, name);
  QMessageBox box(QMessageBox::Question, ApplicationTitle(),
                  QStringLiteral("项目“%1”已修改,是否保存修改?").arg(name), QMessageBox::NoButton,
                  parent);
  QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
  box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.exec();
  if (box.clickedButton() == save) return ProjectSession::SaveAnswer::Save;
  if (box.clickedButton() == discard) return ProjectSession::SaveAnswer::Discard;
  return ProjectSession::SaveAnswer::Cancel;
}

QString RecentFilePath() { return Q(AppDirectory() + kRecentFile); }

}  // namespace

ProjectSession::ProjectSession(QWidget* window) : QObject(window), window_(window) {}

void ProjectSession::SetFileDialog(FileDialog dialog) { FileDialogHook() = std::move(dialog); }
void ProjectSession::SetSaveQuestion(SaveQuestion question) {
  SaveQuestionHook() = std::move(question);
}

QString ProjectSession::AskFileName(QWidget* parent, bool save, const QString& suggested) {
  if (FileDialogHook()) return FileDialogHook()(parent, save, suggested);
  if (!save) return QFileDialog::getOpenFileName(parent, QStringLiteral("打开项目"), suggested, kFilter);
  QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("项目另存为"), suggested, kFilter);
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".nqp");
  return path;
}

QString ProjectSession::DisplayName() const {
  if (!project_.info.name.empty()) return Q(project_.info.name);
  if (!path_.isEmpty()) return QFileInfo(path_).completeBaseName();
  return QStringLiteral("未命名项目");
}

void ProjectSession::MarkChanged() {
  modified_ = true;
  emit Changed();
}

int ProjectSession::AddType() {
  project::WindowType type;
  type.id = project::UnusedId(project_, "C" + std::to_string(project_.types.size() + 1));
  project_.types.push_back(std::move(type));
  results_.emplace_back();
  MarkChanged();
  return static_cast<int>(project_.types.size()) - 1;
}

int ProjectSession::CopyType(int index) {
  if (index < 0 || index >= static_cast<int>(project_.types.size())) return -1;
  project::WindowType copy = project_.types[static_cast<std::size_t>(index)];
  copy.id = project::UnusedId(project_, copy.id);
  const auto at = static_cast<std::size_t>(index) + 1;
  project_.types.insert(project_.types.begin() + static_cast<std::ptrdiff_t>(at), std::move(copy));
  results_.insert(results_.begin() + static_cast<std::ptrdiff_t>(at), results_[at - 1]);
  if (loaded_ >= static_cast<int>(at)) ++loaded_;
  MarkChanged();
  return static_cast<int>(at);
}

void ProjectSession::DeleteType(int index) {
  if (index < 0 || index >= static_cast<int>(project_.types.size())) return;
  project_.types.erase(project_.types.begin() + index);
  results_.erase(results_.begin() + index);
  if (loaded_ == index) {
    loaded_ = -1;
  } else if (loaded_ > index) {
    --loaded_;
  }
  MarkChanged();
}

void ProjectSession::SetType(int index, project::WindowType type) {
  if (index < 0 || index >= static_cast<int>(project_.types.size())) return;
  project_.types[static_cast<std::size_t>(index)] = std::move(type);
  results_[static_cast<std::size_t>(index)].reset();
  MarkChanged();
}

void ProjectSession::SetInfo(const exportdoc::ProjectInfo& info) {
  project_.info = info;
  MarkChanged();
}

const std::optional<project::TypeCheck>& ProjectSession::Result(int index) const {
  static const std::optional<project::TypeCheck> kNone;
  if (index < 0 || index >= static_cast<int>(results_.size())) return kNone;
  return results_[static_cast<std::size_t>(index)];
}

void ProjectSession::SetResult(int index, project::TypeCheck check) {
  if (index < 0 || index >= static_cast<int>(results_.size())) return;
  results_[static_cast<std::size_t>(index)] = std::move(check);
  emit Changed();
}

void ProjectSession::SetLoadedType(int index) {
  loaded_ = index >= 0 && index < static_cast<int>(project_.types.size()) ? index : -1;
  emit Changed();
}

bool ProjectSession::MaybeSave() {
  if (!modified_) return true;
  switch (AskToSave(window_, DisplayName())) {
    case SaveAnswer::Save:
      return SaveProject();
    case SaveAnswer::Discard:
      return true;
    case SaveAnswer::Cancel:
      break;
  }
  return false;
}

void ProjectSession::Adopt(project::Project project, const QString& path) {
  project_ = std::move(project);
  results_.assign(project_.types.size(), std::nullopt);
  path_ = path;
  modified_ = false;
  loaded_ = -1;
  emit Reset();
  emit Changed();
}

bool ProjectSession::NewProject() {
  if (!MaybeSave()) return false;
  Adopt({}, {});
  return true;
}

bool ProjectSession::OpenProject(const QString& path) {
  if (path.isEmpty() || !MaybeSave()) return false;
  nq::Result<project::Project> opened = project::ReadProject(S(path));
  if (!opened) {
    ShowExclamation(window_, Q(opened.error));
    return false;
  }
  Adopt(std::move(*opened.value), path);
  AddRecent(path);
  return true;
}

bool ProjectSession::SaveProject() {
  if (!path_.isEmpty()) return SaveProjectAs(path_);
  const QString suggested = DisplayName() + QStringLiteral(".nqp");
  return SaveProjectAs(AskFileName(window_, true, suggested));
}

bool ProjectSession::SaveProjectAs(const QString& path) {
  if (path.isEmpty()) return false;
  if (const Status written = project::WriteProject(S(path), project_); !written) {
    ShowExclamation(window_, Q(written.error));
    return false;
  }
  path_ = path;
  modified_ = false;
  AddRecent(path);
  emit Changed();
  return true;
}

QStringList ProjectSession::RecentProjects() const {
  const FileBytes read = ReadFileWithin(S(RecentFilePath()), kMaxSettingsFileBytes);
  if (!read) return {};
  QStringList paths;
  for (const QString& line : QString::fromStdString(read.bytes).split(QLatin1Char('\n'))) {
    const QString path = line.trimmed();
    if (!path.isEmpty() && !paths.contains(path)) paths << path;
    if (paths.size() == kRecentProjects) break;
  }
  return paths;
}

void ProjectSession::AddRecent(const QString& path) {
  QStringList paths = RecentProjects();
  const QString absolute = QFileInfo(path).absoluteFilePath();
  paths.removeAll(absolute);
  paths.prepend(absolute);
  while (paths.size() > kRecentProjects) paths.removeLast();
  // A list that cannot be written only loses the newest entry.
  ReplaceFileContents(S(RecentFilePath()), S(paths.join(QLatin1Char('\n')) + QLatin1Char('\n')));
}

}  // namespace nq::ui
