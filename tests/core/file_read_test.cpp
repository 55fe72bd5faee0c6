// Reading a whole file: only regular files, never past the cap of their
// kind, and never waiting on a FIFO.
#include "core/file_read.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "tests/support/files.h"

namespace nq {
namespace {

using test::TempDir;
using test::WriteBytes;

TEST(ReadFileWithin, RegularFilesUpToTheirCapAndNothingElse) {
  TempDir dir("read");
  WriteBytes(dir.File("ten"), "0123456789");
  WriteBytes(dir.File("empty"), "");
  std::filesystem::create_symlink(dir.File("ten"), dir.File("link"));
  std::filesystem::create_directory(dir.File("folder"));
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir.File("fifo"), dir.File("fifo-link"));
  const struct {
    const char* name;
    std::size_t cap;
    int error;
    const char* bytes;
  } cases[] = {
      {"ten", 10, 0, "0123456789"},  // exactly the cap
      {"ten", 9, kErrFileTooLarge, ""},
      {"empty", 0, 0, ""},
      {"link", 10, 0, "0123456789"},  // a link to a regular file is read
      {"missing", 10, ENOENT, ""},
      {"folder", 10, EISDIR, ""},
      // Neither waits for a writer: refused at once.
      {"fifo", 10, kErrNotRegularFile, ""},
      {"fifo-link", 10, kErrNotRegularFile, ""},
  };
  for (const auto& c : cases) {
    const FileBytes read = ReadFileWithin(dir.File(c.name), c.cap);
    EXPECT_EQ(read.error, c.error) << c.name;
    EXPECT_EQ(static_cast<bool>(read), c.error == 0) << c.name;
    EXPECT_EQ(read.bytes, c.bytes) << c.name;
  }
  EXPECT_EQ(ReadFileWithin("", 10).error, ENOENT);
}

TEST(ReadFileWithin, ReasonsNameWhatStandsAtThePath) {
  TempDir dir("read");
  WriteBytes(dir.File("big"), std::string(3 * kMebibyte + 1, 'x'));
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  EXPECT_EQ(ReadFileWithin(dir.File("big"), 3 * kMebibyte).Reason(), "文件太大(超过 3 MB)");
  EXPECT_EQ(ReadFileWithin(dir.File("fifo"), 10).Reason(), "不是普通文件(是设备、管道或套接字)");
  EXPECT_EQ(ReadFileWithin(dir.path(), 10).Reason(), "这是一个文件夹");
}

// A stream without end (a pipe fed on and on, as /dev/zero would be) stops
// at the cap.
TEST(ReadDescriptorWithin, AnEndlessStreamStopsAtTheCap) {
  // The writer ends on EPIPE once the reader has closed its end.
  const auto old_handler = ::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::thread writer([fd = fds[1]] {
    const std::string block(4096, '\0');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  });
  const FileBytes read = ReadDescriptorWithin(fds[0], 1 * kMebibyte);
  ::close(fds[0]);  // the writer then fails with EPIPE and ends
  writer.join();
  ::signal(SIGPIPE, old_handler);
  EXPECT_EQ(read.error, kErrFileTooLarge);
  EXPECT_TRUE(read.bytes.empty());
}

TEST(ReadDescriptorWithin, APipeIsReadToItsEnd) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "a;b\r\n", 5), 5);
  ::close(fds[1]);
  const FileBytes read = ReadDescriptorWithin(fds[0], 5);
  ::close(fds[0]);
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(read.bytes, "a;b\r\n");
}

}  // namespace
}  // namespace nq
