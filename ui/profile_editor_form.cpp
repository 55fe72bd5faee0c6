#include "ui/profile_editor_form.h"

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

ProfileEditorForm::ProfileEditorForm(MainForm* mainForm, QWidget* parent)
    : ChildForm(parent), mainForm_(mainForm) {
  setObjectName(QStringLiteral("dbForm"));
  setWindowTitle(QStringLiteral("型材数据库维护"));
  SetFormSizeTwips(SizeKind::Client, 8175, 3225);

  // The captions are the editor captions of the table's columns.
  const auto caption = [](ProfileColumn column) {
    return std::string(Column(column).editorCaption);
  };
  MakeLabelBefore(this, "Label21", caption(ProfileColumn::Category).c_str(), 360, 345, 2040);
  categoryCombo_ = MakeCombo(this, "Combo4", 2040, 285, kBoxWidth, kBoxHeight);
  MakeLabelBefore(this, "Label22", caption(ProfileColumn::Series).c_str(), 360, 750, 2040);
  seriesCombo_ = MakeCombo(this, "Combo5", 2040, 690, kBoxWidth, kBoxHeight);
  MakeLabelBefore(this, "Label23", caption(ProfileColumn::Code).c_str(), 360, 1140, 2040);
  codeCombo_ = MakeCombo(this, "Combo6", 2040, 1080, kBoxWidth, kBoxHeight);

  // The section property boxes, columns 4 (E) to 10 (Ss) in order.
  struct Box {
    const char* name;
    const char* label;
    int labelLeft, labelTop, left, top;
  };
  const Box boxes[] = {
      {"Text11", "Label24", 360, 1545, 2040, 1485},  {"Text12", "Label25", 360, 1950, 2040, 1890},
      {"Text13", "Label26", 4320, 300, 6000, 240},   {"Text14", "Label27", 4320, 705, 6000, 645},
      {"Text15", "Label28", 4320, 1110, 6000, 1050}, {"Text16", "Label29", 4320, 1500, 6000, 1440},
      {"Text17", "Label30", 4320, 1905, 6000, 1845},
  };
  for (size_t k = 0; k < propertyEdits_.size(); ++k) {
    const Box& box = boxes[k];
    const std::string text(kProfileColumns[kFirstPropertyColumn + k].editorCaption);
    MakeLabelBefore(this, box.label, text.c_str(), box.labelLeft, box.labelTop, box.left);
    propertyEdits_[k] = MakeText(this, box.name, box.left, box.top, kBoxWidth, kBoxHeight);
  }

  // The record number of the picked profile; never shown.
  recordIdLabel_ = new QLabel(this);
  recordIdLabel_->setObjectName(QStringLiteral("Label31"));
  PlaceTwips(recordIdLabel_, 720, 2400, 735, 255);
  recordIdLabel_->setVisible(false);

  addButton_ = MakeButton(this, "Command9", "添 加", 4320, 2565, 780, 380);
  deleteButton_ = MakeButton(this, "Command10", "删 除", 5200, 2565, 780, 380);
  modifyButton_ = MakeButton(this, "Command11", "修 改", 6080, 2565, 780, 380);
  closeButton_ = MakeButton(this, "Command1", "关 闭", 6960, 2568, 780, 375);

  // A pick from the list, not typing and not a text set by the program.
  connect(categoryCombo_, &QComboBox::activated, this, [this](int) { onCategoryPicked(); });
  connect(seriesCombo_, &QComboBox::activated, this, [this](int) { onSeriesPicked(); });
  connect(codeCombo_, &QComboBox::activated, this, [this](int) { onCodePicked(); });
  connect(addButton_, &QPushButton::clicked, this, [this] { onAddProfile(); });
  connect(deleteButton_, &QPushButton::clicked, this, [this] { onDeleteProfile(); });
  connect(modifyButton_, &QPushButton::clicked, this, [this] { onModifyProfile(); });
  connect(closeButton_, &QPushButton::clicked, this, [this] { onClose(); });
}

void ProfileEditorForm::Load() {
  // 1. Every text box and list emptied; Label31 is not a box.
  EmptyBoxes(this);

  // 2. The shared connection; a database that cannot be opened leaves the
  // lists empty and the window usable.
  if (!OpenDatabaseForForm(this)) return;

  // 3.-4. The categories, in the order the database returns them.
  auto categories = db::DistinctCategories();
  if (!categories) {
    ShowExclamation(this, Q(categories.error));
    return;
  }
  AppendEntries(categoryCombo_, *categories.value);
}

void ProfileEditorForm::ClearProperties() {
  for (QLineEdit* box : propertyEdits_) box->clear();
  recordIdLabel_->clear();
}

bool ProfileEditorForm::RefillSeries(std::string* error) {
  EmptyCombo(seriesCombo_);
  EmptyCombo(codeCombo_);
  ClearProperties();
  auto series = db::DistinctSeries(S(categoryCombo_->currentText()));
  if (!series) {
    *error = series.error;
    return false;
  }
  AppendEntries(seriesCombo_, *series.value);
  return true;
}

void ProfileEditorForm::onCategoryPicked() {
  std::string error;
  if (!RefillSeries(&error)) ShowExclamation(this, Q(error));
}

void ProfileEditorForm::onSeriesPicked() {
  EmptyCombo(codeCombo_);
  ClearProperties();
  auto codes = db::DistinctCodes(S(categoryCombo_->currentText()), S(seriesCombo_->currentText()));
  if (!codes) {
    ShowExclamation(this, Q(codes.error));
    return;
  }
  AppendEntries(codeCombo_, *codes.value);
}

void ProfileEditorForm::onCodePicked() {
  ClearProperties();
  auto found = db::FindProfile(S(categoryCombo_->currentText()), S(seriesCombo_->currentText()),
                               S(codeCombo_->currentText()));
  if (!found) {
    ShowExclamation(this, Q(found.error));
    return;
  }
  // No row with these three texts: the boxes stay empty.
  if (!found.value->has_value()) return;
  const SectionProfile& profile = **found.value;
  for (size_t k = 0; k < propertyEdits_.size(); ++k) {
    propertyEdits_[k]->setText(Q(profile[kFirstPropertyColumn + k]));
  }
  recordIdLabel_->setText(Q(profile.id));
}

SectionProfile ProfileEditorForm::ControlProfile() const {
  SectionProfile profile;
  profile.id = S(recordIdLabel_->text());
  profile.category = S(categoryCombo_->currentText());
  profile.series = S(seriesCombo_->currentText());
  profile.code = S(codeCombo_->currentText());
  for (size_t k = 0; k < propertyEdits_.size(); ++k) {
    profile[kFirstPropertyColumn + k] = S(propertyEdits_[k]->text());
  }
  return profile;
}

void ProfileEditorForm::ShowEditError(const std::string& error) {
  ShowExclamation(this, QStringLiteral("当前错误:") + Q(error));
}

void ProfileEditorForm::onAddProfile() {
  std::string error;
  if (!db::AddProfile(ControlProfile(), &error)) {
    ShowEditError(error);
    return;
  }
  ShowInformation(this, QStringLiteral("记录添加成功!"));
  // The series list of the current category, now with the new row; the
  // category list itself is refilled only by the next load.
  if (!RefillSeries(&error)) ShowEditError(error);
}

void ProfileEditorForm::onModifyProfile() {
  std::string error;
  if (!db::ModifyProfile(S(recordIdLabel_->text()), ControlProfile(), &error)) {
    ShowEditError(error);
    return;
  }
  ShowInformation(this, QStringLiteral("记录修改成功!"));
}

void ProfileEditorForm::onDeleteProfile() {
  std::string error;
  if (!db::DeleteProfile(S(recordIdLabel_->text()), &error)) {
    ShowEditError(error);
    return;
  }
  ShowInformation(this, QStringLiteral("记录删除成功!"));
}

void ProfileEditorForm::onClose() { UnloadForm(); }

}  // namespace nq::ui
