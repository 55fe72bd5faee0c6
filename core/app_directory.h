// Where the program keeps wind.db, text.ini and Temp/.
#pragma once

#include <string>

namespace nq {

// The application directory, for the whole program: the executable's own
// directory when it already holds wind.db and is writable (a portable
// install), otherwise $XDG_DATA_HOME/norquill (default ~/.local/share/norquill).
// Created on first call together with its Temp folder. Never ends with "/".
const std::string& AppDirectory();

// The application directory AppDirectory() gives (or will give) this
// process, without creating anything.
std::string FindAppDirectory();

// Whether two paths name the same folder (by device and inode); false when
// either is missing.
bool SameFolder(const std::string& a, const std::string& b);

// Fixes the application directory for the rest of the process (the
// command line's --appdir, and tests). Creates it and its Temp folder.
void SetAppDirectory(const std::string& dir);

// The rule behind AppDirectory, for a given executable directory and
// environment; does not create anything.
std::string ResolveAppDirectory(const std::string& exe_dir, const char* xdg_data_home,
                                const char* home);

// The names of the files in an application directory; these are the only
// places that spell them.
inline constexpr const char* kSettingsFileName = "text.ini";
inline constexpr const char* kDatabaseFileName = "wind.db";
inline constexpr const char* kTempFolderName = "Temp";
inline constexpr const char* kWindReportFileName = "fy.qvr";    // sections 一 and 二
inline constexpr const char* kMemberReportFileName = "gj.qvr";  // section 三

// Paths inside a given application directory (or, for the reports, inside
// a given report folder: Temp, or norquill-calc's --out).
std::string SettingsPathIn(const std::string& appdir);  // appdir/text.ini
std::string DatabasePathIn(const std::string& appdir);  // appdir/wind.db
std::string TempFolderIn(const std::string& appdir);    // appdir/Temp
std::string WindReportIn(const std::string& folder);    // folder/fy.qvr
std::string MemberReportIn(const std::string& folder);  // folder/gj.qvr

// The same inside AppDirectory().
std::string SettingsPath();      // text.ini
std::string DatabasePath();      // wind.db
std::string WindReportPath();    // Temp/fy.qvr
std::string MemberReportPath();  // Temp/gj.qvr
std::string TempFolderPath();    // Temp

}  // namespace nq
