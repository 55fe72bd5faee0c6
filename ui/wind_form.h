// WindForm: the parameter window "参数设定与玻璃校核". The user picks the
// region (which fills in the basic wind pressure), terrain, glass and pane
// choices; "计 算" runs the wind-load and glass calculation into fy.qvr,
// shows the result box and remembers four inputs; "下一步" leads on to the
// member window.
//
// Object names (tests and the settings file find the boxes by them):
//   ComboProvince province filter ("全部" first), Combo1 region of it,
//   Text1 basic wind pressure (Label2 its caption), N/m^2,
//   ComboReturnPeriod return period (2012 edition only; 50年 otherwise)
//   Combo2 terrain class, Text2 shape coefficient (settings tx),
//   Text3 height, m (bg)
//   Check1 at least 0.75 kN/m^2, Check2 at least 1.0 kN/m^2
//   Combo3 glass category, Text4 glass width (w), Text5 glass height (h), mm
//   Frame4 outer pane: Combo4 type, Combo5 thickness
//   Frame5 inner pane: Combo6 type, Combo7 thickness
//   Text6  result box (in Frame3)
//   Frame6 the code edition: Combo8 规范版本 (settings edition; GB
//   55001-2021 first, then GB50009-2012 and GB50009-2001), Combo9 local
//   shape coefficient picks (fill Text2), Check3 计入内压 ±0.2 (both for
//   the editions that load by GB50009-2012)
//   Frame7 the inputs of GB 55001-2021 (enabled in that edition only):
//   safetyClassCombo 安全等级 (settings safety_class), topographyCombo
//   地形, etaEdit η (enabled unless 平坦), openingCombo 开启方式, sillEdit
//   玻璃底边离地 (mm), storeysEdit 建筑层数 of the project information
//   (read-only), ProjectInfoButton the 工程信息 dialog that edits it
//   Command1 计 算, Command2 下一步, Command3 关 闭
//   SaveToProjectButton 保存到项目 (while a project's window type is loaded)
#pragma once

#include <vector>

#include "calc/wind_glass.h"
#include "project/project.h"
#include "ui/design_session.h"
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
struct FieldBinding;
struct FieldBox;

class WindForm : public ChildForm {
  Q_OBJECT
 public:
  // mainForm: the frame that shows the member window on "下一步" (may be
  // nullptr: then "下一步" only hides this window). session: the design
  // that an accepted calculation records its wind load in.
  WindForm(MainForm* mainForm, DesignSession& session, QWidget* parent = nullptr);

  void Load() override;

  // Event handlers, public so that the frame and tests can drive them.
  void onProvincePicked();
  void onRegionPicked();
  // A return period picked from the list or typed (Enter, or leaving it).
  void onReturnPeriodChanged();
  void onGlassCategoryPicked();
  void onCalculate();
  void onNext();
  void onClose();

  // The design's wind and glass as the controls hold them now, and the
  // calculation's inputs of them.
  calc::Design ReadDesign() const;
  calc::WindGlassInput ReadInput() const;

  // The edition the window calculates by: the 2012 controls (return
  // period, shape coefficient picks, internal pressure) are enabled for
  // the editions that load by GB50009-2012, the frame of GB 55001-2021 for
  // that one; the 2001 edition takes the 50-year pressure. The pane lists
  // offer 半钢化玻璃 and 15 and 19 mm outside 2001 (a pick or text the
  // edition does not list stays, for the calculation to refuse).
  void SetEdition(calc::CodeEdition edition);
  calc::CodeEdition Edition() const { return edition_; }
  // A 规范版本 picked from the list: the edition, remembered.
  void onEditionPicked();
  // A local shape coefficient picked: its number into the shape box.
  void onShapePicked();
  // A 安全等级 picked: remembered.
  void onSafetyClassPicked();
  // A 地形 picked: η is typed unless 平坦 (η = 1.0, the box emptied).
  void onTopographyPicked();
  // The building's storeys (建筑层数 of the project information: the
  // project's while one is in hand, else the settings file's) into the
  // read-only box the safety-glass rules take them from.
  void RefreshStoreys();

  // The region text as typed: a region of the database fills in its basic
  // pressure; any other text empties the pressure box for the user to type
  // and says so beside it (RegionNote).
  void onRegionTyped();
  // A design's wind and glass into the boxes, and the boxes back into it
  // (the pressure box as it stands, so that the region list does not
  // overwrite it).
  void ShowDesign(const calc::Design& design);
  void TakeDesign(calc::Design& design) const;
  // "保存到项目" (SaveToProjectButton) is shown while a type of the project
  // is loaded; it hands the boxes to the frame.
  void ShowSaveToProject(bool shown);
  void onSaveToProject();

 private:
  // Fills the region list with `regions` and picks the first one.
  void ShowRegions(const std::vector<std::string>& regions);
  // The region's pressure of the chosen return period into the pressure
  // box; false (after a message) when there is none.
  bool FillPressure();
  // The return period in years as the choice holds it (50 in 2001).
  std::string ReturnPeriodText() const;
  // The pane type and thickness lists of the edition.
  void FillPaneLists();
  // The glass category, pane type and thickness lists (pick-only).
  std::vector<QComboBox*> GlassLists() const;
  void UpdateEtaBox();

  MainForm* mainForm_;
  DesignSession& session_;
  calc::CodeEdition edition_ = calc::CodeEdition::Gb2001;
  QComboBox* provinceCombo_ = nullptr;
  QComboBox* returnPeriodCombo_ = nullptr;
  QComboBox* editionCombo_ = nullptr;
  QComboBox* shapePickCombo_ = nullptr;
  QCheckBox* internalPressureCheck_ = nullptr;
  QLabel* pressureLabel_ = nullptr;
  QLineEdit* pressureEdit_ = nullptr;
  QLineEdit* shapeEdit_ = nullptr;
  QLineEdit* heightEdit_ = nullptr;
  QLineEdit* glassWidthEdit_ = nullptr;
  QLineEdit* glassHeightEdit_ = nullptr;
  QPlainTextEdit* resultBox_ = nullptr;
  QComboBox* regionCombo_ = nullptr;
  QComboBox* terrainCombo_ = nullptr;
  QComboBox* glassCategoryCombo_ = nullptr;
  QComboBox* outerTypeCombo_ = nullptr;
  QComboBox* outerThicknessCombo_ = nullptr;
  QComboBox* innerTypeCombo_ = nullptr;
  QComboBox* innerThicknessCombo_ = nullptr;
  QCheckBox* min075Check_ = nullptr;
  QCheckBox* min100Check_ = nullptr;
  QGroupBox* innerPaneFrame_ = nullptr;
  QPushButton* calculateButton_ = nullptr;
  QPushButton* nextButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QLabel* regionNote_ = nullptr;
  QLabel* shapeHint_ = nullptr;
  QGroupBox* frame55001_ = nullptr;
  QComboBox* safetyClassCombo_ = nullptr;
  QComboBox* topographyCombo_ = nullptr;
  QLineEdit* etaEdit_ = nullptr;
  QComboBox* openingCombo_ = nullptr;
  QLineEdit* sillEdit_ = nullptr;
  QLineEdit* storeysEdit_ = nullptr;
  QPushButton* projectInfoButton_ = nullptr;

  // The lists remembered in the settings file with the boxes.
  struct RememberedPick {
    const char* key;
    QComboBox* list;
  };
  std::vector<RememberedPick> RememberedPicks() const;
  // The boxes that refusals name, by their labels.
  // The boxes by the field table's keys (the edition and the return
  // period go their own ways: a list of editions, a period of years).
  std::vector<FieldBinding> FieldBoxes() const;
  std::vector<FieldBox> RefusedBoxes() const;
  QPushButton* saveToProjectButton_ = nullptr;
};

}  // namespace nq::ui
