// The advisory lock of a project file, held by whoever reads a project to
// change and write it back (norquill-calc project import-csv) or has it
// open for editing (the desktop): an exclusive flock on "<file>.lock"
// beside the project ("楼1.nqp.lock"). The kernel releases a flock when
// its holder ends, so a lock file that a killed program left behind is not
// a held lock: the next one takes it over.
#pragma once

#include <chrono>
#include <string>

#include "core/result.h"

namespace nq::project {

// The lock file of a batch's output folder.
inline constexpr const char* kBatchLockFile = ".norquill-batch.lock";

class ProjectLock {
 public:
  ProjectLock() = default;
  ProjectLock(ProjectLock&& other) noexcept;
  ProjectLock& operator=(ProjectLock&& other) noexcept;
  ProjectLock(const ProjectLock&) = delete;
  ProjectLock& operator=(const ProjectLock&) = delete;
  ~ProjectLock();  // releases

  // Takes the lock of the project at projectPath (the project itself need
  // not exist yet), waiting up to `wait` for another holder to let it go.
  // Fails with a Chinese message naming the project (and the process that
  // holds it, where its lock file says) when another holder keeps it, or
  // naming the lock file when that cannot be made (e.g. a read-only
  // folder).
  static Result<ProjectLock> Acquire(const std::string& projectPath,
                                     std::chrono::milliseconds wait = std::chrono::milliseconds(0));

  // The same kind of lock on a batch's output folder (its lock file
  // kBatchLockFile inside it), so that two batches never write into one
  // folder at once. Fails with a Chinese message naming the folder.
  static Result<ProjectLock> AcquireOutputFolder(const std::string& folder);

  // The lock of a desktop window that has the project open for editing
  // ("<file>.open.lock"): not the lock above, so that norquill-calc can
  // still import into a project that is open (the window then sees the
  // file changed when it saves). Taken at once or not at all.
  static Result<ProjectLock> AcquireOpenForEditing(const std::string& projectPath);

  bool held() const { return fd_ >= 0; }
  const std::string& lockPath() const { return lockPath_; }
  // Removes the lock file and lets the lock go (also done by the destructor).
  void Release();

 private:
  // Takes the lock on lockPath; busy is the message when another holder
  // keeps it (the holder's process follows it), what names the locked
  // thing in the other failures.
  static Result<ProjectLock> Take(const std::string& lockPath, std::chrono::milliseconds wait,
                                  const std::string& what, const std::string& busy);

  int fd_ = -1;
  std::string lockPath_;
};

// The lock file of a project: beside the file a symbolic link names (two
// links to one project share its lock), "<name>.lock".
std::string ProjectLockPath(const std::string& projectPath);

}  // namespace nq::project
