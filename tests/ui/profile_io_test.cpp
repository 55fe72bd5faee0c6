// The profile editor's 导 入, 导 出 and 截面计算: a CSV file written and read
// back through the window, the question before existing profiles are
// updated, refused files, and the section calculator's 填 入.
#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>

#include "data/database.h"
#include "ui/main_form.h"
#include "ui/profile_editor_form.h"
#include "ui/section_dialog.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;

namespace {

// The header row that an export must start with and that the import files here begin with: eleven
// columns, ended by CRLF. The data rows written below stop after the tenth value, leaving 材质 off,
// and good rows still import that way.
constexpr const char kHeader[] =
    "材料类别,材料系列,材料代号,弹性模量(N/mm^2),强度设计值(N/mm^2),X轴惯性矩(cm^4),"
    "X轴抵抗矩(cm^3),剪力设计值(N/mm^2),校核处壁厚(mm),型材面积矩(cm^3),材质\r\n";

// Binary mode keeps the CRLF as written on any platform, and trunc drops what an earlier data row
// left under the same name. A file that cannot be opened gives false.
bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace

// The data home, the hooks and the message capture are set up once, and the window is rebuilt for
// each test. Nothing here resets the profile table in between, so the tests compare its row count
// with one taken beforehand, not with a fixed number.
class ProfileIoTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void buttonsHaveTheirCaptions();
  void exportWritesTheTableAndImportAddsToIt();
  void existingProfilesAreUpdatedOnlyWhenTheUserSaysSo_data();
  void existingProfilesAreUpdatedOnlyWhenTheUserSaysSo();
  void aBadFileIsRefusedWithItsRows();
  void sectionCalculatorFillsTheBoxes();

 private:
  // QVERIFY leaves a function with a plain return, which does not fit one that returns a pointer;
  // qFatal ends the run instead of handing back null.
  ProfileEditorForm* Open() {
    main_->showMaximized();
    ProfileEditorForm* form = main_->ShowProfileEditor();
    if (!form) qFatal("no profile editor");
    return form;
  }
  // A failed query gives its error text in place of the number, so a comparison with a count fails
  // and prints the reason.
  std::string Count() {
    auto table = nq::db::SelectAllProfiles();
    return table ? std::to_string(table.value->rows.size()) : table.error;
  }

  std::string dir_;
  std::unique_ptr<MessageCapture> capture_;
  std::unique_ptr<MainForm> main_;
  // Filled by both hooks, so an empty list shows that neither kind of question was asked.
  std::vector<MessageRequest> questions_;
  // No test changes this, so a yes/no question is answered with no.
  bool answer_ = false;
  // What the choice hook returns: the index of the picked caption, or -1 for a cancelled question.
  // init() does not reset it, so a test that expects the question sets it first.
  int choice_ = -1;
  QStringList choices_;
};

// The fresh data home comes before any window or query. The hooks capture this and stay installed
// between tests, which works because the test object outlives its test functions.
void ProfileIoTest::initTestCase() {
  UseFreshDataHome();
  dir_ = MakeTempDir("ui-csv");
  capture_ = std::make_unique<MessageCapture>();
  SetQuestionHook([this](const MessageRequest& q) {
    questions_.push_back(q);
    return answer_;
  });
  SetChoiceHook([this](const MessageRequest& q, const QStringList& captions) {
    questions_.push_back(q);
    choices_ = captions;
    return choice_;
  });
}

void ProfileIoTest::init() {
  capture_->messages.clear();
  questions_.clear();
  main_ = std::make_unique<MainForm>();
}

// Without this, the assignment in init() would build the next window while the old one still
// existed.
void ProfileIoTest::cleanup() { main_.reset(); }

void ProfileIoTest::buttonsHaveTheirCaptions() {
  ProfileEditorForm* form = Open();
  const char* const buttons[][2] = {
      {"CommandImport", "导 入"}, {"CommandExport", "导 出"}, {"CommandSection", "截面计算"}};
  for (const auto& b : buttons) {
    auto* button = Child<QPushButton>(form, b[0]);
    QCOMPARE(button->text(), QString::fromUtf8(b[1]));
    QVERIFY(button->isVisible());
  }
}

void ProfileIoTest::exportWritesTheTableAndImportAddsToIt() {
  ProfileEditorForm* form = Open();
  const std::string file = dir_ + "/export.csv";
  QVERIFY(form->ExportProfilesTo(Q(file)));
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].text, QStringLiteral("型材表已导出为 ") + Q(file));
  // Emptied so that the import's message is counted from zero.
  capture_->messages.clear();
  const std::optional<std::string> bytes = ReadFileBytes(file);
  // rfind from position 0 tests the start alone: the UTF-8 byte order mark, then the header.
  QVERIFY(bytes && bytes->rfind(std::string("\xEF\xBB\xBF") + kHeader, 0) == 0);
  const std::string before = Count();

  // A new category: listed at once after the import.
  const std::string more = dir_ + "/more.csv";
  QVERIFY(WriteFile(more, std::string(kHeader) + "导入类别,系列,A,70000,85.5,7.42,2.97,49.6,2.8,1.8\r\n"));
  QVERIFY(form->ImportProfilesFrom(Q(more)));
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].text, QStringLiteral("已导入 1 个型材(新增 1 个,更新 0 个)"));
  QVERIFY(questions_.empty());
  QCOMPARE(Count(), std::to_string(std::stoi(before) + 1));
  QVERIFY(Entries(Child<QComboBox>(form, "Combo4")).contains(QStringLiteral("导入类别")));
}

void ProfileIoTest::existingProfilesAreUpdatedOnlyWhenTheUserSaysSo_data() {
  QTest::addColumn<int>("choice");
  // The order of the rows matters: the cancelled one expects the tube's Ix to be 27.39 still, and
  // 更新同名型材 changes it to 30.
  QTest::newRow("cancelled") << -1;
  QTest::newRow("更新同名型材") << 0;
  QTest::newRow("跳过已有") << 1;
}

void ProfileIoTest::existingProfilesAreUpdatedOnlyWhenTheUserSaysSo() {
  QFETCH(int, choice);
  const bool update = choice == 0;
  ProfileEditorForm* form = Open();
  const std::string before = Count();
  const std::string file = dir_ + "/same.csv";
  // The first data row names a profile the table has; with the header as row 1 it is reported as 第
  // 2 行. The second is new in each run: its code ends in choice + 1 (新的0, 新的1, 新的2), so a profile
  // added by an earlier run does not become a second clash.
  QVERIFY(WriteFile(file, std::string(kHeader) +
                              "钢型材,Q235 矩形钢管,60×40×3,206000,215,30,10,125,6,6\r\n"
                              "钢型材,Q235 矩形钢管,新的" + std::to_string(choice + 1) +
                              ",206000,215,1,1,125,1,1\r\n"));
  const std::string ixBefore = nq::db::FindProfile("钢型材", "Q235 矩形钢管", "60×40×3").value->value().Ix;
  choice_ = choice;
  // Cancelling counts as no import: false for -1, true for 0 and 1.
  QCOMPARE(form->ImportProfilesFrom(Q(file)), choice >= 0);
  QCOMPARE(questions_.size(), size_t{1});
  QCOMPARE(choices_, QStringList({QStringLiteral("更新同名型材"), QStringLiteral("跳过已有")}));
  QVERIFY(questions_[0].text.contains(QStringLiteral("第 2 行")));
  QVERIFY(questions_[0].text.contains(QStringLiteral("60×40×3")));
  QCOMPARE(capture_->messages.size(), size_t{1});
  auto found = nq::db::FindProfile("钢型材", "Q235 矩形钢管", "60×40×3");
  QVERIFY(found && found.value->has_value());
  if (update) {
    QCOMPARE(capture_->messages[0].text, QStringLiteral("已导入 2 个型材(新增 1 个,更新 1 个)"));
    // Two profiles imported but one row more, because the update replaces values in place.
    QCOMPARE(Count(), std::to_string(std::stoi(before) + 1));
    QCOMPARE((**found.value).Ix, std::string("30"));
  } else if (choice == 1) {
    // The new profile only; the table's keeps its values.
    QCOMPARE(capture_->messages[0].text,
             QStringLiteral("已导入 1 个型材(新增 1 个,更新 0 个,跳过已有 1 个)"));
    QCOMPARE(Count(), std::to_string(std::stoi(before) + 1));
    QCOMPARE((**found.value).Ix, ixBefore);
  } else {
    QCOMPARE(capture_->messages[0].text, QStringLiteral("没有导入任何型材。"));
    QCOMPARE(Count(), before);
    QCOMPARE((**found.value).Ix, std::string("27.39"));
  }
}

void ProfileIoTest::aBadFileIsRefusedWithItsRows() {
  ProfileEditorForm* form = Open();
  const std::string before = Count();
  const std::string file = dir_ + "/bad.csv";
  // The fifth value, 强度设计值, is -1. The single message names the file's row and the column caption,
  // and the table stays as it was.
  QVERIFY(WriteFile(file, std::string(kHeader) + "坏,系列,A,70000,-1,7.42,2.97,49.6,2.8,1.8\r\n"));
  QVERIFY(!form->ImportProfilesFrom(Q(file)));
  QCOMPARE(capture_->messages.size(), size_t{1});
  QCOMPARE(capture_->messages[0].text,
           QStringLiteral("第 2 行“强度设计值(N/mm^2)”: 必须大于0\n\n文件中有以上问题,没有导入任何型材。"));
  QVERIFY(capture_->messages[0].icon == MessageIcon::Exclamation);
  QVERIFY(questions_.empty());
  QCOMPARE(Count(), before);
}

// I 100×50, tw 5, tf 8, worked by hand: Ix 194.40, Wx 38.88, Ss 22.81,
// t 5, A 12.20.
void ProfileIoTest::sectionCalculatorFillsTheBoxes() {
  ProfileEditorForm* form = Open();
  // The click returns with the dialog still open, so the test can go on working in both windows.
  QTest::mouseClick(Child<QPushButton>(form, "CommandSection"), Qt::LeftButton);
  auto* dialog = form->findChild<SectionDialog*>(QStringLiteral("SectionDialog"));
  QVERIFY(dialog && dialog->isVisible());
  QCOMPARE(dialog->windowTitle(), QStringLiteral("截面计算"));

  auto* shape = Child<QComboBox>(dialog, "ComboShape");
  QCOMPARE(Entries(shape), QStringList({"矩形管", "工字形/H形", "槽形", "圆管"}));
  shape->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt keeps for a pick by the user, so it is
  // emitted by hand.
  emit shape->activated(1);
  QCOMPARE(Child<QLabel>(dialog, "LabelDim4")->text(), QStringLiteral("翼缘厚 tf"));
  const char* const dims[][2] = {{"TextDim1", "100"}, {"TextDim2", "50"}, {"TextDim3", "5"},
                                 {"TextDim4", "8"}};
  for (const auto& d : dims) Child<QLineEdit>(dialog, d[0])->setText(QString::fromUtf8(d[1]));
  auto* fill = Child<QPushButton>(dialog, "CommandFill");
  QVERIFY(!fill->isEnabled());
  QTest::mouseClick(Child<QPushButton>(dialog, "CommandCalculate"), Qt::LeftButton);
  // In mm: Ix = (50·100³ - 45·84³)/12 = 1944027, so 194.40 cm^4; Wx = 194.40/5 = 38.88; Ss =
  // 50·8·46 + 5·42·21 = 22810, so 22.81 cm^3; A = 2·50·8 + 84·5 = 1220, so 12.20 cm^2.
  const char* const results[][2] = {{"TextIx", "194.40"}, {"TextWx", "38.88"}, {"TextSs", "22.81"},
                                    {"TextT", "5"},       {"TextA", "12.20"}};
  for (const auto& r : results) {
    QCOMPARE(Child<QLineEdit>(dialog, r[0])->text(), QString::fromUtf8(r[1]));
  }
  QVERIFY(fill->isEnabled());
  QTest::mouseClick(fill, Qt::LeftButton);
  // The wall thickness comes before Ss here, unlike in the dialog's results. Text11 stays empty:
  // the fill does not write to it.
  const char* const boxes[][2] = {{"Text13", "194.40"}, {"Text14", "38.88"}, {"Text16", "5"},
                                  {"Text17", "22.81"},  {"Text11", ""}};
  for (const auto& b : boxes) {
    QCOMPARE(Child<QLineEdit>(form, b[0])->text(), QString::fromUtf8(b[1]));
  }
  QVERIFY(capture_->messages.empty());

  // A flange thicker than half the depth: refused by name, nothing to fill.
  Child<QLineEdit>(dialog, "TextDim4")->setText(QStringLiteral("60"));
  // 60 is more than 100/2 = 50. The refusal also clears the earlier 194.40 and disables the fill
  // button, so the previous section's figures cannot be filled in by mistake.
  QTest::mouseClick(Child<QPushButton>(dialog, "CommandCalculate"), Qt::LeftButton);
  QCOMPARE(capture_->messages.size(), size_t{1});
  QVERIFY(capture_->messages[0].text.contains(QStringLiteral("翼缘厚 tf")));
  QVERIFY(Child<QLineEdit>(dialog, "TextIx")->text().isEmpty());
  QVERIFY(!fill->isEnabled());
}

QTEST_MAIN(ProfileIoTest)
#include "profile_io_test.moc"
