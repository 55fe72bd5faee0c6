#include "ui/member_form.h"

#include <QComboBox>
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
#include <QTableWidget>
#include <QTableWidgetItem>
#include <algorithm>
#include <string>

#include "core/app_directory.h"
#include "core/report_writer.h"
#include "data/database.h"
#include "export/report_records.h"
#include "export/word_export.h"
#include "ui/form_controls.h"
#include "ui/main_form.h"
#include "ui/report_output.h"

namespace nq::ui {

namespace {

// Grid layout: every column 800 twips, column 0 500 twips, left alignment
// (the grid's alignment value 2: left, bottom).
constexpr int kColumnTwips = 800;
constexpr int kFirstColumnTwips = 500;
constexpr Qt::Alignment kCellAlignment = Qt::AlignLeft | Qt::AlignBottom;

// Columns 0..10 of the grid are the columns of table xck.
constexpr int kTableColumns = static_cast<int>(kProfileColumnCount);

// The settings section of the remembered dimensions.
constexpr const char* kSection = "gj";
// The settings key of the deflection rule, as the list names it.
constexpr const char* kRuleKey = "limit";

// Every dimension box is 735 x 300 twips, every button 855 x 375.
constexpr int kBoxWidth = 735;
constexpr int kBoxHeight = 300;
constexpr int kButtonWidth = 855;
constexpr int kButtonHeight = 375;

QRadioButton* MakeOption(QWidget* parent, const char* name, const char* caption, int left,
                         int top, int width, int height) {
  auto* option = new QRadioButton(QString::fromUtf8(caption), parent);
  option->setObjectName(QString::fromLatin1(name));
  PlaceTwips(option, left, top, width, height);
  return option;
}

// A picture stretched to the control: the drawing is rendered at the
// control's size, ignoring its own aspect ratio.
QLabel* MakePicture(QWidget* parent, const char* name, const char* resource, int left, int top,
                    int width, int height) {
  InitResources();
  auto* picture = new QLabel(parent);
  picture->setObjectName(QString::fromLatin1(name));
  PlaceTwips(picture, left, top, width, height);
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

}  // namespace

MemberForm::MemberForm(MainForm* mainForm, DesignSession& session, QWidget* parent)
    : ChildForm(parent), mainForm_(mainForm), session_(session) {
  setObjectName(QStringLiteral("GjForm"));
  setWindowTitle(QStringLiteral("杆件选择与校核"));
  SetFormSizeTwips(SizeKind::Client, 10395, 6105);

  // Member choice and dimensions.
  QGroupBox* frame1 = MakeFrame(this, "Frame1", "杆件选择", 240, 240, 5895, 3855);
  verticalOption_ = MakeOption(frame1, "Option1", "坚向杆件", 240, 360, 1215, 255);
  horizontalOption_ = MakeOption(frame1, "Option2", "横向杆件", 3000, 360, 1095, 255);
  verticalOption_->setChecked(true);
  MakePicture(frame1, "Image1", ":/resources/member_vertical.svg", 240, 720, 2535, 2295);
  MakePicture(frame1, "Image2", ":/resources/member_horizontal.svg", 3000, 720, 2655, 2295);
  // The dimension boxes in one row, each under its caption.
  const struct {
    const char* label;
    const char* caption;
    const char* name;
    int left;
    QLineEdit* MemberForm::*box;
  } dimensions[] = {
      {"Label1", "Wsk1", "Text8", 240, &MemberForm::wsk1Edit_},
      {"Label2", "Wsk2", "Text9", 1080, &MemberForm::wsk2Edit_},
      {"Label3", "Hsk", "Text10", 1920, &MemberForm::verticalHskEdit_},
      {"Label4", "Wsk", "Text5", 3000, &MemberForm::wskEdit_},
      {"Label5", "Hsk", "Text6", 3840, &MemberForm::horizontalHskEdit_},
      {"Label6", "Hsk1", "Text7", 4680, &MemberForm::hsk1Edit_},
  };
  for (const auto& d : dimensions) {
    MakeLabel(frame1, d.label, d.caption, d.left, 3120);
    this->*d.box = MakeText(frame1, d.name, d.left, 3360, kBoxWidth, kBoxHeight);
  }

  // Profile choice: the grid's current row is the chosen profile.
  QGroupBox* frame2 = MakeFrame(this, "Frame2", "型材选择", 240, 4200, 5895, 1695);
  profileGrid_ = new QTableWidget(frame2);
  profileGrid_->setObjectName(QStringLiteral("Flex"));
  profileGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  profileGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  profileGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  profileGrid_->verticalHeader()->hide();
  profileGrid_->horizontalHeader()->setDefaultAlignment(kCellAlignment);
  profileGrid_->horizontalHeader()->setHighlightSections(false);
  profileGrid_->setWordWrap(false);
  // Cells clip their text as the grid always did; rows one text line high.
  profileGrid_->setTextElideMode(Qt::ElideNone);
  profileGrid_->verticalHeader()->setMinimumSectionSize(1);
  profileGrid_->verticalHeader()->setDefaultSectionSize(
      std::max(TwipsToPixelsY(240), profileGrid_->fontMetrics().height() + 4));
  PlaceTwips(profileGrid_, 120, 240, 5655, 1335);

  // Calculation result.
  QGroupBox* frame3 = MakeFrame(this, "Frame3", "计算结果", 6360, 240, 3735, 4815);
  resultBox_ = MakeResultBox(frame3, "Text1", 120, 360, 3495, 4335);
  resultBox_->setReadOnly(true);

  // The deflection rule of the 2012 edition, under the result.
  deflectionRuleLabel_ = MakeLabel(this, "Label7", "挠度规则", 6480, 5130);
  deflectionRuleCombo_ = MakeCombo(this, "Combo1", 7395, 5100, 2700, 300);
  deflectionRuleCombo_->setEditable(false);
  deflectionRuleCombo_->setToolTip(
      QStringLiteral("GB50009-2012: JGJ 214-2010 门窗 L/100(中空玻璃 L/150); "
                     "JGJ 102-2003 幕墙 铝合金 L/180, 钢材 L/250"));

  calculateButton_ =
      MakeButton(this, "Command1", "计 算", 6480, 5520, kButtonWidth, kButtonHeight);
  backButton_ = MakeButton(this, "Command2", "上一步", 7395, 5520, kButtonWidth, kButtonHeight);
  exportButton_ = MakeButton(this, "Command3", "输 出", 8325, 5520, kButtonWidth, kButtonHeight);
  closeButton_ = MakeButton(this, "Command4", "关 闭", 9240, 5520, kButtonWidth, kButtonHeight);

  connect(calculateButton_, &QPushButton::clicked, this, [this] { onCalculate(); });
  connect(backButton_, &QPushButton::clicked, this, [this] { onBack(); });
  connect(exportButton_, &QPushButton::clicked, this, [this] { onExport(); });
  connect(closeButton_, &QPushButton::clicked, this, [this] { onClose(); });
  connect(deflectionRuleCombo_, &QComboBox::activated, this,
          [this](int) { RememberChoice(this, kSection, kRuleKey, deflectionRuleCombo_); });
}

void MemberForm::Load() {
  // 1. Every text box gets an empty text (the window has no lists).
  EmptyBoxes(this);
  resultBox_->clear();

  // 2.-7. The profile grid: a snapshot of table xck.
  FillGrid();

  // 8. Nothing to output before the first calculation.
  exportButton_->setEnabled(false);

  // 9. The remembered dimensions.
  RecallBoxes(kSection, DimensionBoxes());

  // The deflection rule as last picked, JGJ 214-2010 on a first start.
  deflectionRuleCombo_->addItems(
      {Q(std::string(DeflectionRuleName(DeflectionRule::Jgj214Windows))),
       Q(std::string(DeflectionRuleName(DeflectionRule::Jgj102CurtainWall)))});
  RecallChoice(kSection, kRuleKey, deflectionRuleCombo_, 0);
  FollowWindEdition();
}

void MemberForm::showEvent(QShowEvent* event) {
  ChildForm::showEvent(event);
  FollowWindEdition();
}

void MemberForm::FollowWindEdition() {
  const bool is2012 = session_.wind2012.has_value();
  deflectionRuleCombo_->setEnabled(is2012);
  deflectionRuleLabel_->setEnabled(is2012);
}

void MemberForm::FillGrid() {
  profileGrid_->clear();
  profileGrid_->setRowCount(0);
  profileGrid_->setColumnCount(0);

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
  profileGrid_->setColumnCount(columns);
  profileGrid_->setRowCount(static_cast<int>(table.rows.size()));

  // Header row: the field names as the binding gives them, then the texts
  // of columns 0..10.
  QStringList headers;
  for (int c = 0; c < columns; ++c) {
    if (c < kTableColumns) {
      headers << Caption(kProfileColumns[static_cast<size_t>(c)].gridCaption);
    } else {
      headers << Q(table.columns[static_cast<size_t>(c)]);
    }
  }
  profileGrid_->setHorizontalHeaderLabels(headers);

  for (int r = 0; r < profileGrid_->rowCount(); ++r) {
    const std::vector<std::string>& row = table.rows[static_cast<size_t>(r)];
    for (int c = 0; c < columns; ++c) {
      const std::string cell = c < static_cast<int>(row.size()) ? row[static_cast<size_t>(c)]
                                                                : std::string();
      auto* item = new QTableWidgetItem(Q(cell));
      item->setTextAlignment(kCellAlignment);
      profileGrid_->setItem(r, c, item);
    }
  }

  for (int c = 0; c < columns; ++c) profileGrid_->setColumnWidth(c, TwipsToPixelsX(kColumnTwips));
  profileGrid_->setColumnWidth(0, TwipsToPixelsX(kFirstColumnTwips));

  // The grid's own initial current row: the first data row.
  if (profileGrid_->rowCount() > 0) profileGrid_->setCurrentCell(0, 0);
}

std::variant<SectionProfile, Refusal> MemberForm::CurrentProfile() const {
  const int row = profileGrid_->currentRow();
  if (profileGrid_->rowCount() == 0 || row < 0 || row >= profileGrid_->rowCount()) {
    return Refusal{"型材选择", "请先在“型材选择”的型材列表中选择一种型材!"};
  }
  SectionProfile cells;
  for (int c = 0; c < kTableColumns; ++c) {
    const QTableWidgetItem* item =
        c < profileGrid_->columnCount() ? profileGrid_->item(row, c) : nullptr;
    cells[static_cast<size_t>(c)] = item ? S(item->text()) : std::string();
  }
  return cells;
}

void MemberForm::onCalculate() {
  // The inputs as they stand; unusable ones are refused before the report
  // file is touched, and the window then stays as it was.
  const auto profile = CurrentProfile();
  const SectionProfile* cells = Accepted(this, profile);
  if (!cells) return;
  const MemberKind kind =
      verticalOption_->isChecked() ? MemberKind::Vertical : MemberKind::Horizontal;
  FollowWindEdition();
  // The edition of the last wind calculation: its Wk (2001) or its whole
  // wind record with the deflection rule picked here (2012).
  const VerticalMemberTexts vertical{S(wsk1Edit_->text()), S(wsk2Edit_->text()),
                                     S(verticalHskEdit_->text())};
  const HorizontalMemberTexts horizontal{S(wskEdit_->text()), S(horizontalHskEdit_->text()),
                                         S(hsk1Edit_->text())};
  Checked<MemberReport> result;
  if (const std::optional<MemberWind2012>& wind = session_.wind2012) {
    const DeflectionRule rule = DeflectionRuleOf(S(deflectionRuleCombo_->currentText()))
                                    .value_or(DeflectionRule::Jgj214Windows);
    result = kind == MemberKind::Vertical
                 ? RunVerticalMemberCheck2012(*wind, rule, vertical, *cells)
                 : RunHorizontalMemberCheck2012(*wind, rule, horizontal, *cells);
  } else {
    const float wk = session_.DesignWk();
    result = kind == MemberKind::Vertical ? RunVerticalMemberCheck(wk, vertical, *cells)
                                          : RunHorizontalMemberCheck(wk, horizontal, *cells);
  }
  const MemberReport* report = Accepted(this, result);
  if (!report) return;

  resultBox_->clear();
  std::string error;
  if (!SaveMemberRun(TempFolderPath(), kind, *report, &error)) {
    // The old report stays as it was, but it is not the one of these
    // inputs: nothing to output.
    exportButton_->setEnabled(false);
    ShowExclamation(this, Q(error));
    return;
  }
  session_.RecordMember(kind, *report);
  // The summary, then which member checks the 计算书 now holds.
  std::string box = report->resultBox;
  for (const std::string& note : InclusionNotes(IncludedMemberChecks(TempFolderPath()))) {
    box += "\r\n" + note;
  }
  ShowResultText(resultBox_, box);
  exportButton_->setEnabled(true);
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
  if (output_ && output_->IsRunning()) return;
  if (!output_) {
    output_ = new ReportOutput(
        this,
        [this](const QString& text, int timeoutMs) {
          if (mainForm_) mainForm_->ShowStatusMessage(text, timeoutMs);
        },
        [this](bool) { exportButton_->setEnabled(true); });
  }
  // No second output while the word processor starts.
  exportButton_->setEnabled(false);
  output_->Start();
}

void MemberForm::onClose() { HideForm(); }

}  // namespace nq::ui
