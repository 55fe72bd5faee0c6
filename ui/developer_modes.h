// The desktop program's developer modes, not for users (tests/ and bench/
// start the program with them):
//   --smoke            print the main window's title once it is shown, quit
//   --startup-probe    print the time from process start (or from
//                      $NORQUILL_PROBE_T0_NS, CLOCK_REALTIME nanoseconds) to
//                      the first shown main window with the parameter window
//                      loaded, and the resident memory, then quit
//   --screenshots DIR  render every window to PNG files in DIR, then quit
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace nq::ui {

struct DeveloperMode {
  enum class Kind { None, Smoke, StartupProbe, Screenshots };
  Kind kind = Kind::None;
  QString screenshotDir;
};

// The developer mode the program's arguments ask for (Kind::None for a
// normal start); nothing, after a usage line on stderr, when --screenshots
// lacks its folder.
std::optional<DeveloperMode> ReadDeveloperMode(const QStringList& args);

// Runs `mode` (not Kind::None) on a main window of its own, started as the
// program starts it, until it quits; the program's exit status. No modal
// boxes then: messages go to stderr and every question is answered 取消.
int RunDeveloperMode(const DeveloperMode& mode);

}  // namespace nq::ui
