#include "core/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/errno_text.h"

namespace nq {
namespace {

// Bytes gathered before they are written out.
constexpr std::size_t kBufferBytes = 64 * 1024;

// The marker between the file's name and the process number in the name of
// a named temporary file: "fy.qvr.tmp<pid>-<n>".
constexpr std::string_view kTempMarker = ".tmp";

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The current run of this thread, if any.
thread_local ReplacementRun* t_run = nullptr;

// Whether unnamed temporary files can be given a name later (through
// /proc), looked up once.
bool CanLinkUnnamed() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

// The process's file creation mask, read once (without changing it, which
// would race with other threads creating files), or -1 when unknown.
int CreationMask() {
  static const int mask = [] {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("Umask:", 0) != 0) continue;
      int value = 0;
      const char* p = line.c_str() + 6;
      while (*p == ' ' || *p == '\t') ++p;
      const auto [end, ec] = std::from_chars(p, line.c_str() + line.size(), value, 8);
      return ec == std::errc() && end != p ? value : -1;
    }
    return -1;
  }();
  return mask;
}

// Whether this process may write the file st by its permission bits: as
// its owner by the owner's bits, as the superuser by any write bit; false
// when only the system can tell (another owner: groups, access lists).
bool WritableByBits(const struct stat& st, bool* known) {
  static const uid_t euid = ::geteuid();
  *known = true;
  if (euid == 0) return (st.st_mode & 0222) != 0;
  if (st.st_uid == euid) return (st.st_mode & S_IWUSR) != 0;
  *known = false;
  return false;
}

// Whether the process that a temporary name carries has ended.
bool ProcessEnded(long pid) {
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// A name beside path that no file has yet, and the new file under it.
// The counters are shared by every thread that replaces files (the batch
// and the desktop's background checks).
int CreateNamedTemporary(const std::string& path, std::string* temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 1000; ++attempt) {
    *temp = path + std::string(kTempMarker) + std::to_string(::getpid()) + "-" +
            std::to_string(++counter);
    const int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives the unnamed temporary file fd a name beside path.
int LinkUnnamedTemporary(int fd, const std::string& path, std::string* temp) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 1000; ++attempt) {
    *temp = path + std::string(kTempMarker) + std::to_string(::getpid()) + "-l" +
            std::to_string(++counter);
    if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, temp->c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != EEXIST) {
      temp->clear();
      return errno;
    }
  }
  temp->clear();
  return EEXIST;
}

// The file that a replacement of path writes: path itself, or where the
// symbolic link at path leads (link after link, each relative one read
// from its own folder), so that the link stays and its target gets the new
// bytes. *st is that file's status and *exists whether it is there; returns
// 0 or the errno.
int ResolveTarget(const std::string& path, std::string* target, struct stat* st, bool* exists) {
  constexpr int kMaxLinks = 40;  // as the system's own limit
  std::string at = path;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    if (::lstat(at.c_str(), st) != 0) {
      if (errno != ENOENT) return errno;
      *target = at;
      *exists = false;
      return 0;
    }
    if (!S_ISLNK(st->st_mode)) {
      *target = at;
      *exists = true;
      return 0;
    }
    std::string link(static_cast<std::size_t>(st->st_size > 0 ? st->st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) >= link.size()) return ENAMETOOLONG;
    link.resize(static_cast<std::size_t>(n));
    if (link.empty()) return ENOENT;
    if (link.front() != '/' && at.find('/') != std::string::npos) {
      link = FolderOf(at) + "/" + link;
    }
    at = std::move(link);
  }
  return ELOOP;
}

// Whether the existing file st at path may be replaced: only a regular
// file, and only one that may be written (a read-only file is refused as a
// word processor refuses it, also where the folder would allow the rename
// and for the superuser, whom the permissions do not stop). Returns 0 or
// the reason.
int ReplaceableFile(const std::string& path, const struct stat& st) {
  return ReplaceableFileAt(AT_FDCWD, path, st);
}

void SyncFolder(const std::string& folder) {
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);  // best effort: the new file itself is already synced
  ::close(dfd);
}

}  // namespace

ReplacementRun::ReplacementRun() : previous_(t_run) { t_run = this; }

ReplacementRun::~ReplacementRun() {
  Finish();
  if (t_run == this) t_run = previous_;
}

ReplacementRun::Member::Member(ReplacementRun& run) : previous_(t_run) { t_run = &run; }

ReplacementRun::Member::~Member() { t_run = previous_; }

void ReplacementRun::Finish() {
  std::unordered_set<std::string> folders;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    folders.swap(toSync_);
  }
  for (const std::string& folder : folders) SyncFolder(folder);
}

void ReplacementRun::NoteNewFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  looked_.insert(folder);
}

bool ReplacementRun::FirstLook(const std::string& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  return looked_.insert(folder).second;
}

void ReplacementRun::NoteSynced(const std::string& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  toSync_.insert(folder);
}

FileReplacement::~FileReplacement() { Abandon(); }

int FileReplacement::Begin(const std::string& given_path) {
  Abandon();
  if (given_path.empty()) return ENOENT;
  std::string path;
  struct stat old {};
  bool has_old = false;
  if (const int err = ResolveTarget(given_path, &path, &old, &has_old); err != 0) return err;
  if (has_old) {
    if (const int err = ReplaceableFile(path, old); err != 0) return err;
  }
  const std::string folder = FolderOf(path);
  if (t_run == nullptr || t_run->FirstLook(folder)) RemoveStaleTemporaryFiles(folder);

  // An unnamed file needs /proc to be linked into the folder later.
  int fd = -1;
  if (CanLinkUnnamed()) {
    fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  }
  std::string temp;
  if (fd < 0) {
    fd = CreateNamedTemporary(path, &temp);
    if (fd < 0) return errno;
  }
  // The old file's permissions, where the new file has not got them from
  // its creation already (0666 less the creation mask).
  const int mask = CreationMask();
  if (has_old && (mask < 0 || (old.st_mode & 07777) != (0666u & ~static_cast<unsigned>(mask)))) {
    ::fchmod(fd, old.st_mode & 07777);
  }
  path_ = path;
  temp_ = std::move(temp);
  fd_ = fd;
  error_ = 0;
  buffer_.clear();
  return 0;
}

bool FileReplacement::WriteOut(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    if (n == 0) {
      error_ = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool FileReplacement::Write(std::string_view bytes) {
  if (fd_ < 0 || error_ != 0) return false;
  if (buffer_.size() + bytes.size() <= kBufferBytes) {
    buffer_.append(bytes);
    return true;
  }
  if (!WriteOut(buffer_)) return false;
  buffer_.clear();
  if (bytes.size() > kBufferBytes) return WriteOut(bytes);
  buffer_.append(bytes);
  return true;
}

int FileReplacement::Commit(Durability durability) {
  const bool sync = durability == Durability::kSynced;
  if (fd_ < 0) return EBADF;
  int err = error_;
  if (err == 0 && !WriteOut(buffer_)) err = error_;
  buffer_.clear();
  if (err == 0 && sync && ::fsync(fd_) != 0) err = errno;
  if (err == 0 && temp_.empty()) err = LinkUnnamedTemporary(fd_, path_, &temp_);
  if (::close(fd_) != 0 && err == 0) err = errno;
  fd_ = -1;
  if (err == 0 && ::rename(temp_.c_str(), path_.c_str()) != 0) err = errno;
  if (err != 0) {
    if (!temp_.empty()) ::unlink(temp_.c_str());
  } else if (sync) {
    if (t_run != nullptr) {
      t_run->NoteSynced(FolderOf(path_));
    } else {
      SyncFolder(FolderOf(path_));
    }
  }
  temp_.clear();
  path_.clear();
  error_ = 0;
  return err;
}

void FileReplacement::Abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  path_.clear();
  buffer_.clear();
  error_ = 0;
}

namespace {

// The process number in a name whose part after the prefix is a process
// number and then "-" and the rest or nothing; 0 when it is not one.
long PidAfter(std::string_view rest) {
  long pid = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  if (ec != std::errc() || end == rest.data()) return 0;
  if (end != rest.data() + rest.size() && *end != '-') return 0;
  return pid;
}

// The process number of a named temporary file of a replacement,
// "<name>.tmp<pid>-<n>" or "<name>.tmp<pid>-l<n>", or 0.
long ReplacementTemporaryPid(std::string_view name) {
  const std::size_t marker = name.rfind(kTempMarker);
  if (marker == std::string_view::npos || marker == 0) return 0;
  const std::string_view rest = name.substr(marker + kTempMarker.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0) return 0;
  std::string_view count = rest.substr(dash + 1);
  if (!count.empty() && count.front() == 'l') count.remove_prefix(1);
  if (count.empty() || count.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  return PidAfter(rest);
}

// Removes the entries of folder whose names give the process number of an
// ended process.
template <class PidOf>
void RemoveEndedProcessFiles(const std::string& folder, PidOf pidOf) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const long pid = pidOf(std::string_view(entry->d_name));
    if (pid > 0 && ProcessEnded(pid)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& folder, std::string_view prefix) {
  RemoveEndedProcessFiles(folder, [prefix](std::string_view name) -> long {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    return PidAfter(name.substr(prefix.size()));
  });
}

void RemoveStaleTemporaryFiles(const std::string& folder) {
  RemoveEndedProcessFiles(folder, ReplacementTemporaryPid);
}

int ReplaceFileContents(const std::string& path, std::string_view bytes) {
  FileReplacement replacement;
  if (const int err = replacement.Begin(path); err != 0) return err;
  replacement.Write(bytes);
  return replacement.Commit();
}

std::string TemporaryFileName(const std::string& file, unsigned n) {
  // The process's number, asked once (the system is asked again each time).
  static const std::string pid = std::to_string(::getpid());
  return file + std::string(kTempMarker) + pid + "-" + std::to_string(n);
}

bool IsStaleTemporaryFile(std::string_view name) {
  const long pid = ReplacementTemporaryPid(name);
  return pid > 0 && ProcessEnded(pid);
}

bool HasCreationPermissions(unsigned mode) {
  const int mask = CreationMask();
  return mask >= 0 && (mode & 07777) == (0666u & ~static_cast<unsigned>(mask));
}

int ReplaceableFileAt(int dirFd, const std::string& name, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return kErrNotRegularFile;
  if ((st.st_mode & 0222) == 0) return kErrReadOnlyFile;
  bool known = false;
  const bool writable = WritableByBits(st, &known);
  if (known) return writable ? 0 : kErrReadOnlyFile;
  if (::faccessat(dirFd, name.c_str(), W_OK, AT_EACCESS) != 0) {
    if (errno == EACCES || errno == EPERM) return kErrReadOnlyFile;
    return errno;
  }
  return 0;
}

}  // namespace nq
