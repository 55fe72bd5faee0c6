// GjForm: the member window "杆件选择与校核". The user chooses a vertical or
// a horizontal member, types its three dimensions, makes a profile row of
// the grid current and presses "计 算": the member check writes gj.qvr and
// fills the result box, and the six dimensions are remembered. "输 出"
// copies both report files into a word-processor document, "上一步" goes
// back to the parameter window, "关 闭" hides the window.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "calc/member_check.h"
#include "ui/window_services.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace nq::ui {

class MainForm;
struct RememberedBox;

class GjForm : public ChildForm {
  Q_OBJECT
 public:
  // mainForm: the frame whose parameter window "上一步" shows (may be
  // nullptr: then "上一步" only hides this window).
  explicit GjForm(MainForm* mainForm, QWidget* parent = nullptr);

  // Empties the boxes, takes a snapshot of the profile table into the grid,
  // disables "输 出" and reads the six remembered dimensions.
  void Load() override;

  // Event handlers, public so that the frame and tests can drive them.
  void Command1Click();  // 计 算
  void Command2Click();  // 上一步
  void Command3Click();  // 输 出
  void Command4Click();  // 关 闭

  // The eleven cell texts of the grid's current row; a refusal naming
  // "型材选择" when the grid has no current row.
  std::variant<ProfileCells, Refusal> CurrentProfile() const;

 private:
  void FillGrid();
  // The six dimension boxes and their settings keys t1..t6, in the order in
  // which they are read and written.
  std::vector<RememberedBox> DimensionBoxes() const;

  MainForm* mainForm_;
  QRadioButton* option1_ = nullptr;
  QRadioButton* option2_ = nullptr;
  QLineEdit* text5_ = nullptr;
  QLineEdit* text6_ = nullptr;
  QLineEdit* text7_ = nullptr;
  QLineEdit* text8_ = nullptr;
  QLineEdit* text9_ = nullptr;
  QLineEdit* text10_ = nullptr;
  QTableWidget* flex_ = nullptr;
  QPlainTextEdit* text1_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QPushButton* command3_ = nullptr;
  QPushButton* command4_ = nullptr;
};

}  // namespace nq::ui
