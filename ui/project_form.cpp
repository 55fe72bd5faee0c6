#include "ui/project_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_directory.h"
#include "ui/form_controls.h"
#include "ui/window_services.h"

namespace nq::ui {

namespace {

// The boxes' object names, in the order of ProjectFields().
constexpr const char* kBoxNames[] = {"ProjectName",     "ProjectSite",    "ProjectClient",
                                     "ProjectDesigner", "ProjectChecker", "ProjectApprover",
                                     "ProjectDate"};

}  // namespace

ProjectForm::ProjectForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ProjectForm"));
  setWindowTitle(QStringLiteral("工程信息"));
  setFont(DefaultCjkFont());

  const exportdoc::ProjectInfo project = exportdoc::ReadProjectInfo(SettingsPath());
  auto* form = new QFormLayout;
  size_t i = 0;
  for (const exportdoc::ProjectField& field : exportdoc::ProjectFields()) {
    auto* box = new QLineEdit(Q(project.*field.member), this);
    box->setObjectName(QString::fromLatin1(kBoxNames[i++]));
    box->setMinimumWidth(TwipsToPixelsX(4200));
    form->addRow(QString::fromUtf8(field.caption) + QStringLiteral(":"), box);
    boxes_.push_back(box);
  }

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("确 定"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("取 消"), QDialogButtonBox::RejectRole);
  ok->setObjectName(QStringLiteral("ProjectOk"));
  cancel->setObjectName(QStringLiteral("ProjectCancel"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { onAccept(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

exportdoc::ProjectInfo ProjectForm::Project() const {
  exportdoc::ProjectInfo project;
  size_t i = 0;
  for (const exportdoc::ProjectField& field : exportdoc::ProjectFields()) {
    project.*field.member = S(boxes_[i++]->text().trimmed());
  }
  return project;
}

void ProjectForm::onAccept() {
  if (const Status written = exportdoc::WriteProjectInfo(SettingsPath(), Project()); !written) {
    ShowExclamation(this, Q(written.error));
    return;
  }
  accept();
}

}  // namespace nq::ui
