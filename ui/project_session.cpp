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
#include "project/type_result.h"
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
ProjectSession::ChangedQuestion& ChangedQuestionHook() {
  static ProjectSession::ChangedQuestion hook;
  return hook;
}
ProjectSession::OpenElsewhereQuestion& OpenElsewhereHook() {
  static ProjectSession::OpenElsewhereQuestion hook;
  return hook;
}

// How long a save waits for norquill-calc's import into the same file.
constexpr std::chrono::milliseconds kSaveLockWait{5000};

ProjectSession::ChangedAnswer AskChanged(QWidget* parent, const QString& path) {
  if (ChangedQuestionHook()) return ChangedQuestionHook()(parent, path);
  QMessageBox box(QMessageBox::Warning, ApplicationTitle(),
                  QStringLiteral("项目文件“%1”在打开或上次保存之后已被其他程序修改"
                                 "(例如 norquill-calc project import-csv)。\n"
                                 "覆盖会丢失那些修改;重新载入会丢失这里未保存的修改。")
                      .arg(path),
                  QMessageBox::NoButton, parent);
  QPushButton* reload = box.addButton(QStringLiteral("重新载入(&R)"), QMessageBox::DestructiveRole);
  QPushButton* overwrite = box.addButton(QStringLiteral("覆盖(&O)"), QMessageBox::DestructiveRole);
  QPushButton* saveAs = box.addButton(QStringLiteral("另存为(&A)..."), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  box.setDefaultButton(saveAs);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == reload) return ProjectSession::ChangedAnswer::Reload;
  if (box.clickedButton() == overwrite) return ProjectSession::ChangedAnswer::Overwrite;
  if (box.clickedButton() == saveAs) return ProjectSession::ChangedAnswer::SaveAs;
  return ProjectSession::ChangedAnswer::Cancel;
}

bool AskOpenElsewhere(QWidget* parent, const QString& message) {
  if (OpenElsewhereHook()) return OpenElsewhereHook()(parent, message);
  // The lock's own message ends in advice to wait: here the user decides.
  QString said = message;
  if (const int at = said.indexOf(QStringLiteral("使用,请等它")); at >= 0) said.truncate(at + 2);
  QMessageBox box(QMessageBox::Warning, ApplicationTitle(),
                  said + QStringLiteral("。\n两处同时修改时,先保存的修改可能被后保存的覆盖"
                                           "(保存前会检查文件是否已被改动)。仍要打开吗?"),
                  QMessageBox::NoButton, parent);
  QPushButton* open = box.addButton(QStringLiteral("仍然打开"), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.exec();
  return box.clickedButton() == open;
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
void ProjectSession::SetChangedQuestion(ChangedQuestion question) {
  ChangedQuestionHook() = std::move(question);
}
void ProjectSession::SetOpenElsewhereQuestion(OpenElsewhereQuestion question) {
  OpenElsewhereHook() = std::move(question);
}

QString ProjectSession::AskFileName(QWidget* parent, bool save, const QString& suggested) {
  if (FileDialogHook()) return FileDialogHook()(parent, save, suggested);
  if (!save) return AskOpenFileName(parent, QStringLiteral("打开项目"), suggested, kFilter);
  QString path = AskSaveFileName(parent, QStringLiteral("项目另存为"), suggested, kFilter);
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
  // By the project's edition, in the building of the project.
  type.design.edition = project_.edition;
  type.design.storeys = project_.info.storeys;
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
  const auto at = static_cast<std::size_t>(index);
  // A change of what the check reads drops its result; one of the name,
  // count or note keeps it.
  const std::string before = project::InputStamp(project_, at);
  std::optional<project::TypeResult> kept = std::move(project_.types[at].result);
  project_.types[at] = std::move(type);
  if (project::InputStamp(project_, at) == before) {
    project_.types[at].result = std::move(kept);
  } else {
    project_.types[at].result.reset();
    results_[at].reset();
  }
  MarkChanged();
}

void ProjectSession::SetInfo(const exportdoc::ProjectInfo& info) {
  const bool storeysChanged = info.storeys != project_.info.storeys;
  project_.info = info;
  if (storeysChanged) {
    // The safety-glass rules of GB 55001-2021 go by them: the checks of
    // those types made before no longer hold.
    const std::vector<std::string> before = project::InputStamps(project_);
    project::ShareStoreys(project_);
    const std::vector<std::string> after = project::InputStamps(project_);
    for (std::size_t i = 0; i < project_.types.size(); ++i) {
      if (before[i] == after[i]) continue;
      results_[i].reset();
      project_.types[i].result.reset();
    }
  }
  MarkChanged();
}

void ProjectSession::MarkEdited() { MarkChanged(); }

const std::optional<project::TypeCheck>& ProjectSession::Result(int index) const {
  static const std::optional<project::TypeCheck> kNone;
  if (index < 0 || index >= static_cast<int>(results_.size())) return kNone;
  return results_[static_cast<std::size_t>(index)];
}

const project::TypeResult* ProjectSession::ShownResult(int index) const {
  if (index < 0 || index >= static_cast<int>(project_.types.size())) return nullptr;
  const auto at = static_cast<std::size_t>(index);
  return project::HeldResult(project_.types[at], project::InputStamp(project_, at));
}

void ProjectSession::SetResult(int index, project::TypeCheck check, const std::string* stamp) {
  if (index < 0 || index >= static_cast<int>(results_.size())) return;
  const auto at = static_cast<std::size_t>(index);
  project::WindowType& type = project_.types[at];
  project::TypeResult result = project::ResultOf(type, check, stamp ? *stamp : project::InputStamp(project_, at));
  results_[at] = std::move(check);
  // The results are kept in the project file: a new one is a change of it.
  if (type.result != result) {
    type.result = std::move(result);
    MarkChanged();
    return;
  }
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

void ProjectSession::Adopt(project::Project project, const QString& path,
                           const project::ProjectFileStamp& stamp, project::ProjectLock openLock) {
  project_ = std::move(project);
  results_.assign(project_.types.size(), std::nullopt);
  path_ = path;
  stamp_ = stamp;
  openLock_ = std::move(openLock);
  modified_ = false;
  loaded_ = -1;
  emit Reset();
  emit Changed();
}

bool ProjectSession::NewProject() {
  if (!MaybeSave()) return false;
  Adopt({}, {}, {}, {});
  return true;
}

bool ProjectSession::OpenProject(const QString& path) {
  if (path.isEmpty() || !MaybeSave()) return false;
  // Another window that has it open holds its lock: opened all the same
  // only when the user says so (then without the lock).
  nq::Result<project::ProjectLock> openLock = project::ProjectLock::AcquireOpenForEditing(S(path));
  if (!openLock && openLock.error.find("已在另一个窗口中打开") != std::string::npos &&
      !AskOpenElsewhere(window_, Q(openLock.error))) {
    return false;
  }
  project::ProjectFileStamp stamp;
  nq::Result<project::Project> opened = project::ReadProject(S(path), &stamp);
  if (!opened) {
    ShowExclamation(window_, Q(opened.error));
    return false;
  }
  Adopt(std::move(*opened.value), path, stamp,
        openLock ? std::move(*openLock.value) : project::ProjectLock{});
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
  if (collectEdits_) collectEdits_();
  return WriteTo(path);
}

bool ProjectSession::WriteTo(const QString& path) {
  const bool samePath = !path_.isEmpty() && QFileInfo(path).absoluteFilePath() == QFileInfo(path_).absoluteFilePath();
  // Under the project's lock, so that an import cannot come in between
  // the look at the file and the write.
  nq::Result<project::ProjectLock> lock = project::ProjectLock::Acquire(S(path), kSaveLockWait);
  if (!lock) {
    ShowExclamation(window_, Q(lock.error));
    return false;
  }
  if (samePath) {
    const nq::Result<project::ProjectFileStamp> now = project::CurrentStamp(S(path));
    if (!now) {
      ShowExclamation(window_, Q(now.error));
      return false;
    }
    // A file removed since is simply written again.
    if (now.value->exists && !(*now.value == stamp_)) {
      switch (AskChanged(window_, path)) {
        case ChangedAnswer::Overwrite:
          break;
        case ChangedAnswer::Reload: {
          lock.value->Release();
          project::ProjectFileStamp stamp;
          nq::Result<project::Project> reread = project::ReadProject(S(path), &stamp);
          if (!reread) {
            ShowExclamation(window_, Q(reread.error));
            return false;
          }
          Adopt(std::move(*reread.value), path_, stamp, std::move(openLock_));
          return false;
        }
        case ChangedAnswer::SaveAs: {
          lock.value->Release();
          const QString other = AskFileName(window_, true, DisplayName() + QStringLiteral(".nqp"));
          if (other.isEmpty() || QFileInfo(other).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
            return false;
          }
          return WriteTo(other);
        }
        case ChangedAnswer::Cancel:
          return false;
      }
    }
  }
  project::ProjectFileStamp written;
  if (const Status saved = project::WriteProject(S(path), project_, &written); !saved) {
    ShowExclamation(window_, Q(saved.error));
    return false;
  }
  lock.value->Release();
  if (!samePath) {
    // The project now lives at the new path: the window holds its lock.
    nq::Result<project::ProjectLock> openLock = project::ProjectLock::AcquireOpenForEditing(S(path));
    openLock_ = openLock ? std::move(*openLock.value) : project::ProjectLock{};
  }
  path_ = path;
  stamp_ = written;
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
