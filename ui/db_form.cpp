#include "ui/db_form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <vector>

#include "ui/form_controls.h"

namespace nq::ui {

namespace {

// Every box of the window is 1815 x 300 twips.
constexpr int kBoxWidth = 1815;
constexpr int kBoxHeight = 300;

// A label that sizes itself to its caption. It must end before the control
// beside it (at `limit` twips); a face wider than 宋体 gets a slightly
// smaller size instead of being covered by that control.
QLabel* MakeLabelBefore(QWidget* parent, const char* name, const char* caption, int left, int top,
                        int limit) {
  QLabel* label = MakeLabel(parent, name, caption, left, top);
  const int room = TwipsToPixelsX(limit) - TwipsToPixelsX(left);
  QFont font = label->font();
  while (label->sizeHint().width() > room && font.pointSizeF() > 7.0) {
    font.setPointSizeF(font.pointSizeF() - 0.25);
    label->setFont(font);
    PlaceTwipsAutoSize(label, left, top);
  }
  return label;
}

// Appends the values in the order given; the edit text stays as it was
// (adding to an empty list must not pick its first entry).
void AppendEntries(QComboBox* combo, const std::vector<std::string>& values) {
  const QString text = combo->currentText();
  const bool wasEmpty = combo->count() == 0;
  QStringList entries;
  for (const std::string& value : values) entries << Q(value);
  combo->addItems(entries);
  if (wasEmpty) combo->setCurrentIndex(-1);
  combo->setEditText(text);
}

}  // namespace

dbForm::dbForm(MainForm* mainForm, QWidget* parent) : ChildForm(parent), mainForm_(mainForm) {
  setObjectName(QStringLiteral("dbForm"));
  setWindowTitle(QStringLiteral("型材数据库维护"));
  SetFormSizeTwips(SizeKind::Client, 8175, 3225);

  MakeLabelBefore(this, "Label21", "材料类别", 360, 345, 2040);
  combo4_ = MakeCombo(this, "Combo4", 2040, 285, kBoxWidth, kBoxHeight);
  MakeLabelBefore(this, "Label22", "材料系列", 360, 750, 2040);
  combo5_ = MakeCombo(this, "Combo5", 2040, 690, kBoxWidth, kBoxHeight);
  MakeLabelBefore(this, "Label23", "材料代号", 360, 1140, 2040);
  combo6_ = MakeCombo(this, "Combo6", 2040, 1080, kBoxWidth, kBoxHeight);

  struct Box {
    const char* name;
    const char* label;
    const char* caption;
    int labelLeft, labelTop, left, top;
  };
  const Box boxes[] = {
      {"Text11", "Label24", "弹性模量(N/mm^2)", 360, 1545, 2040, 1485},
      {"Text12", "Label25", "强度设计值(N/mm^2)", 360, 1950, 2040, 1890},
      {"Text13", "Label26", "X轴惯性矩(cm^4)", 4320, 300, 6000, 240},
      {"Text14", "Label27", "X轴抵抗矩(cm^3)", 4320, 705, 6000, 645},
      {"Text15", "Label28", "剪力设计值(N/mm^2)", 4320, 1110, 6000, 1050},
      {"Text16", "Label29", "校核处壁厚(mm)", 4320, 1500, 6000, 1440},
      {"Text17", "Label30", "型材面积矩(cm^3)", 4320, 1905, 6000, 1845},
  };
  for (size_t k = 0; k < properties_.size(); ++k) {
    const Box& box = boxes[k];
    MakeLabelBefore(this, box.label, box.caption, box.labelLeft, box.labelTop, box.left);
    properties_[k] = MakeText(this, box.name, box.left, box.top, kBoxWidth, kBoxHeight);
  }

  // The record number of the picked profile; never shown.
  label31_ = new QLabel(this);
  label31_->setObjectName(QStringLiteral("Label31"));
  PlaceTwips(label31_, 720, 2400, 735, 255);
  label31_->setVisible(false);

  command9_ = MakeButton(this, "Command9", "添 加", 4320, 2565, 780, 380);
  command10_ = MakeButton(this, "Command10", "删 除", 5200, 2565, 780, 380);
  command11_ = MakeButton(this, "Command11", "修 改", 6080, 2565, 780, 380);
  command1_ = MakeButton(this, "Command1", "关 闭", 6960, 2568, 780, 375);

  // A pick from the list, not typing and not a text set by the program.
  connect(combo4_, &QComboBox::activated, this, [this](int) { Combo4Click(); });
  connect(combo5_, &QComboBox::activated, this, [this](int) { Combo5Click(); });
  connect(combo6_, &QComboBox::activated, this, [this](int) { Combo6Click(); });
  connect(command9_, &QPushButton::clicked, this, [this] { Command9Click(); });
  connect(command10_, &QPushButton::clicked, this, [this] { Command10Click(); });
  connect(command11_, &QPushButton::clicked, this, [this] { Command11Click(); });
  connect(command1_, &QPushButton::clicked, this, [this] { Command1Click(); });
}

void dbForm::Load() {
  // 1. Every text box and list emptied; Label31 is not a box.
  EmptyBoxes(this);

  // 2. The shared connection; a database that cannot be opened leaves the
  // lists empty and the window usable.
  std::string error;
  if (!db::EnsureConnectionOpen(&error)) {
    ShowExclamation(this, Q(error));
    return;
  }

  // 3.-4. The categories, in the order the database returns them.
  auto categories = db::DistinctCategories();
  if (!categories) {
    ShowExclamation(this, Q(categories.error));
    return;
  }
  AppendEntries(combo4_, *categories.value);
}

void dbForm::ClearProperties() {
  for (QLineEdit* box : properties_) box->clear();
  label31_->clear();
}

bool dbForm::RefillSeries(std::string* error) {
  EmptyCombo(combo5_);
  EmptyCombo(combo6_);
  ClearProperties();
  auto series = db::DistinctSeries(S(combo4_->currentText()));
  if (!series) {
    *error = series.error;
    return false;
  }
  AppendEntries(combo5_, *series.value);
  return true;
}

void dbForm::Combo4Click() {
  std::string error;
  if (!RefillSeries(&error)) ShowExclamation(this, Q(error));
}

void dbForm::Combo5Click() {
  EmptyCombo(combo6_);
  ClearProperties();
  auto codes = db::DistinctCodes(S(combo4_->currentText()), S(combo5_->currentText()));
  if (!codes) {
    ShowExclamation(this, Q(codes.error));
    return;
  }
  AppendEntries(combo6_, *codes.value);
}

void dbForm::Combo6Click() {
  ClearProperties();
  auto found = db::FindProfile(S(combo4_->currentText()), S(combo5_->currentText()),
                               S(combo6_->currentText()));
  if (!found) {
    ShowExclamation(this, Q(found.error));
    return;
  }
  // No row with these three texts: the boxes stay empty.
  if (!found.value->has_value()) return;
  const db::ProfileLookup& profile = **found.value;
  for (size_t k = 0; k < properties_.size(); ++k) properties_[k]->setText(Q(profile.properties[k]));
  label31_->setText(Q(profile.id));
}

db::ProfileFields dbForm::ControlFields() const {
  db::ProfileFields fields;
  fields[0] = S(combo4_->currentText());
  fields[1] = S(combo5_->currentText());
  fields[2] = S(combo6_->currentText());
  for (size_t k = 0; k < properties_.size(); ++k) fields[3 + k] = S(properties_[k]->text());
  return fields;
}

void dbForm::ShowEditError(const std::string& error) {
  ShowExclamation(this, QStringLiteral("当前错误:") + Q(error));
}

void dbForm::Command9Click() {
  std::string error;
  if (!db::AddProfile(ControlFields(), &error)) {
    ShowEditError(error);
    return;
  }
  ShowInformation(this, QStringLiteral("记录添加成功!"));
  // The series list of the current category, now with the new row; the
  // category list itself is refilled only by the next load.
  if (!RefillSeries(&error)) ShowEditError(error);
}

void dbForm::Command11Click() {
  std::string error;
  if (!db::ModifyProfile(S(label31_->text()), ControlFields(), &error)) {
    ShowEditError(error);
    return;
  }
  ShowInformation(this, QStringLiteral("记录修改成功!"));
}

void dbForm::Command10Click() {
  std::string error;
  if (!db::DeleteProfile(S(label31_->text()), &error)) {
    ShowEditError(error);
    return;
  }
  ShowInformation(this, QStringLiteral("记录删除成功!"));
}

void dbForm::Command1Click() { UnloadForm(); }

}  // namespace nq::ui
