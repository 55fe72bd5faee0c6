#include "ui/db_form.h"

namespace nq::ui {

dbForm::dbForm(MainForm* mainForm, QWidget* parent) : ChildForm(parent), mainForm_(mainForm) {
  setObjectName(QStringLiteral("dbForm"));
  setWindowTitle(QStringLiteral("型材数据库维护"));
  SetFormSizeTwips(SizeKind::Outer, 8175, 3225);
}

void dbForm::Load() {}

}  // namespace nq::ui
