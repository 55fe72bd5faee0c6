// The start of the desktop program: the look for a display before Qt
// starts (Qt aborts inside QApplication's constructor without one, with a
// text that advises reinstalling), the application's settings, and the
// main window started with the project named on the command line.
//   norquill [FILE.nqp]
#pragma once

#include <QStringList>
#include <functional>
#include <string>

namespace nq::ui {

class MainForm;

// getenv's shape: the value of a variable, nullptr when it is not set.
using Environment = std::function<const char*(const char*)>;

// The line (UTF-8, no newline) that says the program cannot open a window
// here: Qt would take X11 or Wayland (asked for by -platform or
// QT_QPA_PLATFORM, or by default) and neither has a display (DISPLAY,
// -display, WAYLAND_DISPLAY or a Wayland socket). Empty when one of the
// platforms asked for has a display or needs none (offscreen, minimal,
// linuxfb and any other Qt decides about itself).
std::string MissingDisplayMessage(int argc, const char* const* argv, const Environment& env);

// Writes MissingDisplayMessage to stderr when there is one: false then (the
// program ends with status 1 without starting Qt).
bool CheckDisplay(int argc, const char* const* argv);

// While it lives (around QApplication's constructor): a display that is
// named but cannot be opened (no X server at DISPLAY) ends the program with
// one line on stderr and status 1 instead of Qt's abort. Qt's own warnings
// before it (which name the cause) are kept.
class PlatformStartGuard {
 public:
  PlatformStartGuard();
  ~PlatformStartGuard();
  PlatformStartGuard(const PlatformStartGuard&) = delete;
  PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};

// The application's name, font, Qt's Chinese texts, resources, icon and
// the focus frame (focus_frame.h);
// after QApplication is constructed.
void SetUpApplication();

// The project file named on the command line (made absolute): the first
// argument after the program's name that is no option ("--" ends the
// options; the folder of --screenshots and the display of -display are no
// file). Empty when none.
QString ProjectFileArgument(const QStringList& args);

// Shows the main window (MainForm::Start) and opens the project file of
// `args` when one is named; a file that cannot be opened is reported in
// the usual message box, naming it, and the program goes on without it.
void StartMainWindow(MainForm& mainForm, const QStringList& args);

}  // namespace nq::ui
