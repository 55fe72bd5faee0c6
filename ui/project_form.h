// ProjectForm: the dialog "工程信息" that edits the project named on the
// 计算书's cover (section [project] of the settings file).
//
// Object names: ProjectForm the dialog; ProjectName, ProjectSite,
// ProjectClient, ProjectDesigner, ProjectChecker, ProjectApprover,
// ProjectDate its boxes (keys name, site, client, designer, checker,
// approver, date); ProjectOk "确 定", ProjectCancel "取 消".
#pragma once

#include <QDialog>
#include <vector>

#include "export/project_info.h"

class QLineEdit;
class QPushButton;

namespace nq::ui {

class ProjectForm : public QDialog {
  Q_OBJECT
 public:
  // Fills the boxes from the settings file (an empty date is today's).
  explicit ProjectForm(QWidget* parent = nullptr);

  // The project as the boxes hold it.
  exportdoc::ProjectInfo Project() const;

  // "确 定": stores the boxes and closes the dialog; a settings file that
  // cannot be written is reported and the dialog stays open.
  void onAccept();

 private:
  std::vector<QLineEdit*> boxes_;  // in the order of ProjectFields()
};

}  // namespace nq::ui
