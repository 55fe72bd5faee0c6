// ElevationEditorForm: the window-type editor (窗型分格). The elevation of
// one window: the outline, its splits, each bar's profile and each pane's
// glass and opening, edited on the drawing (ElevationView) with undo and
// redo (Ctrl+Z, Ctrl+Y), kept in the elevation's file form (JSON, 打开 and
// 保存), and checked (校核) by the parameter window's current wind inputs
// and edition: each bar and pane green or red by its verdict, a click on
// one (or Enter) opens its derivation.
//
// Object names: elevationView (with dimensionEdit), outlineWidthEdit,
// outlineHeightEdit, templateCombo, applyTemplateButton, partsSpin,
// sizesEdit (typed sizes joined by "/", else equal parts),
// splitVerticalButton (竖分), splitHorizontalButton (横分), mergeButton,
// deleteBarButton, mullionProfileCombo, transomProfileCombo (the window's
// profiles), barProfileCombo (the selected bar's own), paneCategoryCombo,
// paneOuterTypeCombo, paneOuterThicknessCombo, paneInnerTypeCombo,
// paneInnerThicknessCombo, paneOpeningCombo (the selected pane's; the
// first entry of each is the window's), limitCombo, checkButton,
// checkSummaryLabel, undoButton, redoButton, openButton, saveButton,
// closeButton; derivationDialog with derivationText. With a project in
// hand: projectTypeCombo (the first entry none: 校核 by the parameter
// window; else a type of the project, whose design, member profiles and
// deflection rule 校核 then takes, as 全部校核 does), takeTypeButton
// (取自窗型: the type's elevation, an undoable step) and putTypeButton
// (存入窗型: the elevation into the type, marking the project changed;
// a type without an elevation gets one), projectStatusLabel.
#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "calc/design.h"
#include "calc/elevation.h"
#include "ui/elevation_view.h"
#include "ui/window_services.h"

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QUndoStack;

namespace nq::ui {

class ProjectSession;

class ElevationEditorForm : public ChildForm {
  Q_OBJECT
 public:
  // The design whose wind inputs and edition 校核 takes (the parameter
  // window's boxes now); nullopt when there is none.
  using DesignSource = std::function<std::optional<calc::Design>()>;
  explicit ElevationEditorForm(DesignSource design, QWidget* parent = nullptr);

  void Load() override;
  // Where 校核 takes its design from from now on.
  void SetDesignSource(DesignSource design) { design_ = std::move(design); }
  // The project whose types the editor takes elevations from and puts
  // them into; currentType gives the index of the type the editor picks
  // when it is shown (the project window's current row), -1 for none.
  void SetProject(ProjectSession* session, std::function<int()> currentType);
  // The type picked in projectTypeCombo: its index in the project, -1 for none.
  int PickedType() const;
  // Picks the type of that index (-1: none).
  void PickType(int index);
  // 取自窗型 and 存入窗型; false after a message.
  bool TakeFromType();
  bool PutIntoType();

  const calc::Elevation& Elevation() const { return elevation_; }
  // Replaces the elevation as one step that can be undone; false (after a
  // message) when it does not lay out.
  bool SetElevation(const calc::Elevation& elevation, const QString& what);
  QUndoStack* UndoStack() const { return undo_; }
  ElevationView* View() const { return view_; }

  // The file form: written (temporary file, renamed) or read; false after a message.
  bool SaveToFile(const QString& path);
  bool LoadFromFile(const QString& path);

  // 校核: false after a message.
  bool RunCheck();
  // The derivation shown last (nullptr when none is open).
  QDialog* DerivationDialog() const;

 private:
  friend class ElevationEditCommand;
  void Apply(const calc::Elevation& elevation);
  // An edit's outcome: the new elevation as an undoable step, or its refusal shown.
  void Take(const std::variant<calc::Elevation, std::string>& edited, const QString& what);
  void Split(calc::NodeKind kind);
  void Merge();
  void DeleteSelectedBar();
  void TypedDimension(int dimension, const QString& text);
  void OutlineTyped();
  void ApplyTemplate();
  void SelectionChanged();
  void PaneOptionPicked();
  void BarProfilePicked();
  void WindowProfilePicked(bool mullion);
  void ShowDerivation(ElevationView::Item item);
  void FillProfiles();
  void OnOpen();
  void OnSave();
  void FillProjectTypes();
  void ShowResult(const calc::WindowResult& w);
  void ProjectTypePicked();
  // The database rows' cells into the profiles named by number.
  static void FillProfileCells(calc::Elevation& e);

  DesignSource design_;
  calc::Elevation elevation_;
  QUndoStack* undo_ = nullptr;
  ElevationView* view_ = nullptr;
  QLineEdit* outlineWidth_ = nullptr;
  QLineEdit* outlineHeight_ = nullptr;
  QComboBox* template_ = nullptr;
  QSpinBox* parts_ = nullptr;
  QLineEdit* sizes_ = nullptr;
  QComboBox* mullionProfile_ = nullptr;
  QComboBox* transomProfile_ = nullptr;
  QComboBox* barProfile_ = nullptr;
  QComboBox* paneCategory_ = nullptr;
  QComboBox* paneOuterType_ = nullptr;
  QComboBox* paneOuterThickness_ = nullptr;
  QComboBox* paneInnerType_ = nullptr;
  QComboBox* paneInnerThickness_ = nullptr;
  QComboBox* paneOpening_ = nullptr;
  QComboBox* limit_ = nullptr;
  QLabel* summary_ = nullptr;
  QPushButton* mergeButton_ = nullptr;
  QPushButton* deleteBarButton_ = nullptr;
  QPointer<QDialog> derivation_;
  // The elevation the shown result was checked with (the type's member
  // profiles filled in where the elevation names none).
  calc::Elevation checked_;
  QPointer<ProjectSession> session_;
  std::function<int()> currentType_;
  QComboBox* projectType_ = nullptr;
  QPushButton* takeType_ = nullptr;
  QPushButton* putType_ = nullptr;
  QLabel* projectStatus_ = nullptr;
  QWidget* projectFrame_ = nullptr;
};

}  // namespace nq::ui
