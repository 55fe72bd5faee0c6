// WindForm: the parameter window "参数设定与玻璃校核". The user picks the
// region (which fills in the basic wind pressure), terrain, glass and pane
// choices; "计 算" runs the wind-load and glass calculation into fy.qvr,
// shows the result box and remembers four inputs; "下一步" leads on to the
// member window.
#pragma once

#include "calc/wind_glass.h"
#include "ui/window_services.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace nq::ui {

class MainForm;

class WindForm : public ChildForm {
  Q_OBJECT
 public:
  // mainForm: the frame that shows the member window on "下一步" (may be
  // nullptr: then "下一步" only hides this window).
  explicit WindForm(MainForm* mainForm, QWidget* parent = nullptr);

  void Load() override;

  // Event handlers, public so that the frame and tests can drive them.
  void Combo1Click();
  void Combo3Click();
  void Command1Click();
  void Command2Click();
  void Command3Click();

  // The calculation's inputs as the controls hold them now.
  WindGlassInput ReadInput() const;

 private:
  MainForm* mainForm_;
  QLabel* label2_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QLineEdit* text3_ = nullptr;
  QLineEdit* text4_ = nullptr;
  QLineEdit* text5_ = nullptr;
  QPlainTextEdit* text6_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QComboBox* combo2_ = nullptr;
  QComboBox* combo3_ = nullptr;
  QComboBox* combo4_ = nullptr;
  QComboBox* combo5_ = nullptr;
  QComboBox* combo6_ = nullptr;
  QComboBox* combo7_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QCheckBox* check2_ = nullptr;
  QGroupBox* frame5_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QPushButton* command3_ = nullptr;
};

}  // namespace nq::ui
