// Where the program keeps wind.db, text.ini and Temp/.
#pragma once

#include <string>

namespace nq {

// The application directory, for the whole program: the executable's own
// directory when it already holds wind.db and is writable (a portable
// install), otherwise $XDG_DATA_HOME/norquill (default ~/.local/share/norquill).
// Created on first call together with its Temp folder. Never ends with "/".
const std::string& AppDirectory();

// Fixes the application directory for the rest of the process (the
// command line's --appdir, and tests). Creates it and its Temp folder.
void SetAppDirectory(const std::string& dir);

// The rule behind AppDirectory, for a given executable directory and
// environment; does not create anything.
std::string ResolveAppDirectory(const std::string& exe_dir, const char* xdg_data_home,
                                const char* home);

// Paths inside the application directory.
std::string SettingsPath();      // AppDirectory() + "/text.ini"
std::string DatabasePath();      // AppDirectory() + "/wind.db"
std::string WindReportPath();    // AppDirectory() + "/Temp/fy.qvr"
std::string MemberReportPath();  // AppDirectory() + "/Temp/gj.qvr"
std::string TempFolderPath();    // AppDirectory() + "/Temp"

}  // namespace nq
