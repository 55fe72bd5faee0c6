#include "ui/member_form.h"

#include <QComboBox>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <algorithm>
#include <string>

#include "core/app_directory.h"
#include "core/report_writer.h"
#include "data/database.h"
#include "export/report_records.h"
#include "export/word_export.h"
#include "project/type_fields.h"
#include "ui/form_controls.h"
#include "ui/profile_grid.h"
#include "ui/main_form.h"
#include "ui/report_output.h"

namespace nq::ui {

namespace {

constexpr Qt::Alignment kCellAlignment = Qt::AlignLeft | Qt::AlignBottom;

// Columns 0..10 of the grid are the columns of table xck.
constexpr int kTableColumns = static_cast<int>(kProfileColumnCount);

// The settings section of the remembered dimensions.
constexpr const char* kSection = "gj";
// The settings key of the deflection rule, as the list names it.
constexpr const char* kRuleKey = "limit";

// Every dimension box is 600 twips wide, every button 855 x 375.
constexpr int kBoxWidth = 600;
constexpr int kButtonWidth = 855;
constexpr int kButtonHeight = 375;

// The filter looks at the category, the series and the code.
constexpr int kFilteredColumns[] = {1, 2, 3};

QRadioButton* MakeOption(QWidget* parent, const char* name, const char* caption) {
  auto* option = new QRadioButton(QString::fromUtf8(caption), parent);
  option->setObjectName(QString::fromLatin1(name));
  return option;
}

// A picture stretched to the control: the drawing is rendered at the
// control's size, ignoring its own aspect ratio.
QLabel* MakePicture(QWidget* parent, const char* name, const char* resource, int width,
                    int height) {
  InitResources();
  auto* picture = new QLabel(parent);
  picture->setObjectName(QString::fromLatin1(name));
  picture->setFixedSize(TwipsToPixelsX(width), TwipsToPixelsY(height));
  QSvgRenderer renderer(QString::fromLatin1(resource));
  if (renderer.isValid()) {
    const qreal ratio = picture->devicePixelRatioF();
    QPixmap pixmap(picture->size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(picture->size())));
    painter.end();
    picture->setPixmap(pixmap);
  }
  picture->setScaledContents(true);
  return picture;
}

// The grid's header of a column: the editor's term, its unit under it.
QString HeaderText(int column) {
  if (column >= kTableColumns) return {};
  const ProfileColumnSpec& col = kProfileColumns[static_cast<size_t>(column)];
  QString text = ProfileColumnCaption(static_cast<ProfileColumn>(column));
  if (!col.unit.empty()) text += QStringLiteral("\n(") + Q(std::string(col.unit)) + ")";
  return text;
}

}  // namespace

MemberForm::MemberForm(MainForm* mainForm, DesignSession& session, QWidget* parent)
    : ChildForm(parent), mainForm_(mainForm), session_(session) {
  setObjectName(QStringLiteral("GjForm"));
  setWindowTitle(QStringLiteral("杆件选择与校核"));
  // The user may make it larger: the grid and the result box take the room.
  SetResizableSizeTwips(13200, 8400, 9300, 7200);

  // Member choice and dimensions: each kind's picture, and under it its
  // three boxes with their captions above and their unit beside them.
  auto* frame1 = new QGroupBox(QStringLiteral("杆件选择"), this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  verticalOption_ = MakeOption(frame1, "Option1", "竖向杆件");
  horizontalOption_ = MakeOption(frame1, "Option2", "横向杆件");
  verticalOption_->setChecked(true);
  verticalBoxes_ = new QWidget(frame1);
  verticalBoxes_->setObjectName(QStringLiteral("VerticalBoxes"));
  horizontalBoxes_ = new QWidget(frame1);
  horizontalBoxes_->setObjectName(QStringLiteral("HorizontalBoxes"));
  const struct {
    const char* label;
    const char* caption;
    const char* name;
    QWidget* MemberForm::*group;
    QLineEdit* MemberForm::*box;
  } dimensions[] = {
      {"Label1", "Wsk1", "Text8", &MemberForm::verticalBoxes_, &MemberForm::wsk1Edit_},
      {"Label2", "Wsk2", "Text9", &MemberForm::verticalBoxes_, &MemberForm::wsk2Edit_},
      {"Label3", "Hsk", "Text10", &MemberForm::verticalBoxes_, &MemberForm::verticalHskEdit_},
      {"Label4", "Wsk", "Text5", &MemberForm::horizontalBoxes_, &MemberForm::wskEdit_},
      {"Label5", "Hsk", "Text6", &MemberForm::horizontalBoxes_, &MemberForm::horizontalHskEdit_},
      {"Label6", "Hsk1", "Text7", &MemberForm::horizontalBoxes_, &MemberForm::hsk1Edit_},
  };
  int cell = 0;
  for (const auto& d : dimensions) {
    QWidget* group = this->*d.group;
    auto* grid = qobject_cast<QGridLayout*>(group->layout());
    if (!grid) {
      grid = new QGridLayout(group);
      grid->setContentsMargins(0, 0, 0, 0);
      grid->setHorizontalSpacing(TwipsToPixelsX(30));
      cell = 0;
    }
    auto* label = new QLabel(QString::fromUtf8(d.caption), group);
    label->setObjectName(QString::fromLatin1(d.label));
    auto* box = new QLineEdit(group);
    box->setObjectName(QString::fromLatin1(d.name));
    box->setFixedWidth(TwipsToPixelsX(kBoxWidth));
    label->setBuddy(box);
    auto* unit = new QLabel(QStringLiteral("mm"), group);
    unit->setObjectName(QString::fromLatin1(d.name) + QStringLiteral("Unit"));
    grid->addWidget(label, 0, 2 * cell, 1, 2);
    grid->addWidget(box, 1, 2 * cell);
    grid->addWidget(unit, 1, 2 * cell + 1);
    this->*d.box = box;
    ++cell;
  }
  auto* frame1Layout = new QGridLayout(frame1);
  frame1Layout->setHorizontalSpacing(TwipsToPixelsX(225));
  frame1Layout->addWidget(verticalOption_, 0, 0, Qt::AlignLeft);
  frame1Layout->addWidget(horizontalOption_, 0, 1, Qt::AlignLeft);
  frame1Layout->addWidget(
      MakePicture(frame1, "Image1", ":/resources/member_vertical.svg", 2535, 2295), 1, 0);
  frame1Layout->addWidget(
      MakePicture(frame1, "Image2", ":/resources/member_horizontal.svg", 2655, 2295), 1, 1);
  frame1Layout->addWidget(verticalBoxes_, 2, 0);
  frame1Layout->addWidget(horizontalBoxes_, 2, 1);
  frame1Layout->setRowStretch(3, 1);
  frame1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

  // Calculation result.
  auto* frame3 = new QGroupBox(QStringLiteral("计算结果"), this);
  frame3->setObjectName(QStringLiteral("Frame3"));
  resultBox_ = MakeResultBox(frame3, "Text1", 0, 0, 2400, 1200);
  (new QVBoxLayout(frame3))->addWidget(resultBox_);

  // Profile choice: the grid's current row is the chosen profile; a filter
  // narrows it down, a click on a header sorts it.
  auto* frame2 = new QGroupBox(QStringLiteral("型材选择"), this);
  frame2->setObjectName(QStringLiteral("Frame2"));
  auto* filterLabel = new QLabel(QStringLiteral("筛选(&L):"), frame2);
  filterLabel->setObjectName(QStringLiteral("FilterLabel"));
  filterEdit_ = new QLineEdit(frame2);
  filterEdit_->setObjectName(QStringLiteral("FilterBox"));
  filterEdit_->setPlaceholderText(QStringLiteral("类别、系列或代号中的文字"));
  filterEdit_->setClearButtonEnabled(true);
  filterLabel->setBuddy(filterEdit_);
  filterCount_ = new QLabel(frame2);
  filterCount_->setObjectName(QStringLiteral("FilterCount"));
  profileGrid_ = new ProfileGrid(frame2);
  profileGrid_->setObjectName(QStringLiteral("Flex"));
  profileGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  profileGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  profileGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  profileGrid_->setTabKeyNavigation(false);
  profileGrid_->verticalHeader()->hide();
  profileGrid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  profileGrid_->horizontalHeader()->setHighlightSections(false);
  profileGrid_->horizontalHeader()->setSortIndicatorShown(true);
  profileGrid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  profileGrid_->horizontalHeader()->setSectionsClickable(true);
  profileGrid_->setWordWrap(false);
  profileGrid_->setTextElideMode(Qt::ElideRight);
  profileGrid_->verticalHeader()->setMinimumSectionSize(1);
  profileGrid_->verticalHeader()->setDefaultSectionSize(
      std::max(TwipsToPixelsY(240), profileGrid_->fontMetrics().height() + 4));
  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(filterLabel);
  filterRow->addWidget(filterEdit_, 1);
  filterRow->addWidget(filterCount_);
  auto* frame2Layout = new QVBoxLayout(frame2);
  frame2Layout->addLayout(filterRow);
  frame2Layout->addWidget(profileGrid_);

  calculateButton_ = MakeButton(this, "Command1", "计 算", 0, 0, kButtonWidth, kButtonHeight);
  backButton_ = MakeButton(this, "Command2", "上一步", 0, 0, kButtonWidth, kButtonHeight);
  exportButton_ = MakeButton(this, "Command3", "输 出", 0, 0, kButtonWidth, kButtonHeight);
  closeButton_ = MakeButton(this, "Command4", "关 闭", 0, 0, kButtonWidth, kButtonHeight);
  // 保存到项目 at the left, apart from the window's own buttons.
  saveToProjectButton_ = MakeButton(this, "SaveToProjectButton", "保存到项目", 0, 0, 1335, kButtonHeight);
  saveToProjectButton_->setFixedSize(TwipsToPixelsX(1335), TwipsToPixelsY(kButtonHeight));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(saveToProjectButton_);
  buttons->addStretch(1);
  for (QPushButton* button : {calculateButton_, backButton_, exportButton_, closeButton_}) {
    button->setFixedSize(TwipsToPixelsX(kButtonWidth), TwipsToPixelsY(kButtonHeight));
    buttons->addWidget(button);
  }

  // The deflection rule of the 2012 edition, under the result.
  deflectionRuleLabel_ = new QLabel(QStringLiteral("挠度规则"), this);
  deflectionRuleLabel_->setObjectName(QStringLiteral("Label7"));
  deflectionRuleCombo_ = new QComboBox(this);
  deflectionRuleCombo_->setObjectName(QStringLiteral("Combo1"));
  deflectionRuleCombo_->setToolTip(
      QStringLiteral("GB50009-2012 与 GB 55001-2021: JGJ 214-2010 门窗 L/100(中空玻璃 L/150); "
                     "JGJ 102-2003 幕墙 铝合金 L/180, 钢材 L/250"));
  deflectionRuleLabel_->setBuddy(deflectionRuleCombo_);
  auto* ruleRow = new QHBoxLayout;
  ruleRow->addWidget(deflectionRuleLabel_);
  ruleRow->addWidget(deflectionRuleCombo_, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(frame3, 1);
  right->addLayout(ruleRow);

  auto* top = new QHBoxLayout;
  top->addWidget(frame1);
  top->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(TwipsToPixelsX(240), TwipsToPixelsY(240), TwipsToPixelsX(240),
                             TwipsToPixelsY(180));
  layout->addLayout(top, 1);
  layout->addWidget(frame2, 2);
  layout->addLayout(buttons);

  // Reading order: member kind, its boxes, the filter and the grid; then
  // the buttons. The result box is left out.
  ChainTabOrder({verticalOption_, horizontalOption_, wsk1Edit_, wsk2Edit_, verticalHskEdit_,
                 wskEdit_, horizontalHskEdit_, hsk1Edit_, deflectionRuleCombo_, filterEdit_,
                 profileGrid_, calculateButton_, backButton_, exportButton_, closeButton_});
  SetDefaultButton(calculateButton_);
  SetCancelButton(closeButton_);

  connect(verticalOption_, &QRadioButton::toggled, this, [this] { onMemberKindChanged(); });
  connect(filterEdit_, &QLineEdit::textChanged, this, [this] { onFilterChanged(); });
  connect(calculateButton_, &QPushButton::clicked, this, [this] { onCalculate(); });
  connect(backButton_, &QPushButton::clicked, this, [this] { onBack(); });
  connect(exportButton_, &QPushButton::clicked, this, [this] { onExport(); });
  connect(closeButton_, &QPushButton::clicked, this, [this] { onClose(); });
  saveToProjectButton_->hide();
  connect(saveToProjectButton_, &QPushButton::clicked, this, [this] { onSaveToProject(); });
  connect(verticalOption_, &QRadioButton::toggled, this, [this] { SelectTypeProfile(); });
  connect(deflectionRuleCombo_, &QComboBox::activated, this,
          [this](int) { RememberChoice(this, kSection, kRuleKey, deflectionRuleCombo_); });
  onMemberKindChanged();
}

void MemberForm::Load() {
  // 1. Every text box gets an empty text (the window has no lists).
  EmptyBoxes(this);
  resultBox_->clear();

  // 2.-7. The profile grid: the rows of table xck.
  FillGrid();

  // 8. Nothing to output before the first calculation.
  hasReport_ = false;
  UpdateExportButton();

  // 9. The remembered dimensions.
  RecallBoxes(kSection, DimensionBoxes());

  // The deflection rule as last picked, JGJ 214-2010 on a first start.
  deflectionRuleCombo_->addItems(
      {Q(std::string(calc::DeflectionRuleName(calc::DeflectionRule::Jgj214Windows))),
       Q(std::string(calc::DeflectionRuleName(calc::DeflectionRule::Jgj102CurtainWall)))});
  RecallChoice(kSection, kRuleKey, deflectionRuleCombo_, 0);
  FollowWindEdition();
}

void MemberForm::showEvent(QShowEvent* event) {
  ChildForm::showEvent(event);
  FollowWindEdition();
}

std::string MemberForm::WindEdition() const {
  if (!session_.wind2012) return "2001";
  return session_.wind2012->wind.in.gb55001 ? "55001" : "2012";
}

void MemberForm::FollowWindEdition() {
  // The rule list is the 2012 loads' (GB50009-2012 and GB 55001-2021).
  const bool is2012 = session_.wind2012.has_value();
  deflectionRuleCombo_->setEnabled(is2012);
  deflectionRuleLabel_->setEnabled(is2012);
}

void MemberForm::onMemberKindChanged() {
  // Only the boxes of the member kind checked take input.
  verticalBoxes_->setEnabled(verticalOption_->isChecked());
  horizontalBoxes_->setEnabled(!verticalOption_->isChecked());
}

void MemberForm::FillGrid() {
  // The sort and the current profile survive a refill.
  const QString currentId = CurrentId();
  QHeaderView* header = profileGrid_->horizontalHeader();
  const int sortColumn = header->sortIndicatorSection();  // -1 until the user sorts
  const Qt::SortOrder sortOrder = header->sortIndicatorOrder();

  // The connection was opened by the parameter window's load. A query that
  // fails leaves the grid empty and the window usable; the calculation then
  // refuses for want of a profile row.
  auto profiles = db::SelectAllProfiles();
  db::Table table;
  if (profiles) {
    table = std::move(*profiles.value);
  } else {
    ShowExclamation(this, QStringLiteral("无法读取型材表:") + Q(profiles.error));
  }

  const int columns = table.columns.empty() ? kTableColumns
                                            : static_cast<int>(table.columns.size());
  // Header row: the texts of columns 0..10, then any further field names as
  // the query gives them.
  QStringList headers;
  for (int c = 0; c < columns; ++c) {
    headers << (c < kTableColumns ? HeaderText(c) : Q(table.columns[static_cast<size_t>(c)]));
  }
  // The grid keeps the snapshot as it is and reads a row when it shows it.
  profileGrid_->setSortingEnabled(false);
  profileGrid_->SetTable(std::move(table), headers, kCellAlignment);

  // Every column as wide as its header and its widest cell, within reason.
  profileGrid_->resizeColumnsToContents();
  const int widest = TwipsToPixelsX(2400);
  for (int c = 0; c < columns; ++c) {
    if (profileGrid_->columnWidth(c) > widest) profileGrid_->setColumnWidth(c, widest);
  }

  // The database's order until the user sorts, then the user's sort.
  header->setSortIndicator(sortColumn, sortOrder);
  profileGrid_->setSortingEnabled(true);
  ApplyFilter(currentId);
}

QString MemberForm::CurrentId() const {
  const int row = profileGrid_->currentRow();
  if (row < 0) return {};
  return profileGrid_->text(row, 0);
}

void MemberForm::onFilterChanged() { ApplyFilter(CurrentId()); }

void MemberForm::ApplyFilter(const QString& keepId) {
  const QString wanted = filterEdit_->text().trimmed();
  profileGrid_->SetFilter(wanted, std::vector<int>(std::begin(kFilteredColumns),
                                                   std::end(kFilteredColumns)));
  const int shown = profileGrid_->rowCount();
  filterCount_->setText(wanted.isEmpty()
                            ? QStringLiteral("共 %1 种").arg(profileGrid_->totalRowCount())
                            : QStringLiteral("%1 / %2 种").arg(shown).arg(profileGrid_->totalRowCount()));
  // The profile in hand stays current while it is shown; otherwise the
  // first one shown becomes current, and none when none is shown.
  int row = shown > 0 ? 0 : -1;
  if (!keepId.isEmpty()) {
    const std::string id = S(keepId);
    for (int r = 0; r < shown; ++r) {
      if (profileGrid_->cell(r, 0) == id) {
        row = r;
        break;
      }
    }
  }
  if (row >= 0) {
    profileGrid_->setCurrentCell(row, std::max(0, profileGrid_->currentColumn()));
    profileGrid_->scrollToRow(row);
  } else {
    profileGrid_->setCurrentCell(-1, -1);
  }
}

void MemberForm::RefreshProfiles() { FillGrid(); }

Result<SectionProfile> MemberForm::CurrentProfile() const {
  const int row = profileGrid_->currentRow();
  if (profileGrid_->rowCount() == 0 || row < 0 || row >= profileGrid_->rowCount()) {
    return Refused("型材选择", "请先在“型材选择”的型材列表中选择一种型材!");
  }
  return profileGrid_->profile(row);
}

std::vector<FieldBox> MemberForm::RefusedBoxes() const {
  std::vector<FieldBox> boxes = {{"Wsk1", wsk1Edit_},          {"Wsk2", wsk2Edit_},
                                 {"竖向Hsk", verticalHskEdit_}, {"Wsk", wskEdit_},
                                 {"横向Hsk", horizontalHskEdit_}, {"Hsk1", hsk1Edit_},
                                 {"型材选择", profileGrid_}};
  for (const ProfileColumnSpec& col : kProfileColumns) {
    boxes.push_back({col.gridCaption.data(), profileGrid_});
  }
  return boxes;
}

void MemberForm::Refuse(const Error& refusal) {
  resultBox_->clear();
  hasReport_ = false;
  UpdateExportButton();
  // A profile value: its cell in the current row, then the grid's mark.
  const int row = profileGrid_->currentRow();
  for (int c = 0; c < kTableColumns && row >= 0; ++c) {
    if (Q(refusal.field) == Q(std::string(kProfileColumns[static_cast<size_t>(c)].gridCaption))) {
      profileGrid_->setCurrentCell(row, c);
    }
  }
  ShowRefusal(this, refusal, RefusedBoxes());
}

void MemberForm::UpdateExportButton() {
  exportButton_->setEnabled(hasReport_ && !(output_ && output_->IsRunning()));
}

namespace {

// The dimension boxes of a member kind by the field table's keys.
template <class Dimensions, std::size_t N>
void ShowDimensions(const project::DimensionField<Dimensions> (&fields)[N],
                    const std::vector<FieldBinding>& boxes, const Dimensions* dims) {
  for (const auto& f : fields) {
    for (const FieldBinding& b : boxes) {
      if (b.key == f.key) static_cast<QLineEdit*>(b.box)->setText(dims ? Q(dims->*f.member) : QString());
    }
  }
}

template <class Dimensions, std::size_t N>
Dimensions ReadDimensions(const project::DimensionField<Dimensions> (&fields)[N],
                          const std::vector<FieldBinding>& boxes) {
  Dimensions dims;
  for (const auto& f : fields) {
    for (const FieldBinding& b : boxes) {
      if (b.key == f.key) dims.*f.member = S(static_cast<QLineEdit*>(b.box)->text());
    }
  }
  return dims;
}

}  // namespace

std::vector<FieldBinding> MemberForm::VerticalBoxes() const {
  return {{"wsk1", wsk1Edit_}, {"wsk2", wsk2Edit_}, {"hsk", verticalHskEdit_}};
}

std::vector<FieldBinding> MemberForm::HorizontalBoxes() const {
  return {{"wsk", wskEdit_}, {"hsk", horizontalHskEdit_}, {"hsk1", hsk1Edit_}};
}

void MemberForm::ShowDesign(const calc::Design& design) {
  ShowDimensions(project::kVerticalDimensions, VerticalBoxes(),
                 design.vertical ? &design.vertical->dims : nullptr);
  ShowDimensions(project::kHorizontalDimensions, HorizontalBoxes(),
                 design.horizontal ? &design.horizontal->dims : nullptr);
  typeProfiles_[0] = design.vertical ? std::optional(design.vertical->profile) : std::nullopt;
  typeProfiles_[1] = design.horizontal ? std::optional(design.horizontal->profile) : std::nullopt;
  const std::string& limit = design.vertical     ? design.vertical->limit
                             : design.horizontal ? design.horizontal->limit
                                                 : std::string();
  if (const auto rule = calc::DeflectionRuleOf(limit.empty() ? "jgj214" : limit)) {
    deflectionRuleCombo_->setCurrentText(Q(std::string(calc::DeflectionRuleName(*rule))));
  }
  resultBox_->clear();
  hasReport_ = false;
  UpdateExportButton();
  const bool vertical = design.vertical || !design.horizontal;
  if (verticalOption_->isChecked() == vertical) {
    SelectTypeProfile();
  } else {
    (vertical ? verticalOption_ : horizontalOption_)->setChecked(true);  // selects it
  }
}

int MemberForm::ProjectProfileRow() const { return profileGrid_->markedRow(); }

void MemberForm::SelectTypeProfile() {
  if (!typeProfiles_[0] && !typeProfiles_[1]) return;
  const std::optional<SectionProfile>& wanted = typeProfiles_[verticalOption_->isChecked() ? 0 : 1];
  profileGrid_->RemoveMarkedRow();
  if (!wanted) return;
  // The database's row of that profile: the same record number and codes.
  int same = -1, changed = -1;
  for (int r = 0; r < profileGrid_->rowCount(); ++r) {
    const SectionProfile cells = profileGrid_->profile(r);
    if (cells == *wanted) {
      same = r;
      break;
    }
    if (changed < 0 && cells.category == wanted->category && cells.series == wanted->series &&
        cells.code == wanted->code) {
      changed = r;
    }
  }
  if (same >= 0) {
    profileGrid_->setCurrentCell(same, 0);
    return;
  }
  // The project's copy as a row of its own, marked, below the database's.
  const QString tip = changed >= 0 ? QStringLiteral("项目中保存的型材:与数据库中的不同")
                                   : QStringLiteral("项目中保存的型材:数据库中已没有");
  profileGrid_->SetMarkedRow(*wanted, tip);
  const int row = profileGrid_->markedRow();
  profileGrid_->setCurrentCell(row, 0);
  QString note = QStringLiteral("型材“%1 %2”").arg(Q(wanted->series), Q(wanted->code));
  note += changed >= 0 ? QStringLiteral("与数据库中的不同,已选中项目中保存的一行(黄色);"
                                        "选中数据库中的一行再“保存到项目”即采用数据库中的型材。")
                       : QStringLiteral("数据库中已没有,已选中项目中保存的一行(黄色)。");
  resultBox_->setPlainText(note);
}

std::string MemberForm::RuleOfBoxes(const std::string& edition) const {
  const std::optional<calc::CodeEdition> e = calc::EditionOf(edition);
  if (!e || !calc::LoadsBy2012(*e)) return "";
  return std::string(calc::DeflectionRuleKey(calc::DeflectionRuleOf(S(deflectionRuleCombo_->currentText()))
                                                 .value_or(calc::DeflectionRule::Jgj214Windows)));
}

void MemberForm::ReadMember(calc::MemberKind kind, calc::Design& design, const SectionProfile& profile) const {
  const std::string limit = RuleOfBoxes(design.edition);
  if (kind == calc::MemberKind::Vertical) {
    design.vertical = calc::VerticalDesign{ReadDimensions(project::kVerticalDimensions, VerticalBoxes()),
                                           limit, profile};
  } else {
    design.horizontal = calc::HorizontalDesign{
        ReadDimensions(project::kHorizontalDimensions, HorizontalBoxes()), limit, profile};
  }
}

Status MemberForm::TakeDesign(calc::Design& design) const {
  const auto profile = CurrentProfile();
  if (!profile) return profile.Failure();
  ReadMember(verticalOption_->isChecked() ? calc::MemberKind::Vertical : calc::MemberKind::Horizontal,
             design, *profile.value);
  return Status::Ok();
}

void MemberForm::ShowSaveToProject(bool shown) {
  saveToProjectButton_->setVisible(shown);
  if (!shown) {
    typeProfiles_[0].reset();
    typeProfiles_[1].reset();
    profileGrid_->RemoveMarkedRow();
  }
}

void MemberForm::onSaveToProject() {
  if (mainForm_) mainForm_->SaveMemberToProject();
}

void MemberForm::onCalculate() {
  ClearRefusalMarks(this);
  // The inputs as they stand; unusable ones are refused before the report
  // file is touched. The old result goes with a refusal, and nothing is
  // output until a calculation succeeds again.
  if (session_.windRefused) {
    Refuse(Refused("参数设定与玻璃校核",
                   "“参数设定与玻璃校核”的上一次计算没有完成:请先在该窗口中重新计算风荷载!"));
    return;
  }
  const auto profile = CurrentProfile();
  if (!profile) {
    Refuse(profile.Failure());
    return;
  }
  const SectionProfile& cells = *profile.value;
  const calc::MemberKind kind =
      verticalOption_->isChecked() ? calc::MemberKind::Vertical : calc::MemberKind::Horizontal;
  FollowWindEdition();
  // The edition of the last wind calculation: its Wk (2001) or its whole
  // wind record with the deflection rule picked here (2012, and GB
  // 55001-2021 with its γ0 and γw).
  const calc::MemberWindRecord wind{session_.DesignWk(), session_.wind2012};
  calc::Design design;
  design.edition = WindEdition();
  ReadMember(kind, design, cells);
  const Result<calc::MemberReport> result = calc::RunMemberCheck(design, kind, wind);
  if (!result) {
    Refuse(result.Failure());
    return;
  }
  const calc::MemberReport* report = &*result.value;

  resultBox_->clear();
  if (const Status saved = exportdoc::SaveMemberRun(TempFolderPath(), kind, *report); !saved) {
    // The old report stays as it was, but it is not the one of these
    // inputs: nothing to output.
    hasReport_ = false;
    UpdateExportButton();
    ShowExclamation(this, Q(saved.error));
    return;
  }
  session_.RecordMember(kind, *report);
  // The summary, then (after an empty line) which member checks the 计算书
  // now holds.
  calc::ReportLines box = report->resultBox;
  const std::vector<std::string> notes = exportdoc::InclusionNotes(session_.Inclusion());
  if (!notes.empty()) calc::Blank(box);
  for (const std::string& note : notes) calc::Text(box, note);
  ShowResultText(resultBox_, box);
  hasReport_ = true;
  UpdateExportButton();
  if (mainForm_) mainForm_->UpdateReportActions();

  // All six boxes, whichever member kind was checked.
  RememberBoxes(this, kSection, DimensionBoxes());
}

std::vector<RememberedBox> MemberForm::DimensionBoxes() const {
  return {{"t1", wsk1Edit_}, {"t2", wsk2Edit_}, {"t3", verticalHskEdit_},
          {"t4", wskEdit_}, {"t5", horizontalHskEdit_}, {"t6", hsk1Edit_}};
}

void MemberForm::onBack() {
  HideForm();
  if (mainForm_) mainForm_->ShowWindForm();
}

bool MemberForm::CanExport() const { return exportButton_->isEnabled(); }

void MemberForm::onExport() {
  if (!hasReport_ || (output_ && output_->IsRunning())) return;
  if (!output_) {
    output_ = new ReportOutput(
        this, [this] { return SessionDocument(session_); },
        [this](const QString& text, int timeoutMs) {
          if (mainForm_) mainForm_->ShowStatusMessage(text, timeoutMs);
        },
        [this](bool) { UpdateExportButton(); });
  }
  // No second output while the word processor starts.
  output_->Start();
  UpdateExportButton();
}

void MemberForm::onClose() { HideForm(); }

}  // namespace nq::ui
