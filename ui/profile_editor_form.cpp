#include "ui/profile_editor_form.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <QBoxLayout>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "core/app_directory.h"
#include "data/profile_csv.h"
#include "ui/form_controls.h"
#include "ui/profile_grid.h"
#include "ui/section_dialog.h"
#include "ui/main_form.h"

namespace nq::ui {

namespace {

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
  // Laid out in two columns of captions and boxes, the buttons under them;
  // the user may make it wider, and the boxes take the room.
  SetResizableSizeTwips(8175, 3225, 7200, 3000);

  // The captions are the editor captions of the table's columns, each in
  // the window's own font, beside its box.
  const auto addRow = [this](QFormLayout* form, const char* labelName, ProfileColumn column,
                             QWidget* box) {
    const std::string_view unit = Column(column).unit;
    QString caption = ProfileColumnCaption(column);
    if (!unit.empty()) caption += QStringLiteral("(") + Q(std::string(unit)) + QStringLiteral(")");
    auto* label = new QLabel(caption, this);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setBuddy(box);
    box->setMinimumWidth(TwipsToPixelsX(1815));
    form->addRow(label, box);
  };
  const auto makeBox = [this](const char* name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    return box;
  };
  const auto makeList = [this](const char* name) {
    auto* list = new QComboBox(this);
    list->setObjectName(QString::fromLatin1(name));
    MakeEditableList(list);
    return list;
  };
  categoryCombo_ = makeList("Combo4");
  seriesCombo_ = makeList("Combo5");
  codeCombo_ = makeList("Combo6");
  // A pick list, not typed: the curtain-wall deflection rule takes the
  // limit of aluminium or steel by it.
  materialCombo_ = new QComboBox(this);
  materialCombo_->setObjectName(QStringLiteral("materialCombo"));
  FillMaterialList();
  const char* const boxNames[] = {"Text11", "Text12", "Text13", "Text14",
                                  "Text15", "Text16", "Text17"};
  for (size_t k = 0; k < propertyEdits_.size(); ++k) propertyEdits_[k] = makeBox(boxNames[k]);

  // Left: category, series, code, material, E and fa; right: Ix, Wx, tau,
  // t and Ss.
  auto* left = new QFormLayout;
  auto* right = new QFormLayout;
  for (QFormLayout* form : {left, right}) {
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setVerticalSpacing(TwipsToPixelsY(105));
  }
  addRow(left, "Label21", ProfileColumn::Category, categoryCombo_);
  addRow(left, "Label22", ProfileColumn::Series, seriesCombo_);
  addRow(left, "Label23", ProfileColumn::Code, codeCombo_);
  addRow(left, "LabelMaterial", ProfileColumn::Material, materialCombo_);
  const char* const labelNames[] = {"Label24", "Label25", "Label26", "Label27",
                                    "Label28", "Label29", "Label30"};
  for (size_t k = 0; k < propertyEdits_.size(); ++k) {
    addRow(k < 2 ? left : right, labelNames[k],
           static_cast<ProfileColumn>(kFirstPropertyColumn + k), propertyEdits_[k]);
  }

  // The record number of the picked profile; never shown.
  recordIdLabel_ = new QLabel(this);
  recordIdLabel_->setObjectName(QStringLiteral("Label31"));
  recordIdLabel_->setVisible(false);

  addButton_ = MakeButton(this, "Command9", "添 加", 0, 0, 780, 380);
  deleteButton_ = MakeButton(this, "Command10", "删 除", 0, 0, 780, 380);
  modifyButton_ = MakeButton(this, "Command11", "修 改", 0, 0, 780, 380);
  closeButton_ = MakeButton(this, "Command1", "关 闭", 0, 0, 780, 375);
  importButton_ = MakeButton(this, "CommandImport", "导 入", 0, 0, 780, 380);
  exportButton_ = MakeButton(this, "CommandExport", "导 出", 0, 0, 780, 380);
  sectionButton_ = MakeButton(this, "CommandSection", "截面计算", 0, 0, 1020, 380);
  importButton_->setToolTip(QStringLiteral("从 CSV 文件导入型材"));
  exportButton_->setToolTip(QStringLiteral("把型材表导出为 CSV 文件"));
  sectionButton_->setToolTip(QStringLiteral("由截面尺寸计算 Ix、Wx、Ss 和 t"));
  // The table's tools at the left, the edits of one profile at the right.
  buttonRow_ = new QHBoxLayout;
  for (QPushButton* button : {importButton_, exportButton_, sectionButton_}) {
    button->setFixedSize(TwipsToPixelsX(button == sectionButton_ ? 1020 : 780),
                         TwipsToPixelsY(380));
    buttonRow_->addWidget(button);
  }
  buttonRow_->addStretch(1);
  for (QPushButton* button : {addButton_, deleteButton_, modifyButton_, closeButton_}) {
    button->setFixedSize(TwipsToPixelsX(780), TwipsToPixelsY(380));
    buttonRow_->addWidget(button);
  }

  auto* columns = new QHBoxLayout;
  columns->setSpacing(TwipsToPixelsX(465));
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(TwipsToPixelsX(360), TwipsToPixelsY(240), TwipsToPixelsX(360),
                             TwipsToPixelsY(180));
  layout->addLayout(columns);
  layout->addStretch(1);
  layout->addLayout(buttonRow_);

  // Reading order: the left column, the right one, then the buttons.
  ChainTabOrder({categoryCombo_, seriesCombo_, codeCombo_, materialCombo_, propertyEdits_[0],
                 propertyEdits_[1], propertyEdits_[2], propertyEdits_[3], propertyEdits_[4],
                 propertyEdits_[5], propertyEdits_[6], importButton_, exportButton_, sectionButton_, addButton_,
                 deleteButton_, modifyButton_, closeButton_});
  SetCancelButton(closeButton_);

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
  UpdateEditButtons();
}

void ProfileEditorForm::Load() {
  // 1. Every text box and list emptied; Label31 is not a box. The
  // material list keeps its entries, none picked.
  EmptyBoxes(this);
  FillMaterialList();

  // 2. The shared connection; a database that cannot be opened leaves the
  // lists empty and the window usable.
  if (!OpenDatabaseForForm(this)) return;

  // 3.-4. The categories, in the order the database returns them.
  ListCategories();
}

void ProfileEditorForm::ListCategories() {
  auto categories = db::DistinctCategories();
  if (!categories) {
    ShowExclamation(this, Q(categories.error));
    return;
  }
  AppendEntries(categoryCombo_, *categories.value);
}

void ProfileEditorForm::FillMaterialList() {
  materialCombo_->clear();
  materialCombo_->addItem(QString());
  for (std::string_view material : kMaterials) materialCombo_->addItem(Q(std::string(material)));
  materialCombo_->setCurrentIndex(0);
}

void ProfileEditorForm::ClearProperties() {
  for (QLineEdit* box : propertyEdits_) box->clear();
  materialCombo_->setCurrentIndex(0);
  SetLoadedProfile({});
}

void ProfileEditorForm::SetLoadedProfile(const QString& id) {
  recordIdLabel_->setText(id);
  UpdateEditButtons();
}

void ProfileEditorForm::UpdateEditButtons() {
  // Modify and delete need a profile to act on.
  const bool loaded = !recordIdLabel_->text().isEmpty();
  deleteButton_->setEnabled(loaded);
  modifyButton_->setEnabled(loaded);
}

QString ProfileEditorForm::ProfileName() const {
  QStringList parts;
  for (const QComboBox* list : {categoryCombo_, seriesCombo_, codeCombo_}) {
    if (!list->currentText().trimmed().isEmpty()) parts << list->currentText().trimmed();
  }
  return parts.join(QLatin1Char(' '));
}

void ProfileEditorForm::RefreshLists() {
  // Every list again from the database, each keeping the text it shows.
  auto categories = db::DistinctCategories();
  auto series = db::DistinctSeries(S(categoryCombo_->currentText()));
  auto codes = db::DistinctCodes(S(categoryCombo_->currentText()), S(seriesCombo_->currentText()));
  const std::pair<QComboBox*, decltype(categories)*> lists[] = {
      {categoryCombo_, &categories}, {seriesCombo_, &series}, {codeCombo_, &codes}};
  for (const auto& [list, values] : lists) {
    if (!*values) continue;
    const QString text = list->currentText();
    list->clear();
    AppendEntries(list, *values->value);
    list->setEditText(text);
  }
}

void ProfileEditorForm::ProfilesChanged() {
  RefreshLists();
  if (mainForm_) mainForm_->ProfilesChanged();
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
  filledUnsaved_ = false;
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
  materialCombo_->setCurrentIndex(std::max(0, materialCombo_->findText(Q(profile.material))));
  SetLoadedProfile(Q(profile.id));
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
  profile.material = S(materialCombo_->currentText());
  return profile;
}

void ProfileEditorForm::ShowEditError(const std::string& error) {
  ShowExclamation(this, QStringLiteral("当前错误:") + Q(error));
}

void ProfileEditorForm::onAddProfile() {
  if (const Status edited = db::AddProfile(ControlProfile()); !edited) {
    ShowEditError(edited.error);
    return;
  }
  filledUnsaved_ = false;
  ShowInformation(this, QStringLiteral("记录添加成功!"));
  // The boxes keep their values, so that a similar profile is one edit
  // away; they name no stored profile until one is picked.
  SetLoadedProfile({});
  ProfilesChanged();
}

void ProfileEditorForm::onModifyProfile() {
  // Only a picked profile can be modified (the button waits for one).
  if (recordIdLabel_->text().isEmpty()) return;
  if (const Status edited = db::ModifyProfile(S(recordIdLabel_->text()), ControlProfile());
      !edited) {
    ShowEditError(edited.error);
    return;
  }
  filledUnsaved_ = false;
  ShowInformation(this, QStringLiteral("记录修改成功!"));
  ProfilesChanged();
}

void ProfileEditorForm::onDeleteProfile() {
  if (recordIdLabel_->text().isEmpty()) return;
  const QString question = QStringLiteral("确实要删除型材“%1”(序号 %2)吗?删除后不能恢复。")
                               .arg(ProfileName(), recordIdLabel_->text());
  if (!AskQuestion(this, question, QStringLiteral("删除"), /*acceptByDefault=*/false)) return;
  if (const Status edited = db::DeleteProfile(S(recordIdLabel_->text())); !edited) {
    ShowEditError(edited.error);
    return;
  }
  ShowInformation(this, QStringLiteral("记录删除成功!"));
  // The boxes still show the deleted profile (it can be added again), but
  // it is no longer one to modify or delete.
  SetLoadedProfile({});
  ProfilesChanged();
}

void ProfileEditorForm::onClose() { UnloadForm(); }

bool ProfileEditorForm::MayClose() {
  if (!filledUnsaved_) return true;
  const QString text = QStringLiteral("截面计算填入的数值还没有保存到型材库(型材“%1”)。是否保存?")
                           .arg(ProfileName());
  switch (AskChoice(this, text, {QStringLiteral("保存"), QStringLiteral("不保存")})) {
    case 0:
      if (recordIdLabel_->text().isEmpty()) {
        onAddProfile();
      } else {
        onModifyProfile();
      }
      // Not saved (the message said why): the window stays with its boxes.
      return !filledUnsaved_;
    case 1:
      filledUnsaved_ = false;
      return true;
    default:
      return false;
  }
}

void ProfileEditorForm::closeEvent(QCloseEvent* event) {
  // The 关 闭 button, Esc and the title bar's close box; not the program's
  // end, when the frame is already gone from the screen.
  if (!QCoreApplication::closingDown() && window()->isVisible() && !MayClose()) {
    event->ignore();
    return;
  }
  ChildForm::closeEvent(event);
}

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
  ListCategories();
}

void ProfileEditorForm::onImportProfiles() {
  const QString path = AskOpenFileName(this, QStringLiteral("导入型材"), DialogFolder(), kCsvFilter);
  if (!path.isEmpty()) ImportProfilesFrom(path);
}

bool ProfileEditorForm::ImportProfilesFrom(const QString& path) {
  db::ImportOutcome outcome = db::ImportProfiles(S(path), false);
  bool skipping = false;
  if (!outcome.ok && outcome.problems.empty() && !outcome.conflicts.empty()) {
    const QString question = ProblemList(outcome.conflicts) +
                             QStringLiteral("\n文件中的这些型材(类别、系列、代号相同)已在型材库中。"
                                            "用文件中的数值更新它们,还是跳过它们、只导入其余的型材?");
    const int choice =
        AskChoice(this, question, {QStringLiteral("更新同名型材"), QStringLiteral("跳过已有")});
    if (choice < 0) {
      ShowInformation(this, QStringLiteral("没有导入任何型材。"));
      return false;
    }
    skipping = choice == 1;
    outcome = db::ImportProfiles(S(path), skipping ? db::ExistingProfiles::kSkip : db::ExistingProfiles::kUpdate);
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
  ShowInformation(this, QStringLiteral("已导入 %1 个型材(新增 %2 个,更新 %3 个%4)")
                            .arg(outcome.added + outcome.updated)
                            .arg(outcome.added)
                            .arg(outcome.updated)
                            .arg(skipping ? QStringLiteral(",跳过已有 %1 个").arg(outcome.skipped)
                                          : QString()));
  ReloadCategories();
  return true;
}

void ProfileEditorForm::onExportProfiles() {
  const QString path =
      AskSaveFileName(this, QStringLiteral("导出型材"), DialogFolder() + QStringLiteral("/型材.csv"), kCsvFilter);
  if (!path.isEmpty()) ExportProfilesTo(path);
}

bool ProfileEditorForm::ExportProfilesTo(const QString& path) {
  if (const Status exported = db::ExportProfiles(S(path)); !exported) {
    ShowExclamation(this, QStringLiteral("当前错误:") + Q(exported.error));
    return false;
  }
  ShowInformation(this, QStringLiteral("型材表已导出为 ") + path);
  return true;
}

void ProfileEditorForm::onSectionCalculator() {
  if (!sectionDialog_) {
    // 填 入: the computed values into the boxes of Ix, Wx, t and Ss.
    sectionDialog_ = new SectionDialog(
        [this](const calc::SectionTexts& texts) {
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
          filledUnsaved_ = true;
        },
        this);
  }
  sectionDialog_->show();
  sectionDialog_->raise();
  sectionDialog_->activateWindow();
}

}  // namespace nq::ui
