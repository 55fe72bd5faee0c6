// The report writer: whole files in GBK with CR LF, a fresh file each run,
// the single program-wide slot and the refusals.
#include "core/report_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "test_util.h"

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
  std::string error;
  ASSERT_TRUE(WriteReportFile(path, lines, &error)) << error;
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
  // Also over a file the program did not write, read-only included.
  WriteBytes(path, std::string(100, 'z'));
  ::chmod(path.c_str(), 0444);
  ASSERT_TRUE(WriteReportFile(path, {"1"}));
  EXPECT_EQ(ReadBytes(path), "1\r\n");
}

TEST_F(ReportWriterTest, MissingFoldersAreCreated) {
  const std::string path = Path("app/Temp/deeper/fy.qvr");
  std::string error;
  ASSERT_TRUE(WriteReportFile(path, {"ok"}, &error)) << error;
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
    std::string error;
    EXPECT_FALSE(w.OpenReport(path, &error)) << path;
    EXPECT_FALSE(w.IsOpen());
    EXPECT_NE(error.find("无法创建计算书文件"), std::string::npos) << error;
    EXPECT_FALSE(w.WriteReportLine("x"));
    EXPECT_TRUE(w.CloseReport());
    std::string error2;
    EXPECT_FALSE(WriteReportFile(path, {"x"}, &error2));
    EXPECT_FALSE(error2.empty());
  }
  EXPECT_EQ(ReadBytes(Path("plain")), "data");
  EXPECT_TRUE(std::filesystem::is_directory(Path("folder")));
}

TEST_F(ReportWriterTest, ReadOnlyFolderIsRefused) {
  ASSERT_EQ(::mkdir(Path("ro").c_str(), 0500), 0);
  if (!test::ReadOnlyFolderRefuses(Path("ro"))) GTEST_SKIP() << "privileged user";
  std::string error;
  EXPECT_FALSE(WriteReportFile(Path("ro/fy.qvr"), {"x"}, &error));
  EXPECT_NE(error.find("没有写入权限"), std::string::npos) << error;
}

// A report that could not be written to its end is not left behind looking
// complete.
TEST_F(ReportWriterTest, WriteFailureRemovesTheCutReport) {
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  const std::string path = Path("fy.qvr");
  std::vector<std::string> lines(200, std::string(50, 'x'));
  std::string error;
  const bool ok = WriteReportFile(path, lines, &error);

  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("无法写入计算书文件"), std::string::npos) << error;
  EXPECT_FALSE(Exists(path));
  EXPECT_FALSE(SharedReportWriter().IsOpen());
  // The slot works again afterwards.
  ASSERT_TRUE(WriteReportFile(path, {"ok"}));
  EXPECT_EQ(ReadBytes(path), "ok\r\n");
}

TEST_F(ReportWriterTest, OneSharedSlot) {
  EXPECT_EQ(&SharedReportWriter(), &SharedReportWriter());
  ReportWriter& w = SharedReportWriter();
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

}  // namespace
}  // namespace nq
