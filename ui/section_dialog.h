// SectionDialog: "截面计算", the section calculator of the profile editor.
// The user picks a shape, types its dimensions from the supplier's drawing
// and presses "计 算"; "填 入" hands Ix, Wx, Ss and t to the editor's boxes.
//
// Object names (tests find the controls by them):
//   ComboShape the shape; LabelDim1..4 and TextDim1..4 its dimensions (mm)
//   TextIx, TextWx, TextSs, TextT, TextA the results (read only)
//   CommandCalculate 计 算, CommandFill 填 入, CommandClose 关 闭
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "calc/section_properties.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nq::ui {

class SectionDialog : public QDialog {
  Q_OBJECT
 public:
  // fill: receives the values on "填 入".
  SectionDialog(std::function<void(const calc::SectionTexts&)> fill, QWidget* parent = nullptr);

  // Event handlers, public so that tests can drive them.
  void onShapePicked();
  void onCalculate();
  void onFill();

 private:
  calc::SectionShape Shape() const;
  // Empties the results: they belong to the dimensions they came from.
  void ClearResults();

  std::function<void(const calc::SectionTexts&)> fill_;
  QComboBox* shapeCombo_ = nullptr;
  std::array<QLabel*, 4> dimensionLabels_{};
  std::array<QLineEdit*, 4> dimensionEdits_{};
  std::array<QLineEdit*, 5> resultEdits_{};  // Ix, Wx, Ss, t, A
  QPushButton* calculateButton_ = nullptr;
  QPushButton* fillButton_ = nullptr;
  std::optional<calc::SectionTexts> result_;
};

}  // namespace nq::ui
