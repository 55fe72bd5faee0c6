// A really full disk: a small tmpfs mounted in a mount namespace of a child
// process (so nothing stays mounted whatever happens). The report and the
// settings file that cannot be replaced stay as they were, and no
// temporary file is left in the full folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "core/report_writer.h"
#include "test_util.h"
#include "tests/support/small_disk.h"

namespace nq {
namespace {


// Runs in the child: returns 0 when every check holds, else prints what
// failed and returns 1.
int FullDiskChecks(const std::string& mountPoint) {
  int failures = 0;
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) {
      std::fprintf(stderr, "disk full: %s\n", what.c_str());
      ++failures;
    }
  };
  const std::string report = mountPoint + "/fy.qvr";
  const std::string ini = mountPoint + "/text.ini";
  check(WriteReportFile(report, {"old report", std::string(200, 'o')}).ok, "first report");
  check(WriteIniValue(ini, "wind", "tx", "1.5"), "first setting");
  const std::string oldReport = test::ReadBytes(report);
  const std::string oldIni = test::ReadBytes(ini);

  // Fill the disk to its last byte.
  std::FILE* filler = std::fopen((mountPoint + "/filler").c_str(), "wb");
  check(filler != nullptr, "filler opened");
  if (filler == nullptr) return 1;
  const std::string block(4096, 'f');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
  }
  std::fclose(filler);
  std::FILE* one = std::fopen((mountPoint + "/filler").c_str(), "ab");
  while (one && std::fputc('f', one) != EOF && std::fflush(one) == 0) {
  }
  if (one) std::fclose(one);

  const Status written =
      WriteReportFile(report, std::vector<std::string>(500, std::string(60, 'n')));
  check(!written, "report on a full disk accepted");
  check(written.error.find("磁盘空间不足") != std::string::npos, "message: " + written.error);
  check(test::ReadBytes(report) == oldReport, "old report changed");
  check(!WriteIniValue(ini, "wind", "bg", std::string(100, '9')), "setting on a full disk accepted");
  check(test::ReadBytes(ini) == oldIni, "old settings changed");
  check(test::FolderEntries(mountPoint) == std::set<std::string>{"filler", "fy.qvr", "text.ini"},
        "a temporary file was left behind");
  // Room again: the next report replaces the old one.
  ::unlink((mountPoint + "/filler").c_str());
  check(WriteReportFile(report, {"new"}).ok, "report after the disk was freed");
  check(test::ReadBytes(report) == "new\r\n", "new report");
  return failures == 0 ? 0 : 1;
}

class DiskFullTest : public test::TempDirTest {};

TEST_F(DiskFullTest, FullDiskKeepsTheOldFilesAndLeavesNoTemporaryFile) {
  const std::string mountPoint = Path("small");
  ASSERT_EQ(::mkdir(mountPoint.c_str(), 0700), 0);
  const std::optional<int> status =
      test::RunOnSmallDisk(mountPoint, "64k", [&] { return FullDiskChecks(mountPoint); });
  if (!status) GTEST_SKIP() << test::kNoSmallDisk;
  EXPECT_EQ(*status, 0) << "see the disk full lines above";
}

}  // namespace
}  // namespace nq
