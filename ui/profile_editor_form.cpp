#include "ui/profile_editor_form.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <vector>

#include "core/app_directory.h"
#include "data/profile_csv.h"
#include "ui/form_controls.h"
#include "ui/section_dialog.h"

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
  importButton_ = MakeButton(this, "CommandImport", "导 入", 360, 2565, 780, 380);
  exportButton_ = MakeButton(this, "CommandExport", "导 出", 1240, 2565, 780, 380);
  sectionButton_ = MakeButton(this, "CommandSection", "截面计算", 2120, 2565, 1020, 380);
  importButton_->setToolTip(QStringLiteral("从 CSV 文件导入型材"));
  exportButton_->setToolTip(QStringLiteral("把型材表导出为 CSV 文件"));
  sectionButton_->setToolTip(QStringLiteral("由截面尺寸计算 Ix、Wx、Ss 和 t"));

  // A pick from the list, not typing and not a text set by the program.
  connect(categoryCombo_, &QComboBox::activated, this, [this](int) { onCategoryPicked(); });
  connect(seriesCombo_, &QComboBox::activated, this, [this](int) { onSeriesPicked(); });
  connect(codeCombo_, &QComboBox::activated, this, [this](int) { onCodePicked(); });
  connect(addButton_, &QPushButton::clicked, this, [this] { onAddProfile(); });
  connect(deleteButton_, &QPushButton::clicked, this, [this] { onDeleteProfile(); });
  connect(modifyButton_, &QPushButton::clicked, this, [this] { onModifyProfile(); });
  connect(closeButton_, &QPushButton::clicked, this, [this] { onClose(); });
  connect(importButton_, &QPushButton::clicked, this, [this] { onImportProfiles(); });
  connect(exportButton_, &QPushButton::clicked, this, [this] { onExportProfiles(); });
  connect(sectionButton_, &QPushButton::clicked, this, [this] { onSectionCalculator(); });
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

// ---- CSV import and export, section calculator ---------------------------

namespace {

// At most this many problems are listed in one message box.
constexpr size_t kListedProblems = 20;

QString ProblemList(const std::vector<std::string>& problems) {
  QString text;
  for (size_t i = 0; i < problems.size() && i < kListedProblems; ++i) {
    text += Q(problems[i]) + QLatin1Char('\n');
  }
  if (problems.size() > kListedProblems) {
    text += QStringLiteral("……共 %1 处\n").arg(problems.size());
  }
  return text;
}

const QString kCsvFilter = QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)");

}  // namespace

void ProfileEditorForm::ReloadCategories() {
  EmptyCombo(categoryCombo_);
  EmptyCombo(seriesCombo_);
  EmptyCombo(codeCombo_);
  ClearProperties();
  auto categories = db::DistinctCategories();
  if (!categories) {
    ShowExclamation(this, Q(categories.error));
    return;
  }
  AppendEntries(categoryCombo_, *categories.value);
}

void ProfileEditorForm::onImportProfiles() {
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("导入型材"),
                                                    Q(AppDirectory()), kCsvFilter);
  if (!path.isEmpty()) ImportProfilesFrom(path);
}

bool ProfileEditorForm::ImportProfilesFrom(const QString& path) {
  db::ImportOutcome outcome = db::ImportProfiles(S(path), false);
  if (!outcome.ok && outcome.problems.empty() && !outcome.conflicts.empty()) {
    const QString question = ProblemList(outcome.conflicts) +
                             QStringLiteral("\n文件中的这些型材(类别、系列、代号相同)已在型材库中。"
                                            "用文件中的数值更新它们吗?");
    if (!AskQuestion(this, question, QStringLiteral("更新同名型材"))) {
      ShowInformation(this, QStringLiteral("没有导入任何型材。"));
      return false;
    }
    outcome = db::ImportProfiles(S(path), true);
  }
  if (!outcome.problems.empty()) {
    ShowExclamation(this, ProblemList(outcome.problems) +
                              QStringLiteral("\n文件中有以上问题,没有导入任何型材。"));
    return false;
  }
  if (!outcome.ok) {
    ShowExclamation(this, QStringLiteral("当前错误:") + Q(outcome.error) +
                              QStringLiteral("\n没有导入任何型材。"));
    return false;
  }
  ShowInformation(this, QStringLiteral("已导入 %1 个型材(新增 %2 个,更新 %3 个)")
                            .arg(outcome.added + outcome.updated)
                            .arg(outcome.added)
                            .arg(outcome.updated));
  ReloadCategories();
  return true;
}

void ProfileEditorForm::onExportProfiles() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("导出型材"), Q(AppDirectory()) + QStringLiteral("/型材.csv"),
      kCsvFilter);
  if (!path.isEmpty()) ExportProfilesTo(path);
}

bool ProfileEditorForm::ExportProfilesTo(const QString& path) {
  std::string error;
  if (!db::ExportProfiles(S(path), &error)) {
    ShowExclamation(this, QStringLiteral("当前错误:") + Q(error));
    return false;
  }
  ShowInformation(this, QStringLiteral("型材表已导出为 ") + path);
  return true;
}

void ProfileEditorForm::onSectionCalculator() {
  if (!sectionDialog_) {
    // 填 入: the computed values into the boxes of Ix, Wx, t and Ss.
    sectionDialog_ = new SectionDialog(
        [this](const SectionTexts& texts) {
          const struct {
            ProfileColumn column;
            const std::string& text;
          } fills[] = {{ProfileColumn::Ix, texts.Ix},
                       {ProfileColumn::Wx, texts.Wx},
                       {ProfileColumn::T, texts.t},
                       {ProfileColumn::Ss, texts.Ss}};
          for (const auto& f : fills) {
            propertyEdits_[static_cast<size_t>(f.column) - kFirstPropertyColumn]->setText(
                Q(f.text));
          }
        },
        this);
  }
  sectionDialog_->show();
  sectionDialog_->raise();
  sectionDialog_->activateWindow();
}

}  // namespace nq::ui
