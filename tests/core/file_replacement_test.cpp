// What the safe replacement does with what stands at the path: a link is
// followed to the file it names, which gets the new bytes (the link stays);
// a read-only file, a folder, a FIFO and a link to one are refused and left
// as they were.
#include "core/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/errno_text.h"
#include "tests/support/files.h"

namespace nq {
namespace {

namespace fs = std::filesystem;
using test::FolderEntries;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

ino_t Inode(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

// Replacing through a link: the link is kept as it was, and the file it
// leads to is replaced in its own folder (a new inode there, nothing new
// beside the link).
TEST(FileReplacement, ALinkIsFollowedToTheFileItNames) {
  TempDir dir("replace");
  fs::create_directories(dir.File("shared/deeper"));
  fs::create_directories(dir.File("mine"));
  WriteBytes(dir.File("shared/deeper/a.nqp"), "old");
  const struct {
    const char* link;    // under mine/
    const char* points;  // the link's text
  } cases[] = {
      {"absolute.nqp", ""},  // filled in below: the target's absolute path
      {"relative.nqp", "../shared/deeper/a.nqp"},
      {"chain.nqp", "relative.nqp"},  // a link to a link
  };
  for (const auto& c : cases) {
    const std::string points = *c.points ? c.points : dir.File("shared/deeper/a.nqp");
    fs::create_symlink(points, dir.File(std::string("mine/") + c.link));
  }
  for (const auto& c : cases) {
    const std::string link = dir.File(std::string("mine/") + c.link);
    const ino_t link_inode = Inode(link);
    const ino_t old_target = Inode(dir.File("shared/deeper/a.nqp"));
    const auto mine_before = FolderEntries(dir.File("mine"));
    const std::string bytes = std::string("new through ") + c.link;
    ASSERT_EQ(ReplaceFileContents(link, bytes), 0) << c.link;
    EXPECT_TRUE(fs::is_symlink(link)) << c.link;
    EXPECT_EQ(Inode(link), link_inode) << c.link;
    EXPECT_EQ(fs::read_symlink(link).string(), *c.points ? c.points : dir.File("shared/deeper/a.nqp"));
    EXPECT_EQ(ReadBytes(dir.File("shared/deeper/a.nqp")), bytes) << c.link;
    EXPECT_NE(Inode(dir.File("shared/deeper/a.nqp")), old_target) << c.link;
    EXPECT_EQ(FolderEntries(dir.File("mine")), mine_before) << c.link;
    EXPECT_EQ(FolderEntries(dir.File("shared/deeper")), std::set<std::string>{"a.nqp"}) << c.link;
  }
}

// A link whose file is not there yet: the file is made where it points.
TEST(FileReplacement, ALinkToAMissingFileMakesIt) {
  TempDir dir("replace");
  fs::create_directories(dir.File("target"));
  fs::create_symlink("target/new.qvr", dir.File("fy.qvr"));
  ASSERT_EQ(ReplaceFileContents(dir.File("fy.qvr"), "report"), 0);
  EXPECT_TRUE(fs::is_symlink(dir.File("fy.qvr")));
  EXPECT_EQ(ReadBytes(dir.File("target/new.qvr")), "report");
}

TEST(FileReplacement, WhatMustNotBeReplacedIsRefusedAndKept) {
  TempDir dir("replace");
  WriteBytes(dir.File("read-only.nqp"), "mine");
  ASSERT_EQ(::chmod(dir.File("read-only.nqp").c_str(), 0444), 0);
  fs::create_symlink("read-only.nqp", dir.File("link-to-read-only.nqp"));
  ASSERT_EQ(::mkfifo(dir.File("fifo.odt").c_str(), 0600), 0);
  fs::create_symlink("fifo.odt", dir.File("link-to-fifo.odt"));
  fs::create_directory(dir.File("folder.csv"));
  fs::create_symlink("loop-b", dir.File("loop-a"));
  fs::create_symlink("loop-a", dir.File("loop-b"));
  const struct {
    const char* name;
    int error;
    const char* reason;
  } cases[] = {
      // Refused even where the folder would allow the rename, and for the
      // superuser, as a word processor refuses a read-only document.
      {"read-only.nqp", kErrReadOnlyFile, "文件是只读的,不予覆盖"},
      {"link-to-read-only.nqp", kErrReadOnlyFile, "文件是只读的,不予覆盖"},
      {"fifo.odt", kErrNotRegularFile, "不是普通文件(是设备、管道或套接字),不予覆盖"},
      {"link-to-fifo.odt", kErrNotRegularFile, "不是普通文件(是设备、管道或套接字),不予覆盖"},
      {"folder.csv", EISDIR, "已有同名的文件夹"},
      {"loop-a", ELOOP, "符号链接的层数过多"},
  };
  const auto before = FolderEntries(dir.path());
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceFileContents(dir.File(c.name), "new"), c.error) << c.name;
    EXPECT_EQ(FileErrorReason(c.error), c.reason) << c.name;
    FileReplacement replacement;
    EXPECT_EQ(replacement.Begin(dir.File(c.name)), c.error) << c.name;
    EXPECT_FALSE(replacement.IsOpen()) << c.name;
  }
  EXPECT_EQ(FolderEntries(dir.path()), before);
  EXPECT_EQ(ReadBytes(dir.File("read-only.nqp")), "mine");
  EXPECT_TRUE(fs::is_fifo(dir.File("fifo.odt")));
  EXPECT_TRUE(fs::is_directory(dir.File("folder.csv")));
  EXPECT_TRUE(fs::is_symlink(dir.File("link-to-read-only.nqp")));
}

// A file that the user may write keeps its permissions when replaced.
TEST(FileReplacement, AWritableFileKeepsItsPermissions) {
  TempDir dir("replace");
  WriteBytes(dir.File("text.ini"), "old");
  ASSERT_EQ(::chmod(dir.File("text.ini").c_str(), 0640), 0);
  ASSERT_EQ(ReplaceFileContents(dir.File("text.ini"), "new"), 0);
  struct stat st {};
  ASSERT_EQ(::stat(dir.File("text.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadBytes(dir.File("text.ini")), "new");
}

}  // namespace
}  // namespace nq
