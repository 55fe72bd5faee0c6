#include "core/app_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace nq {
namespace {

std::optional<std::string>& Chosen() {
  static std::optional<std::string> dir;
  return dir;
}

std::string WithoutTrailingSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// The folder that holds the running program, from /proc/self/exe.
std::string ExecutableDirectory() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path().string();
}

const char* HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
    return pw->pw_dir;
  }
  return nullptr;
}

// Creates the directory (with its parents) and its Temp folder. Failures
// are left to the first file operation, which reports them.
void CreateDirectoryTree(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::filesystem::create_directories(TempFolderIn(dir), ec);
}

}  // namespace

std::string ResolveAppDirectory(const std::string& exe_dir, const char* xdg_data_home,
                                const char* home) {
  if (!exe_dir.empty()) {
    const std::string db = DatabasePathIn(exe_dir);
    struct stat st {};
    if (::stat(db.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(exe_dir.c_str(), W_OK) == 0) {
      return WithoutTrailingSlash(exe_dir);
    }
  }
  // The XDG rule: a relative XDG_DATA_HOME is to be ignored.
  if (xdg_data_home && xdg_data_home[0] == '/') {
    return WithoutTrailingSlash(xdg_data_home) + "/norquill";
  }
  if (home && *home) return WithoutTrailingSlash(home) + "/.local/share/norquill";
  return WithoutTrailingSlash(exe_dir.empty() ? std::string(".") : exe_dir);
}

const std::string& AppDirectory() {
  auto& dir = Chosen();
  if (!dir) {
    dir = ResolveAppDirectory(ExecutableDirectory(), std::getenv("XDG_DATA_HOME"),
                              HomeDirectory());
    CreateDirectoryTree(*dir);
  }
  return *dir;
}

std::string FindAppDirectory() {
  if (const auto& dir = Chosen()) return *dir;
  return ResolveAppDirectory(ExecutableDirectory(), std::getenv("XDG_DATA_HOME"), HomeDirectory());
}

bool SameFolder(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && S_ISDIR(sa.st_mode) &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void SetAppDirectory(const std::string& dir) {
  Chosen() = WithoutTrailingSlash(dir.empty() ? std::string(".") : dir);
  CreateDirectoryTree(*Chosen());
}

std::string SettingsPathIn(const std::string& appdir) { return appdir + "/" + kSettingsFileName; }
std::string DatabasePathIn(const std::string& appdir) { return appdir + "/" + kDatabaseFileName; }
std::string TempFolderIn(const std::string& appdir) { return appdir + "/" + kTempFolderName; }
std::string WindReportIn(const std::string& folder) { return folder + "/" + kWindReportFileName; }
std::string MemberReportIn(const std::string& folder) {
  return folder + "/" + kMemberReportFileName;
}

std::string SettingsPath() { return SettingsPathIn(AppDirectory()); }
std::string DatabasePath() { return DatabasePathIn(AppDirectory()); }
std::string WindReportPath() { return WindReportIn(TempFolderPath()); }
std::string MemberReportPath() { return MemberReportIn(TempFolderPath()); }
std::string TempFolderPath() { return TempFolderIn(AppDirectory()); }

}  // namespace nq
