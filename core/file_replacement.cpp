#include "core/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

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

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the process that a temporary name carries has ended.
bool ProcessEnded(long pid) {
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// A name beside path that no file has yet, and the new file under it.
int CreateNamedTemporary(const std::string& path, std::string* temp) {
  static unsigned counter = 0;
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
  static unsigned counter = 0;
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
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return kErrNotRegularFile;
  if ((st.st_mode & 0222) == 0) return kErrReadOnlyFile;
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    if (errno == EACCES || errno == EPERM) return kErrReadOnlyFile;
    return errno;
  }
  return 0;
}

void SyncFolder(const std::string& folder) {
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);  // best effort: the new file itself is already synced
  ::close(dfd);
}

}  // namespace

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
  RemoveStaleTemporaryFiles(folder, NameOf(path) + std::string(kTempMarker));

  // An unnamed file needs /proc to be linked into the folder later.
  int fd = -1;
  if (::access("/proc/self/fd", X_OK) == 0) {
    fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  }
  std::string temp;
  if (fd < 0) {
    fd = CreateNamedTemporary(path, &temp);
    if (fd < 0) return errno;
  }
  if (has_old) ::fchmod(fd, old.st_mode & 07777);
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
    SyncFolder(FolderOf(path_));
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

void RemoveStaleTemporaryFiles(const std::string& folder, std::string_view prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view rest = name.substr(prefix.size());
    long pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (ec != std::errc() || end == rest.data()) continue;
    if (end != rest.data() + rest.size() && *end != '-') continue;
    if (ProcessEnded(pid)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

int ReplaceFileContents(const std::string& path, std::string_view bytes) {
  FileReplacement replacement;
  if (const int err = replacement.Begin(path); err != 0) return err;
  replacement.Write(bytes);
  return replacement.Commit();
}

}  // namespace nq
