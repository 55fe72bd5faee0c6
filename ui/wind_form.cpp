#include "ui/wind_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "calc/gb55001.h"
#include "calc/return_period.h"
#include "core/app_directory.h"
#include "core/ini_file.h"
#include "core/report_writer.h"
#include "data/database.h"
#include "export/project_info.h"
#include "export/report_records.h"
#include "project/type_fields.h"
#include "ui/form_controls.h"
#include "ui/main_form.h"

namespace nq::ui {

namespace {

// The settings section of the remembered inputs.
constexpr const char* kSection = "wind";
// The settings key of the code edition, "GB 55001-2021", "GB50009-2012"
// or "GB50009-2001".
constexpr const char* kEditionKey = "edition";
// The settings key of the safety class of GB 55001-2021.
constexpr const char* kSafetyClassKey = "safety_class";

// The frames' height and the window's, in twips.
constexpr int kFrameHeight = 5400;
constexpr int kClientHeight = 240 + kFrameHeight + 105 + 375 + 150;

// The editions in the order of the list: the one required today first.
constexpr calc::CodeEdition kListedEditions[] = {calc::CodeEdition::Gb55001, calc::CodeEdition::Gb2012,
                                                 calc::CodeEdition::Gb2001};

QString EditionCaption(calc::CodeEdition edition) { return Caption(calc::EditionName(edition)); }

// A label with a fixed box and blue, wrapped text.
QLabel* MakeNoteLabel(QWidget* parent, const char* name, const char* caption, int left, int top,
                      int width, int height) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetTextColour(label, kBlue);
  PlaceTwips(label, left, top, width, height);
  // A face with a taller line than 宋体 needs more room for two lines.
  const int needed = label->heightForWidth(label->width());
  if (needed > label->height()) label->resize(label->width(), needed);
  return label;
}

// A unit caption in "宋体" 10.5 pt.
QLabel* MakeUnitLabel(QWidget* parent, const char* name, const char* caption, int left, int top) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(SongTiFont());
  PlaceTwipsAutoSize(label, left, top);
  return label;
}

// Clears the list and sets it to `entries`, with the entry `pick` shown as
// the box's text (-1: the text stays empty).
void FillCombo(QComboBox* combo, const QStringList& entries, int pick) {
  EmptyCombo(combo);
  combo->addItems(entries);
  combo->setCurrentIndex(pick);
  if (pick < 0) combo->clearEditText();
}

// A list's entries in order.
QStringList ListEntries(const QComboBox* combo) {
  QStringList entries;
  for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
  return entries;
}

// The entry of `text` picked in a pick-only list. A text the list does not
// hold (a project's type, or a pick of another edition) is kept as an
// extra entry at the end, marked as not offered, so that the calculation
// refuses it by name instead of the box changing the design silently; it
// goes when the user picks another entry or the list is filled anew.
constexpr int kUnlistedRole = Qt::UserRole + 1;
void ShowPick(QComboBox* list, const QString& text) {
  for (int i = list->count() - 1; i >= 0; --i) {
    if (list->itemData(i, kUnlistedRole).toBool() && list->itemText(i) != text) list->removeItem(i);
  }
  int found = list->findText(text);
  if (found < 0 && !text.isEmpty()) {
    list->addItem(text);
    found = list->count() - 1;
    list->setItemData(found, true, kUnlistedRole);
    list->setItemData(found, QStringLiteral("列表中没有此项(来自所载入的窗型或另一规范版本)"), Qt::ToolTipRole);
  }
  list->setCurrentIndex(found);
}

// The user picked an entry: an unlisted one that is no longer shown goes.
void DropUnlisted(QComboBox* list) {
  for (int i = list->count() - 1; i >= 0; --i) {
    if (i != list->currentIndex() && list->itemData(i, kUnlistedRole).toBool()) list->removeItem(i);
  }
}

bool IsFlat(const QComboBox* topography) {
  return topography->currentText() == Caption(calc::TopographyName(calc::Topography::Flat));
}

}  // namespace

WindForm::WindForm(MainForm* mainForm, DesignSession& session, QWidget* parent)
    : ChildForm(parent), mainForm_(mainForm), session_(session) {
  setObjectName(QStringLiteral("WindForm"));
  setWindowTitle(QStringLiteral("参数设定与玻璃校核"));
  // As tall as the result box needs to show the longest short result (GB
  // 55001-2021, insulating glass: ten lines) without scrolling.
  SetFormSizeTwips(SizeKind::Client, 16095, kClientHeight);

  // Basic parameters.
  QGroupBox* frame1 = MakeFrame(this, "Frame1", "基本参数", 240, 240, 3855, kFrameHeight);
  MakeLabel(frame1, "Label1", "地区选择", 240, 420);
  // The province narrows the region list; it is picked, never typed.
  provinceCombo_ = MakeCombo(frame1, "ComboProvince", 1200, 360, 855, 300);
  provinceCombo_->setEditable(false);
  provinceCombo_->setToolTip(QStringLiteral("省份"));
  regionCombo_ = MakeCombo(frame1, "Combo1", 2115, 360, 1620, 300);
  pressureLabel_ = MakeLabel(frame1, "Label2", "基本风压", 240, 780);
  pressureEdit_ = MakeText(frame1, "Text1", 1200, 720, 975, 300);
  MakeUnitLabel(frame1, "Label20", "N/m^2", 2280, 765);
  // The note has a line of its own under the pressure box: beside it, it
  // would run out of the frame.
  regionNote_ = new QLabel(QStringLiteral("库中无此地区"), frame1);
  regionNote_->setObjectName(QStringLiteral("RegionNote"));
  regionNote_->setToolTip(QStringLiteral("数据库中没有这个地区:请自行填写它的基本风压"));
  SetTextColour(regionNote_, kFailedRed);
  PlaceTwipsAutoSize(regionNote_, 1200, 1050);
  regionNote_->hide();
  MakeLabel(frame1, "Label3", "地面类型", 240, 1440);
  // The terrain box, as wide as the pressure box, shares its row with the
  // return period whose pressure fills Text1 (2012 edition).
  terrainCombo_ = MakeCombo(frame1, "Combo2", 1200, 1380, 975, 300);
  returnPeriodCombo_ = MakeCombo(frame1, "ComboReturnPeriod", 2280, 1380, 1455, 300);
  returnPeriodCombo_->setToolTip(QStringLiteral("重现期"));
  MakeNoteLabel(frame1, "Label4", "A类指近海海面和海岛、海岸及沙漠地区;", 240, 1740, 3255, 255);
  MakeNoteLabel(frame1, "Label5", "B类指田野、乡村、丛林、丘陵以及房屋比较稀疏的乡镇和城市郊区;",
                240, 1980, 3375, 375);
  MakeNoteLabel(frame1, "Label6", "C类指有密集建筑群的城市市区;", 240, 2460, 3255, 255);
  MakeNoteLabel(frame1, "Label7", "D类指有密集建筑群且房屋较高的城市市区;", 240, 2700, 3495,
                255);
  MakeLabel(frame1, "Label8", "体型系数", 240, 3120);
  shapeEdit_ = MakeText(frame1, "Text2", 1200, 3060, 1815, 300);
  MakeLabel(frame1, "Label9", "计算处标高", 240, 3480);
  heightEdit_ = MakeText(frame1, "Text3", 1200, 3420, 1575, 300);
  MakeUnitLabel(frame1, "Label10", "m", 2880, 3465);
  // Each minimum box names its basis under it: 0.75 kN/m^2 is no code's
  // (a rule of the first version, ticked by default), 1.0 kN/m^2 the
  // least wind load of a curtain wall by JGJ 102-2003.
  min075Check_ = new QCheckBox(QStringLiteral("小于750N/m^2时,按750N/m^2取"), frame1);
  min075Check_->setObjectName(QStringLiteral("Check1"));
  min075Check_->setChecked(true);
  min075Check_->setToolTip(QStringLiteral("Wk小于0.75kN/m^2时按0.75kN/m^2计算:本程序第一版的规定,非规范条文"));
  PlaceTwips(min075Check_, 240, 3840, 3495, 300);
  MakeNoteLabel(frame1, "Check1Basis", "本程序第一版的规定,非规范条文", 540, 4140, 3195, 255);
  min100Check_ = new QCheckBox(QStringLiteral("小于1000N/m^2时,按1000N/m^2取"), frame1);
  min100Check_->setObjectName(QStringLiteral("Check2"));
  min100Check_->setChecked(false);
  min100Check_->setToolTip(
      QStringLiteral("Wk小于1.0kN/m^2时按1.0kN/m^2计算:JGJ 102-2003 第5.3.2条对幕墙风荷载标准值的规定"));
  PlaceTwips(min100Check_, 240, 4440, 3495, 300);
  MakeNoteLabel(frame1, "Check2Basis", "JGJ 102-2003 第5.3.2条(幕墙)", 540, 4740, 3195, 255);

  // Glass parameters.
  QGroupBox* frame2 = MakeFrame(this, "Frame2", "玻璃参数", 4320, 240, 5055, 2415);
  MakeLabel(frame2, "Label11", "玻璃类别", 360, 360);
  glassCategoryCombo_ = MakeCombo(frame2, "Combo3", 1200, 360, 1935, 300);
  MakeLabel(frame2, "Label12", "玻璃宽", 360, 780);
  glassWidthEdit_ = MakeText(frame2, "Text4", 1200, 720, 855, 300);
  MakeUnitLabel(frame2, "Label14", "mm", 2160, 765);
  MakeLabel(frame2, "Label13", "玻璃高", 2640, 780);
  glassHeightEdit_ = MakeText(frame2, "Text5", 3240, 720, 855, 300);
  MakeUnitLabel(frame2, "Label15", "mm", 4200, 765);

  QGroupBox* frame4 = MakeFrame(frame2, "Frame4", "外片", 120, 1200, 2415, 1095);
  MakeLabel(frame4, "Label16", "玻璃种类", 120, 263);
  outerTypeCombo_ = MakeCombo(frame4, "Combo4", 960, 240, 1215, 300);
  MakeLabel(frame4, "Label17", "玻璃厚度", 120, 623);
  outerThicknessCombo_ = MakeCombo(frame4, "Combo5", 960, 600, 1215, 300);

  innerPaneFrame_ = MakeFrame(frame2, "Frame5", "内片", 2640, 1200, 2295, 1095);
  MakeLabel(innerPaneFrame_, "Label18", "玻璃种类", 120, 300);
  innerTypeCombo_ = MakeCombo(innerPaneFrame_, "Combo6", 960, 240, 1215, 300);
  MakeLabel(innerPaneFrame_, "Label19", "玻璃厚度", 120, 660);
  innerThicknessCombo_ = MakeCombo(innerPaneFrame_, "Combo7", 960, 600, 1215, 300);
  // The glass is picked, never typed: a typed "5" could be a thickness no
  // strength table holds, and a misspelt type would be refused late.
  for (QComboBox* list : GlassLists()) list->setEditable(false);

  // Result.
  QGroupBox* frame3 = MakeFrame(this, "Frame3", "计算结果", 4320, 2760, 5055, kFrameHeight - 2520);
  resultBox_ = MakeResultBox(frame3, "Text6", 120, 360, 4815, kFrameHeight - 2520 - 480);

  // The code edition and the inputs of GB50009-2012.
  QGroupBox* frame6 = MakeFrame(this, "Frame6", "规范版本", 9600, 240, 2895, kFrameHeight);
  MakeLabel(frame6, "Label21", "规范版本", 120, 420);
  editionCombo_ = MakeCombo(frame6, "Combo8", 1080, 360, 1695, 300);
  editionCombo_->setEditable(false);
  MakeLabel(frame6, "Label22", "局部体型", 120, 900);
  shapePickCombo_ = MakeCombo(frame6, "Combo9", 1080, 840, 1695, 300);
  shapePickCombo_->setEditable(false);
  shapePickCombo_->setToolTip(QStringLiteral("填入体型系数框的局部体型系数μsl"));
  internalPressureCheck_ = new QCheckBox(QStringLiteral("计入内压 ±0.2"), frame6);
  internalPressureCheck_->setObjectName(QStringLiteral("Check3"));
  internalPressureCheck_->setChecked(true);
  PlaceTwips(internalPressureCheck_, 120, 1320, 2655, 300);
  // Under the editions that load by GB50009-2012 only: by 2001 the box
  // holds μs as a magnitude.
  shapeHint_ = MakeNoteLabel(frame6, "Label23",
                "GB50009-2012: 体型系数框填写门窗所在区域的局部体型系数μsl(负压为负值);"
                "墙角边宽度为E/5,E取2H与迎风宽度B中的较小者。",
                120, 1740, 2655, 1095);

  // The inputs of GB 55001-2021: the design factors, then what the
  // safety-glass rules go by.
  frame55001_ = MakeFrame(this, "Frame7", "GB 55001-2021", 12720, 240, 3135, kFrameHeight);
  MakeLabel(frame55001_, "Label24", "安全等级", 120, 420);
  safetyClassCombo_ = MakeCombo(frame55001_, "safetyClassCombo", 1500, 360, 1155, 300);
  safetyClassCombo_->setEditable(false);
  safetyClassCombo_->setToolTip(QStringLiteral("结构重要性系数γ0:一级 1.1,二级 1.0(GB 55001-2021 第3.1.12条)"));
  MakeLabel(frame55001_, "Label25", "地形", 120, 840);
  topographyCombo_ = MakeCombo(frame55001_, "topographyCombo", 1500, 780, 1515, 300);
  topographyCombo_->setEditable(false);
  MakeLabel(frame55001_, "Label26", "地形修正系数η", 120, 1260);
  etaEdit_ = MakeText(frame55001_, "etaEdit", 1500, 1200, 1155, 300);
  etaEdit_->setToolTip(QStringLiteral("山峰山坡不小于1.0,山间盆地谷地不小于0.75,谷口山口不小于1.20"
                                      "(GB 55001-2021 第4.6.6条)"));
  MakeLabel(frame55001_, "Label27", "开启方式", 120, 1680);
  openingCombo_ = MakeCombo(frame55001_, "openingCombo", 1500, 1620, 1155, 300);
  openingCombo_->setEditable(false);
  MakeLabel(frame55001_, "Label28", "玻璃底边离地", 120, 2100);
  sillEdit_ = MakeText(frame55001_, "sillEdit", 1500, 2040, 1155, 300);
  sillEdit_->setToolTip(QStringLiteral("玻璃底边到室内地面的高度"));
  MakeUnitLabel(frame55001_, "Label29", "mm", 2715, 2085);
  MakeLabel(frame55001_, "Label30", "建筑层数", 120, 2520);
  storeysEdit_ = MakeText(frame55001_, "storeysEdit", 1500, 2460, 465, 300);
  storeysEdit_->setReadOnly(true);
  storeysEdit_->setToolTip(QStringLiteral("工程信息中的建筑层数"));
  projectInfoButton_ = MakeButton(frame55001_, "ProjectInfoButton", "工程信息", 2025, 2445, 990, 330);
  projectInfoButton_->setToolTip(QStringLiteral("在“工程信息”中填写建筑层数"));
  MakeNoteLabel(frame55001_, "Label31",
                "强度计算取γw=1.5并乘γ0;安全玻璃按建筑层数、开启方式、玻璃底边离地和玻璃面积校核。",
                120, 2940, 2895, 1095);

  constexpr int kButtonTop = 240 + kFrameHeight + 105;
  calculateButton_ = MakeButton(this, "Command1", "计 算", 6240, kButtonTop, 975, 375);
  nextButton_ = MakeButton(this, "Command2", "下一步", 7320, kButtonTop, 975, 375);
  closeButton_ = MakeButton(this, "Command3", "关 闭", 8400, kButtonTop, 855, 375);
  saveToProjectButton_ = MakeButton(this, "SaveToProjectButton", "保存到项目", 9600, kButtonTop, 1335, 375);

  // Each caption in the middle of its box's height (the label's own
  // height depends on the face).
  const char* const leveled[][2] = {
      {"Label1", "ComboProvince"}, {"Label2", "Text1"},    {"Label20", "Text1"},
      {"Label3", "Combo2"},        {"Label8", "Text2"},    {"Label9", "Text3"},
      {"Label10", "Text3"},        {"Label11", "Combo3"},  {"Label12", "Text4"},
      {"Label14", "Text4"},        {"Label13", "Text5"},   {"Label15", "Text5"},
      {"Label16", "Combo4"},       {"Label17", "Combo5"},  {"Label18", "Combo6"},
      {"Label19", "Combo7"},       {"Label21", "Combo8"},  {"Label22", "Combo9"},
      {"Label24", "safetyClassCombo"}, {"Label25", "topographyCombo"}, {"Label26", "etaEdit"},
      {"Label27", "openingCombo"}, {"Label28", "sillEdit"}, {"Label29", "sillEdit"},
      {"Label30", "storeysEdit"}};
  for (const auto& pair : leveled) {
    auto* label = findChild<QLabel*>(QString::fromLatin1(pair[0]));
    auto* box = findChild<QWidget*>(QString::fromLatin1(pair[1]));
    if (label && box) label->move(label->x(), box->y() + (box->height() - label->height()) / 2);
  }
  saveToProjectButton_->hide();

  // Type-ahead: any part of a region's name finds it.
  auto* regionFinder = new QCompleter(regionCombo_->model(), regionCombo_);
  regionFinder->setFilterMode(Qt::MatchContains);
  regionFinder->setCaseSensitivity(Qt::CaseInsensitive);
  regionFinder->setCompletionMode(QCompleter::PopupCompletion);
  regionCombo_->setCompleter(regionFinder);
  connect(regionFinder, qOverload<const QString&>(&QCompleter::activated), this,
          [this](const QString& region) {
            regionCombo_->setCurrentIndex(regionCombo_->findText(region));
            regionCombo_->setEditText(region);
            onRegionPicked();
          });
  connect(regionCombo_->lineEdit(), &QLineEdit::textEdited, this, [this] { onRegionTyped(); });

  // The code edition first (it decides which boxes take input), then the
  // reading order, then the buttons; the result box is left out.
  ChainTabOrder({editionCombo_, provinceCombo_, regionCombo_, pressureEdit_, terrainCombo_, returnPeriodCombo_,
                 shapeEdit_, heightEdit_,
                 min075Check_, min100Check_, glassCategoryCombo_, glassWidthEdit_,
                 glassHeightEdit_, outerTypeCombo_, outerThicknessCombo_, innerTypeCombo_,
                 innerThicknessCombo_, shapePickCombo_, internalPressureCheck_,
                 safetyClassCombo_, topographyCombo_, etaEdit_, openingCombo_, sillEdit_,
                 projectInfoButton_, calculateButton_, nextButton_, closeButton_});
  SetDefaultButton(calculateButton_);
  SetCancelButton(closeButton_);

  // A pick from the list, not typing and not a text set by the program.
  connect(provinceCombo_, &QComboBox::activated, this, [this](int) { onProvincePicked(); });
  connect(regionCombo_, &QComboBox::activated, this, [this](int) { onRegionPicked(); });
  connect(returnPeriodCombo_, &QComboBox::activated, this, [this](int) { onReturnPeriodChanged(); });
  connect(returnPeriodCombo_->lineEdit(), &QLineEdit::editingFinished, this,
          [this] { onReturnPeriodChanged(); });
  connect(glassCategoryCombo_, &QComboBox::activated, this,
          [this](int) { onGlassCategoryPicked(); });
  for (QComboBox* list : GlassLists()) {
    connect(list, &QComboBox::activated, this, [list](int) { DropUnlisted(list); });
  }
  connect(editionCombo_, &QComboBox::activated, this, [this](int) { onEditionPicked(); });
  connect(shapePickCombo_, &QComboBox::activated, this, [this](int) { onShapePicked(); });
  connect(safetyClassCombo_, &QComboBox::activated, this, [this](int) { onSafetyClassPicked(); });
  connect(topographyCombo_, &QComboBox::activated, this, [this](int) { onTopographyPicked(); });
  connect(projectInfoButton_, &QPushButton::clicked, this, [this] {
    if (mainForm_) mainForm_->ShowProjectForm();
  });
  connect(calculateButton_, &QPushButton::clicked, this, [this] { onCalculate(); });
  connect(nextButton_, &QPushButton::clicked, this, [this] { onNext(); });
  connect(closeButton_, &QPushButton::clicked, this, [this] { onClose(); });
  connect(saveToProjectButton_, &QPushButton::clicked, this, [this] { onSaveToProject(); });
}

void WindForm::Load() {
  // 1. Every text box emptied, every drop-down list cleared.
  EmptyBoxes(this);
  resultBox_->clear();

  // 2. Terrain classes.
  FillCombo(terrainCombo_, {QStringLiteral("A类"), QStringLiteral("B类"), QStringLiteral("C类"),
                      QStringLiteral("D类")},
            2);

  // 3. Remembered shape coefficient and height.
  RecallBoxes(kSection, {{"tx", shapeEdit_}, {"bg", heightEdit_}});

  // 4.-5. The province filter ("全部" and the provinces) and the region
  // list from the database; a database that cannot be opened leaves the
  // lists empty and the window usable.
  provinceCombo_->addItem(QStringLiteral("全部"));
  std::vector<std::string> regions;
  if (OpenDatabaseForForm(this)) {
    if (auto provinces = db::ListProvinces(); provinces) {
      for (const std::string& province : *provinces.value) provinceCombo_->addItem(Q(province));
    }
    if (auto listed = db::ListRegions(); !listed) {
      ShowExclamation(this, Q(listed.error));
    } else {
      regions = std::move(*listed.value);
    }
  }
  provinceCombo_->setCurrentIndex(0);
  QStringList periods;
  for (int years : calc::kOfferedReturnPeriods) periods << Q(calc::ReturnPeriodCaption(years));
  FillCombo(returnPeriodCombo_, periods, static_cast<int>(periods.indexOf(Q(calc::ReturnPeriodCaption(50)))));
  SetEdition(edition_);
  for (const std::string& region : regions) regionCombo_->addItem(Q(region));
  // 6. The remembered region, else (two or more regions) the first one,
  // picked as if by the user.
  const QString region = Q(ReadIniValue(SettingsPath(), kSection, "fcity"));
  if (!region.isEmpty()) {
    regionCombo_->setCurrentIndex(regionCombo_->findText(region));
    regionCombo_->setEditText(region);
    onRegionTyped();
  } else if (regions.size() > 1) {
    regionCombo_->setCurrentIndex(0);
    onRegionPicked();
  } else {
    regionCombo_->setCurrentIndex(-1);
    regionCombo_->clearEditText();
  }

  // 7. Glass categories.
  FillCombo(glassCategoryCombo_, {QStringLiteral("单片玻璃"), QStringLiteral("中空玻璃"),
                      QStringLiteral("夹层玻璃")},
            1);

  // 8. Remembered glass size.
  RecallBoxes(kSection, {{"w", glassWidthEdit_}, {"h", glassHeightEdit_}});

  // 9. Pane types and thicknesses (浮法玻璃, 5 mm), as the edition below
  // lists them.
  FillCombo(outerTypeCombo_, {QStringLiteral("浮法玻璃")}, 0);
  FillCombo(innerTypeCombo_, {QStringLiteral("浮法玻璃")}, 0);
  FillCombo(outerThicknessCombo_, {QStringLiteral("5")}, 0);
  FillCombo(innerThicknessCombo_, {QStringLiteral("5")}, 0);

  // The inputs of GB 55001-2021: the safety class as last picked (二级
  // at first), flat land, and no opening or sill until they are given.
  QStringList classes, topographies, openings;
  for (calc::SafetyClass c : {calc::SafetyClass::First, calc::SafetyClass::Second}) {
    classes << Caption(calc::SafetyClassName(c));
  }
  for (calc::Topography t : {calc::Topography::Flat, calc::Topography::HillTop, calc::Topography::Basin,
                             calc::Topography::Gorge}) {
    topographies << Caption(calc::TopographyName(t));
  }
  for (calc::OpeningKind k : {calc::OpeningKind::Fixed, calc::OpeningKind::SideHungIn,
                              calc::OpeningKind::SideHungOut, calc::OpeningKind::Sliding,
                              calc::OpeningKind::TopHung, calc::OpeningKind::TiltIn}) {
    openings << Caption(calc::OpeningKindName(k));
  }
  FillCombo(safetyClassCombo_, classes, 1);
  RecallChoice(kSection, kSafetyClassKey, safetyClassCombo_, 1);
  FillCombo(topographyCombo_, topographies, 0);
  FillCombo(openingCombo_, openings, -1);
  RecallBoxes(kSection, {{"eta", etaEdit_}, {"sill", sillEdit_}});
  RefreshStoreys();

  // The code edition as last picked (GB 55001-2021 when none is
  // remembered) and the picks of the local shape coefficient.
  QStringList editions;
  for (calc::CodeEdition e : kListedEditions) editions << EditionCaption(e);
  FillCombo(editionCombo_, editions, 0);
  RecallChoice(kSection, kEditionKey, editionCombo_, 0);
  FillCombo(shapePickCombo_, {QStringLiteral("迎风面 1.0"), QStringLiteral("侧墙 -1.0"),
                              QStringLiteral("墙角边 -1.4")},
            -1);
  SetEdition(calc::EditionOf(S(editionCombo_->currentText())).value_or(calc::CodeEdition::Gb55001));

  // The remembered picks that are entries of their lists; the inner pane
  // follows the category, η the topography.
  for (const RememberedPick& pick : RememberedPicks()) {
    if (pick.list != regionCombo_) {
      RecallChoice(kSection, pick.key, pick.list, pick.list->currentIndex());
    }
  }
  onGlassCategoryPicked();
  UpdateEtaBox();

  // 10. No member window before a calculation.
  nextButton_->setEnabled(false);
}

void WindForm::onProvincePicked() {
  // "全部" lists every region, a province its own ones.
  auto listed = provinceCombo_->currentIndex() <= 0
                    ? db::ListRegions()
                    : db::ListRegionsOfProvince(S(provinceCombo_->currentText()));
  if (!listed) {
    ShowExclamation(this, Q(listed.error));
    return;
  }
  ShowRegions(*listed.value);
}

void WindForm::ShowRegions(const std::vector<std::string>& regions) {
  EmptyCombo(regionCombo_);
  for (const std::string& region : regions) regionCombo_->addItem(Q(region));
  if (regions.empty()) return;
  regionCombo_->setCurrentIndex(0);
  onRegionPicked();
}

void WindForm::onRegionPicked() {
  regionNote_->hide();
  FillPressure();
}

void WindForm::onReturnPeriodChanged() {
  if (regionCombo_->currentText().isEmpty()) return;
  FillPressure();
}

std::string WindForm::ReturnPeriodText() const {
  if (!calc::LoadsBy2012(edition_)) return "50";
  const std::string text = S(returnPeriodCombo_->currentText());
  // "30年一遇" as the number of years; a text that is none goes on as it is,
  // for the calculation to refuse.
  const Result<int> years = calc::ReadReturnPeriod(text);
  return years ? std::to_string(*years.value) : text;
}

bool WindForm::FillPressure() {
  const std::string region = S(regionCombo_->currentText());
  const std::string periodText = ReturnPeriodText();
  if (periodText == "50") {
    // The table's own 50-year value, the third column, as it is stored.
    auto pressure = db::RegionPressure(region);
    if (!pressure) {
      ShowExclamation(this, Q(pressure.error));
      return false;
    }
    if (!pressure.value->has_value()) return false;
    pressureEdit_->setText(Q(**pressure.value));
    return true;
  }
  const Result<int> years = calc::ReadReturnPeriod(periodText);
  if (!Accepted(this, years)) return false;
  auto found = db::FindRegion(region);
  if (!found) {
    ShowExclamation(this, Q(found.error));
    return false;
  }
  if (!found.value->has_value()) return false;
  const db::RegionRow& row = **found.value;
  const Result<double> pressure = calc::PressureOfReturnPeriod(
      *years.value, calc::StationPressuresOf(row.w10, row.w50, row.w100), region);
  const double* value = Accepted(this, pressure);
  if (!value) return false;
  pressureEdit_->setText(Q(calc::PressureBoxText(*value)));
  return true;
}

void WindForm::SetEdition(calc::CodeEdition edition) {
  const bool was2012 = calc::LoadsBy2012(edition_);
  const std::string before = ReturnPeriodText();
  edition_ = edition;
  const bool is2012 = calc::LoadsBy2012(edition_);
  returnPeriodCombo_->setEnabled(is2012);
  editionCombo_->setCurrentIndex(editionCombo_->findText(EditionCaption(edition_)));
  shapePickCombo_->setEnabled(is2012);
  internalPressureCheck_->setEnabled(is2012);
  shapeHint_->setVisible(is2012);
  frame55001_->setEnabled(edition_ == calc::CodeEdition::Gb55001);
  FillPaneLists();
  if (!is2012) {
    returnPeriodCombo_->setCurrentIndex(returnPeriodCombo_->findText(Q(calc::ReturnPeriodCaption(50))));
  }
  // Back to 2001 from another period: the box takes the 50-year value.
  if (was2012 && !is2012 && before != "50" && !regionCombo_->currentText().isEmpty()) {
    FillPressure();
  }
}

void WindForm::onEditionPicked() {
  SetEdition(calc::EditionOf(S(editionCombo_->currentText())).value_or(calc::CodeEdition::Gb55001));
  RememberChoice(this, kSection, kEditionKey, editionCombo_);
}

void WindForm::FillPaneLists() {
  // 半钢化玻璃 and the thicker panes have their strengths by JGJ 102-2003,
  // which the 2001 edition's glass check does not know.
  const bool more = calc::LoadsBy2012(edition_);
  QStringList types = {QStringLiteral("浮法玻璃")};
  if (more) types << QStringLiteral("半钢化玻璃");
  types << QStringLiteral("钢化玻璃");
  QStringList thicknesses = {QStringLiteral("4"), QStringLiteral("5"),  QStringLiteral("6"),
                             QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12")};
  if (more) thicknesses << QStringLiteral("15") << QStringLiteral("19");
  const auto refill = [](QComboBox* list, const QStringList& entries) {
    if (ListEntries(list) == entries) return;
    const QString text = list->currentText();
    FillCombo(list, entries, -1);
    ShowPick(list, text);
  };
  for (QComboBox* list : {outerTypeCombo_, innerTypeCombo_}) refill(list, types);
  for (QComboBox* list : {outerThicknessCombo_, innerThicknessCombo_}) refill(list, thicknesses);
}

std::vector<QComboBox*> WindForm::GlassLists() const {
  return {glassCategoryCombo_, outerTypeCombo_, outerThicknessCombo_, innerTypeCombo_,
          innerThicknessCombo_};
}

void WindForm::onSafetyClassPicked() { RememberChoice(this, kSection, kSafetyClassKey, safetyClassCombo_); }

void WindForm::onTopographyPicked() {
  if (IsFlat(topographyCombo_)) etaEdit_->clear();
  UpdateEtaBox();
}

void WindForm::UpdateEtaBox() {
  // Flat land takes η = 1.0; the other topographies have it typed.
  const bool flat = IsFlat(topographyCombo_);
  etaEdit_->setEnabled(!flat);
  etaEdit_->setPlaceholderText(flat ? QStringLiteral("1.0") : QString());
}

void WindForm::RefreshStoreys() {
  const std::string storeys =
      mainForm_ ? mainForm_->BuildingStoreys() : exportdoc::ReadProjectInfo(SettingsPath()).storeys;
  storeysEdit_->setText(Q(storeys));
}

void WindForm::onShapePicked() {
  // "墙角边 -1.4": the number after the blank.
  const QString pick = shapePickCombo_->currentText();
  shapeEdit_->setText(pick.mid(pick.lastIndexOf(QLatin1Char(' ')) + 1));
}

void WindForm::onRegionTyped() {
  const QString region = regionCombo_->currentText().trimmed();
  if (regionCombo_->findText(region) >= 0) {
    onRegionPicked();
    return;
  }
  // Not a region of the database: no pressure of another region stays.
  pressureEdit_->clear();
  regionNote_->setVisible(!region.isEmpty());
}

std::vector<WindForm::RememberedPick> WindForm::RememberedPicks() const {
  return {{"fcity", regionCombo_},
          {"terrain", terrainCombo_},
          {"category", glassCategoryCombo_},
          {"outer_type", outerTypeCombo_},
          {"inner_type", innerTypeCombo_},
          {"topography", topographyCombo_},
          {"opening", openingCombo_},
          {"outer_thickness", outerThicknessCombo_},
          {"inner_thickness", innerThicknessCombo_}};
}

std::vector<FieldBinding> WindForm::FieldBoxes() const {
  return {{"region", regionCombo_},
          {"pressure", pressureEdit_},
          {"terrain", terrainCombo_},
          {"shape", shapeEdit_},
          {"height", heightEdit_},
          {"glass", glassCategoryCombo_},
          {"width", glassWidthEdit_},
          {"glass-height", glassHeightEdit_},
          {"outer-type", outerTypeCombo_},
          {"outer-thickness", outerThicknessCombo_},
          {"inner-type", innerTypeCombo_},
          {"inner-thickness", innerThicknessCombo_},
          {"min075", min075Check_},
          {"min100", min100Check_},
          {"internal", internalPressureCheck_},
          {"safety-class", safetyClassCombo_},
          {"topography", topographyCombo_},
          {"eta", etaEdit_},
          {"opening", openingCombo_},
          {"sill", sillEdit_}};
}

std::vector<FieldBox> WindForm::RefusedBoxes() const {
  // A refusal names a box by the field's label.
  std::vector<FieldBox> boxes;
  for (const FieldBinding& b : FieldBoxes()) {
    const project::DesignField* f = project::FindDesignField(b.key);
    if (f && f->kind == project::FieldKind::kText) boxes.push_back({f->labels[0].data(), b.box});
  }
  boxes.push_back({project::FindDesignField("return-period")->labels[0].data(), returnPeriodCombo_});
  boxes.push_back({project::FindDesignField("storeys")->labels[0].data(), storeysEdit_});
  return boxes;
}

void WindForm::onGlassCategoryPicked() {
  innerPaneFrame_->setEnabled(glassCategoryCombo_->currentText() != QStringLiteral("单片玻璃"));
}

calc::Design WindForm::ReadDesign() const {
  calc::Design design;
  design.edition = std::string(calc::EditionYear(edition_));
  ReadDesignFields(FieldBoxes(), design);
  design.wind.returnPeriod = ReturnPeriodText();
  // η is typed on hills, basins and gorges only (the box is empty on flat
  // land); the storeys are the building's, of the project information.
  if (IsFlat(topographyCombo_)) design.wind.eta.clear();
  design.storeys = S(storeysEdit_->text());
  return design;
}

calc::WindGlassInput WindForm::ReadInput() const {
  calc::WindGlassInput input = *calc::WindGlassInputOf(ReadDesign());
  input.pressureField = S(pressureLabel_->text());
  return input;
}

void WindForm::onCalculate() {
  ClearRefusalMarks(this);
  // Unusable input is refused before the report file is touched; the old
  // result goes, and no member check goes on from it.
  const Result<calc::WindGlassReport> result = calc::RunWindGlass(ReadInput());
  if (!result) {
    resultBox_->clear();
    nextButton_->setEnabled(false);
    session_.windRefused = true;
  }
  const calc::WindGlassReport* report = Accepted(this, result, RefusedBoxes());
  if (!report) return;

  if (const Status saved = exportdoc::SaveWindGlassRun(TempFolderPath(), *report); !saved) {
    // The old report stays as it was, but it is not the one of these
    // inputs: no member check goes on from it.
    nextButton_->setEnabled(false);
    session_.windRefused = true;
    ShowExclamation(this, Q(saved.error));
    return;
  }
  session_.RecordWindGlass(*report);
  ShowResultText(resultBox_, report->resultBox);
  nextButton_->setEnabled(true);
  if (mainForm_) mainForm_->UpdateReportActions();

  // The four boxes, then the picks.
  std::vector<RememberedText> texts = {{"tx", shapeEdit_->text()},
                                       {"bg", heightEdit_->text()},
                                       {"w", glassWidthEdit_->text()},
                                       {"h", glassHeightEdit_->text()}};
  texts.push_back({"eta", etaEdit_->text()});
  texts.push_back({"sill", sillEdit_->text()});
  for (const RememberedPick& pick : RememberedPicks()) {
    texts.push_back({pick.key, pick.list->currentText()});
  }
  RememberTexts(this, kSection, texts);
}

void WindForm::ShowDesign(const calc::Design& design) {
  SetEdition(calc::EditionOfDesign(design).value_or(calc::CodeEdition::Gb2001));
  const int period = std::atoi(design.wind.returnPeriod.c_str());
  if (calc::LoadsBy2012(edition_) && period > 0) {
    returnPeriodCombo_->setCurrentText(Q(calc::ReturnPeriodCaption(period)));
  }
  ShowDesignFields(FieldBoxes(), design);
  // A glass text the lists do not offer is shown as it is, for the
  // calculation to refuse by name.
  const std::vector<QComboBox*> glassLists = GlassLists();
  for (const FieldBinding& b : FieldBoxes()) {
    auto* list = qobject_cast<QComboBox*>(b.box);
    if (!list || std::find(glassLists.begin(), glassLists.end(), list) == glassLists.end()) continue;
    if (const project::DesignField* f = project::FindDesignField(b.key)) ShowPick(list, Q(f->Text(design)));
  }
  onGlassCategoryPicked();
  UpdateEtaBox();
  RefreshStoreys();
  resultBox_->clear();
}

void WindForm::TakeDesign(calc::Design& design) const {
  const calc::Design read = ReadDesign();
  design.edition = read.edition;
  design.wind = read.wind;
  design.glass = read.glass;
}

void WindForm::ShowSaveToProject(bool shown) { saveToProjectButton_->setVisible(shown); }

void WindForm::onSaveToProject() {
  if (mainForm_) mainForm_->SaveWindToProject();
}

void WindForm::onNext() {
  HideForm();
  if (mainForm_) mainForm_->ShowMemberFormCentred();
}

void WindForm::onClose() { HideForm(); }

}  // namespace nq::ui
