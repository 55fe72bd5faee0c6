/*
 * Opens a folder once, takes a snapshot of its entries, and then writes or deletes files in it
 * relative to the held descriptor. Open has to succeed first, since Replace and Remove return
 * EBADF without a descriptor. Both consult the snapshot before touching a name, and neither
 * updates it, so EntryOf and Names keep answering for the moment of opening. Opening another
 * folder with the same object closes the old descriptor and starts a new snapshot.
 */
#include "core/folder_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "core/errno_text.h"
#include "core/file_replacement.h"

namespace nq {
namespace {

// Bytes of directory entries read at once: a type's folder in one read.
constexpr std::size_t kListingBytes = 32 * 1024;

// DT_UNKNOWN lands in kOther here; List then asks for the mode and overrides it.
FolderReplacements::Entry EntryOfType(unsigned char type) {
  switch (type) {
    case DT_REG:
      return FolderReplacements::Entry::kFile;
    case DT_LNK:
      return FolderReplacements::Entry::kLink;
    case DT_DIR:
      return FolderReplacements::Entry::kFolder;
    default:
      return FolderReplacements::Entry::kOther;
  }
}

FolderReplacements::Entry EntryOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FolderReplacements::Entry::kFile;
  if (S_ISLNK(mode)) return FolderReplacements::Entry::kLink;
  if (S_ISDIR(mode)) return FolderReplacements::Entry::kFolder;
  return FolderReplacements::Entry::kOther;
}

// A plain name of a file in the folder: not empty, not "." or "..", no
// slash.
bool PlainName(std::string_view name) {
  // A slash would let a name reach outside the folder, and a NUL would cut it short at c_str(), so
  // that "a\0b" would act on the file "a".
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

FolderReplacements::~FolderReplacements() {
  if (fd_ >= 0) ::close(fd_);
}

int FolderReplacements::Open(int parentFd, const std::string& name, bool create) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  made_ = false;
  entries_.clear();
  if (!PlainName(name)) return EINVAL;
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  fd_ = ::openat(parentFd, name.c_str(), kFlags);
  if (fd_ < 0 && errno == ENOENT && create) {
    // EEXIST means that someone else made the name since the first openat. made_ then stays false,
    // so the folder is listed like one that was there before.
    if (::mkdirat(parentFd, name.c_str(), 0777) == 0) {
      made_ = true;
    } else if (errno != EEXIST) {
      return errno;
    }
    fd_ = ::openat(parentFd, name.c_str(), kFlags);
  }
  if (fd_ < 0) {
    // Kept now because the fstatat below may overwrite errno.
    const int err = errno;
    // A link is told from another file that is no folder.
    if (err == ENOTDIR || err == ELOOP) {
      struct stat st {};
      if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        return S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR;
      }
    }
    return err;
  }
  // A folder made now holds nothing yet.
  return made_ ? 0 : List();
}

int FolderReplacements::List() {
  // Aligned for the 64-bit fields of the dirent64 records that are read in place from this buffer.
  alignas(8) char buffer[kListingBytes];
  for (;;) {
    const ssize_t n = ::getdents64(fd_, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* d = reinterpret_cast<const struct dirent64*>(buffer + at);
      // Advanced before the checks below, so that a skipped entry cannot stall the loop.
      at += d->d_reclen;
      const std::string_view name = d->d_name;
      if (name == "." || name == "..") continue;
      Entry entry = EntryOfType(d->d_type);
      if (d->d_type == DT_UNKNOWN) {
        // A file system that does not say: asked name by name.
        struct stat st {};
        if (::fstatat(fd_, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        entry = EntryOfMode(st.st_mode);
      }
      entries_.push_back({std::string(name), entry});
    }
  }
  // Temporary files of replacements that a killed run left (of a process
  // that has ended) go now.
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry leaves the snapshot only once its file is really unlinked; if that fails, it stays
    // listed.
    if (it->entry == Entry::kFile && IsStaleTemporaryFile(it->name) && ::unlinkat(fd_, it->name.c_str(), 0) == 0) {
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  return 0;
}

// The pointer leads into entries_ and holds until the next Open changes the vector.
const FolderReplacements::Listed* FolderReplacements::Find(std::string_view name) const {
  for (const Listed& l : entries_) {
    if (l.name == name) return &l;
  }
  return nullptr;
}

FolderReplacements::Entry FolderReplacements::EntryOf(std::string_view name) const {
  const Listed* l = Find(name);
  return l ? l->entry : Entry::kNone;
}

std::vector<std::string> FolderReplacements::Names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const Listed& l : entries_) names.push_back(l.name);
  return names;
}

int FolderReplacements::Replace(std::string_view name, std::string_view bytes) {
  if (fd_ < 0) return EBADF;
  if (!PlainName(name)) return EINVAL;
  const std::string file(name);
  // What stands at the name now (the listing says whether anything does).
  struct stat old {};
  bool hasOld = false;
  // A name that is not in the snapshot costs no fstatat and counts as new. A listed file that has
  // since vanished (ENOENT) does too.
  if (EntryOf(name) != Entry::kNone) {
    if (::fstatat(fd_, file.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
      hasOld = true;
    } else if (errno != ENOENT) {
      return errno;
    }
  }
  if (hasOld) {
    if (S_ISLNK(old.st_mode)) return ELOOP;
    if (const int err = ReplaceableFileAt(fd_, file, old); err != 0) return err;
  }
  // Shared by all objects and threads; relaxed order is enough because the numbers need only
  // differ. FileReplacement counts separately in the same name pattern, so a name may be taken
  // already: O_EXCL detects that and the next number is tried.
  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 1000 && fd < 0; ++attempt) {
    temp = TemporaryFileName(file, counter.fetch_add(1, std::memory_order_relaxed) + 1);
    fd = ::openat(fd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  int err = 0;
  // Done before the rename, so that the file never appears under its name with other permissions.
  // With a mask of 022 a new file has 0644: an old 0644 needs no call, an old 0600 does.
  if (hasOld && !HasCreationPermissions(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) err = errno;
  while (err == 0 && !bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
    } else if (n == 0) {
      err = EIO;
    } else {
      // A write may take fewer bytes than given: if 4 of 10 are written, the loop goes on with the
      // remaining 6.
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  // close can report a late write error, so it comes before the rename, while the old file is
  // still in place. An earlier error is kept.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::renameat(fd_, temp.c_str(), fd_, file.c_str()) != 0) err = errno;
  if (err != 0) ::unlinkat(fd_, temp.c_str(), 0);
  return err;
}

int FolderReplacements::Remove(std::string_view name) {
  if (fd_ < 0) return EBADF;
  if (!PlainName(name)) return EINVAL;
  if (EntryOf(name) == Entry::kNone) return 0;
  // Without AT_REMOVEDIR a folder is not removed but gives an error.
  if (::unlinkat(fd_, std::string(name).c_str(), 0) != 0 && errno != ENOENT) return errno;
  return 0;
}

}  // namespace nq
