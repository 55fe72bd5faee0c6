// The project of window types in the desktop program: the project window's
// table and its verdicts, 添加/复制/删除 and editing in place, 全部校核 with
// its progress and 取消, a type loaded into the parameter and member
// windows and saved back, a profile the database changed, and the 文件
// menu's project actions with the title and the question on closing.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "calc/report_text.h"
#include "project/project_file.h"
#include "project/schedule_import.h"
#include "tests/project/project_test_support.h"
#include "ui/main_form.h"
#include "ui/manual_form.h"
#include "ui/member_form.h"
#include "ui/project_form.h"
#include "ui/project_session.h"
#include "ui/project_types_form.h"
#include "ui/wind_form.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;
using nq::project::WindowType;

namespace {

// The first profile row of the database, as the member grid shows it.
nq::SectionProfile FirstProfile() { return nq::ProfileFromCells(ProfileRows().front()); }

// The sample type of the project tests on the database's first profile.
WindowType TypeWithMembers(const std::string& id) {
  // The other inputs come from SampleType. The name and the count of 6 set here are read back by
  // the table test, so a change here changes that test too.
  WindowType t = nq::test::SampleType(id);
  t.name = "推拉窗";
  t.count = 6;
  t.design.glass.outerType = "浮法玻璃";
  // Both members are reached through optionals without a check, so the sample type has to come
  // with vertical and horizontal set.
  t.design.vertical->profile = FirstProfile();
  t.design.horizontal->profile = FirstProfile();
  return t;
}

// A project of three types: C1 with both members, C2 glass only with a
// pane too thin, C3 refused (no height).
nq::project::Project ThreeTypes() {
  // The order of the types is part of the contract: the tests address C1, C2 and C3 as rows and
  // indexes 0, 1 and 2. The project name is read back from 工程信息 in the report test.
  nq::project::Project p;
  p.info.name = "滨江花园";
  p.types.push_back(TypeWithMembers("C1"));
  WindowType c2 = TypeWithMembers("C2");
  // With no members C2 has nothing to judge in the member columns, so its 竖 cell is empty where
  // C1's reads 未校核. What fails in C2 is its glass, a pane of 2400 by 2400 with a thickness of 4.
  c2.design.vertical.reset();
  c2.design.horizontal.reset();
  c2.design.glass.category = "单片玻璃";
  c2.design.glass.width = "2400";
  c2.design.glass.height = "2400";
  c2.design.glass.outerThickness = "4";
  p.types.push_back(c2);
  WindowType c3 = TypeWithMembers("C3");
  // An empty height, not a zero, is what gets the type refused. The tooltip of the refused cell
  // then names 计算处标高.
  c3.design.wind.height = "";
  p.types.push_back(c3);
  return p;
}

// A cell without an item reads as an empty string, so comparing with QString() holds both for a
// missing item and for one without text.
QString Cell(QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->text() : QString();
}

}  // namespace

// Qt Test calls initTestCase once, then init and cleanup around each test slot, in the order of
// declaration. The slots share the data home, the message capture and the queue of answers. Each
// builds its own MainForm and writes project files under names of its own, so that one test does
// not read what another has saved.
class ProjectTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void tableShowsTheTypesAndTheirVerdicts();
  void resultsAreSavedAndShownAgainWithoutRecomputing();
  void aTypeChangedWhileCheckingKeepsNoResult();
  void theStoreysDropOnlyTheResultsTheyChange();
  void checkAllShowsItsProgressAndCanBeCancelled();
  void addCopyAndDeleteTypes();
  void cellsAreEditedInPlaceAndChecked();
  void aTypeIsLoadedIntoTheWindowsAndSavedBack();
  void aGb55001TypeIsLoadedKeptSharedAndChecked();
  void aProfileTheDatabaseChangedIsShownAndCanBeTakenOver();
  void fileMenuSavesOpensAndAsksBeforeLosingChanges();
  void projectReportHoldsTheTickedTypes();
  void f1OpensTheManualAtTheProjectSection();

 private:
  std::string Write(const nq::project::Project& p, const std::string& name);
  std::string dataHome_;
  // Created in initTestCase and kept to the end of the run. Its messages are emptied before each
  // test, which is what lets a test demand an empty list or exactly one message.
  std::unique_ptr<MessageCapture> capture_;
  // A queue read from the front: the save question takes one answer each time it is asked. A test
  // fills it before the step that asks.
  std::vector<ProjectSession::SaveAnswer> answers_;
  // Counts the save questions since init, whether or not an answer was queued.
  int questions_ = 0;
};

// The data home is replaced before the connection is opened, so the database is opened with the
// new home already in place. A failure here stops the whole run, as the tests take profiles from
// the database.
void ProjectTest::initTestCase() {
  dataHome_ = UseFreshDataHome();
  capture_ = std::make_unique<MessageCapture>();
  const nq::Status opened = nq::db::EnsureConnectionOpen();
  QVERIFY2(opened, opened.error.c_str());
  // Replaces the question for all tests, with no dialog to wait for. Unlike the batch runner and
  // the file dialog it is not reset in cleanup, since it captures the test object and not a local
  // of one test.
  ProjectSession::SetSaveQuestion([this](QWidget*, const QString&) {
    ++questions_;
    // With nothing queued the answer is 取消, which keeps the project in hand. A question that a
    // test did not expect therefore shows up as a step that did not happen. The answer is copied
    // before the erase below removes it from the queue.
    const auto answer = answers_.empty() ? ProjectSession::SaveAnswer::Cancel : answers_.front();
    if (!answers_.empty()) answers_.erase(answers_.begin());
    return answer;
  });
}

void ProjectTest::init() {
  // A message left from an earlier test would break the checks for an empty list. Answers that
  // were queued but never asked for are dropped in the same way.
  capture_->messages.clear();
  answers_.clear();
  questions_ = 0;
}

void ProjectTest::cleanup() {
  // The runners and dialogs set by the tests capture local variables by reference, such as a
  // counter, a flag or a path. They have to be gone once the test returns. Qt Test calls cleanup
  // after a failed test as well, so this also covers an early return from QVERIFY.
  ProjectTypesForm::SetBatchRunner({});
  ProjectSession::SetFileDialog({});
}

// Gives back the full path, ready for OpenProjectFile.
std::string ProjectTest::Write(const nq::project::Project& p, const std::string& name) {
  const std::string path = dataHome_ + "/" + name;
  const nq::Status written = nq::project::WriteProject(path, p);
  // QVERIFY returns without a value and cannot be used in a function that returns a string, so a
  // failed write ends the run here.
  if (!written) qFatal("%s", written.error.c_str());
  return path;
}

void ProjectTest::tableShowsTheTypesAndTheirVerdicts() {
  MainForm main;
  main.SetQuitHook([] {});
  QVERIFY(main.OpenProjectFile(Q(Write(ThreeTypes(), "three.nqp"))));
  auto* form = static_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
  QVERIFY(form);
  auto* table = Child<QTableWidget>(form, "TypesTable");
  QCOMPARE(table->rowCount(), 3);
  QCOMPARE(Cell(table, 0, ProjectTypesForm::kId), QStringLiteral("C1"));
  QCOMPARE(Cell(table, 0, ProjectTypesForm::kName), QStringLiteral("推拉窗"));
  QCOMPARE(Cell(table, 0, ProjectTypesForm::kCount), QStringLiteral("6"));
  QCOMPARE(Cell(table, 0, ProjectTypesForm::kHeight), QStringLiteral("20"));
  // Before any check a member that exists reads 未校核, while the missing member of C2 leaves its
  // cell empty.
  QCOMPARE(Cell(table, 0, ProjectTypesForm::kVertical), QStringLiteral("未校核"));
  QCOMPARE(Cell(table, 1, ProjectTypesForm::kVertical), QString());

  Click(form, "CheckAllButton");
  // The check is still running when the click returns. QTRY_VERIFY keeps the event loop going
  // while it waits, which the form needs to take the results.
  QTRY_VERIFY(!form->IsChecking());
  // Each verdict with the largest ratio of its checks, as the checks give it.
  const nq::project::TypeCheck c1 = nq::project::CheckWindowType(main.Projects().Project().types[0]);
  // Wk as the report writes it (three decimals).
  QCOMPARE(Cell(table, 0, ProjectTypesForm::kWk), Q(nq::calc::FixedSingle(c1.windGlass.designWk)));
  // VerdictText reports through this argument whether a check fails. The test compares the text
  // and looks at the colour of the cell by itself.
  bool fails = false;
  QCOMPARE(Cell(table, 0, ProjectTypesForm::kGlass),
           ProjectTypesForm::VerdictText(&c1.windGlass.checks, &fails));
  // The expected text above comes from the same function the table may use, so the wording is also
  // held to a literal: a passing pane has a ratio below one.
  QVERIFY(Cell(table, 0, ProjectTypesForm::kGlass).startsWith(QStringLiteral("满足 0.")));
  QCOMPARE(table->item(0, ProjectTypesForm::kGlass)->foreground().color(), QColor(0, 128, 0));
  QCOMPARE(Cell(table, 0, ProjectTypesForm::kVertical),
           ProjectTypesForm::VerdictText(&c1.vertical->checks, &fails));
  // 不满足 contains 满足, so the verdicts are told apart by how the text begins and not by what it
  // contains.
  QVERIFY(Cell(table, 1, ProjectTypesForm::kGlass).startsWith(QStringLiteral("不满足 ")));
  QCOMPARE(table->item(1, ProjectTypesForm::kGlass)->foreground().color(), QColor(255, 0, 0));
  QCOMPARE(Cell(table, 2, ProjectTypesForm::kGlass), QStringLiteral("拒绝计算"));
  // The reason for a refusal is in the tooltip, as the cell itself has just the short verdict.
  QVERIFY(table->item(2, ProjectTypesForm::kGlass)->toolTip().contains(QStringLiteral("计算处标高")));
  QCOMPARE(Child<QLabel>(form, "CheckStatus")->text(),
           QStringLiteral("已校核 3/3 个窗型,不满足 2 个,拒绝计算 1 个"));
  QVERIFY(capture_->messages.empty());
}

// 全部校核, 保存 and the project opened again: the same verdicts, without a
// check; Wk with the report's three decimals; a type by its elevation with
// its governing pane, mullion and transom; a type another program changed
// in the file reads 未校核, and so does one edited here.
void ProjectTest::resultsAreSavedAndShownAgainWithoutRecomputing() {
  // Four stages share one file: check and save, open again, change the file from outside, open
  // once more. Each MainForm lives in a block of its own, so the next one has to take its state
  // from the file.
  nq::project::Project p = ThreeTypes();
  // Appended after C1, C2 and C3, so this type is row and index 3 below.
  WindowType w1 = TypeWithMembers("W1");
  // Checked by the 2012 edition so that the Wk cell is also tried with the value from wind2012,
  // and not just with designWk.
  w1.design.edition = "2012";
  // 2400x2100 R600/1500(G;C800/800/800(G;G;G)): a transom light over
  // three parts.
  using nq::calc::ElevationNode;
  using nq::calc::NodeKind;
  nq::calc::Elevation e;
  e.width = 2400;
  e.height = 2100;
  // One child for each size, in the same order. The three widths of 800 add up to the elevation's
  // 2400.
  const ElevationNode parts{NodeKind::Columns, {800, 800, 800}, {ElevationNode{}, ElevationNode{}, ElevationNode{}}, {}};
  // The two heights, 600 and 1500, add up to 2100. The split into rows gives one transom, and the
  // lower row brings the mullions between its three parts.
  e.root = ElevationNode{NodeKind::Rows, {600, 1500}, {ElevationNode{}, parts}, {}};
  w1.elevation = e;
  p.types.push_back(w1);
  const std::string path = Write(p, "kept.nqp");
  // The columns that come from a check result. Whatever drops a result has to change these, and a
  // change of name must not.
  constexpr int kShown[] = {ProjectTypesForm::kWk, ProjectTypesForm::kGlass, ProjectTypesForm::kVertical,
                            ProjectTypesForm::kHorizontal};
  // Gives one string for each cell, its text and its colour joined by a bar, row after row with
  // four to a row. Four types make 16 strings, and row 1 starts at index 4. The item is used
  // without a test for null, so these cells need an item even when they are empty.
  auto shown = [&](QTableWidget* table) {
    QStringList cells;
    for (int r = 0; r < table->rowCount(); ++r) {
      for (int c : kShown) cells << Cell(table, r, c) + QLatin1Char('|') + table->item(r, c)->foreground().color().name();
    }
    return cells;
  };
  // Declared outside the blocks because it is compared after the form it was read from is gone.
  QStringList checked;
  {
    MainForm main;
    QVERIFY(main.OpenProjectFile(Q(path)));
    auto* form = static_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
    auto* table = Child<QTableWidget>(form, "TypesTable");
    QCOMPARE(Cell(table, 3, ProjectTypesForm::kVertical), QStringLiteral("未校核"));
    Click(form, "CheckAllButton");
    QTRY_VERIFY_WITH_TIMEOUT(!form->IsChecking(), 30000);
    // The results are part of the project: it is changed until saved.
    QVERIFY(main.isWindowModified());
    // Wk as the report writes it: three decimals of the 2012 wk.
    const nq::project::TypeCheck byElevation = nq::project::CheckWindowType(main.Projects().Project().types[3]);
    // Both are optionals that are dereferenced below, so the test has to stop here if the check
    // did not go by the elevation or by the 2012 edition.
    QVERIFY(byElevation.window && byElevation.windGlass.wind2012);
    // The 2012 value goes through FixedDouble, where designWk of C1 goes through FixedSingle.
    QCOMPARE(Cell(table, 3, ProjectTypesForm::kWk), Q(nq::calc::FixedDouble(byElevation.windGlass.wind2012->wk)));
    // Guards the format apart from the value: 1.234 matches, 1.23 and 1.2345 do not.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d{3}$")).match(Cell(table, 3, ProjectTypesForm::kWk)).hasMatch());
    // The governing bar of each kind and the governing pane, by id.
    const nq::calc::WindowResult& w = *byElevation.window;
    // The governing values are indexes. The one for the pane points into panes, those for mullion
    // and transom both point into bars, and the flag says which list to use.
    const struct {
      int column;
      int governing;
      bool pane;
    } items[] = {{ProjectTypesForm::kGlass, w.governingPane, true},
                 {ProjectTypesForm::kVertical, w.governingMullion, false},
                 {ProjectTypesForm::kHorizontal, w.governingTransom, false}};
    for (const auto& item : items) {
      // Has to come before the lookups below, which would read outside the list with a negative
      // index.
      QVERIFY(item.governing >= 0);
      const std::string id = item.pane ? w.panes[item.governing].pane.id : w.bars[item.governing].bar.id;
      const bool ok = item.pane ? w.panes[item.governing].ok : w.bars[item.governing].ok;
      const QString text = Cell(table, 3, item.column);
      // The space after the id keeps the two verdicts apart: "H1 满足 " cannot match a text that
      // begins "H1 不满足 ".
      QVERIFY2(text.startsWith(Q(id) + (ok ? QStringLiteral(" 满足 ") : QStringLiteral(" 不满足 "))), qPrintable(text));
      QVERIFY(table->item(3, item.column)->toolTip().contains(Q(id)));
    }
    // Three characters, with the space, so that an id such as H10 would not pass for H1. The
    // elevation has one transom, between its rows of 600 and 1500.
    QCOMPARE(Cell(table, 3, ProjectTypesForm::kHorizontal).left(3), QStringLiteral("H1 "));
    // The line under the table counts a type failing in any bar or pane.
    int failing = 0;
    for (int r = 0; r < table->rowCount(); ++r) {
      bool fails = false;
      for (int c : {ProjectTypesForm::kGlass, ProjectTypesForm::kVertical, ProjectTypesForm::kHorizontal}) {
        fails = fails || Cell(table, r, c).contains(QStringLiteral("不满足"));
      }
      // The flag adds 0 or 1, so a type that fails in both its glass and a member counts once and
      // not twice.
      failing += fails;
    }
    QCOMPARE(Child<QLabel>(form, "CheckStatus")->text(),
             QStringLiteral("已校核 4/4 个窗型,不满足 %1 个,拒绝计算 1 个").arg(failing));
    // Taken after the check and before saving. This is what the reopened tables are compared with.
    checked = shown(table);
    // 文件 → 保存项目.
    auto* save = main.findChild<QAction*>(QStringLiteral("ActionSaveProject"));
    QVERIFY(save);
    // The project has its path from OpenProjectFile, so saving needs no file dialog, and none is
    // set here.
    save->trigger();
    QVERIFY(!main.isWindowModified());
    QVERIFY(capture_->messages.empty());
  }

  // Opened again: the same table, and no check was run for it.
  int runs = 0;
  // Counts a run and passes it on to the real batch. It stays in place for both later forms, so a
  // check started by either opening would go through the counter.
  ProjectTypesForm::SetBatchRunner([&runs](const nq::project::Project& project, const nq::project::BatchOptions& o) {
    ++runs;
    return nq::project::RunBatch(project, o);
  });
  {
    MainForm main;
    QVERIFY(main.OpenProjectFile(Q(path)));
    auto* form = static_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
    auto* table = Child<QTableWidget>(form, "TypesTable");
    // Text and colour both have to survive, so a verdict restored in the wrong colour fails here
    // too.
    QCOMPARE(shown(table), checked);
    QCOMPARE(runs, 0);
    QVERIFY(!main.isWindowModified());
    // 名称 is no input of the check: the verdict stays. A height typed in
    // the parameter window and saved to the type: 未校核.
    table->item(1, ProjectTypesForm::kName)->setText(QStringLiteral("固定窗"));
    QCOMPARE(shown(table), checked);
    // A copy is changed and handed back through SetType, in place of typing in the parameter
    // window. The height is an input of the check, so the stored verdict no longer fits the type.
    WindowType taller = main.Projects().Project().types[1];
    taller.design.wind.height = "60";
    main.Projects().SetType(1, taller);
    QCOMPARE(Cell(table, 1, ProjectTypesForm::kGlass), QStringLiteral("未校核"));
    // The pressure goes with the verdict: a Wk for the old height must not stay beside 未校核.
    QCOMPARE(Cell(table, 1, ProjectTypesForm::kWk), QString());
    // A result is dropped for the changed type alone, and C1 keeps its own.
    QVERIFY(main.Projects().ShownResult(0) && !main.Projects().ShownResult(1));
    // Should the changed project bring up the save question, 不保存 leaves the file as it was saved
    // above, which the next stage reads.
    answers_ = {ProjectSession::SaveAnswer::Discard};
  }

  // Another program changes C1's height in the file (as project
  // import-csv does): C1 reads 未校核, the others keep their verdicts.
  {
    nq::Result<nq::project::Project> onDisk = nq::project::ReadProject(path);
    QVERIFY(onDisk);
    WindowType c1 = onDisk.value->types[0];
    // The type arrives without a result, as new inputs would from outside. If the old result came
    // along, the test would not show what a merge without one does.
    c1.result.reset();
    c1.design.wind.height = "35";
    // C1 is already in the project, so the merge counts one type taken and the other three stay
    // where they are.
    QCOMPARE(nq::project::MergeTypes(*onDisk.value, {c1}), 1);
    QVERIFY(nq::project::WriteProject(path, *onDisk.value));
  }
  {
    MainForm main;
    QVERIFY(main.OpenProjectFile(Q(path)));
    auto* form = static_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
    auto* table = Child<QTableWidget>(form, "TypesTable");
    for (int c : {ProjectTypesForm::kGlass, ProjectTypesForm::kVertical, ProjectTypesForm::kHorizontal}) {
      QCOMPARE(Cell(table, 0, c), QStringLiteral("未校核"));
    }
    QCOMPARE(Cell(table, 0, ProjectTypesForm::kWk), QString());
    // Leaves out the four strings of row 0 and compares the remaining 12, so C2, C3 and W1 must
    // look just as they did after the check.
    QCOMPARE(shown(table).mid(4), checked.mid(4));
    QCOMPARE(runs, 0);
  }
}

// A type saved to from the parameter window while 全部校核 runs: the
// check read its inputs before, so it keeps no result (未校核); the others
// take theirs.
void ProjectTest::aTypeChangedWhileCheckingKeepsNoResult() {
  // Set by the test while the runner, which is still waiting, reads it from another thread, hence
  // atomic.
  std::atomic<bool> release{false};
  ProjectTypesForm::SetBatchRunner([&release](const nq::project::Project& p, const nq::project::BatchOptions& o) {
    // Holds the batch back until the test has changed the type. The wait ends after 1000 steps of
    // 10 ms, about 10 seconds, so a test that fails before the release does not wait for ever.
    for (int i = 0; i < 1000 && !release.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return nq::project::RunBatch(p, o);
  });
  MainForm main;
  QVERIFY(main.OpenProjectFile(Q(Write(ThreeTypes(), "meanwhile.nqp"))));
  auto* form = static_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
  auto* table = Child<QTableWidget>(form, "TypesTable");
  Click(form, "CheckAllButton");
  // Confirms that the run is still held back, as the change below has to fall within it.
  QVERIFY(form->IsChecking());
  WindowType taller = main.Projects().Project().types[1];
  taller.design.glass.outerThickness = "12";  // C2's thin pane made thick enough
  main.Projects().SetType(1, taller);
  // Released after SetType and not before, so the result is sure to arrive for a type that has
  // already changed.
  release = true;
  QTRY_VERIFY_WITH_TIMEOUT(!form->IsChecking(), 30000);
  QCOMPARE(Cell(table, 1, ProjectTypesForm::kGlass), QStringLiteral("未校核"));
  // The late result is not merely hidden from the table, it is not stored either.
  QVERIFY(!main.Projects().ShownResult(1) && !main.Projects().Result(1));
  QVERIFY(Cell(table, 0, ProjectTypesForm::kGlass).startsWith(QStringLiteral("满足")));
  QCOMPARE(Cell(table, 2, ProjectTypesForm::kGlass), QStringLiteral("拒绝计算"));
  answers_ = {ProjectSession::SaveAnswer::Discard};
}

// 工程信息's storeys changed after 全部校核: the type by GB 55001-2021,
// whose safety-glass rules read them, reads 未校核; the type by 2001 keeps
// its verdict.
void ProjectTest::theStoreysDropOnlyTheResultsTheyChange() {
  nq::project::Project p = ThreeTypes();
  p.info.storeys = "6";
  // Drops the refused C3. One type by 2001 and one by GB 55001 are enough to compare.
  p.types.resize(2);
  nq::calc::Design& d = p.types[1].design;
  // Besides the edition, the type gets an opening and a sill, and a pane of 1200 by 1500 with a
  // thickness of 6 in place of the oversized one.
  d.edition = "55001";
  d.glass.opening = "固定";
  d.glass.sill = "900";
  d.glass.width = "1200";
  d.glass.height = "1500";
  d.glass.outerThickness = "6";
  MainForm main;
  QVERIFY(main.OpenProjectFile(Q(Write(p, "storeys.nqp"))));
  auto* form = static_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
  auto* table = Child<QTableWidget>(form, "TypesTable");
  Click(form, "CheckAllButton");
  QTRY_VERIFY_WITH_TIMEOUT(!form->IsChecking(), 30000);
  const QString c1 = Cell(table, 0, ProjectTypesForm::kGlass);
  // This holds for 满足 and 不满足 alike. What counts here is that there is a verdict to lose, not
  // which one it is.
  QVERIFY(c1.contains(QStringLiteral("满足")));
  QVERIFY(Cell(table, 1, ProjectTypesForm::kGlass).contains(QStringLiteral("满足")));
  ProjectForm* info = main.ShowProjectForm();
  Retype(info, "ProjectStoreys", QStringLiteral("30"));
  Click(info, "ProjectOk");
  // The new storeys are shared into every type, this one included, but its edition does not use
  // them. The result therefore still fits and the text stays the same.
  QCOMPARE(Cell(table, 0, ProjectTypesForm::kGlass), c1);
  QCOMPARE(Cell(table, 1, ProjectTypesForm::kGlass), QStringLiteral("未校核"));
  QVERIFY(capture_->messages.empty());
  answers_ = {ProjectSession::SaveAnswer::Discard};
}

void ProjectTest::checkAllShowsItsProgressAndCanBeCancelled() {
  // A run that does one type and then waits to be cancelled.
  std::atomic<bool> sawCancel{false};
  // Does by hand what the form expects of a batch: it fills in results, raises the done counter
  // and watches the cancel flag. That makes the moment of cancelling certain, which the speed of a
  // real batch would not.
  ProjectTypesForm::SetBatchRunner(
      [&sawCancel](const nq::project::Project& p, const nq::project::BatchOptions& o) {
        nq::project::BatchResult r;
        // Just the first type gets a result. The other two are left out of the list, and the table
        // has to show them as 未校核.
        r.types.push_back({p.types[0].id, p.types[0].name, p.types[0].count, p.types[0].design.edition,
                           nq::project::CheckWindowType(p.types[0]), {}});
        // This counter feeds the progress bar, which is why the value expected below is 1 out of
        // 3.
        o.done->fetch_add(1);
        // At most 500 steps of 10 ms, about 5 seconds. If the cancel never arrives the loop still
        // ends, and sawCancel stays false and fails the test.
        for (int i = 0; i < 500 && !o.cancel->load(); ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        sawCancel = o.cancel->load();
        // Reported by the runner itself. The status line then adds (已取消) to its count.
        r.cancelled = true;
        return r;
      });
  MainForm main;
  QVERIFY(main.OpenProjectFile(Q(Write(ThreeTypes(), "slow.nqp"))));
  auto* form = static_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
  auto* progress = Child<QProgressBar>(form, "CheckProgress");
  auto* cancel = Child<QPushButton>(form, "CancelCheckButton");
  Click(form, "CheckAllButton");
  QVERIFY(form->IsChecking());
  // Not before half a second.
  QVERIFY(progress->isHidden());
  // No type can be added while a check runs. The button has to come back after the cancel, which
  // is tested below.
  QVERIFY(!Child<QPushButton>(form, "AddTypeButton")->isEnabled());
  // Three seconds leave ample room for the delay of half a second and end before the runner gives
  // up waiting.
  QTRY_VERIFY_WITH_TIMEOUT(!progress->isHidden(), 3000);
  QVERIFY(!cancel->isHidden());
  QCOMPARE(progress->maximum(), 3);
  // Waited for and not compared at once, as the bar may take up the counter a little after it
  // appears.
  QTRY_COMPARE(progress->value(), 1);
  Click(form, "CancelCheckButton");
  QTRY_VERIFY(!form->IsChecking());
  QVERIFY(sawCancel);
  QVERIFY(progress->isHidden());
  QVERIFY(cancel->isHidden());
  QVERIFY(Child<QPushButton>(form, "AddTypeButton")->isEnabled());
  auto* table = Child<QTableWidget>(form, "TypesTable");
  // Cancelling does not throw away what was finished: C1 keeps its verdict and C2, never reached,
  // has none.
  QVERIFY(Cell(table, 0, ProjectTypesForm::kGlass).startsWith(QStringLiteral("满足")));
  QCOMPARE(Cell(table, 1, ProjectTypesForm::kGlass), QStringLiteral("未校核"));
  QVERIFY(Child<QLabel>(form, "CheckStatus")->text().startsWith(QStringLiteral("已校核 1/3 个窗型(已取消)")));
}

void ProjectTest::addCopyAndDeleteTypes() {
  MainForm main;
  // The title before any project is the base for the comparison, so the test does not depend on
  // its wording. The [*] in the titles is Qt's place for the mark of unsaved changes, and
  // windowTitle() gives it back as it stands.
  const QString base = main.windowTitle();
  main.NewProject();
  auto* form = static_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
  auto* table = Child<QTableWidget>(form, "TypesTable");
  QCOMPARE(table->rowCount(), 0);
  // An empty table has no current type to copy.
  QVERIFY(!Child<QPushButton>(form, "CopyTypeButton")->isEnabled());
  Click(form, "AddTypeButton");
  QCOMPARE(table->rowCount(), 1);
  QCOMPARE(Cell(table, 0, ProjectTypesForm::kId), QStringLiteral("C1"));
  QVERIFY(main.isWindowModified());
  QCOMPARE(main.windowTitle(), base + QStringLiteral(" - 未命名项目[*]"));
  Click(form, "CopyTypeButton");
  Click(form, "CopyTypeButton");
  QCOMPARE(table->rowCount(), 3);
  // A copy needs an id that is still free, so the number counts on: C1, then C1-2, then C1-3.
  QCOMPARE(Cell(table, 1, ProjectTypesForm::kId), QStringLiteral("C1-2"));
  QCOMPARE(Cell(table, 2, ProjectTypesForm::kId), QStringLiteral("C1-3"));
  // The newest copy becomes the current row, so the buttons act on it next.
  QCOMPARE(table->currentRow(), 2);
  // Deleting acts on the current row, which after copying is the last one, so the first row is
  // chosen here on purpose.
  table->setCurrentCell(0, 0);
  Click(form, "DeleteTypeButton");
  QCOMPARE(table->rowCount(), 2);
  QCOMPARE(Cell(table, 0, ProjectTypesForm::kId), QStringLiteral("C1-2"));
  // The table and the project have to agree, or later edits by row would reach the wrong type.
  QCOMPARE(static_cast<int>(main.Projects().Project().types.size()), 2);
}

void ProjectTest::cellsAreEditedInPlaceAndChecked() {
  MainForm main;
  QVERIFY(main.OpenProjectFile(Q(Write(ThreeTypes(), "edit.nqp"))));
  auto* form = static_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
  auto* table = Child<QTableWidget>(form, "TypesTable");
  QVERIFY(!main.isWindowModified());
  // The cases run in this order on row 0 and build on one another. After "12" is taken, "1.5" is
  // refused and the count stays 12. "C2" is refused because row 1 has it, while "C9" is free.
  const struct {
    int column;
    const char* text;
    const char* message;  // nullptr: taken
  } cases[] = {
      {ProjectTypesForm::kName, "平开窗", nullptr},
      {ProjectTypesForm::kCount, "12", nullptr},
      {ProjectTypesForm::kCount, "1.5", "“数量”应为不小于0的整数,请重新输入!"},
      {ProjectTypesForm::kId, "a/b", "编号不能含有“/”或“\\”,请重新输入!"},
      {ProjectTypesForm::kId, "C2", "编号“C2”已有窗型使用,请重新输入!"},
      {ProjectTypesForm::kId, "C9", nullptr},
  };
  for (const auto& c : cases) {
    capture_->messages.clear();
    // Setting the text of an item sends the same change signal as an edit by hand, so the checks
    // of the form run without opening an editor.
    table->item(0, c.column)->setText(QString::fromUtf8(c.text));
    const WindowType& t = main.Projects().Project().types[0];
    const std::string stored = c.column == ProjectTypesForm::kId     ? t.id
                               : c.column == ProjectTypesForm::kName ? t.name
                                                                      : std::to_string(t.count);
    if (c.message) {
      // Exactly one: putting the old text back changes the cell again, and that must not bring a
      // second message.
      QCOMPARE(capture_->messages.size(), std::size_t{1});
      QCOMPARE(capture_->messages[0].text, QString::fromUtf8(c.message));
      QVERIFY(stored != c.text);
      // After a refusal the cell goes back to the stored value, so the table never shows something
      // the project does not hold.
      QCOMPARE(Cell(table, 0, c.column), Q(stored));
    } else {
      QVERIFY(capture_->messages.empty());
      QCOMPARE(stored, std::string(c.text));
    }
  }
  QVERIFY(main.isWindowModified());
}

void ProjectTest::aTypeIsLoadedIntoTheWindowsAndSavedBack() {
  MainForm main;
  nq::project::Project p = ThreeTypes();
  // These two inputs are set apart from the shared sample, so the boxes compared below have to be
  // filled from this type.
  p.types[0].design.wind.min075 = false;
  p.types[0].design.glass.outerType = "钢化玻璃";
  main.show();
  // The click position is worked out from the layout of the table, so the window has to be on
  // screen first.
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  QVERIFY(main.OpenProjectFile(Q(Write(p, "load.nqp"))));
  auto* form = static_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
  auto* table = Child<QTableWidget>(form, "TypesTable");
  // The height column is used because a double click on 编号 or 名称 opens an editor and loads
  // nothing. The events go to the viewport, whose coordinates visualItemRect gives.
  const QPoint cell = table->visualItemRect(table->item(0, ProjectTypesForm::kHeight)).center();
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
  QCOMPARE(main.Projects().LoadedType(), 0);

  auto* wind = static_cast<WindForm*>(main.WindHost().Form());
  QVERIFY(wind && main.WindHost().IsVisible());
  QCOMPARE(Child<QLineEdit>(wind, "Text1")->text(), QStringLiteral("450"));
  QCOMPARE(Child<QComboBox>(wind, "Combo2")->currentText(), QStringLiteral("B类"));
  QCOMPARE(Child<QLineEdit>(wind, "Text2")->text(), QStringLiteral("1.5"));
  QCOMPARE(Child<QLineEdit>(wind, "Text3")->text(), QStringLiteral("20"));
  QVERIFY(!Child<QCheckBox>(wind, "Check1")->isChecked());
  QCOMPARE(Child<QComboBox>(wind, "Combo4")->currentText(), QStringLiteral("钢化玻璃"));
  QCOMPARE(Child<QComboBox>(wind, "Combo5")->currentText(), QStringLiteral("6"));
  // The window's own calculation gives what the project's check gives.
  QCOMPARE(wind->ReadInput().wind.pressure, std::string("450"));
  QVERIFY(!Child<QPushButton>(wind, "SaveToProjectButton")->isHidden());

  auto* member = static_cast<MemberForm*>(main.MemberHost().Form());
  QVERIFY(member);
  // Loading fills the member window without showing it, so its boxes can be read while it is
  // hidden.
  QVERIFY(!main.MemberHost().IsVisible());
  QVERIFY(Child<QRadioButton>(member, "Option1")->isChecked());
  QCOMPARE(Child<QLineEdit>(member, "Text8")->text(), QStringLiteral("1200"));
  QCOMPARE(Child<QLineEdit>(member, "Text10")->text(), QStringLiteral("2400"));
  QCOMPARE(Child<QLineEdit>(member, "Text7")->text(), QStringLiteral("900"));
  // No extra row is needed when the type's profile equals one in the database, and -1 stands for
  // that.
  QCOMPARE(member->ProjectProfileRow(), -1);
  QCOMPARE(*member->CurrentProfile().value, FirstProfile());

  // Saved back: the parameter window's boxes, then the member of the
  // chosen kind with the current profile row.
  Retype(wind, "Text3", QStringLiteral("35"));
  Click(wind, "SaveToProjectButton");
  QCOMPARE(main.Projects().Project().types[0].design.wind.height, std::string("35"));
  // The glass was not touched in the window, so saving must write back the same value and no
  // default.
  QCOMPARE(main.Projects().Project().types[0].design.glass.outerType, std::string("钢化玻璃"));
  QVERIFY(main.isWindowModified());
  main.ShowMemberFormCentred();
  // The kind is chosen first, as the boxes and the profile row are saved to the member that is
  // selected at that moment.
  Child<QRadioButton>(member, "Option2")->setChecked(true);
  Retype(member, "Text5", QStringLiteral("1600"));
  auto* grid = Child<ProfileGrid>(member, "Flex");
  ClickRow(grid, 1);
  Click(member, "SaveToProjectButton");
  const WindowType& saved = main.Projects().Project().types[0];
  QCOMPARE(saved.design.horizontal->dims.wsk, std::string("1600"));
  QCOMPARE(saved.design.horizontal->profile, nq::ProfileFromCells(ProfileRows()[1]));
  // Saving one member leaves the other alone: the vertical one still has the first profile
  // although the grid is now on row 1.
  QCOMPARE(saved.design.vertical->profile, FirstProfile());
  QVERIFY(capture_->messages.empty());

  // A deleted type cannot be saved to any more.
  table->setCurrentCell(0, 0);
  Click(form, "DeleteTypeButton");
  // Index 0 now belongs to C2. If the loaded type stayed at 0, the next save would overwrite C2
  // with the inputs of the deleted C1.
  QCOMPARE(main.Projects().LoadedType(), -1);
  QVERIFY(Child<QPushButton>(wind, "SaveToProjectButton")->isHidden());
}

// A type by GB 55001-2021: its inputs shown in the windows and saved back
// as they stand, the project's storeys shown and shared into every type
// when 工程信息 changes them, new types by the project's edition, and
// 全部校核 by the edition with its safety-glass check.
void ProjectTest::aGb55001TypeIsLoadedKeptSharedAndChecked() {
  MainForm main;
  nq::project::Project p = ThreeTypes();
  p.info.storeys = "6";
  // A reference into the project, so the settings below go straight into C1 before it is written.
  // The inputs chosen differ from one another enough to show a box that is filled from the wrong
  // field.
  nq::calc::Design& d = p.types[0].design;
  d.edition = "55001";
  d.wind.safetyClass = "一级";
  d.wind.topography = "山峰山坡";
  d.wind.eta = "1.2";
  d.glass.opening = "外平开";
  d.glass.sill = "900";
  d.glass.outerType = "半钢化玻璃";
  d.glass.outerThickness = "15";
  d.vertical->limit = "jgj102";
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  QVERIFY(main.OpenProjectFile(Q(Write(p, "gb55001.nqp"))));
  main.LoadProjectType(0);
  auto* wind = static_cast<WindForm*>(main.WindHost().Form());
  QCOMPARE(wind->Edition(), nq::calc::CodeEdition::Gb55001);
  const struct {
    const char* box;
    const char* text;
  } shown[] = {{"Combo8", "GB 55001-2021"}, {"safetyClassCombo", "一级"}, {"topographyCombo", "山峰山坡"},
               {"openingCombo", "外平开"},   {"Combo4", "半钢化玻璃"},    {"Combo5", "15"}};
  for (const auto& s : shown) {
    QCOMPARE(Child<QComboBox>(wind, s.box)->currentText(), QString::fromUtf8(s.text));
  }
  QCOMPARE(Child<QLineEdit>(wind, "etaEdit")->text(), QStringLiteral("1.2"));
  QVERIFY(Child<QLineEdit>(wind, "etaEdit")->isEnabled());
  QCOMPARE(Child<QLineEdit>(wind, "sillEdit")->text(), QStringLiteral("900"));
  QCOMPARE(Child<QLineEdit>(wind, "storeysEdit")->text(), QStringLiteral("6"));
  auto* member = static_cast<MemberForm*>(main.MemberHost().Form());
  // The file holds the short key jgj102, the window shows the full name of the standard. Saving
  // has to turn it back into the key, which is checked below.
  QCOMPARE(Child<QComboBox>(member, "Combo1")->currentText(), QStringLiteral("JGJ 102-2003 幕墙"));

  // Saved back: what was changed, and all the rest as it was.
  Retype(wind, "sillEdit", QStringLiteral("300"));
  Click(wind, "SaveToProjectButton");
  Click(member, "SaveToProjectButton");
  QVERIFY(capture_->messages.empty());
  {
    // The reference is kept inside this block because the list of types grows further down, and
    // that can move its elements.
    const nq::calc::Design& saved = main.Projects().Project().types[0].design;
    QCOMPARE(saved.edition, std::string("55001"));
    QCOMPARE(saved.glass.sill, std::string("300"));
    QCOMPARE(saved.glass.opening, std::string("外平开"));
    QCOMPARE(saved.wind.safetyClass, std::string("一级"));
    QCOMPARE(saved.wind.topography, std::string("山峰山坡"));
    QCOMPARE(saved.wind.eta, std::string("1.2"));
    QCOMPARE(saved.glass.outerType, std::string("半钢化玻璃"));
    // The test sets the storeys in the project's info and never in the design, so this value has
    // come from there.
    QCOMPARE(saved.storeys, std::string("6"));
    QCOMPARE(saved.vertical->limit, std::string("jgj102"));
  }

  // 工程信息 shows the project's storeys; a change goes into every type
  // and into the parameter window.
  ProjectForm* info = main.ShowProjectForm();
  QCOMPARE(Child<QLineEdit>(info, "ProjectStoreys")->text(), QStringLiteral("6"));
  Retype(info, "ProjectStoreys", QStringLiteral("8"));
  Click(info, "ProjectOk");
  QVERIFY(capture_->messages.empty());
  QCOMPARE(main.Projects().Project().info.storeys, std::string("8"));
  // Every type gets the new number, whatever its edition. Whether a stored result survives that is
  // a separate matter, tested with the storeys above.
  for (const WindowType& t : main.Projects().Project().types) QCOMPARE(t.design.storeys, std::string("8"));
  QCOMPARE(Child<QLineEdit>(wind, "storeysEdit")->text(), QStringLiteral("8"));
  QCOMPARE(wind->ReadDesign().storeys, std::string("8"));

  // A new type takes the project's edition and storeys.
  auto* form = static_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
  Click(form, "AddTypeButton");
  QCOMPARE(main.Projects().Project().types.back().design.edition, std::string("55001"));
  QCOMPARE(main.Projects().Project().types.back().design.storeys, std::string("8"));
  Click(form, "DeleteTypeButton");
  // The added type is taken out again, so the batch below runs on the three types of the file.
  QCOMPARE(main.Projects().Project().types.size(), std::size_t{3});

  // 全部校核 by the type's edition: the check of the batch, with the
  // safety glass the heat-strengthened outer pane is not.
  Click(form, "CheckAllButton");
  QTRY_VERIFY_WITH_TIMEOUT(!form->IsChecking(), 30000);
  const std::optional<nq::project::TypeCheck>& result = main.Projects().Result(0);
  // Tested before anything is read through the result, which is empty for a type without a check
  // and has no calculation to compare when it was refused.
  QVERIFY(result && !result->refusal);
  QCOMPARE(result->windGlass.edition, nq::calc::CodeEdition::Gb55001);
  const nq::project::TypeCheck direct = nq::project::CheckWindowType(main.Projects().Project().types[0]);
  // Comparing the whole report catches any difference between the batch and a single check, not
  // just one in the verdict.
  QCOMPARE(nq::calc::ReportBytes(result->windGlass.lines), nq::calc::ReportBytes(direct.windGlass.lines));
  // Stays false when no record has this name, so the test also fails if the safety-glass check was
  // not made at all.
  bool safetyGlassFails = false;
  for (const nq::calc::CheckRecord& c : result->windGlass.checks) {
    if (c.name == "safety-glass") safetyGlassFails = !c.ok;
  }
  QVERIFY(safetyGlassFails);
  auto* table = Child<QTableWidget>(form, "TypesTable");
  // Named, its count of broken rules no ratio of the glass.
  const QString verdict = Cell(table, 0, ProjectTypesForm::kGlass);
  // The ratio is below one and yet the verdict is 不满足: the pane is strong enough and fails for the
  // kind of glass alone. The words in brackets give that reason.
  QVERIFY2(verdict.startsWith(QStringLiteral("不满足 0.")) && verdict.endsWith(QStringLiteral("(须用安全玻璃)")),
           qPrintable(verdict));
  QCOMPARE(result->vertical->summary.edition, nq::calc::CodeEdition::Gb55001);
  // The project has unsaved changes, and opening the next file asks about them. Without this
  // answer the question would return 取消 and the old project would stay.
  answers_ = {ProjectSession::SaveAnswer::Discard};

  // A project of an earlier version keeps 2001 for its new types.
  nq::project::Project old = ThreeTypes();
  old.edition = "2001";
  QVERIFY(main.OpenProjectFile(Q(Write(old, "old.nqp"))));
  QCOMPARE(main.Projects().Project().edition, std::string("2001"));
  Click(form, "AddTypeButton");
  QCOMPARE(main.Projects().Project().types.back().design.edition, std::string("2001"));
  answers_ = {ProjectSession::SaveAnswer::Discard};
}

void ProjectTest::aProfileTheDatabaseChangedIsShownAndCanBeTakenOver() {
  MainForm main;
  nq::project::Project p = ThreeTypes();
  nq::SectionProfile old = FirstProfile();
  // One field is enough to make the profile differ from its row in the database. The horizontal
  // member keeps the unchanged profile for comparison.
  old.E = "69000";  // the database has another value since
  p.types[0].design.vertical->profile = old;
  QVERIFY(main.OpenProjectFile(Q(Write(p, "changed.nqp"))));
  main.LoadProjectType(0);
  auto* member = static_cast<MemberForm*>(main.MemberHost().Form());
  const int row = member->ProjectProfileRow();
  QVERIFY(row >= 0);
  auto* grid = Child<ProfileGrid>(member, "Flex");
  QCOMPARE(grid->currentRow(), row);
  // The calculation goes on with the values saved in the project, 69000 here, until the user picks
  // the database's row.
  QCOMPARE(*member->CurrentProfile().value, old);
  QVERIFY(Child<QPlainTextEdit>(member, "Text1")->toPlainText().contains(QStringLiteral("与数据库中的不同")));
  // The horizontal member's profile is the database's own: no extra row.
  Child<QRadioButton>(member, "Option2")->setChecked(true);
  // The extra row belongs to the vertical member and goes away with it. Switching back has to
  // bring it to the same place.
  QCOMPARE(member->ProjectProfileRow(), -1);
  Child<QRadioButton>(member, "Option1")->setChecked(true);
  QCOMPARE(member->ProjectProfileRow(), row);
  // Taken over: the database's row picked and saved.
  main.ShowMemberFormCentred();
  // Row 0 is still the first profile of the database, not the extra row, so saving replaces the
  // project's own values.
  ClickRow(grid, 0);
  Click(member, "SaveToProjectButton");
  QCOMPARE(main.Projects().Project().types[0].design.vertical->profile, FirstProfile());
}

void ProjectTest::fileMenuSavesOpensAndAsksBeforeLosingChanges() {
  MainForm main;
  main.SetQuitHook([] {});
  const QString base = main.windowTitle();
  const std::string path = dataHome_ + "/menu.nqp";
  // Answers every request for a file with this path, so no dialog opens. It is replaced further
  // down and dropped in cleanup.
  ProjectSession::SetFileDialog([&](QWidget*, bool, const QString&) { return Q(path); });
  main.NewProject();
  main.Projects().AddType();
  // 保存项目 of a new project asks for its file.
  main.SaveProject();
  QVERIFY(!main.isWindowModified());
  // The title shows the file name without its folder and ending: menu.nqp gives menu.
  QCOMPARE(main.windowTitle(), base + QStringLiteral(" - menu[*]"));
  const nq::Result<nq::project::Project> onDisk = nq::project::ReadProject(path);
  QVERIFY(onDisk);
  QCOMPARE(onDisk.value->types.size(), std::size_t{1});
  QVERIFY(main.Projects().RecentProjects().contains(Q(path)));

  // Unsaved changes: 新建项目 asks; 取消 keeps the project, 不保存 drops it.
  main.Projects().AddType();
  answers_ = {ProjectSession::SaveAnswer::Cancel};
  main.NewProject();
  // One question since the test began: the first new project and the first save had nothing to
  // lose and did not ask.
  QCOMPARE(questions_, 1);
  QCOMPARE(main.Projects().Project().types.size(), std::size_t{2});
  answers_ = {ProjectSession::SaveAnswer::Discard};
  main.NewProject();
  QCOMPARE(main.Projects().Project().types.size(), std::size_t{0});
  // A new project without changes has the plain title. 未命名项目 appears in it once something has been
  // added.
  QCOMPARE(main.windowTitle(), base);

  // A damaged file is refused, the project in hand stays.
  main.Projects().AddType();
  const std::string damaged = dataHome_ + "/damaged.nqp";
  {
    std::ofstream out(damaged);
    // The text breaks off inside the list of types, so it cannot be read as JSON. The block closes
    // the stream, which puts the text on disk before the file is opened below.
    out << "{\"format\": \"norquill-project\", \"version\": 1, \"types\": [";
  }
  // Even with 不保存 queued the project must not be dropped until the new file has been read. The one
  // type added above is still there afterwards.
  answers_ = {ProjectSession::SaveAnswer::Discard};
  QVERIFY(!main.OpenProjectFile(Q(damaged)));
  QCOMPARE(capture_->messages.size(), std::size_t{1});
  QVERIFY(capture_->messages[0].text.contains(QStringLiteral("不是有效的 JSON")));
  QCOMPARE(main.Projects().Project().types.size(), std::size_t{1});

  // Closing with unsaved changes asks; 取消 keeps the window open, 保存
  // saves and closes.
  answers_ = {ProjectSession::SaveAnswer::Cancel};
  QCloseEvent refused;
  // sendEvent delivers the event before it returns, so whether it was accepted can be read at
  // once.
  QApplication::sendEvent(&main, &refused);
  QVERIFY(!refused.isAccepted());
  const std::string second = dataHome_ + "/second.nqp";
  // The project in hand was made by 新建项目 and has no file of its own, so answering 保存 leads to the
  // file dialog. The second path shows that the save did not go to menu.nqp.
  ProjectSession::SetFileDialog([&](QWidget*, bool, const QString&) { return Q(second); });
  answers_ = {ProjectSession::SaveAnswer::Save};
  QCloseEvent accepted;
  QApplication::sendEvent(&main, &accepted);
  QVERIFY(accepted.isAccepted());
  QVERIFY(nq::project::ReadProject(second));
  // The list has the latest file first, which is what the menu entry below relies on.
  QCOMPARE(main.Projects().RecentProjects().front(), Q(second));

  // The recent projects open from the menu.
  main.NewProject();
  QMenu* recent = main.findChild<QMenu*>(QStringLiteral("MenuRecentProjects"));
  QVERIFY(recent);
  // The menu is not popped up here, so its signal is sent by hand before the entries are looked
  // up.
  emit recent->aboutToShow();
  auto* first = recent->findChild<QAction*>(QStringLiteral("RecentProject1"));
  QVERIFY(first);
  first->trigger();
  // The new project above had replaced the saved one, so this path can only come from the entry
  // that was triggered.
  QCOMPARE(main.Projects().Path(), Q(second));
}

void ProjectTest::projectReportHoldsTheTickedTypes() {
  MainForm main;
  QVERIFY(main.OpenProjectFile(Q(Write(ThreeTypes(), "report.nqp"))));
  auto* form = static_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
  auto* table = Child<QTableWidget>(form, "TypesTable");
  QCOMPARE(form->ChosenTypes(), std::vector<bool>({true, true, true}));
  // A tick is a change of the item just like a new text, and it sits in the 编号 cell. The form has
  // to tell it from an edit of the id.
  table->item(1, ProjectTypesForm::kId)->setCheckState(Qt::Unchecked);
  QCOMPARE(form->ChosenTypes(), std::vector<bool>({true, false, true}));
  QVERIFY(!main.isWindowModified());  // a tick is no change of the project
  QCOMPARE(table->item(1, ProjectTypesForm::kId)->checkState(), Qt::Unchecked);

  // 工程信息 shows and edits the project's cover.
  ProjectForm* info = main.ShowProjectForm();
  QCOMPARE(Child<QLineEdit>(info, "ProjectName")->text(), QStringLiteral("滨江花园"));
  Child<QLineEdit>(info, "ProjectSite")->setText(QStringLiteral("杭州"));
  // Called directly, where other tests click the OK button.
  info->onAccept();
  QCOMPARE(main.Projects().Project().info.site, std::string("杭州"));
  QVERIFY(main.isWindowModified());

  // The call returns while the preview is open, so the test can look at it and close it.
  QPrintPreviewDialog* preview = main.ShowProjectReport(form->ChosenTypes());
  QVERIFY(preview);
  QCOMPARE(preview->objectName(), QStringLiteral("ProjectReportPreview"));
  preview->close();
  const std::string pdf = dataHome_ + "/project.pdf";
  QVERIFY(main.ExportProjectPdfTo(Q(pdf), form->ChosenTypes()));
  const std::optional<std::string> bytes = ReadFileBytes(pdf);
  // With a start position of 0, rfind looks at the beginning and nowhere else, so the file has to
  // open with the PDF mark.
  QVERIFY(bytes && bytes->rfind("%PDF", 0) == 0);
  QVERIFY(capture_->messages.empty());
}

void ProjectTest::f1OpensTheManualAtTheProjectSection() {
  MainForm main;
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  main.NewProject();
  auto* form = static_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
  // A widget gets the keyboard focus only in an active window. Without it focusWidget() could be
  // null and there would be nothing to send the key to.
  QApplication::setActiveWindow(&main);
  // The focus is put inside the project window, so F1 comes from there and the manual has to open
  // at its section.
  Child<QTableWidget>(form, "TypesTable")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  auto* manual = qobject_cast<ManualForm*>(main.ManualHost().Form());
  QVERIFY(manual);
  // The cursor is placed in the heading of the section, so the text of its block tells where the
  // manual was opened.
  QCOMPARE(Child<QTextBrowser>(manual, "ManualText")->textCursor().block().text(),
           QStringLiteral("9 项目窗型表"));
}

QTEST_MAIN(ProjectTest)
#include "project_window_test.moc"
