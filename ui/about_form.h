// frmAbout: the About box "关于我的应用程序" with the program's title,
// version and description, "确 定" (Enter and Esc) and the system
// information button.
#pragma once

#include <QString>
#include <QStringList>

#include "ui/window_services.h"

namespace nq::ui {

class MainForm;

class frmAbout : public ChildForm {
  Q_OBJECT
 public:
  explicit frmAbout(MainForm* mainForm, QWidget* parent = nullptr);

  // Starts the system-information tool, or says that there is none.
  void StartSysInfo();

 private:
  MainForm* mainForm_;
};

// The command line of the system-information tool: the settings value
// sysinfo/command split into program and arguments (no shell), else the
// first known tool found on PATH; empty when there is none.
QStringList SysInfoCommand();

}  // namespace nq::ui
