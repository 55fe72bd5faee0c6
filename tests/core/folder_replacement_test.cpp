// The files of one folder replaced through its descriptor: what the folder
// held is listed once, a file is replaced whole with its permissions kept,
// a link is neither followed nor replaced, a read-only file, a folder and
// a FIFO are refused, a killed run's temporary file goes, and nothing is
// left beside the files.
#include "core/folder_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "core/errno_text.h"
#include "tests/support/files.h"

namespace nq {
namespace {

namespace fs = std::filesystem;
using test::FolderEntries;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

struct OpenFolder {
  explicit OpenFolder(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY)) {}
  ~OpenFolder() { ::close(fd); }
  int fd;
};

TEST(FolderReplacements, TheFolderIsListedOnceAndItsFilesReplacedWhole) {
  TempDir dir("folder");
  fs::create_directory(dir.File("C1"));
  WriteBytes(dir.File("C1/fy.qvr"), "old report");
  ::chmod(dir.File("C1/fy.qvr").c_str(), 0640);
  WriteBytes(dir.File("C1/notes.txt"), "mine");
  fs::create_symlink("/etc/hostname", dir.File("C1/gj-vertical.qvr"));
  fs::create_directory(dir.File("C1/sub"));
  // A temporary file of a run that has ended (no process has number
  // 2^22 + 1 above the kernel's limit) and one of this process.
  const std::string stale = "fy.qvr.tmp4194305-3";
  const std::string running = "fy.qvr.tmp" + std::to_string(::getpid()) + "-999999";
  WriteBytes(dir.File("C1/" + stale), "half");
  WriteBytes(dir.File("C1/" + running), "in hand");

  const OpenFolder out(dir.path());
  FolderReplacements f;
  ASSERT_EQ(f.Open(out.fd, "C1", false), 0);
  EXPECT_FALSE(f.Made());
  EXPECT_EQ(f.EntryOf("fy.qvr"), FolderReplacements::Entry::kFile);
  EXPECT_EQ(f.EntryOf("gj-vertical.qvr"), FolderReplacements::Entry::kLink);
  EXPECT_EQ(f.EntryOf("sub"), FolderReplacements::Entry::kFolder);
  EXPECT_EQ(f.EntryOf("gj-horizontal.qvr"), FolderReplacements::Entry::kNone);
  EXPECT_EQ(f.EntryOf(stale), FolderReplacements::Entry::kNone);
  EXPECT_FALSE(fs::exists(dir.File("C1/" + stale)));
  EXPECT_TRUE(fs::exists(dir.File("C1/" + running)));

  EXPECT_EQ(f.Replace("fy.qvr", "new report"), 0);
  EXPECT_EQ(ReadBytes(dir.File("C1/fy.qvr")), "new report");
  struct stat st {};
  ASSERT_EQ(::stat(dir.File("C1/fy.qvr").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(f.Replace("gj-horizontal.qvr", ""), 0);  // a new, empty file
  EXPECT_EQ(ReadBytes(dir.File("C1/gj-horizontal.qvr")), "");
  // The link is not written through, nor replaced.
  EXPECT_EQ(f.Replace("gj-vertical.qvr", "x"), ELOOP);
  EXPECT_TRUE(fs::is_symlink(dir.File("C1/gj-vertical.qvr")));
  EXPECT_EQ(f.Replace("sub", "x"), EISDIR);
  EXPECT_EQ(f.Replace("../escape", "x"), EINVAL);
  EXPECT_FALSE(fs::exists(dir.File("escape")));

  EXPECT_EQ(f.Remove("notes.txt"), 0);
  EXPECT_EQ(f.Remove("never-there"), 0);
  EXPECT_FALSE(fs::exists(dir.File("C1/notes.txt")));
  EXPECT_EQ(FolderEntries(dir.File("C1")),
            (std::set<std::string>{"fy.qvr", running, "gj-horizontal.qvr", "gj-vertical.qvr", "sub"}));
}

TEST(FolderReplacements, AFolderThatIsALinkOrAFileIsNotOpened) {
  TempDir dir("folder");
  TempDir elsewhere("elsewhere");
  fs::create_symlink(elsewhere.path(), dir.File("M1"));
  WriteBytes(dir.File("M2"), "a file");
  const OpenFolder out(dir.path());
  FolderReplacements f;
  EXPECT_EQ(f.Open(out.fd, "M1", true), ELOOP);
  EXPECT_EQ(f.Open(out.fd, "M2", true), ENOTDIR);
  EXPECT_EQ(f.Open(out.fd, "M3", false), ENOENT);
  EXPECT_FALSE(fs::exists(dir.File("M3")));
  EXPECT_EQ(f.Open(out.fd, "..", true), EINVAL);
  ASSERT_EQ(f.Open(out.fd, "M3", true), 0);
  EXPECT_TRUE(f.Made());
  EXPECT_EQ(f.Replace("fy.qvr", "r"), 0);
  EXPECT_EQ(ReadBytes(dir.File("M3/fy.qvr")), "r");
  EXPECT_TRUE(FolderEntries(elsewhere.path()).empty());
}

TEST(FolderReplacements, AReadOnlyFileAndAFifoAreRefusedAndLeftAsTheyWere) {
  TempDir dir("folder");
  fs::create_directory(dir.File("C1"));
  WriteBytes(dir.File("C1/fy.qvr"), "kept");
  ::chmod(dir.File("C1/fy.qvr").c_str(), 0444);
  ASSERT_EQ(::mkfifo(dir.File("C1/gj-vertical.qvr").c_str(), 0644), 0);
  const OpenFolder out(dir.path());
  FolderReplacements f;
  ASSERT_EQ(f.Open(out.fd, "C1", false), 0);
  EXPECT_EQ(f.Replace("fy.qvr", "new"), kErrReadOnlyFile);
  EXPECT_EQ(f.Replace("gj-vertical.qvr", "new"), kErrNotRegularFile);
  EXPECT_EQ(ReadBytes(dir.File("C1/fy.qvr")), "kept");
  EXPECT_EQ(FolderEntries(dir.File("C1")), (std::set<std::string>{"fy.qvr", "gj-vertical.qvr"}));
}

}  // namespace
}  // namespace nq
