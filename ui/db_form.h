// dbForm: the profile editor "型材数据库维护" (table xck: browse by
// category, series and code; add, modify, delete).
#pragma once

#include "ui/window_services.h"

namespace nq::ui {

class MainForm;

class dbForm : public ChildForm {
  Q_OBJECT
 public:
  // mainForm: the frame that hosts the window (may be nullptr).
  explicit dbForm(MainForm* mainForm, QWidget* parent = nullptr);

  void Load() override;

 private:
  MainForm* mainForm_;
};

}  // namespace nq::ui
