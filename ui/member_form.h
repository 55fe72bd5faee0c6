// MemberForm: the member window "杆件选择与校核". The user chooses a
// vertical or a horizontal member, types its three dimensions, makes a
// profile row of the grid current and presses "计 算": the member check
// writes gj.qvr and fills the result box, and the six dimensions are
// remembered. "输 出" copies both report files into a word-processor
// document, "上一步" goes back to the parameter window, "关 闭" hides the
// window.
//
// Object names (tests and the settings file find the boxes by them):
//   Option1 vertical member (mullion)   Option2 horizontal member (transom)
//   vertical:   Text8 Wsk1, Text9 Wsk2, Text10 Hsk (settings t1, t2, t3)
//   horizontal: Text5 Wsk, Text6 Hsk, Text7 Hsk1 (settings t4, t5, t6)
//   Image1, Image2 the member diagrams
//   Text8Unit.. the "mm" beside each box; VerticalBoxes, HorizontalBoxes
//   the boxes of each kind (the kind not chosen is disabled)
//   Flex   the profile grid (table xck), FilterBox its filter
//   Text1 result box (in Frame3)
//   Command1 计 算, Command2 上一步, Command3 输 出, Command4 关 闭
//   SaveToProjectButton 保存到项目 (while a project's window type is loaded)
//   Combo1 deflection rule (Label7 挠度规则, settings limit), for a wind
//   calculation by GB50009-2012 or GB 55001-2021; the window follows the
//   edition of the last wind calculation
#pragma once

#include <optional>
#include <vector>

#include "calc/member_check.h"
#include "project/project.h"
#include "ui/design_session.h"
#include "ui/window_services.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace nq::ui {

class MainForm;
class ReportOutput;
struct FieldBinding;
struct FieldBox;
struct RememberedBox;

class MemberForm : public ChildForm {
  Q_OBJECT
 public:
  // mainForm: the frame whose parameter window "上一步" shows (may be
  // nullptr: then "上一步" only hides this window). session: the design
  // whose wind load the check takes and that records the result.
  MemberForm(MainForm* mainForm, DesignSession& session, QWidget* parent = nullptr);

  // Empties the boxes, takes a snapshot of the profile table into the grid,
  // disables "输 出" and reads the six remembered dimensions.
  void Load() override;

  // Event handlers, public so that the frame and tests can drive them.
  void onCalculate();  // 计 算
  void onBack();       // 上一步
  void onExport();     // 输 出
  void onClose();      // 关 闭

  // The rule list is enabled when the last wind calculation is by
  // GB50009-2012 or GB 55001-2021 (the window is shown after each one).
  void FollowWindEdition();
  // "2001", "2012" or "55001": the edition of the last wind calculation.
  std::string WindEdition() const;

  // Whether "输 出" has a report to output now.
  bool CanExport() const;

  // The eleven cell texts of the grid's current row; a refusal naming
  // "型材选择" when the grid has no current row (or the filter hides it).
  Result<SectionProfile> CurrentProfile() const;

  // Reads table xck into the grid again (the profile editor changed it),
  // keeping the current profile, the sort and the filter.
  void RefreshProfiles();
  // A window type of the project into the window: the boxes of its member
  // checks, the member kind it has (vertical first), its deflection rule
  // and its profile as the current grid row. A profile saved in the
  // project that the database no longer holds as it was is shown as a row
  // of its own (ProjectProfileRow), marked and named in the result box;
  // picking the database's row and "保存到项目" takes the database's over.
  void ShowDesign(const calc::Design& design);
  // The member check of the chosen kind back into the design: its three
  // boxes, the rule (2012 designs) and a copy of the current profile row.
  // A refusal when no profile row is current.
  Status TakeDesign(calc::Design& design) const;
  // "保存到项目" (SaveToProjectButton) while a type of the project is
  // loaded; it hands the window's member check to the frame.
  void ShowSaveToProject(bool shown);
  void onSaveToProject();
  // The grid row that shows the project's own copy of a profile, or -1.
  int ProjectProfileRow() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillGrid();
  void onMemberKindChanged();
  void onFilterChanged();
  // Shows only the rows whose category, series or code hold the filter
  // text; the profile `keepId` stays current while it is shown.
  void ApplyFilter(const QString& keepId);
  // The record number of the current profile ("" for none).
  QString CurrentId() const;
  // A refusal: the old result goes, "输 出" waits, the box is marked.
  void Refuse(const Error& refusal);
  std::vector<FieldBox> RefusedBoxes() const;
  // The dimension boxes of each kind by the field table's keys.
  std::vector<FieldBinding> VerticalBoxes() const;
  std::vector<FieldBinding> HorizontalBoxes() const;
  // The deflection rule of the list for a design of that edition ("" by
  // 2001), and the member of that kind from the boxes into the design.
  std::string RuleOfBoxes(const std::string& edition) const;
  void ReadMember(calc::MemberKind kind, calc::Design& design, const SectionProfile& profile) const;
  void UpdateExportButton();
  // The six dimension boxes and their settings keys t1..t6, in the order in
  // which they are read and written.
  std::vector<RememberedBox> DimensionBoxes() const;

  MainForm* mainForm_;
  DesignSession& session_;
  QRadioButton* verticalOption_ = nullptr;
  QRadioButton* horizontalOption_ = nullptr;
  QLineEdit* wskEdit_ = nullptr;
  QLineEdit* horizontalHskEdit_ = nullptr;
  QLineEdit* hsk1Edit_ = nullptr;
  QLineEdit* wsk1Edit_ = nullptr;
  QLineEdit* wsk2Edit_ = nullptr;
  QLineEdit* verticalHskEdit_ = nullptr;
  QWidget* verticalBoxes_ = nullptr;    // Text8..Text10 with captions and units
  QWidget* horizontalBoxes_ = nullptr;  // Text5..Text7 with captions and units
  QLineEdit* filterEdit_ = nullptr;
  QLabel* filterCount_ = nullptr;
  class ProfileGrid* profileGrid_ = nullptr;
  QPlainTextEdit* resultBox_ = nullptr;
  QComboBox* deflectionRuleCombo_ = nullptr;
  QLabel* deflectionRuleLabel_ = nullptr;
  QPushButton* calculateButton_ = nullptr;
  QPushButton* backButton_ = nullptr;
  QPushButton* exportButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  ReportOutput* output_ = nullptr;  // the report output, once started
  bool hasReport_ = false;         // the last calculation succeeded
  QPushButton* saveToProjectButton_ = nullptr;
  // The profiles of the loaded type's two member checks.
  std::optional<SectionProfile> typeProfiles_[2];
  // Makes the loaded type's profile of the chosen kind the current row.
  void SelectTypeProfile();
};

}  // namespace nq::ui
