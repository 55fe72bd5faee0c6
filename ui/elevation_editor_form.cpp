/*
 * Builds the window in which a glazed elevation is drawn, split, given profiles and glass, and
 * checked for strength and deflection. Changes start from the boxes or the view, are worked out on
 * a copy, and reach SetElevation, which checks the layout and pushes an undo command; the command
 * calls Apply, which replaces elevation_ and redraws. Selection runs the other way: the view
 * reports an item and SelectionChanged fills the boxes from it. A check goes either by the project
 * type picked or by the parameter window, and leaves its result in the view and the elevation it
 * was run on in checked_, from which derivations are rendered later.
 */
#include "ui/elevation_editor_form.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <cmath>

#include "calc/window_check.h"
#include "calc/window_report.h"
#include "core/file_read.h"
#include "core/file_replacement.h"
#include "core/number_text.h"
#include "data/database.h"
#include "project/batch.h"
#include "ui/elevation_edit.h"
#include "ui/form_controls.h"
#include "ui/project_session.h"

namespace nq::ui {

// One edit of the elevation: the whole elevation before and after it.
class ElevationEditCommand : public QUndoCommand {
 public:
  // Both states are taken by value, so the copies held here do not change when Apply overwrites
  // the form's elevation_.
  ElevationEditCommand(ElevationEditorForm* form, calc::Elevation before, calc::Elevation after,
                       const QString& text)
      : QUndoCommand(text), form_(form), before_(std::move(before)), after_(std::move(after)) {}
  // QUndoStack::push calls redo at once, so this is also what puts a new edit into force the first
  // time; SetElevation therefore does not call Apply itself.
  void redo() override { form_->Apply(after_); }
  void undo() override { form_->Apply(before_); }

 private:
  // Not owned. The undo stack that owns the commands is a child of this form, so the pointer does
  // not outlive its use.
  ElevationEditorForm* form_;
  calc::Elevation before_, after_;
};

namespace {

// The first entry of each pane box. Index 0 is read back as "not set", so it must stay the first
// item added.
constexpr const char* kWindowDefault = "窗型默认";
const char* const kCategories[] = {"单片玻璃", "中空玻璃", "夹层玻璃"};
const char* const kPaneTypes[] = {"浮法玻璃", "半钢化玻璃", "钢化玻璃"};
// Written the way SizeText writes a number ("6", not "6.0"), because SelectionChanged finds the
// entry by that text; PaneOptionPicked parses it back to a number.
const char* const kThicknesses[] = {"4", "5", "6", "8", "10", "12", "15", "19"};
// The order here is the order of the opening box, shifted by one for the default entry: box index
// 4 is kOpenings[3], Sliding. Reading back goes by position, so the box must be filled from this
// array and nothing else.
const calc::OpeningKind kOpenings[] = {calc::OpeningKind::Fixed,       calc::OpeningKind::SideHungIn,
                                       calc::OpeningKind::SideHungOut, calc::OpeningKind::Sliding,
                                       calc::OpeningKind::TopHung,     calc::OpeningKind::TiltIn};

QComboBox* PickList(QWidget* parent, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(false);
  return combo;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  // Enter is what submits the outline boxes, and in a dialog an auto-default button could be
  // pressed by the same key.
  b->setAutoDefault(false);
  return b;
}

// Whole values print without decimals and others with one, so 1800 gives "1800" and 733.46 gives
// "733.5". The text is for showing and for matching list entries; elevation_ keeps the full value.
QString SizeText(double v) {
  if (v == std::floor(v)) return QString::number(static_cast<long long>(v));
  return QString::number(v, 'f', 1);
}

// Gives nullopt for text that is no number and for infinities and NaN. Zero and negative values
// pass, so each caller tests for greater than 0 itself.
std::optional<double> ReadMm(const QString& text) {
  const std::optional<double> v = ParseNumber(S(text.trimmed()), Precision::Double);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

// The bar profiles that still name a bar after an edit (ids follow the walk).
void DropStaleBarProfiles(calc::Elevation& e) {
  Result<calc::ElevationLayout> laid = calc::LayOutElevation(e);
  // Points into `laid`, which has to stay alive for as long as the bars are read below.
  auto* layout = laid ? &*laid.value : nullptr;
  if (!layout) {
    // A key naming no bar is the only refusal an edit can bring about here.
    std::erase_if(e.barProfiles, [&](const auto&) { return true; });
    return;
  }
  // An entry stays when its key equals the id of a bar in the new layout, and goes otherwise. Ids
  // are read from a fresh layout because the view still shows the elevation before the edit.
  std::erase_if(e.barProfiles, [&](const auto& entry) {
    for (const calc::ElevationBar& b : layout->bars) {
      if (b.id == entry.first) return false;
    }
    return true;
  });
}

}  // namespace

// Builds the controls, wires them and shows a first window. The database is not read here: the
// profile boxes stay empty until Load runs. `design` is kept as a function and called at each
// check that needs it, so the check sees the parameters as they are then.
ElevationEditorForm::ElevationEditorForm(DesignSource design, QWidget* parent)
    : ChildForm(parent), design_(std::move(design)) {
  setObjectName(QStringLiteral("ElevationEditorForm"));
  setWindowTitle(QStringLiteral("窗型分格"));
  SetManualSection(QStringLiteral("窗型分格"));
  undo_ = new QUndoStack(this);

  auto* top = new QHBoxLayout(this);
  view_ = new ElevationView(this);
  top->addWidget(view_, 1);
  auto* side = new QVBoxLayout();
  top->addLayout(side);

  // 项目窗型: the type of the project in hand the elevation comes from and goes to.
  auto* projectFrame = new QGroupBox(QStringLiteral("项目窗型"), this);
  projectFrame->setObjectName(QStringLiteral("projectFrame"));
  projectFrame_ = projectFrame;
  auto* projectGrid = new QGridLayout(projectFrame);
  projectType_ = PickList(projectFrame, "projectTypeCombo");
  // Sizes the box by a fixed number of characters instead of its longest entry, so a long type
  // name does not widen the side column and squeeze the view.
  projectType_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  projectType_->setMinimumContentsLength(16);
  auto* projectTypeLabel = new QLabel(QStringLiteral("窗型(&X)"), projectFrame);
  projectTypeLabel->setBuddy(projectType_);
  takeType_ = Button(projectFrame, "takeTypeButton", "取自窗型(&Q)");
  putType_ = Button(projectFrame, "putTypeButton", "存入窗型(&P)");
  projectStatus_ = new QLabel(projectFrame);
  projectStatus_->setObjectName(QStringLiteral("projectStatusLabel"));
  projectStatus_->setWordWrap(true);
  projectGrid->addWidget(projectTypeLabel, 0, 0);
  projectGrid->addWidget(projectType_, 0, 1);
  projectGrid->addWidget(takeType_, 1, 0);
  projectGrid->addWidget(putType_, 1, 1);
  projectGrid->addWidget(projectStatus_, 2, 0, 1, 2);
  // Hidden until FillProjectTypes finds a project that has at least one type.
  projectFrame->setVisible(false);
  side->addWidget(projectFrame);

  // 外框 and the templates.
  auto* outline = new QGroupBox(QStringLiteral("外框"), this);
  outline->setObjectName(QStringLiteral("outlineFrame"));
  auto* outlineForm = new QFormLayout(outline);
  outlineWidth_ = new QLineEdit(outline);
  outlineWidth_->setObjectName(QStringLiteral("outlineWidthEdit"));
  outlineHeight_ = new QLineEdit(outline);
  outlineHeight_->setObjectName(QStringLiteral("outlineHeightEdit"));
  auto* widthLabel = new QLabel(QStringLiteral("宽(&W) mm"), outline);
  widthLabel->setBuddy(outlineWidth_);
  auto* heightLabel = new QLabel(QStringLiteral("高(&E) mm"), outline);
  heightLabel->setBuddy(outlineHeight_);
  outlineForm->addRow(widthLabel, outlineWidth_);
  outlineForm->addRow(heightLabel, outlineHeight_);
  template_ = PickList(outline, "templateCombo");
  for (const std::string& name : TemplateNames()) template_->addItem(Q(name));
  auto* templateLabel = new QLabel(QStringLiteral("模板(&T)"), outline);
  templateLabel->setBuddy(template_);
  auto* applyTemplate = Button(outline, "applyTemplateButton", "套用模板");
  auto* templateRow = new QHBoxLayout();
  templateRow->addWidget(template_, 1);
  templateRow->addWidget(applyTemplate);
  outlineForm->addRow(templateLabel, templateRow);
  side->addWidget(outline);

  // 分格.
  auto* split = new QGroupBox(QStringLiteral("分格"), this);
  split->setObjectName(QStringLiteral("splitFrame"));
  auto* splitGrid = new QGridLayout(split);
  parts_ = new QSpinBox(split);
  parts_->setObjectName(QStringLiteral("partsSpin"));
  // Bounds the equal division. The number also decides in Split whether a typed list is one size
  // short, but a full typed list sets its own number of parts.
  parts_->setRange(2, 12);
  parts_->setValue(2);
  auto* partsLabel = new QLabel(QStringLiteral("等分份数(&N)"), split);
  partsLabel->setBuddy(parts_);
  sizes_ = new QLineEdit(split);
  sizes_->setObjectName(QStringLiteral("sizesEdit"));
  sizes_->setPlaceholderText(QStringLiteral("如 600/900,空为等分"));
  auto* sizesLabel = new QLabel(QStringLiteral("各份尺寸(&Z)"), split);
  sizesLabel->setBuddy(sizes_);
  auto* splitV = Button(split, "splitVerticalButton", "竖分(&V)");
  auto* splitH = Button(split, "splitHorizontalButton", "横分(&H)");
  mergeButton_ = Button(split, "mergeButton", "合并(&M)");
  deleteBarButton_ = Button(split, "deleteBarButton", "删除杆件(&D)");
  splitGrid->addWidget(partsLabel, 0, 0);
  splitGrid->addWidget(parts_, 0, 1);
  splitGrid->addWidget(sizesLabel, 1, 0);
  splitGrid->addWidget(sizes_, 1, 1);
  splitGrid->addWidget(splitV, 2, 0);
  splitGrid->addWidget(splitH, 2, 1);
  splitGrid->addWidget(mergeButton_, 3, 0);
  splitGrid->addWidget(deleteBarButton_, 3, 1);
  side->addWidget(split);

  // 型材: the window's by kind and the selected bar's own.
  auto* profiles = new QGroupBox(QStringLiteral("型材"), this);
  profiles->setObjectName(QStringLiteral("profileFrame"));
  auto* profileForm = new QFormLayout(profiles);
  mullionProfile_ = PickList(profiles, "mullionProfileCombo");
  transomProfile_ = PickList(profiles, "transomProfileCombo");
  barProfile_ = PickList(profiles, "barProfileCombo");
  for (QComboBox* c : {mullionProfile_, transomProfile_, barProfile_}) {
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(20);
  }
  const struct {
    const char* caption;
    QComboBox* box;
  } profileRows[] = {{"竖梃型材(&U)", mullionProfile_}, {"横梃型材(&R)", transomProfile_},
                     {"所选杆件(&B)", barProfile_}};
  for (const auto& row : profileRows) {
    auto* label = new QLabel(QString::fromUtf8(row.caption), profiles);
    label->setBuddy(row.box);
    profileForm->addRow(label, row.box);
  }
  side->addWidget(profiles);

  // 玻璃 of the selected pane.
  auto* pane = new QGroupBox(QStringLiteral("所选玻璃"), this);
  pane->setObjectName(QStringLiteral("paneFrame"));
  auto* paneForm = new QFormLayout(pane);
  paneCategory_ = PickList(pane, "paneCategoryCombo");
  paneOuterType_ = PickList(pane, "paneOuterTypeCombo");
  paneOuterThickness_ = PickList(pane, "paneOuterThicknessCombo");
  paneInnerType_ = PickList(pane, "paneInnerTypeCombo");
  paneInnerThickness_ = PickList(pane, "paneInnerThicknessCombo");
  paneOpening_ = PickList(pane, "paneOpeningCombo");
  for (QComboBox* c : {paneCategory_, paneOuterType_, paneOuterThickness_, paneInnerType_, paneInnerThickness_,
                       paneOpening_}) {
    c->addItem(QString::fromUtf8(kWindowDefault));
  }
  // The entries' texts are themselves the values stored in the pane's options, and
  // SelectionChanged looks them up by text, so a changed caption would no longer match elevations
  // already saved.
  for (const char* c : kCategories) paneCategory_->addItem(QString::fromUtf8(c));
  for (const char* t : kPaneTypes) {
    paneOuterType_->addItem(QString::fromUtf8(t));
    paneInnerType_->addItem(QString::fromUtf8(t));
  }
  for (const char* t : kThicknesses) {
    paneOuterThickness_->addItem(QString::fromUtf8(t));
    paneInnerThickness_->addItem(QString::fromUtf8(t));
  }
  for (calc::OpeningKind k : kOpenings) paneOpening_->addItem(Q(std::string(calc::OpeningKindName(k))));
  const struct {
    const char* caption;
    QComboBox* box;
  } paneRows[] = {{"玻璃类别(&G)", paneCategory_},        {"外片种类(&1)", paneOuterType_},
                  {"外片厚度(&2) mm", paneOuterThickness_}, {"内片种类(&3)", paneInnerType_},
                  {"内片厚度(&4) mm", paneInnerThickness_}, {"开启方式(&K)", paneOpening_}};
  for (const auto& row : paneRows) {
    auto* label = new QLabel(QString::fromUtf8(row.caption), pane);
    label->setBuddy(row.box);
    paneForm->addRow(label, row.box);
  }
  side->addWidget(pane);

  // 校核.
  auto* check = new QGroupBox(QStringLiteral("校核"), this);
  check->setObjectName(QStringLiteral("checkFrame"));
  auto* checkLayout = new QVBoxLayout(check);
  limit_ = PickList(check, "limitCombo");
  // RunCheck reads this box by position, index 1 being the curtain wall rule and any other the
  // window rule, so the two items must keep this order.
  limit_->addItem(Q(std::string(calc::DeflectionRuleName(calc::DeflectionRule::Jgj214Windows))));
  limit_->addItem(Q(std::string(calc::DeflectionRuleName(calc::DeflectionRule::Jgj102CurtainWall))));
  auto* limitRow = new QHBoxLayout();
  auto* limitLabel = new QLabel(QStringLiteral("挠度规则(&L)"), check);
  limitLabel->setBuddy(limit_);
  limitRow->addWidget(limitLabel);
  limitRow->addWidget(limit_, 1);
  checkLayout->addLayout(limitRow);
  auto* checkButton = Button(check, "checkButton", "校 核(&C)");
  checkLayout->addWidget(checkButton);
  summary_ = new QLabel(check);
  summary_->setObjectName(QStringLiteral("checkSummaryLabel"));
  summary_->setWordWrap(true);
  checkLayout->addWidget(summary_);
  side->addWidget(check);

  auto* buttons = new QGridLayout();
  auto* undoButton = Button(this, "undoButton", "撤销");
  auto* redoButton = Button(this, "redoButton", "重做");
  auto* openButton = Button(this, "openButton", "打开(&O)...");
  auto* saveButton = Button(this, "saveButton", "保存(&S)...");
  auto* closeButton = Button(this, "closeButton", "关 闭");
  buttons->addWidget(undoButton, 0, 0);
  buttons->addWidget(redoButton, 0, 1);
  buttons->addWidget(openButton, 1, 0);
  buttons->addWidget(saveButton, 1, 1);
  buttons->addWidget(closeButton, 2, 1);
  side->addLayout(buttons);
  side->addStretch(1);

  // Ctrl+Z and Ctrl+Y anywhere in the window.
  QAction* undoAction = undo_->createUndoAction(this, QStringLiteral("撤销"));
  undoAction->setObjectName(QStringLiteral("undoAction"));
  undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
  QAction* redoAction = undo_->createRedoAction(this, QStringLiteral("重做"));
  redoAction->setObjectName(QStringLiteral("redoAction"));
  redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  for (QAction* a : {undoAction, redoAction}) {
    // With this context the shortcuts work while the focus is on the form or a widget inside it,
    // and not in the program's other windows. The context is tied to the widget the action is
    // added to, hence addAction.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }
  // The stack's signals come only when the state changes, and a new stack is empty, so the buttons
  // need their first state set by hand.
  undoButton->setEnabled(false);
  redoButton->setEnabled(false);
  connect(undo_, &QUndoStack::canUndoChanged, undoButton, &QPushButton::setEnabled);
  connect(undo_, &QUndoStack::canRedoChanged, redoButton, &QPushButton::setEnabled);
  connect(undoButton, &QPushButton::clicked, undo_, &QUndoStack::undo);
  connect(redoButton, &QPushButton::clicked, undo_, &QUndoStack::redo);

  connect(splitV, &QPushButton::clicked, this, [this] { Split(calc::NodeKind::Columns); });
  connect(splitH, &QPushButton::clicked, this, [this] { Split(calc::NodeKind::Rows); });
  connect(mergeButton_, &QPushButton::clicked, this, &ElevationEditorForm::Merge);
  connect(deleteBarButton_, &QPushButton::clicked, this, &ElevationEditorForm::DeleteSelectedBar);
  connect(applyTemplate, &QPushButton::clicked, this, &ElevationEditorForm::ApplyTemplate);
  connect(outlineWidth_, &QLineEdit::returnPressed, this, &ElevationEditorForm::OutlineTyped);
  connect(outlineHeight_, &QLineEdit::returnPressed, this, &ElevationEditorForm::OutlineTyped);
  connect(checkButton, &QPushButton::clicked, this, [this] { RunCheck(); });
  connect(openButton, &QPushButton::clicked, this, &ElevationEditorForm::OnOpen);
  connect(saveButton, &QPushButton::clicked, this, &ElevationEditorForm::OnSave);
  connect(closeButton, &QPushButton::clicked, this, [this] { HideForm(); });
  connect(view_, &ElevationView::selectionChanged, this, &ElevationEditorForm::SelectionChanged);
  connect(view_, &ElevationView::itemActivated, this, &ElevationEditorForm::ShowDerivation);
  connect(view_, &ElevationView::dimensionTyped, this, &ElevationEditorForm::TypedDimension);
  connect(view_, &ElevationView::deleteRequested, this, &ElevationEditorForm::DeleteSelectedBar);
  // `activated` comes from a choice by the user and not from setCurrentIndex. SelectionChanged can
  // therefore refill these boxes without each refill coming back as an edit.
  for (QComboBox* c : {paneCategory_, paneOuterType_, paneOuterThickness_, paneInnerType_, paneInnerThickness_,
                       paneOpening_}) {
    connect(c, &QComboBox::activated, this, &ElevationEditorForm::PaneOptionPicked);
  }
  connect(barProfile_, &QComboBox::activated, this, &ElevationEditorForm::BarProfilePicked);
  connect(mullionProfile_, &QComboBox::activated, this, [this] { WindowProfilePicked(true); });
  connect(transomProfile_, &QComboBox::activated, this, [this] { WindowProfilePicked(false); });

  // For the same reason a change of this box by code is silent here, and PickType and
  // FillProjectTypes call ProjectTypePicked themselves.
  connect(projectType_, &QComboBox::activated, this, &ElevationEditorForm::ProjectTypePicked);
  connect(takeType_, &QPushButton::clicked, this, [this] { TakeFromType(); });
  connect(putType_, &QPushButton::clicked, this, [this] { PutIntoType(); });

  ChainTabOrder({view_, projectType_, takeType_, putType_, outlineWidth_, outlineHeight_, template_, applyTemplate, parts_, sizes_, splitV, splitH,
                 mergeButton_, deleteBarButton_, mullionProfile_, transomProfile_, barProfile_, paneCategory_,
                 paneOuterType_, paneOuterThickness_, paneInnerType_, paneInnerThickness_, paneOpening_, limit_,
                 checkButton, undoButton, redoButton, openButton, saveButton, closeButton});
  SetCancelButton(closeButton);
  SetResizableSizeTwips(13200, 9000, 9600, 7200);

  // A first window: two sashes side by side.
  elevation_ = TemplateElevation("左右两扇", 1800, 1500);
  // Applied directly and not through SetElevation, so the undo stack starts empty and undo cannot
  // go back behind this first window.
  Apply(elevation_);
}

// Filling the profile boxes may open the database, which is why it is a step of its own after
// construction.
void ElevationEditorForm::Load() {
  FillProfiles();
  FillProjectTypes();
}

// Links the form to a project session, or unlinks it when `session` is null, which hides the
// project frame. `currentType` may be empty; if given, it is asked once here for the type to start
// with, and the list has to be filled before that type can be picked.
void ElevationEditorForm::SetProject(ProjectSession* session, std::function<int()> currentType) {
  // Cuts every connection from the old session to this form. Without it a replaced session would
  // go on refilling the list, and setting the same session twice would refill it twice for each
  // change.
  if (session_) disconnect(session_, nullptr, this, nullptr);
  session_ = session;
  currentType_ = std::move(currentType);
  if (session_) {
    connect(session_, &ProjectSession::Changed, this, &ElevationEditorForm::FillProjectTypes);
    connect(session_, &ProjectSession::Reset, this, &ElevationEditorForm::FillProjectTypes);
  }
  FillProjectTypes();
  if (currentType_) PickType(currentType_());
}

// Finds the type by the id kept in the entry and not by the row, since row 0 is the unlinked entry
// and the project's types may have changed. A negative result means no type, and callers test for
// it before indexing.
int ElevationEditorForm::PickedType() const {
  if (!session_) return -1;
  const QString id = projectType_->currentData().toString();
  if (id.isEmpty()) return -1;
  return project::FindType(session_->Project(), S(id));
}

// An index outside the project's types, or a missing session, picks the unlinked entry.
void ElevationEditorForm::PickType(int index) {
  const std::vector<project::WindowType>* types = session_ ? &session_->Project().types : nullptr;
  int at = 0;
  if (types && index >= 0 && index < static_cast<int>(types->size())) {
    // findData gives -1 for an id that is not listed; the max turns that into entry 0.
    at = std::max(0, projectType_->findData(Q((*types)[static_cast<std::size_t>(index)].id)));
  }
  // Picking what is already picked must do nothing, because ProjectTypePicked would throw away the
  // check result on show.
  if (at == projectType_->currentIndex()) return;
  projectType_->setCurrentIndex(at);
  ProjectTypePicked();
}

// Runs on each change of the session. The pick is carried over by id, so it survives types being
// added, removed or reordered. A type with id C1, name A and no elevation is listed as "C1
// A(无分格)".
void ElevationEditorForm::FillProjectTypes() {
  const bool withTypes = session_ && !session_->Project().types.empty();
  projectFrame_->setVisible(withTypes);
  const QString picked = projectType_->currentData().toString();
  {
    const QSignalBlocker block(projectType_);
    projectType_->clear();
    projectType_->addItem(QStringLiteral("(不关联窗型)"), QString());
    if (withTypes) {
      for (const project::WindowType& t : session_->Project().types) {
        QString text = Q(t.id);
        if (!t.name.empty()) text += QLatin1Char(' ') + Q(t.name);
        if (!t.elevation) text += QStringLiteral("(无分格)");
        projectType_->addItem(text, Q(t.id));
      }
    }
    // An id no longer in the project falls back to entry 0, which is then noticed below by the
    // differing data.
    projectType_->setCurrentIndex(std::max(0, projectType_->findData(picked)));
  }
  // The type picked before is gone: 校核 goes by the parameter window again.
  if (projectType_->currentData().toString() != picked) ProjectTypePicked();
  // Set again here because ProjectTypePicked is skipped when the pick survived the refill.
  takeType_->setEnabled(PickedType() >= 0);
  putType_->setEnabled(PickedType() >= 0);
}

// Brings the controls into line with the picked entry: whether taking and storing are possible,
// which parameters the status line says a check will use, and whether the rule box applies.
void ElevationEditorForm::ProjectTypePicked() {
  const int index = PickedType();
  takeType_->setEnabled(index >= 0);
  putType_->setEnabled(index >= 0);
  // A result of another design no longer stands.
  view_->SetResult(std::nullopt);
  summary_->clear();
  // A picked type is checked by its own rule, and that branch of RunCheck does not read this box.
  limit_->setEnabled(index < 0);
  if (index < 0) {
    projectStatus_->setText(QStringLiteral("校核按“参数设定与玻璃校核”窗口的参数"));
    return;
  }
  const project::WindowType& type = session_->Project().types[static_cast<std::size_t>(index)];
  projectStatus_->setText(QStringLiteral("校核按窗型%1的参数、杆件型材和挠度规则").arg(Q(type.id)));
}

// Looks up the cells of profiles known only by their database number. A row that cannot be read or
// does not exist leaves the profile as it was, without a message.
void ElevationEditorForm::FillProfileCells(calc::Elevation& e) {
  const auto fill = [](calc::BarSection& s) {
    for (calc::BarProfile& p : s) {
      // Cells already present win over the database, so a profile stored with its own values is
      // not replaced by a row that has since changed.
      if (!p.id || !p.cells.E.empty()) continue;
      Result<std::optional<SectionProfile>> row = db::ProfileById(std::to_string(*p.id));
      // Two tests: the query itself may fail, or it may succeed and find no row.
      if (row && *row.value) p.cells = **row.value;
    }
  };
  if (e.mullion) fill(*e.mullion);
  if (e.transom) fill(*e.transom);
  for (auto& entry : e.barProfiles) fill(entry.second);
}

// Loads the picked type's elevation into the editor as one undoable step. False means that no type
// was picked, the type has no elevation, or its layout was refused; the user has been told in each
// case.
bool ElevationEditorForm::TakeFromType() {
  const int index = PickedType();
  if (index < 0) {
    ShowExclamation(this, QStringLiteral("请先在“窗型”中选择项目的一个窗型!"));
    return false;
  }
  const project::WindowType& type = session_->Project().types[static_cast<std::size_t>(index)];
  if (!type.elevation) {
    ShowExclamation(this, QStringLiteral("窗型%1尚无分格。编辑好分格后按“存入窗型”即为它设定分格。").arg(Q(type.id)));
    return false;
  }
  // Works on a copy, so that filling in cells does not write into the project.
  calc::Elevation e = *type.elevation;
  // If the database stays closed the elevation is still taken, with whatever cells it carries.
  if (!db::IsConnectionOpen()) OpenDatabaseForForm(this);
  if (db::IsConnectionOpen()) FillProfileCells(e);
  const QString id = Q(type.id);
  if (!SetElevation(e, QStringLiteral("取自窗型") + id)) return false;
  projectStatus_->setText(QStringLiteral("已取自窗型%1").arg(id));
  return true;
}

namespace {

// The elevation as a project keeps it: a profile taken from the database
// keeps its cells and not its number, so that the project checks alike on
// a machine whose database differs (or lacks the row).
calc::Elevation StoredElevation(calc::Elevation e) {
  const auto own = [](calc::BarSection& s) {
    for (calc::BarProfile& p : s) {
      // A profile without cells keeps its number, since that is then all that says which profile
      // it is.
      if (p.id && !p.cells.E.empty()) {
        p.id.reset();
        // The row's number is also held inside the cells, so it has to be cleared in both places.
        p.cells.id.clear();
      }
    }
  };
  if (e.mullion) own(*e.mullion);
  if (e.transom) own(*e.transom);
  for (auto& entry : e.barProfiles) own(entry.second);
  return e;
}

}  // namespace

// Writes the editor's elevation into the picked type. The editor's own copy keeps its profile
// numbers, so its boxes still show the rows chosen, and no step is added to this form's undo
// stack.
bool ElevationEditorForm::PutIntoType() {
  const int index = PickedType();
  if (index < 0) {
    ShowExclamation(this, QStringLiteral("请先在“窗型”中选择项目的一个窗型!"));
    return false;
  }
  // Checked before the session is touched, so a refused layout leaves the project as it was.
  const std::string problem = LayoutProblem(elevation_);
  if (!problem.empty()) {
    ShowExclamation(this, Q(problem));
    return false;
  }
  project::WindowType type = session_->Project().types[static_cast<std::size_t>(index)];
  const calc::Elevation stored = StoredElevation(elevation_);
  const QString id = Q(type.id);
  // Compared in the stored form, because elevation_ may still carry database numbers that the
  // project's copy has dropped and would then look different. Equal elevations do not reach
  // SetType, and this counts as success.
  if (type.elevation && *type.elevation == stored) {
    projectStatus_->setText(QStringLiteral("窗型%1的分格与此相同").arg(id));
    return true;
  }
  type.elevation = stored;
  // `type` is a copy of the whole type with just the elevation replaced, so its other parameters
  // go back unchanged. It is moved from here, which is why `id` was taken earlier.
  session_->SetType(index, std::move(type));
  projectStatus_->setText(QStringLiteral("已存入窗型%1").arg(id));
  return true;
}

QDialog* ElevationEditorForm::DerivationDialog() const { return derivation_.data(); }

// Refills the three profile boxes. Each gets its first entry before the database is tried, so if
// the database or a needed column is missing the boxes still offer that one choice.
void ElevationEditorForm::FillProfiles() {
  for (QComboBox* c : {mullionProfile_, transomProfile_, barProfile_}) {
    c->clear();
    c->addItem(c == barProfile_ ? QStringLiteral("按杆件类别") : QStringLiteral("(未选)"), QString());
  }
  if (!db::IsConnectionOpen() && !OpenDatabaseForForm(this)) return;
  Result<db::Table> table = db::SelectAllProfiles();
  if (!table) return;
  // Finds a column by name without regard to case, giving -1 if absent, so the table's column
  // order does not matter.
  const auto column = [&](const char* name) {
    for (std::size_t i = 0; i < table.value->columns.size(); ++i) {
      if (QString::fromStdString(table.value->columns[i]).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
        return static_cast<int>(i);
      }
    }
    return -1;
  };
  const int id = column("ID"), lb = column("lb"), xl = column("xl"), dh = column("dh");
  if (id < 0 || lb < 0 || xl < 0 || dh < 0) return;
  for (const std::vector<std::string>& row : table.value->rows) {
    // A row with lb L, xl X, dh Y and ID 7 appears as "X Y(7)" in the list and "L X Y(序号7)" in the
    // tooltip.
    const QString full = Q(row[static_cast<std::size_t>(lb)]) + QStringLiteral(" ") +
                         Q(row[static_cast<std::size_t>(xl)]) + QStringLiteral(" ") +
                         Q(row[static_cast<std::size_t>(dh)]) + QStringLiteral("(序号") +
                         Q(row[static_cast<std::size_t>(id)]) + QStringLiteral(")");
    // The series and code in the list, the whole row in its tooltip.
    const QString text = Q(row[static_cast<std::size_t>(xl)]) + QStringLiteral(" ") +
                         Q(row[static_cast<std::size_t>(dh)]) + QStringLiteral("(") +
                         Q(row[static_cast<std::size_t>(id)]) + QStringLiteral(")");
    for (QComboBox* c : {mullionProfile_, transomProfile_, barProfile_}) {
      // The number is kept as text in the item data; PickedSection reads it from there, and
      // SelectionChanged has to search for it as text too.
      c->addItem(text, Q(row[static_cast<std::size_t>(id)]));
      c->setItemData(c->count() - 1, full, Qt::ToolTipRole);
    }
  }
  // Clearing the boxes lost their picks; this sets them again from elevation_.
  SelectionChanged();
}

// Puts an elevation into force without checking it or recording it, which is why edits go through
// SetElevation. After construction this is the one place where elevation_ is assigned.
void ElevationEditorForm::Apply(const calc::Elevation& elevation) {
  elevation_ = elevation;
  // The view must have the new elevation before SelectionChanged runs, since that reads the view's
  // layout by the index of the selected item.
  view_->SetElevation(elevation_);
  outlineWidth_->setText(SizeText(elevation_.width));
  outlineHeight_->setText(SizeText(elevation_.height));
  // The verdict shown belonged to the elevation before the change.
  summary_->clear();
  SelectionChanged();
}

// The common way in for a changed elevation. It returns false only when the layout is refused, and
// then neither elevation_ nor the undo stack has changed.
bool ElevationEditorForm::SetElevation(const calc::Elevation& elevation, const QString& what) {
  const std::string problem = LayoutProblem(elevation);
  if (!problem.empty()) {
    ShowExclamation(this, Q(problem));
    return false;
  }
  // Picking the same value again leaves no empty step on the undo stack.
  if (elevation == elevation_) return true;
  // The stack takes ownership of the command and runs its redo, so elevation_ already holds the
  // new state when push returns.
  undo_->push(new ElevationEditCommand(this, elevation_, elevation, what));
  return true;
}

// Ends the edits that can alter the tree: a refusal is shown and goes no further, and a changed
// elevation goes on to SetElevation.
void ElevationEditorForm::Take(const std::variant<calc::Elevation, std::string>& edited, const QString& what) {
  if (auto* refused = std::get_if<std::string>(&edited)) {
    ShowExclamation(this, Q(*refused));
    return;
  }
  calc::Elevation next = std::get<calc::Elevation>(edited);
  // The bars' own profiles go by id, and the ids follow the walk.
  if (next.root != elevation_.root) DropStaleBarProfiles(next);
  SetElevation(next, what);
}

// Splits the selected pane into columns or rows. Blank sizes mean equal parts by the spin box;
// typed sizes are read as a list divided by "/". The sizes are settled and checked here, and
// SplitPane makes the new tree.
void ElevationEditorForm::Split(calc::NodeKind kind) {
  const ElevationView::Item item = view_->Selected();
  if (item.kind != ElevationView::ItemKind::Pane) {
    ShowExclamation(this, QStringLiteral("请先选择要拆分的玻璃!"));
    return;
  }
  // The view numbers panes in the same walk order as PlacesOf, so one index serves both for the
  // pane's path and for its laid-out size.
  const ElevationPlaces places = PlacesOf(elevation_);
  const NodePath& path = places.panes[static_cast<std::size_t>(item.index)];
  const calc::ElevationPane& pane = view_->Layout().panes[static_cast<std::size_t>(item.index)];
  const bool columns = kind == calc::NodeKind::Columns;
  // Columns share out the width, rows the height.
  const double total = columns ? pane.width() : pane.height();
  std::vector<double> sizes;
  const QString typed = sizes_->text().trimmed();
  if (typed.isEmpty()) {
    // For example, 1000 mm in 3 parts gives 333, 333 and 334.
    sizes = EqualSizes(total, parts_->value());
  } else {
    for (const QString& piece : typed.split(QLatin1Char('/'))) {
      const std::optional<double> v = ReadMm(piece);
      if (!v || !(*v > 0.0)) {
        MarkRefused(sizes_, QStringLiteral("“各份尺寸”须为大于0的数,以“/”分隔,请重新输入!"));
        ShowExclamation(this, QStringLiteral("“各份尺寸”须为大于0的数,以“/”分隔,请重新输入!"));
        return;
      }
      sizes.push_back(*v);
    }
    double sum = 0;
    for (double v : sizes) sum += v;
    // One size fewer than the parts: the last takes the rest.
    if (sizes.size() + 1 == static_cast<std::size_t>(parts_->value()) || sizes.size() == 1) {
      sizes.push_back(total - sum);
      sum = total;
    }
    // Compared with a tolerance because typed decimals need not add up exactly in floating point.
    // A completed list passes, its sum having been set to the total above.
    if (std::fabs(sum - total) > calc::kSizeTolerance) {
      const QString message = QStringLiteral("玻璃%1%2为%3mm,所填各份尺寸之和为%4mm,不相等,请重新输入!")
                                  .arg(Q(pane.id), columns ? QStringLiteral("宽") : QStringLiteral("高"),
                                       SizeText(total), SizeText(sum));
      MarkRefused(sizes_, message);
      ShowExclamation(this, message);
      return;
    }
  }
  Take(SplitPane(elevation_, path, kind, sizes), columns ? QStringLiteral("竖分") : QStringLiteral("横分"));
}

// Merges the split that the selected item belongs to. A pane leads to its parent split and a bar
// to the split it stands in; MergeSplit then refuses if a part of that split is itself split.
void ElevationEditorForm::Merge() {
  const ElevationView::Item item = view_->Selected();
  const ElevationPlaces places = PlacesOf(elevation_);
  NodePath path;
  if (item.kind == ElevationView::ItemKind::Pane) {
    path = places.panes[static_cast<std::size_t>(item.index)];
    if (path.empty()) {
      ShowExclamation(this, QStringLiteral("整窗只有一块玻璃,无可合并!"));
      return;
    }
    // Dropping the last index turns the pane's path into its parent's: {1, 0} becomes {1}. An
    // empty path is the root, which has no parent and was turned away above.
    path.pop_back();
  } else if (item.kind == ElevationView::ItemKind::Bar) {
    path = places.bars[static_cast<std::size_t>(item.index)].split;
  } else {
    ShowExclamation(this, QStringLiteral("请先选择要合并的分格中的一块玻璃!"));
    return;
  }
  Take(MergeSplit(elevation_, path), QStringLiteral("合并"));
}

// Also reached by the view's delete request, which does not depend on the button being enabled, so
// the kind of the selection is tested here.
void ElevationEditorForm::DeleteSelectedBar() {
  const ElevationView::Item item = view_->Selected();
  if (item.kind != ElevationView::ItemKind::Bar) {
    ShowExclamation(this, QStringLiteral("请先选择要删除的竖梃或横梃!"));
    return;
  }
  Take(DeleteBar(elevation_, item.index), QStringLiteral("删除杆件"));
}

// Handles a number typed on a dimension in the view. A dimension with a negative part measures the
// whole outline; the others measure one part of a split.
void ElevationEditorForm::TypedDimension(int dimension, const QString& text) {
  const auto& dims = view_->Dimensions();
  if (dimension < 0 || dimension >= static_cast<int>(dims.size())) return;
  // A copy and not a reference, because the edit ends in Apply, which gives the view a new
  // elevation while this function is still running.
  const ElevationView::Dimension d = dims[static_cast<std::size_t>(dimension)];
  const std::optional<double> v = ReadMm(text);
  if (!v || !(*v > 0.0)) {
    ShowExclamation(this, QStringLiteral("尺寸“%1”不是大于0的数,请重新输入!").arg(text));
    return;
  }
  if (d.part < 0) {
    // The side that was not typed is passed on at its present value, so just one of the two
    // changes.
    Take(SetOutline(elevation_, d.columns ? *v : elevation_.width, d.columns ? elevation_.height : *v),
         QStringLiteral("改外框尺寸"));
    return;
  }
  // With two columns of 900, typing 600 for the first gives 600 and 1200; the outline stays as it
  // is.
  Take(SetPartSize(elevation_, d.split, d.part, *v), QStringLiteral("改尺寸"));
}

// Runs on Enter in either outline box but reads both, so a width typed and not yet submitted takes
// effect together with the height.
void ElevationEditorForm::OutlineTyped() {
  const std::optional<double> w = ReadMm(outlineWidth_->text());
  const std::optional<double> h = ReadMm(outlineHeight_->text());
  if (!w || !(*w > 0.0)) {
    MarkRefused(outlineWidth_, QStringLiteral("“宽”须为大于0的数(mm),请重新输入!"));
    ShowExclamation(this, QStringLiteral("“宽”须为大于0的数(mm),请重新输入!"));
    return;
  }
  if (!h || !(*h > 0.0)) {
    MarkRefused(outlineHeight_, QStringLiteral("“高”须为大于0的数(mm),请重新输入!"));
    ShowExclamation(this, QStringLiteral("“高”须为大于0的数(mm),请重新输入!"));
    return;
  }
  // Reached once both values are good, so a mark left by an earlier refusal does not stay on a box
  // since corrected.
  ClearRefusalMarks(this);
  if (*w == elevation_.width && *h == elevation_.height) return;
  const Edited edited = SetOutline(elevation_, *w, *h);
  // On a refusal Apply does not run, so nothing else would put the boxes back. They are reset
  // before Take shows the reason.
  if (std::holds_alternative<std::string>(edited)) {
    // The boxes show the outline in force again.
    outlineWidth_->setText(SizeText(elevation_.width));
    outlineHeight_->setText(SizeText(elevation_.height));
  }
  Take(edited, QStringLiteral("改外框尺寸"));
}

// Lays the chosen template into the outline in force. The window's mullion and transom profiles
// and the glass inset are carried over; pane options and the profiles of single bars are not, as
// they belonged to the old division.
void ElevationEditorForm::ApplyTemplate() {
  calc::Elevation next = TemplateElevation(S(template_->currentText()), elevation_.width, elevation_.height);
  next.mullion = elevation_.mullion;
  next.transom = elevation_.transom;
  next.glassInset = elevation_.glassInset;
  Take(next, QStringLiteral("模板") + template_->currentText());
}

// Sets the boxes from the selected item and elevation_, and enables those that apply to it. It
// runs after each change of selection and each Apply, so the boxes follow undo and redo too.
void ElevationEditorForm::SelectionChanged() {
  const ElevationView::Item item = view_->Selected();
  const bool pane = item.kind == ElevationView::ItemKind::Pane;
  const bool bar = item.kind == ElevationView::ItemKind::Bar;
  const auto show = [](QComboBox* c, const QString& text) {
    const QSignalBlocker block(c);
    // An unset option, or a value the list does not contain, shows the first entry.
    const int at = text.isEmpty() ? 0 : c->findText(text);
    c->setCurrentIndex(at < 0 ? 0 : at);
  };
  calc::PaneOptions options;
  // With no pane selected the options stay empty, so all six boxes fall back to their first entry
  // and are disabled below.
  if (pane) options = view_->Layout().panes[static_cast<std::size_t>(item.index)].options;
  show(paneCategory_, options.category ? Q(*options.category) : QString());
  show(paneOuterType_, options.outerType ? Q(*options.outerType) : QString());
  show(paneOuterThickness_, options.outerThickness ? SizeText(*options.outerThickness) : QString());
  show(paneInnerType_, options.innerType ? Q(*options.innerType) : QString());
  show(paneInnerThickness_, options.innerThickness ? SizeText(*options.innerThickness) : QString());
  show(paneOpening_, options.opening ? Q(std::string(calc::OpeningKindName(*options.opening))) : QString());
  for (QComboBox* c : {paneCategory_, paneOuterType_, paneOuterThickness_, paneInnerType_, paneInnerThickness_,
                       paneOpening_}) {
    c->setEnabled(pane);
  }
  barProfile_->setEnabled(bar);
  deleteBarButton_->setEnabled(bar);
  const auto showProfile = [](QComboBox* c, const std::optional<calc::BarSection>& section) {
    const QSignalBlocker block(c);
    int at = 0;
    // One list entry can stand only for a section made of a single profile that has a database
    // number. Several profiles, or one kept by its cells alone, show the first entry.
    if (section && section->size() == 1 && (*section)[0].id) {
      at = std::max(0, c->findData(QString::number(*(*section)[0].id)));
    }
    c->setCurrentIndex(at);
  };
  std::optional<calc::BarSection> own;
  if (bar) {
    const std::string& id = view_->Layout().bars[static_cast<std::size_t>(item.index)].id;
    // A bar without an entry of its own leaves `own` empty, and its box shows that it goes by the
    // profile of its kind.
    for (const auto& [key, section] : elevation_.barProfiles) {
      if (key == id) own = section;
    }
  }
  showProfile(barProfile_, own);
  showProfile(mullionProfile_, elevation_.mullion);
  showProfile(transomProfile_, elevation_.transom);
}

// Reads all six boxes again after a pick in one of them and stores them as the pane's options. The
// node is found in the copy `next`, so elevation_ is untouched until the command runs.
void ElevationEditorForm::PaneOptionPicked() {
  const ElevationView::Item item = view_->Selected();
  if (item.kind != ElevationView::ItemKind::Pane) return;
  calc::Elevation next = elevation_;
  const ElevationPlaces places = PlacesOf(next);
  calc::ElevationNode* node = NodeAt(next.root, places.panes[static_cast<std::size_t>(item.index)]);
  if (!node) return;
  calc::PaneOptions& s = node->pane;
  const auto text = [](QComboBox* c) -> std::optional<std::string> {
    // The first entry means the window's default, stored as no value and not as its caption.
    if (c->currentIndex() <= 0) return std::nullopt;
    return S(c->currentText());
  };
  const auto number = [&](QComboBox* c) -> std::optional<double> {
    const std::optional<std::string> t = text(c);
    if (!t) return std::nullopt;
    return ParseNumber(*t, Precision::Double);
  };
  s.category = text(paneCategory_);
  s.outerType = text(paneOuterType_);
  s.outerThickness = number(paneOuterThickness_);
  s.innerType = text(paneInnerType_);
  s.innerThickness = number(paneInnerThickness_);
  s.opening = paneOpening_->currentIndex() <= 0
                  ? std::nullopt
                  : std::optional<calc::OpeningKind>(kOpenings[paneOpening_->currentIndex() - 1]);
  // Goes straight to SetElevation and not through Take, since pane options add or remove no bar
  // and the bar ids still stand.
  SetElevation(next, QStringLiteral("玻璃") + Q(view_->Layout().panes[static_cast<std::size_t>(item.index)].id));
}

namespace {

// The database row of a pick list's current entry as a bar's section;
// nullopt for the first entry (none, or the window's by kind).
std::optional<calc::BarSection> PickedSection(QWidget* form, QComboBox* c) {
  const QString id = c->currentData().toString();
  if (c->currentIndex() <= 0 || id.isEmpty()) return std::nullopt;
  Result<std::optional<SectionProfile>> row = db::ProfileById(S(id));
  if (!row || !*row.value) {
    ShowExclamation(form, QStringLiteral("型材库中没有序号为%1的型材!").arg(id));
    return std::nullopt;
  }
  calc::BarProfile p;
  // Number and cells are both kept: the number lets the box find this entry again, and the cells
  // carry the values, so FillProfileCells later passes over this profile.
  p.id = id.toLongLong();
  p.cells = **row.value;
  return calc::BarSection{p};
}

}  // namespace

void ElevationEditorForm::BarProfilePicked() {
  const ElevationView::Item item = view_->Selected();
  if (item.kind != ElevationView::ItemKind::Bar) return;
  const std::string id = view_->Layout().bars[static_cast<std::size_t>(item.index)].id;
  calc::Elevation next = elevation_;
  // The old entry goes first, so that a bar has no more than one. Picking the first item of the
  // box then leaves none, and the bar returns to the profile of its kind.
  std::erase_if(next.barProfiles, [&](const auto& entry) { return entry.first == id; });
  if (std::optional<calc::BarSection> section = PickedSection(this, barProfile_)) {
    next.barProfiles.emplace_back(id, std::move(*section));
  }
  SetElevation(next, QStringLiteral("杆件") + Q(id) + QStringLiteral("型材"));
}

// Sets the profile shared by the window's mullions or transoms; the first entry of the box clears
// it. Entries for single bars are left alone.
void ElevationEditorForm::WindowProfilePicked(bool mullion) {
  calc::Elevation next = elevation_;
  (mullion ? next.mullion : next.transom) = PickedSection(this, mullion ? mullionProfile_ : transomProfile_);
  SetElevation(next, mullion ? QStringLiteral("竖梃型材") : QStringLiteral("横梃型材"));
}

// Checks the elevation as it stands in the editor, by the picked project type or, without one, by
// the parameter window. False means a message was shown instead of a result; checked_ and the
// view's result are then left as they were.
bool ElevationEditorForm::RunCheck() {
  if (const int index = PickedType(); index >= 0) {
    // As 全部校核 checks the type with this elevation.
    project::WindowType type = session_->Project().types[static_cast<std::size_t>(index)];
    // Placed in a copy of the type, so edits can be checked before they are stored and the project
    // does not change.
    type.elevation = elevation_;
    // Neither report part is asked for, as the form shows just the verdict; the derivation of a
    // single bar or pane is rendered when it is opened.
    const project::TypeCheck c = project::CheckWindowType(type, calc::ReportParts{.lines = false, .box = false});
    if (c.refusal || !c.window) {
      ShowExclamation(this, QStringLiteral("窗型%1:").arg(Q(type.id)) + Q(c.refusal.value_or(std::string())));
      return false;
    }
    // The elevation as the project's check uses it, which need not equal elevation_. It is kept
    // because ShowDerivation must render a bar from the same input as its result.
    checked_ = project::CheckedElevation(type);
    ShowResult(*c.window);
    return true;
  }
  // Covers both an empty function and one that has no design to give.
  const std::optional<calc::Design> design = design_ ? design_() : std::nullopt;
  if (!design) {
    ShowExclamation(this, QStringLiteral("请先在“参数设定与玻璃校核”窗口中输入风荷载参数!"));
    return false;
  }
  const calc::DeflectionRule rule =
      limit_->currentIndex() == 1 ? calc::DeflectionRule::Jgj102CurtainWall : calc::DeflectionRule::Jgj214Windows;
  Result<calc::WindowCheckInput> input = calc::WindowInputOf(*design, rule);
  if (!input) {
    ShowExclamation(this, Q(input.error));
    return false;
  }
  Result<calc::WindowResult> result =
      calc::CheckWindow(elevation_, *input.value);
  if (!result) {
    ShowExclamation(this, Q(result.error));
    return false;
  }
  // Set only after the check has succeeded, so that checked_ and the result in the view belong
  // together.
  checked_ = elevation_;
  ShowResult(*result.value);
  return true;
}

// Hands the result to the view, which keeps it for ShowDerivation, and names the failures, bars
// before panes: with M1 and G2 failing the line reads "不满足:M1、G2", in red. With none failing it is
// green.
void ElevationEditorForm::ShowResult(const calc::WindowResult& w) {
  QStringList failed;
  for (const calc::WindowBarResult& b : w.bars) {
    if (!b.ok) failed << Q(b.bar.id);
  }
  for (const calc::WindowPaneResult& p : w.panes) {
    if (!p.ok) failed << Q(p.pane.id);
  }
  view_->SetResult(w);
  summary_->setText(failed.isEmpty() ? QStringLiteral("全部满足") : QStringLiteral("不满足:") + failed.join(QStringLiteral("、")));
  SetTextColour(summary_, failed.isEmpty() ? QColor(0x2e, 0x9d, 0x3c) : QColor(0xd0, 0x21, 0x21));
}

// Opens the calculation of one bar or pane from the last check. Without a result, or for an item
// the result does not hold, nothing happens.
void ElevationEditorForm::ShowDerivation(ElevationView::Item item) {
  const std::optional<calc::WindowResult>& result = view_->Result();
  if (!result) return;
  calc::ReportLines lines;
  QString title;
  if (item.kind == ElevationView::ItemKind::Bar && item.index < static_cast<int>(result->bars.size())) {
    calc::RenderWindowBar(checked_, *result, static_cast<std::size_t>(item.index), lines);
    title = Q(result->bars[static_cast<std::size_t>(item.index)].bar.id);
  } else if (item.kind == ElevationView::ItemKind::Pane && item.index < static_cast<int>(result->panes.size())) {
    calc::RenderWindowPane(*result, static_cast<std::size_t>(item.index), lines);
    title = Q(result->panes[static_cast<std::size_t>(item.index)].pane.id);
  } else {
    return;
  }
  // One derivation is open at a time: the old dialog is closed, and WA_DeleteOnClose then frees
  // it.
  if (derivation_) derivation_->close();
  auto* dialog = new QDialog(this);
  dialog->setObjectName(QStringLiteral("derivationDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(title + QStringLiteral(" 计算过程"));
  auto* layout = new QVBoxLayout(dialog);
  auto* text = new QPlainTextEdit(dialog);
  text->setObjectName(QStringLiteral("derivationText"));
  text->setReadOnly(true);
  text->setFont(SongTiFont());
  ShowResultText(text, lines);
  layout->addWidget(text);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::close);
  layout->addWidget(box);
  dialog->resize(TwipsToPixelsX(9000), TwipsToPixelsY(7000));
  derivation_ = dialog;
  // Shown without blocking, so the elevation can be looked at and edited beside the text.
  dialog->show();
}

// Writes the elevation as the editor holds it, database numbers included, unlike PutIntoType,
// which drops the number of a profile that has its cells. Returns false after telling the user why
// the file could not be written.
bool ElevationEditorForm::SaveToFile(const QString& path) {
  const int error = ReplaceFileContents(S(path), calc::ElevationJson(elevation_));
  if (error != 0) {
    ShowExclamation(this, QStringLiteral("分格文件“%1”未能保存:%2").arg(path, Q(FileErrorReason(error))));
    return false;
  }
  return true;
}

bool ElevationEditorForm::LoadFromFile(const QString& path) {
  // The read is limited in size, so a huge file picked by mistake is refused with a reason and not
  // loaded whole.
  const FileBytes file = ReadFileWithin(S(path), kMaxRecordFileBytes);
  if (!file) {
    ShowExclamation(this, QStringLiteral("分格文件“%1”未能读取:%2").arg(path, Q(file.Reason())));
    return false;
  }
  Result<calc::Elevation> read = calc::ReadElevationJson(file.bytes);
  if (!read) {
    ShowExclamation(this, QStringLiteral("分格文件“%1”:%2").arg(path, Q(read.error)));
    return false;
  }
  calc::Elevation e = *read.value;
  // Profiles named by their database number take the row's cells now.
  FillProfileCells(e);
  // Opening a file is an ordinary edit: its layout is checked, a refusal leaves the present
  // elevation standing, and undo brings back what was there before.
  return SetElevation(e, QStringLiteral("打开分格"));
}

void ElevationEditorForm::OnOpen() {
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开分格"), QString(),
                                                    QStringLiteral("分格文件 (*.json);;所有文件 (*)"));
  // The path is empty when the dialog is cancelled.
  if (!path.isEmpty()) LoadFromFile(path);
}

void ElevationEditorForm::OnSave() {
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存分格"), QString(),
                                              QStringLiteral("分格文件 (*.json)"));
  if (path.isEmpty()) return;
  // "plan" is saved as "plan.json", while "Plan.JSON" keeps its name because the test ignores
  // case.
  if (!path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive)) path += QStringLiteral(".json");
  SaveToFile(path);
}

}  // namespace nq::ui
