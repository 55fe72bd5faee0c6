// The report writer: whole files in GBK with CR LF, a fresh file each run,
// the single program-wide slot and the refusals.
#include "core/report_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "test_util.h"
#include "tests/support/file_size_limit.h"

namespace nq {
namespace {

using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

class ReportWriterTest : public test::TempDirTest {};

TEST_F(ReportWriterTest, WholeFileIsGbkWithCrLf) {
  const std::vector<std::string> lines = {
      "一、计算书",
      "",
      "   σ=1.5×2≤fg",
      "ψ β μ·τ；：＞",
      "Wk=0.750",
  };
  const std::string expected =
      "\xD2\xBB\xA1\xA2\xBC\xC6\xCB\xE3\xCA\xE9\r\n"
      "\r\n"
      "   \xA6\xD2=1.5\xA1\xC1" "2\xA1\xDC" "fg\r\n"
      "\xA6\xD7 \xA6\xC2 \xA6\xCC\xA1\xA4\xA6\xD3\xA3\xBB\xA3\xBA\xA3\xBE\r\n"
      "Wk=0.750\r\n";
  const std::string path = Path("Temp/fy.qvr");
  const Status written = WriteReportFile(path, lines);
  ASSERT_TRUE(written) << written.error;
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_EQ(ReportBytes(lines), expected);
}

TEST_F(ReportWriterTest, LineByLine) {
  ReportWriter w;
  EXPECT_FALSE(w.IsOpen());
  ASSERT_TRUE(w.OpenReport(Path("gj.qvr")));
  EXPECT_TRUE(w.IsOpen());
  EXPECT_TRUE(w.WriteReportLine("三、"));
  EXPECT_TRUE(w.WriteReportLine(""));
  EXPECT_TRUE(w.WriteReportLine("x²"));
  EXPECT_TRUE(w.CloseReport());
  EXPECT_FALSE(w.IsOpen());
  EXPECT_EQ(ReadBytes(Path("gj.qvr")), "\xC8\xFD\xA1\xA2\r\n\r\nx?\r\n");
}

TEST_F(ReportWriterTest, EmptyLineIsCrLfAlone) {
  ASSERT_TRUE(WriteReportFile(Path("a.qvr"), {""}));
  EXPECT_EQ(ReadBytes(Path("a.qvr")), "\r\n");
  ASSERT_TRUE(WriteReportFile(Path("b.qvr"), {}));
  EXPECT_TRUE(Exists(Path("b.qvr")));
  EXPECT_EQ(ReadBytes(Path("b.qvr")), "");
}

TEST_F(ReportWriterTest, RewriteLeavesNoTraceOfTheOldReport) {
  const std::string path = Path("fy.qvr");
  ASSERT_TRUE(WriteReportFile(path, {std::string(5000, 'x'), "old second line", "old third"}));
  ASSERT_TRUE(WriteReportFile(path, {"new"}));
  EXPECT_EQ(ReadBytes(path), "new\r\n");
  // Also over a file the program did not write.
  WriteBytes(path, std::string(100, 'z'));
  ASSERT_TRUE(WriteReportFile(path, {"1"}));
  EXPECT_EQ(ReadBytes(path), "1\r\n");
}

// A report the user made read-only is kept as it is, the refusal naming it;
// a report reached through a link is written where the link leads.
TEST_F(ReportWriterTest, ReadOnlyReportIsRefusedALinkedOneWrittenThrough) {
  const std::string path = Path("fy.qvr");
  WriteBytes(path, "kept\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  const Status refused = WriteReportFile(path, {"1"});
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.error, "无法创建计算书文件“" + path + "”：文件是只读的,不予覆盖");
  EXPECT_EQ(ReadBytes(path), "kept\r\n");

  ASSERT_EQ(::mkdir(Path("elsewhere").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("elsewhere/gj.qvr", Path("gj.qvr").c_str()), 0);
  const Status written = WriteReportFile(Path("gj.qvr"), {"2"});
  ASSERT_TRUE(written) << written.error;
  EXPECT_EQ(ReadBytes(Path("elsewhere/gj.qvr")), "2\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(Path("gj.qvr")));
}

TEST_F(ReportWriterTest, MissingFoldersAreCreated) {
  const std::string path = Path("app/Temp/deeper/fy.qvr");
  const Status written = WriteReportFile(path, {"ok"});
  ASSERT_TRUE(written) << written.error;
  EXPECT_EQ(ReadBytes(path), "ok\r\n");
}

TEST_F(ReportWriterTest, UncreatablePathsAreRefused) {
  WriteBytes(Path("plain"), "data");
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0700), 0);
  const std::string paths[] = {
      Path("plain/fy.qvr"),       // a file where the folder should be
      Path("plain/Temp/fy.qvr"),  // and one level further down
      Path("folder"),             // a folder where the file should be
      "",
  };
  for (const std::string& path : paths) {
    ReportWriter w;
    const Status opened = w.OpenReport(path);
    EXPECT_FALSE(opened) << path;
    EXPECT_FALSE(w.IsOpen());
    EXPECT_NE(opened.error.find("无法创建计算书文件"), std::string::npos) << opened.error;
    EXPECT_FALSE(w.WriteReportLine("x"));
    EXPECT_TRUE(w.CloseReport());
    const Status written = WriteReportFile(path, {"x"});
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.error.empty());
  }
  EXPECT_EQ(ReadBytes(Path("plain")), "data");
  EXPECT_TRUE(std::filesystem::is_directory(Path("folder")));
}

TEST_F(ReportWriterTest, ReadOnlyFolderIsRefused) {
  ASSERT_EQ(::mkdir(Path("ro").c_str(), 0500), 0);
  if (!test::ReadOnlyFolderRefuses(Path("ro"))) GTEST_SKIP() << "privileged user";
  const Status written = WriteReportFile(Path("ro/fy.qvr"), {"x"});
  EXPECT_FALSE(written);
  EXPECT_NE(written.error.find("没有写入权限"), std::string::npos) << written.error;
}

// A report that could not be written to its end is not left behind looking
// complete: without an old report there is no file at all.
TEST_F(ReportWriterTest, WriteFailureLeavesNoCutReport) {
  const std::string path = Path("fy.qvr");
  std::vector<std::string> lines(200, std::string(50, 'x'));
  Status written;
  {
    test::ScopedFileSizeLimit limit(1000);
    ASSERT_TRUE(limit.ok());
    written = WriteReportFile(path, lines);
  }
  EXPECT_FALSE(written);
  EXPECT_NE(written.error.find("无法写入计算书文件"), std::string::npos) << written.error;
  EXPECT_FALSE(Exists(path));
  EXPECT_EQ(test::FolderEntries(dir_), std::set<std::string>{});
  // A new report of that name is written afterwards.
  ASSERT_TRUE(WriteReportFile(path, {"ok"}));
  EXPECT_EQ(ReadBytes(path), "ok\r\n");
}

// The new report replaces the old one only when it is complete: a write
// that fails part-way (a full disk; here the file size limit) or a folder
// that takes no new file leaves the old report byte for byte, with its
// permissions, and no temporary file beside it.
TEST_F(ReportWriterTest, FailedReplacementKeepsTheOldReport) {
  const std::string path = Path("fy.qvr");
  const std::vector<std::string> old_lines = {"old report", std::string(300, 'o'), "end"};
  ASSERT_TRUE(WriteReportFile(path, old_lines));
  ::chmod(path.c_str(), 0640);
  const std::string old = ReadBytes(path);
  Status written;
  {
    test::ScopedFileSizeLimit limit(old.size() + 10);
    ASSERT_TRUE(limit.ok());
    written = WriteReportFile(path, std::vector<std::string>(100, std::string(40, 'n')));
  }
  EXPECT_FALSE(written);
  EXPECT_NE(written.error.find("无法写入计算书文件"), std::string::npos) << written.error;
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(test::FolderEntries(dir_), std::set<std::string>{"fy.qvr"});
  // A successful run keeps the permissions of the file it replaces.
  ASSERT_TRUE(WriteReportFile(path, {"new"}));
  EXPECT_EQ(ReadBytes(path), "new\r\n");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(test::FolderEntries(dir_), std::set<std::string>{"fy.qvr"});
}

TEST_F(ReportWriterTest, ReadOnlyFolderKeepsTheOldReport) {
  ASSERT_EQ(::mkdir(Path("ro").c_str(), 0700), 0);
  const std::string path = Path("ro/fy.qvr");
  ASSERT_TRUE(WriteReportFile(path, {"old"}));
  ASSERT_EQ(::chmod(Path("ro").c_str(), 0500), 0);
  if (!test::ReadOnlyFolderRefuses(Path("ro"))) GTEST_SKIP() << "privileged user";
  const Status written = WriteReportFile(path, {"new"});
  EXPECT_FALSE(written);
  EXPECT_NE(written.error.find("没有写入权限"), std::string::npos) << written.error;
  EXPECT_EQ(ReadBytes(path), "old\r\n");
  EXPECT_EQ(test::FolderEntries(Path("ro")), std::set<std::string>{"fy.qvr"});
}

// A process killed while it writes a report leaves the old report whole.
// Its temporary file has no name where the file system allows it; a named
// one left by the dead process is removed by the next report of that name,
// while one of a live process is not touched.
TEST_F(ReportWriterTest, KilledWriterLeavesTheOldReport) {
  const std::string path = Path("fy.qvr");
  ASSERT_TRUE(WriteReportFile(path, {"old"}));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ReportWriter w;
    if (!w.OpenReport(path)) ::_exit(3);
    for (int i = 0; i < 100000; ++i) w.WriteReportLine("a line of the new report");
    ::kill(::getpid(), SIGKILL);
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(ReadBytes(path), "old\r\n");

  // Named leftovers: one of the dead child, one of this live process.
  const std::string dead = "fy.qvr.tmp" + std::to_string(child) + "-1";
  const std::string live = "fy.qvr.tmp" + std::to_string(::getpid()) + "-999999";
  WriteBytes(Path(dead), "cut");
  WriteBytes(Path(live), "busy");
  ASSERT_TRUE(WriteReportFile(path, {"new"}));
  EXPECT_EQ(ReadBytes(path), "new\r\n");
  EXPECT_EQ(test::FolderEntries(dir_), (std::set<std::string>{"fy.qvr", live}));
}

TEST_F(ReportWriterTest, ReopenedWriterClosesTheReportStillOpen) {
  ReportWriter w;
  ASSERT_TRUE(w.OpenReport(Path("fy.qvr")));
  EXPECT_TRUE(w.WriteReportLine("first"));
  // Opening the next report closes the one still open, intact.
  ASSERT_TRUE(w.OpenReport(Path("gj.qvr")));
  EXPECT_TRUE(w.WriteReportLine("second"));
  EXPECT_TRUE(w.CloseReport());
  EXPECT_EQ(ReadBytes(Path("fy.qvr")), "first\r\n");
  EXPECT_EQ(ReadBytes(Path("gj.qvr")), "second\r\n");
  EXPECT_FALSE(w.IsOpen());
}

// Two writers open at once (the parameter and the member window, or two
// batch threads) do not close each other's report.
TEST_F(ReportWriterTest, WritersOpenAtOnceKeepTheirOwnReports) {
  ReportWriter wind, member;
  ASSERT_TRUE(wind.OpenReport(Path("fy.qvr")));
  ASSERT_TRUE(member.OpenReport(Path("gj.qvr")));
  EXPECT_TRUE(wind.WriteReportLine("一、"));
  EXPECT_TRUE(member.WriteReportBytes("\xC8\xFD\r\n"));
  EXPECT_TRUE(wind.WriteReportLine("end"));
  EXPECT_TRUE(member.CloseReport());
  EXPECT_TRUE(wind.CloseReport());
  EXPECT_EQ(ReadBytes(Path("fy.qvr")), "\xD2\xBB\xA1\xA2\r\nend\r\n");
  EXPECT_EQ(ReadBytes(Path("gj.qvr")), "\xC8\xFD\r\n");
}

}  // namespace
}  // namespace nq
