/*
 * Builds a modeless-capable dialog that turns typed section dimensions into property texts and
 * passes them to a callback. The chosen shape decides which dimension rows show, and the
 * calculation reads just those rows as text. A successful calculation keeps its texts in result_,
 * which feeds both the result boxes and the callback. A shape pick, a typed edit or a new
 * calculation first drops the old result, so what is shown or handed over matches the current
 * inputs.
 */
#include "ui/section_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/form_controls.h"

namespace nq::ui {

namespace {

// The result rows: caption, object name.
constexpr const char* kResultRows[][2] = {
    {"X轴惯性矩 Ix (cm^4)", "TextIx"}, {"X轴抵抗矩 Wx (cm^3)", "TextWx"},
    {"型材面积矩 Ss (cm^3)", "TextSs"}, {"校核处壁厚 t (mm)", "TextT"},
    {"截面面积 A (cm^2)", "TextA"},
};

QPushButton* DialogButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFont(SongTiFont());
  // In a QDialog, push buttons are auto-default unless told otherwise, and Enter in a dimension
  // box would then press one of them.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

SectionDialog::SectionDialog(std::function<void(const calc::SectionTexts&)> fill, QWidget* parent)
    : QDialog(parent), fill_(std::move(fill)) {
  setObjectName(QStringLiteral("SectionDialog"));
  setWindowTitle(QStringLiteral("截面计算"));
  setFont(DefaultCjkFont());

  auto* input = new QGroupBox(QStringLiteral("截面尺寸(mm)"), this);
  auto* inputGrid = new QGridLayout(input);
  inputGrid->addWidget(new QLabel(QStringLiteral("截面形状"), input), 0, 0);
  shapeCombo_ = new QComboBox(input);
  shapeCombo_->setObjectName(QStringLiteral("ComboShape"));
  for (calc::SectionShape shape : calc::kSectionShapes) shapeCombo_->addItem(Q(calc::SectionShapeName(shape)));
  inputGrid->addWidget(shapeCombo_, 0, 1);
  for (size_t k = 0; k < dimensionEdits_.size(); ++k) {
    dimensionLabels_[k] = new QLabel(input);
    dimensionLabels_[k]->setObjectName(QStringLiteral("LabelDim%1").arg(k + 1));
    dimensionEdits_[k] = new QLineEdit(input);
    dimensionEdits_[k]->setObjectName(QStringLiteral("TextDim%1").arg(k + 1));
    inputGrid->addWidget(dimensionLabels_[k], static_cast<int>(k) + 1, 0);
    inputGrid->addWidget(dimensionEdits_[k], static_cast<int>(k) + 1, 1);
    // textEdited reports the user's typing but not setText or clear, so code that changes these
    // boxes has to call ClearResults itself, as onShapePicked does.
    connect(dimensionEdits_[k], &QLineEdit::textEdited, this, [this] { ClearResults(); });
  }
  auto* note = new QLabel(
      QStringLiteral("H(或 D)沿荷载方向,绕平行于 B 的轴弯曲;\n直角,壁厚均匀。"), this);
  SetTextColour(note, kBlue);

  auto* output = new QGroupBox(QStringLiteral("截面特性"), this);
  auto* outputGrid = new QGridLayout(output);
  // Row k of kResultRows captions and names box k, so both must keep the order Ix, Wx, Ss, t, A
  // that onCalculate writes in.
  for (size_t k = 0; k < resultEdits_.size(); ++k) {
    outputGrid->addWidget(new QLabel(QString::fromUtf8(kResultRows[k][0]), output),
                          static_cast<int>(k), 0);
    resultEdits_[k] = new QLineEdit(output);
    resultEdits_[k]->setObjectName(QString::fromLatin1(kResultRows[k][1]));
    resultEdits_[k]->setReadOnly(true);
    resultEdits_[k]->setMinimumWidth(resultEdits_[k]->fontMetrics().horizontalAdvance(
                                         QStringLiteral("0000000.00")) +
                                     12);
    SetTextColour(resultEdits_[k], kBlue);
    outputGrid->addWidget(resultEdits_[k], static_cast<int>(k), 1);
  }

  calculateButton_ = DialogButton(this, "CommandCalculate", "计 算");
  fillButton_ = DialogButton(this, "CommandFill", "填 入");
  fillButton_->setToolTip(QStringLiteral("把 Ix、Wx、Ss 和 t 填入型材数据库维护窗口"));
  QPushButton* closeButton = DialogButton(this, "CommandClose", "关 闭");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(calculateButton_);
  buttons->addWidget(fillButton_);
  buttons->addWidget(closeButton);

  auto* columns = new QHBoxLayout;
  columns->addWidget(input);
  columns->addWidget(output);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(note);
  layout->addLayout(buttons);

  connect(shapeCombo_, &QComboBox::activated, this, [this](int) { onShapePicked(); });
  connect(calculateButton_, &QPushButton::clicked, this, [this] { onCalculate(); });
  connect(fillButton_, &QPushButton::clicked, this, [this] { onFill(); });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
  // activated fires for user picks only, so the first shape's rows are set up by hand, before
  // adjustSize, which then leaves the hidden rows out of the size.
  onShapePicked();
  adjustSize();
}

// The list index doubles as the index into kSectionShapes, which holds because the constructor
// adds the shapes in that order. With no current entry (-1) the first shape is taken.
calc::SectionShape SectionDialog::Shape() const {
  const int index = shapeCombo_->currentIndex();
  return calc::kSectionShapes[index < 0 ? 0 : static_cast<size_t>(index)];
}

void SectionDialog::onShapePicked() {
  const std::vector<calc::SectionDimension>& dims = calc::SectionDimensions(Shape());
  for (size_t k = 0; k < dimensionEdits_.size(); ++k) {
    const bool used = k < dims.size();
    dimensionLabels_[k]->setText(used ? Q(dims[k].caption) : QString());
    dimensionLabels_[k]->setVisible(used);
    dimensionEdits_[k]->setVisible(used);
    // Boxes still in use keep their text across a shape change. With three dimensions, k = 3 is
    // hidden and emptied, so its old number can't reappear under another caption.
    if (!used) dimensionEdits_[k]->clear();
  }
  ClearResults();
}

// Boxes, result_ and the fill button change together: the button is enabled only while result_
// holds a value.
void SectionDialog::ClearResults() {
  for (QLineEdit* box : resultEdits_) box->clear();
  result_.reset();
  fillButton_->setEnabled(false);
}

void SectionDialog::onCalculate() {
  // Clearing comes first so that refused input leaves no earlier result on show or ready to fill
  // in.
  ClearResults();
  calc::SectionInput input{Shape(), {}};
  const size_t count = calc::SectionDimensions(input.shape).size();
  // Only the shape's own dimensions go in, in caption order and as typed; the count must not
  // exceed the four boxes.
  for (size_t k = 0; k < count; ++k) input.dimensions.push_back(S(dimensionEdits_[k]->text()));
  const Result<calc::SectionProperties> computed = calc::ComputeSection(input);
  const calc::SectionProperties* properties = nq::ui::Accepted(this, computed);
  if (!properties) return;
  result_ = calc::SectionPropertyTexts(*properties);
  // These pointers refer into result_, so it has to be assigned first.
  const std::string* texts[] = {&result_->Ix, &result_->Wx, &result_->Ss, &result_->t, &result_->A};
  for (size_t k = 0; k < resultEdits_.size(); ++k) resultEdits_[k]->setText(Q(*texts[k]));
  fillButton_->setEnabled(true);
}

void SectionDialog::onFill() {
  // Tests can call this without the button, so a missing result is checked here too; calling an
  // empty std::function would throw. The dialog stays open afterwards.
  if (result_ && fill_) fill_(*result_);
}

}  // namespace nq::ui
