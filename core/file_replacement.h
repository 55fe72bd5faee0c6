// The safe replacement of a file: the new bytes go to a temporary file in
// the same folder, which is synced and then renamed over the old file. Until
// the rename the old file stays whole; a failure (full disk, read-only
// folder, a write cut short) leaves it as it was and no temporary file
// behind. Every file the program writes whole is written this way.
//
// What stands at the path decides what is replaced: a symbolic link is
// followed (once, when the replacement begins) and its target replaced,
// with the temporary file beside the target, so that the link stays; a
// read-only file is refused (kErrReadOnlyFile), and so is anything that is
// not a regular file: a folder (EISDIR), a device, FIFO or socket
// (kErrNotRegularFile).
#pragma once

#include <sys/stat.h>

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace nq {

// Files replaced together, by one thread or by several: while a run is the
// current one of a thread, each folder is looked at for stale temporary
// files once in the run (not once per file), and a synced replacement's
// folder is synced once, when the run finishes, after all its renames
// (each file's own data is still synced before its rename, so that a crash
// leaves the old file or the new one, whole). Without a run every
// replacement does both for itself.
class ReplacementRun {
 public:
  // Becomes the current run of the calling thread.
  ReplacementRun();
  // Finishes the run (if not yet) and gives the thread back its previous run.
  ~ReplacementRun();
  ReplacementRun(const ReplacementRun&) = delete;
  ReplacementRun& operator=(const ReplacementRun&) = delete;

  // Makes a run the current one of another thread (a worker) while it lives.
  class Member {
   public:
    explicit Member(ReplacementRun& run);
    ~Member();
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;

   private:
    ReplacementRun* previous_;
  };

  // Syncs the folders of the synced replacements made so far (best effort,
  // as each replacement's own folder sync is).
  void Finish();
  // A folder the run has just created: it holds no stale temporary files.
  void NoteNewFolder(const std::string& folder);

 private:
  friend class FileReplacement;
  // Whether the folder has not been looked at yet in this run (and is now).
  bool FirstLook(const std::string& folder);
  void NoteSynced(const std::string& folder);

  std::mutex mutex_;
  std::unordered_set<std::string> looked_;
  std::unordered_set<std::string> toSync_;
  ReplacementRun* previous_;
};

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // An unfinished replacement is abandoned.
  ~FileReplacement();

  // Starts the replacement of path: creates the temporary file in its
  // folder (an unnamed one where the file system offers it, so that even a
  // crash leaves nothing behind), with the permissions of the old file if
  // there is one. Named temporary files that killed processes of this
  // program left in the folder are removed (in a run: the first time the
  // run writes into the folder). Returns 0, the errno or one of the reasons
  // above (core/errno_text.h).
  int Begin(const std::string& path);
  // Appends bytes. Returns false once a write has failed.
  bool Write(std::string_view bytes);
  // kDeferred leaves the syncing to the caller, who writes many files and
  // syncs them all at once at the end (the rename alone still keeps a
  // reader from seeing a file half written).
  enum class Durability { kSynced, kDeferred };
  // Writes what is buffered, syncs the file, renames it over path and syncs
  // the folder (in a run: when the run finishes). Returns 0 or the errno of
  // the first failure (a write of Write() included); on failure path is
  // untouched and the temporary file removed.
  int Commit(Durability durability = Durability::kSynced);
  // Drops the new bytes: path is untouched, the temporary file removed.
  void Abandon();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  bool WriteOut(std::string_view bytes);

  std::string path_;  // the file replaced: the link's target for a link
  std::string temp_;  // empty while the temporary file has no name
  int fd_ = -1;
  int error_ = 0;     // errno of the first failed write
  std::string buffer_;
};

// Removes the files in folder whose names are prefix, a process number and
// then "-" or nothing ("wind.db.new-<pid>-0", "fy.qvr.tmp<pid>-3"), where
// that process has ended: temporary files of a run killed before it could
// rename or remove them. Files of running processes stay.
void RemoveStaleTemporaryFiles(const std::string& folder, std::string_view prefix);
// The same for the named temporary files of replacements of any file of
// the folder ("<name>.tmp<pid>-<n>", "<name>.tmp<pid>-l<n>").
void RemoveStaleTemporaryFiles(const std::string& folder);

// The whole replacement at once. Returns 0 or the errno (or reason) as
// Begin and Commit do.
int ReplaceFileContents(const std::string& path, std::string_view bytes);

// What a replacement of the files of one folder through its descriptor
// (core/folder_replacement.h) shares with this one:
// the name of the temporary file beside `file` ("<file>.tmp<pid>-<n>"),
std::string TemporaryFileName(const std::string& file, unsigned n);
// whether name is such a temporary file of a process that has ended,
bool IsStaleTemporaryFile(std::string_view name);
// whether a new file gets the permissions `mode` from its creation already,
bool HasCreationPermissions(unsigned mode);
// and whether the existing file st, `name` in the folder dirFd, may be
// replaced (0 or the reason, as Begin gives it).
int ReplaceableFileAt(int dirFd, const std::string& name, const struct stat& st);

}  // namespace nq
