/*
 * Takes and releases an exclusive flock on a lock file, so that one holder at a time works on a
 * project, an editing window or an output folder. The three public ways in differ only in lock
 * path, wait and message texts, and all end in one loop that opens the file, tries the lock and
 * checks that the file still has its name. Success moves the descriptor into a ProjectLock, whose
 * release removes the file.
 */
#include "project/project_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>

#include "core/errno_text.h"

namespace nq::project {
namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(50);

// The process number a holder wrote into the lock file, or "".
std::string HolderOf(int fd) {
  char buf[32];
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return "";
  std::string_view text(buf, static_cast<std::size_t>(n));
  text = text.substr(0, text.find('\n'));
  // Empty also covers a holder that has locked the file but not yet written its number; the busy
  // message then leaves the process out.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return "";
  return std::string(text);
}

// Whether fd is still the file at path: a holder removes the lock file
// before it lets the lock go, so a lock taken on a file that is no longer
// there guards nothing.
bool StillThere(int fd, const std::string& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

std::string ProjectLockPath(const std::string& projectPath) {
  std::string target = projectPath;
  struct stat st {};
  if (::lstat(projectPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::canonical(projectPath, ec);
    if (!ec) target = resolved.string();
  }
  return target + ".lock";
}

ProjectLock::ProjectLock(ProjectLock&& other) noexcept
    : fd_(other.fd_), lockPath_(std::move(other.lockPath_)) {
  // Without this the moved-from object's destructor would unlink and close a lock it no longer
  // owns.
  other.fd_ = -1;
}

ProjectLock& ProjectLock::operator=(ProjectLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    lockPath_ = std::move(other.lockPath_);
    other.fd_ = -1;
  }
  return *this;
}

ProjectLock::~ProjectLock() { Release(); }

// The unlink comes while the flock is still held. After the close another process could own the
// lock on this file, and removing its name would let a third lock a fresh one.
void ProjectLock::Release() {
  if (fd_ < 0) return;
  ::unlink(lockPath_.c_str());
  ::close(fd_);
  fd_ = -1;
}

Result<ProjectLock> ProjectLock::Acquire(const std::string& projectPath,
                                         std::chrono::milliseconds wait) {
  return Take(ProjectLockPath(projectPath), wait, "项目文件“" + projectPath + "”",
              "项目文件“" + projectPath + "”正由另一个程序");
}

Result<ProjectLock> ProjectLock::AcquireOpenForEditing(const std::string& projectPath) {
  std::string lockPath = ProjectLockPath(projectPath);
  // Inserted before the ending: "a.nqp.lock" becomes "a.nqp.open.lock".
  lockPath.insert(lockPath.size() - std::string_view(".lock").size(), ".open");
  return Take(lockPath, std::chrono::milliseconds(0), "项目文件“" + projectPath + "”",
              "项目文件“" + projectPath + "”已在另一个窗口中打开,正由它");
}

Result<ProjectLock> ProjectLock::AcquireOutputFolder(const std::string& folder) {
  return Take(folder + "/" + kBatchLockFile, std::chrono::milliseconds(0),
              "输出文件夹“" + folder + "”", "输出文件夹“" + folder + "”正由另一次批量校核");
}

Result<ProjectLock> ProjectLock::Take(const std::string& lockPath, std::chrono::milliseconds wait,
                                      const std::string& what, const std::string& busy) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // A flock lasts as long as any copy of its descriptor, so O_CLOEXEC keeps a program started
    // from here from holding it on.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    // Another user's lock file may be readable only; a flock needs no more.
    if (fd < 0 && errno == EACCES) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
      const int err = errno;
      return Result<ProjectLock>::Fail(
          ErrorKind::kFile,
          "无法锁定" + what + ":无法建立锁文件“" + lockPath + "”(" +
              (err == ELOOP ? std::string("它是一个符号链接") : FileErrorReason(err)) + ")");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // The previous holder removed the file between our open and flock; going round again creates
      // or opens the current one.
      if (!StillThere(fd, lockPath)) {
        ::close(fd);
        continue;
      }
      const std::string pid = std::to_string(::getpid()) + "\n";
      // On a read-only descriptor this fails and the number stays unwritten; the lock holds
      // regardless.
      if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
      }
      ProjectLock lock;
      lock.fd_ = fd;
      lock.lockPath_ = lockPath;
      return Result<ProjectLock>::Ok(std::move(lock));
    }
    // Saved first, as reading the holder and closing may overwrite errno.
    const int err = errno;
    const std::string holder = HolderOf(fd);
    ::close(fd);
    if (err != EWOULDBLOCK && err != EINTR) {
      return Result<ProjectLock>::Fail(
          ErrorKind::kFile, "无法锁定" + what + ":" + ErrnoReason(err, FileAction::Access));
    }
    // Tested after an attempt, so a wait of 0 still tries once.
    if (std::chrono::steady_clock::now() >= deadline) {
      return Result<ProjectLock>::Fail(
          ErrorKind::kFile, busy + (holder.empty() ? std::string() : "(进程 " + holder + ")") +
                                "使用,请等它结束后再试");
    }
    std::this_thread::sleep_for(kRetryPause);
  }
}

}  // namespace nq::project
