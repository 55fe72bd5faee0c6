// The project lock: one holder at a time, a second one refused (naming the
// project and the holder) or served once the first lets go; a lock file
// left by a killed holder is no lock; links to one project share its lock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "project/project_lock.h"
#include "tests/support/files.h"

namespace nq::project {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(ProjectLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  test::TempDir dir("lock");
  const std::string project = dir.File("楼1.nqp");
  Result<ProjectLock> first = ProjectLock::Acquire(project);
  ASSERT_TRUE(first) << first.error;
  EXPECT_EQ(first.value->lockPath(), dir.File("楼1.nqp.lock"));
  EXPECT_TRUE(fs::exists(dir.File("楼1.nqp.lock")));

  const Result<ProjectLock> second = ProjectLock::Acquire(project, 200ms);
  ASSERT_FALSE(second);
  EXPECT_NE(second.error.find("项目文件“" + project + "”正由另一个程序(进程 " +
                              std::to_string(::getpid()) + ")使用"),
            std::string::npos)
      << second.error;

  first.value->Release();
  EXPECT_FALSE(fs::exists(dir.File("楼1.nqp.lock")));
  const Result<ProjectLock> third = ProjectLock::Acquire(project);
  EXPECT_TRUE(third) << third.error;
}

TEST(ProjectLock, AWaitingHolderGetsTheLockWhenTheFirstLetsGo) {
  test::TempDir dir("lock");
  const std::string project = dir.File("p.nqp");
  Result<ProjectLock> first = ProjectLock::Acquire(project);
  ASSERT_TRUE(first) << first.error;
  std::jthread releaser([&] {
    std::this_thread::sleep_for(300ms);
    first.value->Release();
  });
  const Result<ProjectLock> waiting = ProjectLock::Acquire(project, 10s);
  EXPECT_TRUE(waiting) << waiting.error;
}

TEST(ProjectLock, ALockFileOfAKilledHolderIsNoLock) {
  test::TempDir dir("lock");
  const std::string project = dir.File("p.nqp");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Result<ProjectLock> held = ProjectLock::Acquire(project);
    const char c = held ? '1' : '0';
    [[maybe_unused]] const ssize_t n = ::write(ready[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, '1');
  EXPECT_FALSE(ProjectLock::Acquire(project));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // Its lock file is still there, with its process number; nobody holds it.
  ASSERT_TRUE(fs::exists(dir.File("p.nqp.lock")));
  const Result<ProjectLock> taken = ProjectLock::Acquire(project);
  EXPECT_TRUE(taken) << taken.error;
}

TEST(ProjectLock, LinksToOneProjectShareItsLockAndALinkedLockFileIsRefused) {
  test::TempDir dir("lock");
  fs::create_directory(dir.File("shared"));
  const std::string project = dir.File("shared/p.nqp");
  test::WriteBytes(project, "{}");
  fs::create_symlink(project, dir.File("mine.nqp"));
  const Result<ProjectLock> viaLink = ProjectLock::Acquire(dir.File("mine.nqp"));
  ASSERT_TRUE(viaLink) << viaLink.error;
  EXPECT_EQ(viaLink.value->lockPath(), project + ".lock");
  EXPECT_FALSE(ProjectLock::Acquire(project));

  // A lock file that is a link is not followed (it would create or empty
  // the file it names).
  fs::create_symlink(dir.File("elsewhere"), dir.File("q.nqp.lock"));
  const Result<ProjectLock> linked = ProjectLock::Acquire(dir.File("q.nqp"));
  ASSERT_FALSE(linked);
  EXPECT_NE(linked.error.find("符号链接"), std::string::npos) << linked.error;
  EXPECT_FALSE(fs::exists(dir.File("elsewhere")));
}

TEST(ProjectLock, AFolderWithoutWriteAccessNamesTheLockFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  test::TempDir dir("lock");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
  const Result<ProjectLock> lock = ProjectLock::Acquire(dir.File("p.nqp"));
  ::chmod(dir.path().c_str(), 0700);
  ASSERT_FALSE(lock);
  EXPECT_NE(lock.error.find("无法建立锁文件“" + dir.File("p.nqp.lock") + "”"), std::string::npos)
      << lock.error;
}

}  // namespace
}  // namespace nq::project
