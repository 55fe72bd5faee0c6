// GjForm: the member window "杆件选择与校核" (member choice, profile grid,
// member check, report export).
#pragma once

#include "ui/window_services.h"

namespace nq::ui {

class MainForm;

class GjForm : public ChildForm {
  Q_OBJECT
 public:
  // mainForm: the frame whose navigation the window uses (may be nullptr).
  explicit GjForm(MainForm* mainForm, QWidget* parent = nullptr);

  void Load() override;

 private:
  MainForm* mainForm_;
};

}  // namespace nq::ui
