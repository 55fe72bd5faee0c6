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
// closeButton; derivationDialog with derivationText.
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
};

}  // namespace nq::ui
