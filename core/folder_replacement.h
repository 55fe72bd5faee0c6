// The files of one folder replaced together through the folder's own
// descriptor, as a batch writes the reports of a type: the folder is opened
// once (never through a symbolic link) and listed once, and its entries say
// which files are there, which of them are links and which are temporary
// files of a killed run (removed when that process has ended). Each
// replacement and removal then names a file of the folder, with no path
// looked up again: the new bytes go to a temporary file in the folder and
// are renamed over the old file, so that a reader never sees a file half
// written and a failure leaves the old file whole. What stands at the name
// decides as for FileReplacement (core/file_replacement.h): a folder, a
// device, FIFO or socket and a read-only file are refused, the old file's
// permissions are kept; a symbolic link is neither followed nor replaced
// (ELOOP, as the system refuses to open one it is told not to follow).
//
// The data is not synced file by file: whoever writes many folders syncs
// the file system once when all are written (syncfs), before it writes what
// says that the run is complete.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nq {

class FolderReplacements {
 public:
  FolderReplacements() = default;
  FolderReplacements(const FolderReplacements&) = delete;
  FolderReplacements& operator=(const FolderReplacements&) = delete;
  ~FolderReplacements();

  // Opens the folder `name` of the folder parentFd (a descriptor) and lists
  // it; with create, a folder not there is made (and then holds nothing).
  // Returns 0 or the errno: ELOOP when name is a symbolic link, ENOTDIR
  // when it is another file, ENOENT when it is not there (without create).
  int Open(int parentFd, const std::string& name, bool create);
  bool IsOpen() const { return fd_ >= 0; }
  // Whether Open made the folder.
  bool Made() const { return made_; }

  enum class Entry { kNone, kFile, kLink, kFolder, kOther };
  // What the folder held under name when it was opened.
  Entry EntryOf(std::string_view name) const;
  // The names the folder held when it was opened.
  std::vector<std::string> Names() const;

  // Replaces (or makes) the file name with bytes. Returns 0, the errno or
  // a reason of core/errno_text.h (kErrReadOnlyFile, kErrNotRegularFile,
  // EISDIR; ELOOP for a link).
  int Replace(std::string_view name, std::string_view bytes);
  // Removes the file name where the folder held one. Returns 0 (also when
  // there was none) or the errno. A link is removed itself (the file it
  // names stays).
  int Remove(std::string_view name);

 private:
  struct Listed {
    std::string name;
    Entry entry;
  };
  const Listed* Find(std::string_view name) const;
  int List();

  int fd_ = -1;
  bool made_ = false;
  std::vector<Listed> entries_;
};

}  // namespace nq
