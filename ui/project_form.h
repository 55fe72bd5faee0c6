// ProjectForm: the dialog "工程信息" that edits the project named on the
// 计算书's cover and the building's storeys (section [project] of the
// settings file).
//
// Object names: ProjectForm the dialog; its boxes are those of
// exportdoc::ProjectFields() (ProjectName, ProjectNumber, ProjectSite,
// ProjectClient, ProjectDesignOffice, ProjectDesigner, ProjectChecker,
// ProjectApprover, ProjectAuthorizer, ProjectDate), ProjectStoreys 建筑层数 (key storeys: the safety-glass
// rules of GB 55001-2021 go by it); ProjectOk "确 定", ProjectCancel
// "取 消".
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
  // cannot be written, or a 建筑层数 that is no whole number of storeys,
  // is reported (the box marked) and the dialog stays open.
  void onAccept();

 private:
  std::vector<QLineEdit*> boxes_;  // in the order of ProjectFields()
  QLineEdit* storeysBox_ = nullptr;
};

}  // namespace nq::ui
