// norquill: the desktop program. Starts the maximised main window with the
// parameter window loaded inside it. The developer modes (--smoke,
// --startup-probe, --screenshots) are in developer_modes.h.
#include <QApplication>

#include "ui/developer_modes.h"
#include "ui/main_form.h"
#include "ui/program_info.h"
#include "ui/window_services.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(nq::ui::ApplicationTitle());
  QApplication::setFont(nq::ui::DefaultCjkFont());
  // Qt's own texts (message-box buttons, edit menus) in Chinese as well.
  nq::ui::InstallQtTranslations();
  nq::ui::InitResources();
  QApplication::setWindowIcon(nq::ui::ProgramIcon());

  const std::optional<nq::ui::DeveloperMode> mode =
      nq::ui::ReadDeveloperMode(QApplication::arguments());
  if (!mode) return 64;
  const bool developer = mode->kind != nq::ui::DeveloperMode::Kind::None;
  if (developer) nq::ui::SendMessagesToStderr();

  nq::ui::MainForm mainForm;
  mainForm.Start();
  if (developer) return nq::ui::RunDeveloperMode(*mode, mainForm);
  return QApplication::exec();
}
