// ProfileEditorForm: the profile editor "型材数据库维护" (table xck).
// Three cascading lists narrow the table down by category, series and
// code; picking a code shows the profile's seven section properties and
// remembers its record number. "添 加" appends the profile that the controls
// hold, "修 改" rewrites the remembered row, "删 除" deletes it.
//
// Object names (tests find the boxes by them):
//   Combo4 category lb, Combo5 series xl, Combo6 code dh, materialCombo
//   material cz (a pick list: empty, 铝合金, 钢, 其他)
//   Text11 E, Text12 fa, Text13 Ix, Text14 Wx, Text15 tau, Text16 t, Text17 Ss
//   Label31 the hidden record number ID of the picked profile
//   Command9 添 加, Command10 删 除, Command11 修 改, Command1 关 闭
//   CommandImport 导 入, CommandExport 导 出 (the table from and to CSV),
//   CommandSection 截面计算 (the SectionDialog, whose 填 入 fills Ix, Wx, t
//   and Ss)
#pragma once

#include <array>
#include <string>

#include "data/database.h"
#include "ui/window_services.h"

class QCloseEvent;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nq::ui {

class MainForm;

class ProfileEditorForm : public ChildForm {
  Q_OBJECT
 public:
  // mainForm: the frame that hosts the window (may be nullptr).
  explicit ProfileEditorForm(MainForm* mainForm, QWidget* parent = nullptr);

  // Empties the boxes and lists, opens the database connection if needed
  // and lists the categories.
  void Load() override;

  // Event handlers, public so that tests can drive them. The list handlers
  // run when the user picks an entry, not when text is typed or set.
  void onCategoryPicked();
  void onSeriesPicked();
  void onCodePicked();
  void onAddProfile();     // 添 加
  void onDeleteProfile();  // 删 除
  void onModifyProfile();  // 修 改
  // 关 闭; after the section calculator's 填 入 without 添 加 or 修 改
  // since, asks "保存" (修 改 of the picked profile, else 添 加), "不保存"
  // or "取消" first.
  void onClose();
  void onImportProfiles();  // 导 入: asks for the file
  void onExportProfiles();  // 导 出: asks for the file
  void onSectionCalculator();  // 截面计算

  // The import and export of a chosen file, with their messages. An
  // import that meets profiles of the table asks whether to update them
  // ("更新同名型材"). True when the file was imported or written.
  bool ImportProfilesFrom(const QString& path);
  bool ExportProfilesTo(const QString& path);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The question of onClose; true when the window may close.
  bool MayClose();
  // The profile as the controls hold it (the ID: the picked row's).
  SectionProfile ControlProfile() const;
  void ClearProperties();
  // The material list: an empty entry (none chosen), then 铝合金, 钢, 其他.
  void FillMaterialList();
  // Step 1-2 of the category pick; false with the database's message.
  bool RefillSeries(std::string* error);
  // The record number of the profile the boxes show ("" for none); modify
  // and delete are enabled only while there is one.
  void SetLoadedProfile(const QString& id);
  void UpdateEditButtons();
  // "category series code" as the lists show them.
  QString ProfileName() const;
  // Every list refilled from the database, keeping the texts shown.
  void RefreshLists();
  // After an edit: the lists, and the member window's grid.
  void ProfilesChanged();
  // The edit error path: "当前错误:" and the description.
  void ShowEditError(const std::string& error);

  // Appends the categories of the table to the category list.
  void ListCategories();
  // The category list afresh, with the cascade back at its start.
  void ReloadCategories();

  MainForm* mainForm_;
  QPushButton* importButton_ = nullptr;
  QPushButton* exportButton_ = nullptr;
  QPushButton* sectionButton_ = nullptr;
  class SectionDialog* sectionDialog_ = nullptr;
  QComboBox* categoryCombo_ = nullptr;
  QComboBox* seriesCombo_ = nullptr;
  QComboBox* codeCombo_ = nullptr;
  QComboBox* materialCombo_ = nullptr;  // 材质: empty, 铝合金, 钢 or 其他
  std::array<QLineEdit*, kPropertyColumnCount> propertyEdits_{};  // Text11..Text17
  QLabel* recordIdLabel_ = nullptr;
  QPushButton* addButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QPushButton* modifyButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QHBoxLayout* buttonRow_ = nullptr;  // 添 加 .. 关 闭, right-aligned
  // The section calculator's 填 入 changed the boxes since the profile
  // was last added, modified or picked: 关 闭 asks first.
  bool filledUnsaved_ = false;
};

}  // namespace nq::ui
