// AboutForm: the About box "关于Norquill" with the program's title,
// version, build date, description and application directory, "确 定"
// (Enter and Esc) and the system information button.
//
// Object names: picIcon the icon, lblTitle, lblVersion, lblBuildDate,
// lblDescription, AppDirectoryBox the application directory, Line1 the
// separator, Label1 the review note, cmdOK 确 定, cmdSysInfo
// 系统信息(&S)....
#pragma once

#include <QString>
#include <QStringList>

#include "ui/window_services.h"

namespace nq::ui {

class MainForm;

class AboutForm : public ChildForm {
  Q_OBJECT
 public:
  explicit AboutForm(MainForm* mainForm, QWidget* parent = nullptr);

  // Starts the system-information tool, or says that there is none.
  void onSystemInfo();

 private:
  MainForm* mainForm_;
};

// The command line of the system-information tool: the settings value
// sysinfo/command split into program and arguments (no shell), else the
// first known tool found on PATH; empty when there is none.
QStringList SystemInfoCommand();

}  // namespace nq::ui
