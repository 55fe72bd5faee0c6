// The database survives the end of the program at any moment: every commit
// waits for the disk, a process killed while it edits leaves an intact file
// holding every edit it had been told was made, and the temporary file of
// a first start that was killed is cleaned up at the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "data/database.h"
#include "test_support.h"
#include "tests/support/small_disk.h"

namespace nq::db {
namespace {

// The pid of a process that has ended (and been waited for).
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

std::string PragmaOfProgramConnection(const char* pragma) {
  sqlite3_stmt* st = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(ProgramConnection()->Handle(), pragma, -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  sqlite3_finalize(st);
  return out;
}

using test::SeededDatabaseTest;

TEST_F(SeededDatabaseTest, EveryCommitWaitsForTheDisk) {
  EXPECT_EQ(PragmaOfProgramConnection("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(PragmaOfProgramConnection("PRAGMA synchronous"), "2");  // FULL
}

TEST(DatabaseFileTest, TemporaryFilesOfAKilledFirstStartAreRemoved) {
  test::TempDir dir;
  const std::string path = dir.File("wind.db");
  const std::string dead = std::to_string(EndedProcess());
  const std::string live = std::to_string(::getppid());
  const std::set<std::string> stale = {"wind.db.new-" + dead + "-0",
                                        "wind.db.new-" + dead + "-0-journal",
                                        "wind.db.new-" + dead + "-1-wal"};
  // A start still running, and files that only look alike.
  const std::set<std::string> kept = {"wind.db.new-" + live + "-0", "wind.db.new-x",
                                      "wind.db.newer-" + dead, "other.db.new-" + dead + "-0"};
  for (const std::string& name : stale) test::WriteBytes(dir.File(name), "half a database");
  for (const std::string& name : kept) test::WriteBytes(dir.File(name), "keep");

  Status created = EnsureDatabaseFile(path);
  ASSERT_TRUE(created) << created.error;
  std::set<std::string> expected = kept;
  expected.insert("wind.db");
  EXPECT_EQ(test::FolderEntries(dir.path()), expected);

  // Also when wind.db is already there.
  for (const std::string& name : stale) test::WriteBytes(dir.File(name), "half a database");
  const std::string bytes = test::ReadBytes(path);
  created = EnsureDatabaseFile(path);
  ASSERT_TRUE(created) << created.error;
  EXPECT_EQ(test::FolderEntries(dir.path()), expected);
  EXPECT_EQ(test::ReadBytes(path), bytes);
  EXPECT_EQ(test::QueryText(path, "PRAGMA integrity_check"), "ok");
}

// A child process adds rows and renames one row, telling the parent after
// each commit was acknowledged; it is killed with SIGKILL at a random
// moment. The file must pass the integrity check and hold every
// acknowledged edit, trial after trial on the same file.
TEST(CrashSafetyTest, KilledWhileEditingKeepsEveryAcknowledgedEdit) {
  test::TempDir dir;
  const std::string path = dir.File("wind.db");
  const Status created = EnsureDatabaseFile(path);
  ASSERT_TRUE(created) << created.error;
  Status opened = EnsureConnectionOpen(path);
  ASSERT_TRUE(opened) << opened.error;
  const Status added = AddProfile({"", "改名", "v0", "行", "1", "2", "3", "4", "5", "6", "7"});
  ASSERT_TRUE(added) << added.error;
  const std::string renamed = test::QueryText(path, "SELECT max(ID) FROM xck");
  CloseConnection();

  std::mt19937 random(20261220);
  std::set<std::string> acknowledged;  // lb of every added row
  long lastRename = 0;
  constexpr int kTrials = 30;
  for (int trial = 0; trial < kTrials; ++trial) {
    int pipefd[2];
    ASSERT_EQ(::pipe(pipefd), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipefd[0]);
      if (!EnsureConnectionOpen(path)) ::_exit(3);
      for (long n = 1;; ++n) {
        const std::string lb = "t" + std::to_string(trial) + "-" + std::to_string(n);
        if (!AddProfile(
                {"", lb, "系列", "号", "70000", "85.5", "45.6", "11.2", "49.6", "1.4", "7.85"})) {
          ::_exit(4);
        }
        std::string note = "a " + lb + "\n";
        if (::write(pipefd[1], note.data(), note.size()) < 0) ::_exit(5);
        const long value = static_cast<long>(trial) * 100000 + n;
        if (!ModifyProfile(renamed, {"", "改名", "v" + std::to_string(value), "行", "1", "2", "3", "4",
                                     "5", "6", "7"})) {
          ::_exit(6);
        }
        note = "m " + std::to_string(value) + "\n";
        if (::write(pipefd[1], note.data(), note.size()) < 0) ::_exit(5);
      }
    }
    ::close(pipefd[1]);
    // Once the child has made its first edit, a random moment of its work.
    std::string notes;
    char buf[4096];
    while (notes.find('\n') == std::string::npos) {
      const ssize_t n = ::read(pipefd[0], buf, sizeof buf);
      if (n <= 0) break;
      notes.append(buf, static_cast<size_t>(n));
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);

    // What the child was told had been committed.
    for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) notes.append(buf, static_cast<size_t>(n));
    ::close(pipefd[0]);
    for (size_t start = 0, end; (end = notes.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = notes.substr(start, end - start);
      if (line.rfind("a ", 0) == 0) acknowledged.insert(line.substr(2));
      if (line.rfind("m ", 0) == 0) lastRename = std::stol(line.substr(2));
    }

    ASSERT_EQ(test::QueryText(path, "PRAGMA integrity_check"), "ok") << "trial " << trial;
    opened = EnsureConnectionOpen(path);
    ASSERT_TRUE(opened) << opened.error;
    auto table = SelectAllProfiles();
    ASSERT_TRUE(table) << table.error;
    CloseConnection();
    std::set<std::string> present;
    long renamedTo = -1;
    for (const auto& row : table.value->rows) {
      present.insert(row[1]);
      if (row[0] == renamed) renamedTo = std::stol(row[2].substr(1));
    }
    for (const std::string& lb : acknowledged) {
      ASSERT_TRUE(present.count(lb)) << "acknowledged row " << lb << " lost in trial " << trial;
    }
    // The rename holds the last acknowledged value or the one after it.
    EXPECT_GE(renamedTo, lastRename) << "trial " << trial;
  }
  EXPECT_GE(acknowledged.size(), static_cast<size_t>(kTrials)) << "a child made no edit";
}

// A disk that fills up while the editor adds rows: the add that finds no
// room fails with its message, and the file keeps every row added before
// and passes the integrity check. A small tmpfs in a mount namespace of a
// child process, where one can be mounted.
TEST(CrashSafetyTest, AFullDiskRefusesTheEditAndKeepsTheRest) {
  test::TempDir dir;
  const std::string mountPoint = dir.File("small");
  ASSERT_EQ(::mkdir(mountPoint.c_str(), 0700), 0);
  const std::optional<int> checked = test::RunOnSmallDisk(mountPoint, "1m", [&]() -> int {
    const std::string path = mountPoint + "/wind.db";
    std::string e;
    if (!EnsureDatabaseFile(path) || !EnsureConnectionOpen(path)) return 3;
    // Fill the disk but for a little room, so that some adds succeed.
    const std::string filler = mountPoint + "/filler";
    struct statvfs fs {};
    if (::statvfs(mountPoint.c_str(), &fs) != 0) return 8;
    const unsigned long long room = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
    if (room < 128 * 1024) return 9;
    test::WriteBytes(filler, std::string(room - 96 * 1024, 'f'));
    long added = 0;
    bool refused = false;
    for (long n = 0; n < 100000 && !refused; ++n) {
      const std::string lb = "满" + std::to_string(n) + std::string(200, 'x');
      const Status status =
          AddProfile({"", lb, "系列", "号", "70000", "85.5", "45.6", "11.2", "49.6", "1.4", "7.85"});
      if (status) {
        ++added;
      } else {
        refused = true;
        e = status.error;
      }
    }
    if (!refused) return 4;
    if (added == 0) return 10;
    if (e != "磁盘已满,无法写入数据库") {
      std::fprintf(stderr, "message: %s\n", e.c_str());
      return 5;
    }
    CloseConnection();
    ::unlink(filler.c_str());
    if (test::QueryText(path, "PRAGMA integrity_check") != "ok") return 6;
    const std::string rows = test::QueryText(path, "SELECT count(*) FROM xck WHERE lb LIKE '满%'");
    if (rows != std::to_string(added)) {
      std::fprintf(stderr, "rows %s, added %ld\n", rows.c_str(), added);
      return 7;
    }
    return 0;
  });
  if (!checked) GTEST_SKIP() << test::kNoSmallDisk;
  EXPECT_EQ(*checked, 0) << "check " << *checked << " failed";
}

}  // namespace
}  // namespace nq::db
