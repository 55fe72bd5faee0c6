#include "ui/program_start.h"

#include <QApplication>
#include <QFileInfo>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>

#include "ui/focus_frame.h"
#include "ui/main_form.h"
#include "ui/program_info.h"
#include "ui/window_services.h"

namespace nq::ui {
namespace {

constexpr const char* kUseCalc = "没有显示时请用命令行程序 norquill-calc 计算。";

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

// A Wayland compositor to connect to: WAYLAND_DISPLAY or WAYLAND_SOCKET
// named, or the default socket wayland-0 in XDG_RUNTIME_DIR.
bool HasWaylandDisplay(const Environment& env) {
  if (Set(env("WAYLAND_DISPLAY")) || Set(env("WAYLAND_SOCKET"))) return true;
  const char* runtime = env("XDG_RUNTIME_DIR");
  if (!Set(runtime)) return false;
  struct stat info {};
  return ::stat((std::string(runtime) + "/wayland-0").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// Whether the platform plugin of one entry of a platform list
// ("name:option=value") can start here, as far as it needs a display.
bool PlatformCanStart(std::string_view entry, bool xDisplay, bool waylandDisplay) {
  const std::string_view name = entry.substr(0, entry.find(':'));
  if (name == "xcb") return xDisplay;
  if (name.substr(0, 7) == "wayland") return waylandDisplay;
  return true;  // offscreen, minimal, linuxfb, eglfs, vnc ...: Qt decides
}

QtMessageHandler g_previousHandler = nullptr;

void PlatformStartHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const char* display = std::getenv("DISPLAY");
    if (!Set(display)) display = std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr, "norquill: 无法打开图形显示%s%s,窗口无法启动;%s\n", Set(display) ? " " : "",
                 Set(display) ? display : "", kUseCalc);
    std::fflush(stderr);
    std::_Exit(1);
  }
  if (g_previousHandler) {
    g_previousHandler(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
  }
}

}  // namespace

std::string MissingDisplayMessage(int argc, const char* const* argv, const Environment& env) {
  std::string platforms = Set(env("QT_QPA_PLATFORM")) ? env("QT_QPA_PLATFORM") : "";
  bool xDisplay = Set(env("DISPLAY"));
  // Qt's own options, where Qt reads them: any place, "--name" as "-name".
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.substr(0, 2) == "--") arg.remove_prefix(1);
    if (arg == "-platform") {
      platforms = argv[++i];
    } else if (arg == "-display") {
      xDisplay = xDisplay || Set(argv[++i]);
    }
  }
  const bool waylandDisplay = HasWaylandDisplay(env);
  // Qt's choice when none is asked for: X11, or Wayland in a Wayland session.
  if (platforms.empty()) platforms = "xcb;wayland";
  std::string_view rest = platforms;
  bool anyNamed = false;
  while (true) {
    const size_t end = rest.find(';');
    const std::string_view entry = rest.substr(0, end);
    if (!entry.empty()) {
      anyNamed = true;
      if (PlatformCanStart(entry, xDisplay, waylandDisplay)) return {};
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  if (!anyNamed) return {};
  return std::string("norquill: 没有图形显示(DISPLAY 和 WAYLAND_DISPLAY 都未设置),无法打开窗口;") + kUseCalc;
}

bool CheckDisplay(int argc, const char* const* argv) {
  const std::string message = MissingDisplayMessage(argc, argv, [](const char* name) { return std::getenv(name); });
  if (message.empty()) return true;
  std::fprintf(stderr, "%s\n", message.c_str());
  return false;
}

PlatformStartGuard::PlatformStartGuard() { g_previousHandler = qInstallMessageHandler(PlatformStartHandler); }

PlatformStartGuard::~PlatformStartGuard() {
  qInstallMessageHandler(g_previousHandler);
  g_previousHandler = nullptr;
}

void SetUpApplication() {
  InstallFocusFrame();
  QApplication::setApplicationName(ApplicationTitle());
  QApplication::setFont(DefaultCjkFont());
  // Qt's own texts (message-box buttons, edit menus) in Chinese as well.
  InstallQtTranslations();
  InitResources();
  QApplication::setWindowIcon(ProgramIcon());
}

QString ProjectFileArgument(const QStringList& args) {
  bool options = true;
  for (int i = 1; i < args.size(); ++i) {
    const QString& arg = args.at(i);
    if (options && arg == QLatin1String("--")) {
      options = false;
    } else if (options && (arg == QLatin1String("--screenshots") || arg == QLatin1String("-display") ||
                           arg == QLatin1String("--display"))) {
      ++i;  // and its value (X11's -display stays in the list under another platform)
    } else if (!options || !arg.startsWith(QLatin1Char('-'))) {
      if (!arg.isEmpty()) return QFileInfo(arg).absoluteFilePath();
    }
  }
  return {};
}

void StartMainWindow(MainForm& mainForm, const QStringList& args) {
  mainForm.Start();
  const QString project = ProjectFileArgument(args);
  if (!project.isEmpty()) mainForm.OpenProjectFile(project);
}

}  // namespace nq::ui
