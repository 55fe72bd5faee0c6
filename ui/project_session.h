// The project in hand in the desktop program: the window types of a
// building, the file they came from and go to (*.nqp), whether there are
// unsaved changes, the results of the last 全部校核 and the type that is
// loaded into the parameter and member windows. The main window owns it;
// its 文件 menu, the project window and the two calculation windows work
// on it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "project/batch.h"
#include "project/project.h"
#include "project/project_file.h"
#include "project/project_lock.h"

class QWidget;

namespace nq::ui {

class ProjectSession : public QObject {
  Q_OBJECT
 public:
  // window: the parent of the session's dialogs and messages.
  explicit ProjectSession(QWidget* window);

  const project::Project& Project() const { return project_; }
  // The file the project was opened from or last saved to; empty for a new
  // project.
  const QString& Path() const { return path_; }
  bool IsModified() const { return modified_; }
  // The project's name as the title bar shows it: its 工程名称, else the
  // file's name, else "未命名项目".
  QString DisplayName() const;

  // ---- edits (each marks the project changed) ----------------------------
  // A new type with the window's initial inputs and an unused id; its index.
  int AddType();
  // A copy of the type under an unused id, right after it; its index.
  int CopyType(int index);
  void DeleteType(int index);
  // Replaces the type; its result is dropped unless only its name, count
  // or note changed.
  void SetType(int index, project::WindowType type);
  // The 工程信息 of the project.
  void SetInfo(const exportdoc::ProjectInfo& info);
  // The loaded type was edited in the parameter or member window and not
  // yet taken into the project: the project counts as changed.
  void MarkEdited();
  // What takes those edits into the loaded type; run before every save
  // (保存, 另存为, and 保存 of the closing question).
  void SetEditsCollector(std::function<void()> collect) { collectEdits_ = std::move(collect); }

  // ---- results of the checks ------------------------------------------------
  // The last check of each type made in this session, nullopt when not
  // checked since its last change.
  const std::optional<project::TypeCheck>& Result(int index) const;
  // What the project table shows of the type's last check (also one kept
  // in the project file), while it belongs to the type's inputs as they
  // are; nullptr otherwise.
  const project::TypeResult* ShownResult(int index) const;
  // Takes the check of the type as it is now; what the table shows of it
  // goes into the project (a changed result marks it changed).
  // stamp: the type's InputStamp where the caller has it.
  void SetResult(int index, project::TypeCheck check, const std::string* stamp = nullptr);

  // ---- the type loaded into the parameter and member windows ---------------
  // -1 when none is.
  int LoadedType() const { return loaded_; }
  void SetLoadedType(int index);

  // ---- files ------------------------------------------------------------------
  // Asks whether to save unsaved changes ("保存", "不保存", "取消") and saves
  // on "保存". true when the project may be put away.
  bool MaybeSave();
  // 新建项目 (after MaybeSave); false when cancelled.
  bool NewProject();
  // 打开: after MaybeSave, the file; a file that cannot be opened is
  // reported and the project in hand stays. false when nothing was opened.
  bool OpenProject(const QString& path);
  // 保存: to Path(), or 另存为 for a new project.
  bool SaveProject();
  // 另存为 to path; false after a message.
  bool SaveProjectAs(const QString& path);
  // The last projects opened or saved, newest first (at most 8), kept in
  // the application directory's recent-projects.txt.
  QStringList RecentProjects() const;

  // The file dialogs and the save question, replaceable by tests. A file
  // dialog returns the chosen path or an empty string.
  enum class SaveAnswer { Save, Discard, Cancel };
  using FileDialog = std::function<QString(QWidget* parent, bool save, const QString& suggested)>;
  using SaveQuestion = std::function<SaveAnswer(QWidget* parent, const QString& projectName)>;
  static void SetFileDialog(FileDialog dialog);
  static void SetSaveQuestion(SaveQuestion question);
  // The file was changed by another program since it was opened or saved
  // here: "重新载入" (its contents replace the project in hand), "覆盖",
  // "另存为" or "取消".
  enum class ChangedAnswer { Reload, Overwrite, SaveAs, Cancel };
  using ChangedQuestion = std::function<ChangedAnswer(QWidget* parent, const QString& path)>;
  static void SetChangedQuestion(ChangedQuestion question);
  // Another window has the project open: true to open it all the same.
  using OpenElsewhereQuestion = std::function<bool(QWidget* parent, const QString& message)>;
  static void SetOpenElsewhereQuestion(OpenElsewhereQuestion question);
  // The file dialog in use (the real one unless a test set another).
  static QString AskFileName(QWidget* parent, bool save, const QString& suggested);

 signals:
  // The project, its file, its modified state or a result changed.
  void Changed();
  // The types were replaced as a whole (new or opened project).
  void Reset();

 private:
  void MarkChanged();
  void AddRecent(const QString& path);
  void Adopt(project::Project project, const QString& path, const project::ProjectFileStamp& stamp,
             project::ProjectLock openLock);
  // Writes the project to path (under the project's lock, after asking
  // when the file at the path in hand changed since); false when it was
  // not written.
  bool WriteTo(const QString& path);

  QWidget* window_;
  project::Project project_;
  std::vector<std::optional<project::TypeCheck>> results_;
  QString path_;
  project::ProjectFileStamp stamp_;  // of path_, as opened or last saved
  project::ProjectLock openLock_;    // held while path_ is open for editing
  bool modified_ = false;
  int loaded_ = -1;
  std::function<void()> collectEdits_;
};

}  // namespace nq::ui
