// norquill: the desktop program. Starts the maximised main window with the
// parameter window loaded inside it, and the project named on the command
// line open (program_start.h); the developer modes (--smoke,
// --startup-probe, --screenshots) are in developer_modes.h.
#include <QApplication>
#include <optional>

#include "ui/developer_modes.h"
#include "ui/main_form.h"
#include "ui/program_start.h"

int main(int argc, char* argv[]) {
  if (!nq::ui::CheckDisplay(argc, argv)) return 1;
  std::optional<nq::ui::PlatformStartGuard> guard(std::in_place);
  QApplication app(argc, argv);
  guard.reset();
  nq::ui::SetUpApplication();

  const QStringList args = QApplication::arguments();
  const std::optional<nq::ui::DeveloperMode> mode = nq::ui::ReadDeveloperMode(args);
  if (!mode) return 64;
  if (mode->kind != nq::ui::DeveloperMode::Kind::None) return nq::ui::RunDeveloperMode(*mode);

  nq::ui::MainForm mainForm;
  nq::ui::StartMainWindow(mainForm, args);
  return QApplication::exec();
}
