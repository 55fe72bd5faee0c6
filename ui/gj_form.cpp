#include "ui/gj_form.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <algorithm>
#include <string>

#include "calc/wind_glass.h"
#include "core/app_directory.h"
#include "core/ini_file.h"
#include "core/report_writer.h"
#include "data/database.h"
#include "export/word_export.h"
#include "ui/main_form.h"

namespace nq::ui {

namespace {

const QColor kBlue(0, 0, 255);

// Grid layout: every column 800 twips, column 0 500 twips, left alignment
// (the grid's alignment value 2: left, bottom).
constexpr int kColumnTwips = 800;
constexpr int kFirstColumnTwips = 500;
constexpr Qt::Alignment kCellAlignment = Qt::AlignLeft | Qt::AlignBottom;

// Header texts of grid columns 0..10 (table xck: ID, lb, xl, dh, E, fa, Ix,
// Wx, tau, t, Ss).
const char* const kHeaders[] = {"序号", "类别",   "系列",   "代号", "弹性模量", "抗压强度",
                                "惯性矩", "抵抗矩", "抗剪", "壁厚", "面积矩"};
constexpr int kProfileColumns = 11;

// The six dimension boxes and their settings keys, section "gj", in the
// order in which they are read and written.
constexpr const char* kSection = "gj";

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const char* caption, int left, int top,
                     int width, int height) {
  auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
  frame->setObjectName(QString::fromLatin1(name));
  PlaceTwips(frame, left, top, width, height);
  return frame;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int left, int top) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  PlaceTwipsAutoSize(label, left, top);
  return label;
}

QLineEdit* MakeText(QWidget* parent, const char* name, int left, int top) {
  auto* text = new QLineEdit(parent);
  text->setObjectName(QString::fromLatin1(name));
  PlaceTwips(text, left, top, 735, 300);
  return text;
}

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

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int left,
                        int top) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFont(SongTiFont());
  button->setAutoDefault(false);
  PlaceTwips(button, left, top, 855, 375);
  return button;
}

}  // namespace

GjForm::GjForm(MainForm* mainForm, QWidget* parent) : ChildForm(parent), mainForm_(mainForm) {
  setObjectName(QStringLiteral("GjForm"));
  setWindowTitle(QStringLiteral("杆件选择与校核"));
  SetFormSizeTwips(SizeKind::Client, 10395, 6105);

  // Member choice and dimensions.
  QGroupBox* frame1 = MakeFrame(this, "Frame1", "杆件选择", 240, 240, 5895, 3855);
  option1_ = MakeOption(frame1, "Option1", "坚向杆件", 240, 360, 1215, 255);
  option2_ = MakeOption(frame1, "Option2", "横向杆件", 3000, 360, 1095, 255);
  option1_->setChecked(true);
  MakePicture(frame1, "Image1", ":/resources/member_vertical.svg", 240, 720, 2535, 2295);
  MakePicture(frame1, "Image2", ":/resources/member_horizontal.svg", 3000, 720, 2655, 2295);
  MakeLabel(frame1, "Label1", "Wsk1", 240, 3120);
  text8_ = MakeText(frame1, "Text8", 240, 3360);
  MakeLabel(frame1, "Label2", "Wsk2", 1080, 3120);
  text9_ = MakeText(frame1, "Text9", 1080, 3360);
  MakeLabel(frame1, "Label3", "Hsk", 1920, 3120);
  text10_ = MakeText(frame1, "Text10", 1920, 3360);
  MakeLabel(frame1, "Label4", "Wsk", 3000, 3120);
  text5_ = MakeText(frame1, "Text5", 3000, 3360);
  MakeLabel(frame1, "Label5", "Hsk", 3840, 3120);
  text6_ = MakeText(frame1, "Text6", 3840, 3360);
  MakeLabel(frame1, "Label6", "Hsk1", 4680, 3120);
  text7_ = MakeText(frame1, "Text7", 4680, 3360);

  // Profile choice: the grid's current row is the chosen profile.
  QGroupBox* frame2 = MakeFrame(this, "Frame2", "型材选择", 240, 4200, 5895, 1695);
  flex_ = new QTableWidget(frame2);
  flex_->setObjectName(QStringLiteral("Flex"));
  flex_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  flex_->setSelectionBehavior(QAbstractItemView::SelectRows);
  flex_->setSelectionMode(QAbstractItemView::SingleSelection);
  flex_->verticalHeader()->hide();
  flex_->horizontalHeader()->setDefaultAlignment(kCellAlignment);
  flex_->horizontalHeader()->setHighlightSections(false);
  flex_->setWordWrap(false);
  // Cells clip their text as the grid always did; rows one text line high.
  flex_->setTextElideMode(Qt::ElideNone);
  flex_->verticalHeader()->setMinimumSectionSize(1);
  flex_->verticalHeader()->setDefaultSectionSize(
      std::max(TwipsToPixelsY(240), flex_->fontMetrics().height() + 4));
  PlaceTwips(flex_, 120, 240, 5655, 1335);

  // Calculation result.
  QGroupBox* frame3 = MakeFrame(this, "Frame3", "计算结果", 6360, 240, 3735, 4815);
  text1_ = new QPlainTextEdit(frame3);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setReadOnly(true);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text1_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  SetTextColour(text1_, kBlue);
  PlaceTwips(text1_, 120, 360, 3495, 4335);

  command1_ = MakeButton(this, "Command1", "计 算", 6480, 5520);
  command2_ = MakeButton(this, "Command2", "上一步", 7395, 5520);
  command3_ = MakeButton(this, "Command3", "输 出", 8325, 5520);
  command4_ = MakeButton(this, "Command4", "关 闭", 9240, 5520);

  connect(command1_, &QPushButton::clicked, this, [this] { Command1Click(); });
  connect(command2_, &QPushButton::clicked, this, [this] { Command2Click(); });
  connect(command3_, &QPushButton::clicked, this, [this] { Command3Click(); });
  connect(command4_, &QPushButton::clicked, this, [this] { Command4Click(); });
}

void GjForm::Load() {
  // 1. Every text box gets an empty text (the window has no lists).
  for (QLineEdit* text : findChildren<QLineEdit*>()) text->clear();
  text1_->clear();

  // 2.-7. The profile grid: a snapshot of table xck.
  FillGrid();

  // 8. Nothing to output before the first calculation.
  command3_->setEnabled(false);

  // 9. The remembered dimensions.
  const std::string settings = SettingsPath();
  text8_->setText(Q(ReadIniValue(settings, kSection, "t1")));
  text9_->setText(Q(ReadIniValue(settings, kSection, "t2")));
  text10_->setText(Q(ReadIniValue(settings, kSection, "t3")));
  text5_->setText(Q(ReadIniValue(settings, kSection, "t4")));
  text6_->setText(Q(ReadIniValue(settings, kSection, "t5")));
  text7_->setText(Q(ReadIniValue(settings, kSection, "t6")));
}

void GjForm::FillGrid() {
  flex_->clear();
  flex_->setRowCount(0);
  flex_->setColumnCount(0);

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

  const int columns = table.columns.empty() ? kProfileColumns
                                            : static_cast<int>(table.columns.size());
  flex_->setColumnCount(columns);
  flex_->setRowCount(static_cast<int>(table.rows.size()));

  // Header row: the field names as the binding gives them, then the texts
  // of columns 0..10.
  QStringList headers;
  for (int c = 0; c < columns; ++c) {
    if (c < kProfileColumns) {
      headers << QString::fromUtf8(kHeaders[c]);
    } else {
      headers << Q(table.columns[static_cast<size_t>(c)]);
    }
  }
  flex_->setHorizontalHeaderLabels(headers);

  for (int r = 0; r < flex_->rowCount(); ++r) {
    const std::vector<std::string>& row = table.rows[static_cast<size_t>(r)];
    for (int c = 0; c < columns; ++c) {
      const std::string cell = c < static_cast<int>(row.size()) ? row[static_cast<size_t>(c)]
                                                                : std::string();
      auto* item = new QTableWidgetItem(Q(cell));
      item->setTextAlignment(kCellAlignment);
      flex_->setItem(r, c, item);
    }
  }

  for (int c = 0; c < columns; ++c) flex_->setColumnWidth(c, TwipsToPixelsX(kColumnTwips));
  flex_->setColumnWidth(0, TwipsToPixelsX(kFirstColumnTwips));

  // The grid's own initial current row: the first data row.
  if (flex_->rowCount() > 0) flex_->setCurrentCell(0, 0);
}

std::variant<ProfileCells, Refusal> GjForm::CurrentProfile() const {
  const int row = flex_->currentRow();
  if (flex_->rowCount() == 0 || row < 0 || row >= flex_->rowCount()) {
    return Refusal{"型材选择", "请先在“型材选择”的型材列表中选择一种型材!"};
  }
  ProfileCells cells;
  for (int c = 0; c < kProfileColumns; ++c) {
    const QTableWidgetItem* item = c < flex_->columnCount() ? flex_->item(row, c) : nullptr;
    cells[static_cast<size_t>(c)] = item ? S(item->text()) : std::string();
  }
  return cells;
}

void GjForm::Command1Click() {
  // The inputs as they stand; unusable ones are refused before the report
  // file is touched, and the window then stays as it was.
  const auto profile = CurrentProfile();
  if (const auto* refusal = std::get_if<Refusal>(&profile)) {
    ShowExclamation(this, Q(refusal->message));
    return;
  }
  const ProfileCells& cells = std::get<ProfileCells>(profile);
  const Checked<MemberReport> result =
      option1_->isChecked()
          ? RunVerticalMemberCheck(DesignWk, {S(text8_->text()), S(text9_->text()),
                                              S(text10_->text())},
                                   cells)
          : RunHorizontalMemberCheck(DesignWk, {S(text5_->text()), S(text6_->text()),
                                                S(text7_->text())},
                                     cells);
  if (const auto* refusal = std::get_if<Refusal>(&result)) {
    ShowExclamation(this, Q(refusal->message));
    return;
  }
  const MemberReport& report = std::get<MemberReport>(result);

  text1_->clear();
  std::string error;
  if (!WriteReportFile(MemberReportPath(), report.lines, &error)) {
    // The old report file is gone or incomplete: nothing to output.
    command3_->setEnabled(false);
    ShowExclamation(this, Q(error));
    return;
  }
  text1_->setPlainText(Q(report.resultBox).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  command3_->setEnabled(true);

  // All six boxes, whichever member kind was checked.
  const std::string settings = SettingsPath();
  bool saved = WriteIniValue(settings, kSection, "t1", S(text8_->text()));
  saved = WriteIniValue(settings, kSection, "t2", S(text9_->text())) && saved;
  saved = WriteIniValue(settings, kSection, "t3", S(text10_->text())) && saved;
  saved = WriteIniValue(settings, kSection, "t4", S(text5_->text())) && saved;
  saved = WriteIniValue(settings, kSection, "t5", S(text6_->text())) && saved;
  saved = WriteIniValue(settings, kSection, "t6", S(text7_->text())) && saved;
  if (!saved) {
    ShowExclamation(this, QStringLiteral("设置文件无法写入:") + Q(settings));
  }
}

void GjForm::Command2Click() {
  HideForm();
  if (mainForm_) mainForm_->ShowWindForm();
}

void GjForm::Command3Click() {
  std::string error;
  if (!ExportReportToWord(AppDirectory(), &error)) {
    ShowExclamation(this, QStringLiteral("计算书输出失败:") + Q(error));
    return;
  }
  ShowInformation(this, QStringLiteral("计算书输出成功!"));
}

void GjForm::Command4Click() { HideForm(); }

}  // namespace nq::ui
