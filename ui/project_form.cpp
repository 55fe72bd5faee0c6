#include "ui/project_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "core/app_directory.h"
#include "core/number_text.h"
#include "ui/form_controls.h"
#include "ui/window_services.h"

namespace nq::ui {

ProjectForm::ProjectForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ProjectForm"));
  setWindowTitle(QStringLiteral("工程信息"));
  setFont(DefaultCjkFont());

  const exportdoc::ProjectInfo project = exportdoc::ReadProjectInfo(SettingsPath());
  auto* form = new QFormLayout;
  for (const exportdoc::ProjectField& field : exportdoc::ProjectFields()) {
    auto* box = new QLineEdit(Q(project.*field.member), this);
    box->setObjectName(QString::fromLatin1(field.box));
    box->setMinimumWidth(TwipsToPixelsX(4200));
    form->addRow(QString::fromUtf8(field.caption) + QStringLiteral(":"), box);
    boxes_.push_back(box);
  }
  // Not on the cover: what the safety-glass rules of GB 55001-2021 take.
  storeysBox_ = new QLineEdit(Q(project.storeys), this);
  storeysBox_->setObjectName(QStringLiteral("ProjectStoreys"));
  storeysBox_->setToolTip(QStringLiteral("地上层数(GB 55001-2021 安全玻璃:7层及以上的外开窗)"));
  form->addRow(QString::fromUtf8(exportdoc::kStoreysCaption) + QStringLiteral(":"), storeysBox_);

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
  project.storeys = S(storeysBox_->text().trimmed());
  return project;
}

void ProjectForm::onAccept() {
  ClearRefusalMarks(this);
  // Empty (no design by GB 55001-2021 needs it yet) or a whole number of
  // storeys, as the calculation takes it.
  const exportdoc::ProjectInfo project = Project();
  if (!project.storeys.empty()) {
    const std::optional<double> storeys = ParseNumber(project.storeys, Precision::Double);
    if (!storeys || !(*storeys >= 1.0) || *storeys > 1000.0 || *storeys != std::floor(*storeys)) {
      const std::string caption = exportdoc::kStoreysCaption;
      ShowRefusal(this, Refused(caption, "“" + caption + "”须为正整数(层),请重新输入!"),
                  {{exportdoc::kStoreysCaption, storeysBox_}});
      return;
    }
  }
  if (const Status written = exportdoc::WriteProjectInfo(SettingsPath(), project); !written) {
    ShowExclamation(this, Q(written.error));
    return;
  }
  accept();
}

}  // namespace nq::ui
