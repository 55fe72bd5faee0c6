// dbForm: the profile editor "型材数据库维护" (table xck). Three cascading
// lists narrow the table down by category, series and code; picking a code
// shows the profile's seven section properties and remembers its record
// number in the hidden Label31. "添 加" appends the profile that the
// controls hold, "修 改" rewrites the remembered row, "删 除" deletes it.
#pragma once

#include <array>
#include <string>

#include "data/database.h"
#include "ui/window_services.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nq::ui {

class MainForm;

class dbForm : public ChildForm {
  Q_OBJECT
 public:
  // mainForm: the frame that hosts the window (may be nullptr).
  explicit dbForm(MainForm* mainForm, QWidget* parent = nullptr);

  // Empties the boxes and lists, opens the database connection if needed
  // and lists the categories.
  void Load() override;

  // Event handlers, public so that tests can drive them. The list handlers
  // run when the user picks an entry, not when text is typed or set.
  void Combo4Click();
  void Combo5Click();
  void Combo6Click();
  void Command9Click();   // 添 加
  void Command10Click();  // 删 除
  void Command11Click();  // 修 改
  void Command1Click();   // 关 闭

 private:
  // Columns 1..10 as the controls hold them.
  db::ProfileFields ControlFields() const;
  void ClearProperties();
  // Step 1-2 of the category pick; false with the database's message.
  bool RefillSeries(std::string* error);
  // The edit error path: "当前错误:" and the description.
  void ShowEditError(const std::string& error);

  MainForm* mainForm_;
  QComboBox* combo4_ = nullptr;
  QComboBox* combo5_ = nullptr;
  QComboBox* combo6_ = nullptr;
  std::array<QLineEdit*, 7> properties_{};  // Text11..Text17
  QLabel* label31_ = nullptr;
  QPushButton* command9_ = nullptr;
  QPushButton* command10_ = nullptr;
  QPushButton* command11_ = nullptr;
  QPushButton* command1_ = nullptr;
};

}  // namespace nq::ui
