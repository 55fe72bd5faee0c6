#include "ui/gj_form.h"

namespace nq::ui {

GjForm::GjForm(MainForm* mainForm, QWidget* parent) : ChildForm(parent), mainForm_(mainForm) {
  setObjectName(QStringLiteral("GjForm"));
  setWindowTitle(QStringLiteral("杆件选择与校核"));
  SetFormSizeTwips(SizeKind::Outer, 10395, 6105);
}

void GjForm::Load() {}

}  // namespace nq::ui
