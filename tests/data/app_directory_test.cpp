// Where the program keeps its files: the program's own folder when it is a
// portable install, otherwise the per-user data folder.
#include "core/app_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace nq {
namespace {

namespace fs = std::filesystem;

// Checks how the data folder is picked from three inputs: the program's folder, an XDG path and a
// home path. These reach ResolveAppDirectory as arguments, so its tests need not touch the
// environment. Each test starts from a fresh temporary tree in which only the program's folder
// exists, and compares the returned path. The last test instead sets the folder for the process
// and reads back the paths built on it.
class AppDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exe_ = dir_.File("bin");
    xdg_ = dir_.File("xdg");
    home_ = dir_.File("home");
    fs::create_directories(exe_);
  }
  test::TempDir dir_;
  std::string exe_, xdg_, home_;
};

TEST_F(AppDirectoryTest, APortableInstallKeepsItsFilesBesideTheProgram) {
  test::WriteBytes(exe_ + "/wind.db", "");
  EXPECT_EQ(ResolveAppDirectory(exe_, xdg_.c_str(), home_.c_str()), exe_);
  // The final slash must go, since other paths are formed by appending "/name".
  EXPECT_EQ(ResolveAppDirectory(exe_ + "/", nullptr, home_.c_str()), exe_);
}

TEST_F(AppDirectoryTest, OtherwiseThePerUserDataFolder) {
  struct Case {
    const char* name;
    const char* xdg;
    std::string expected;
  } cases[] = {
      {"XDG_DATA_HOME set", xdg_.c_str(), xdg_ + "/norquill"},
      {"XDG_DATA_HOME with a final slash", "/var/data/", "/var/data/norquill"},
      {"XDG_DATA_HOME unset", nullptr, home_ + "/.local/share/norquill"},
      {"XDG_DATA_HOME empty", "", home_ + "/.local/share/norquill"},
      {"XDG_DATA_HOME relative (ignored)", "data", home_ + "/.local/share/norquill"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveAppDirectory(exe_, c.xdg, home_.c_str()), c.expected) << c.name;
  }
  // A folder named wind.db does not make an install portable.
  fs::create_directories(exe_ + "/wind.db");
  EXPECT_EQ(ResolveAppDirectory(exe_, xdg_.c_str(), home_.c_str()), xdg_ + "/norquill");
  // Resolving creates nothing.
  EXPECT_FALSE(fs::exists(xdg_));
  EXPECT_FALSE(fs::exists(home_));
}

TEST_F(AppDirectoryTest, AReadOnlyProgramFolderIsNotPortable) {
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  test::WriteBytes(exe_ + "/wind.db", "");
  // Mode 0555 still lets wind.db be found, so only the refusal of writes decides the result.
  ASSERT_EQ(::chmod(exe_.c_str(), 0555), 0);
  EXPECT_EQ(ResolveAppDirectory(exe_, xdg_.c_str(), home_.c_str()), xdg_ + "/norquill");
  ::chmod(exe_.c_str(), 0755);
}

TEST_F(AppDirectoryTest, AChosenDirectoryIsCreatedWithItsTempFolder) {
  const std::string chosen = dir_.File("a/b/norquill");
  // Neither "a" nor "a/b" exists yet, so the whole chain of folders has to be made.
  SetAppDirectory(chosen + "/");
  EXPECT_EQ(AppDirectory(), chosen);
  EXPECT_TRUE(fs::is_directory(chosen + "/Temp"));
  EXPECT_EQ(SettingsPath(), chosen + "/text.ini");
  EXPECT_EQ(DatabasePath(), chosen + "/wind.db");
  EXPECT_EQ(WindReportPath(), chosen + "/Temp/fy.qvr");
  EXPECT_EQ(MemberReportPath(), chosen + "/Temp/gj.qvr");
}

}  // namespace
}  // namespace nq
