// The window-type editor (窗型分格) with a project open: it takes the
// elevation of the project's current type, is checked by that type's
// design and members, puts the edited elevation back into the type (the
// project changed, the editor's undo its own), gives a type without an
// elevation one; the project saved and opened again holds both, and
// 全部校核 checks the types by them.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <memory>

#include "calc/elevation.h"
#include "project/project_file.h"
#include "tests/project/project_test_support.h"
#include "ui/elevation_editor_form.h"
#include "ui/elevation_view.h"
#include "ui/main_form.h"
#include "ui/project_session.h"
#include "ui/project_types_form.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;

namespace {

nq::calc::Elevation Text(const char* text) {
  return nq::calc::ReadElevationText(text).value.value();
}

// C1 drawn as two sashes side by side, C2 without an elevation; both by
// GB50009-2012 on the sample aluminium profile.
nq::project::Project TwoTypes() {
  nq::project::Project p;
  p.info.name = "分格项目";
  for (const char* id : {"C1", "C2"}) {
    nq::project::WindowType t = nq::test::SampleType(id);
    t.design.edition = "2012";
    p.types.push_back(std::move(t));
  }
  p.types[0].elevation = Text("2100x1500 C700/1400(G;G)");
  return p;
}

void ClickPane(ElevationEditorForm* editor, int index) {
  const QRectF r = editor->View()->ItemRect({ElevationView::ItemKind::Pane, index});
  QTest::mouseClick(editor->View(), Qt::LeftButton, {}, r.center().toPoint());
}

std::vector<std::string> BarIds(const nq::calc::WindowResult& w) {
  std::vector<std::string> ids;
  for (const nq::calc::WindowBarResult& b : w.bars) ids.push_back(b.bar.id);
  return ids;
}

}  // namespace

class ElevationProjectTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { UseFreshDataHome(); }
  void editTheTypesElevationSaveAndCheck();
  void withoutProjectNoTypeIsOffered();
};

void ElevationProjectTest::editTheTypesElevationSaveAndCheck() {
  MessageCapture capture;
  const std::string path = MakeTempDir("elevation-project") + "/分格.nqp";
  QVERIFY(nq::project::WriteProject(path, TwoTypes()));
  auto first = std::make_unique<MainForm>();
  MainForm& main = *first;
  main.Start();
  QVERIFY(main.OpenProjectFile(Q(path)));
  auto* types = static_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
  Child<QTableWidget>(types, "TypesTable")->setCurrentCell(0, ProjectTypesForm::kId);

  // Opened, the editor offers the project's types and picks the current one.
  ElevationEditorForm* editor = main.ShowElevationEditor();
  auto* combo = Child<QComboBox>(editor, "projectTypeCombo");
  QVERIFY(combo->isVisibleTo(editor));
  QCOMPARE(Entries(combo), (QStringList{QStringLiteral("(不关联窗型)"), QStringLiteral("C1 推拉窗 C1"),
                                        QStringLiteral("C2 推拉窗 C2(无分格)")}));
  QCOMPARE(combo->currentIndex(), 1);
  QCOMPARE(editor->PickedType(), 0);
  QVERIFY(!Child<QComboBox>(editor, "limitCombo")->isEnabled());

  // 取自窗型: the type's elevation, a step of the editor's own undo.
  const int steps = editor->UndoStack()->count();
  Click(editor, "takeTypeButton");
  QCOMPARE(editor->Elevation(), *main.Projects().Project().types[0].elevation);
  QCOMPARE(editor->UndoStack()->count(), steps + 1);
  QVERIFY(!main.Projects().IsModified());

  // The left sash split by a transom; the window's mullion profile picked
  // from the database.
  ClickPane(editor, 0);
  Child<QSpinBox>(editor, "partsSpin")->setValue(2);
  Click(editor, "splitHorizontalButton");
  QCOMPARE(nq::calc::ElevationText(editor->Elevation()), std::string("2100x1500 C700/1400(R750/750(G;G);G)"));
  auto* mullion = Child<QComboBox>(editor, "mullionProfileCombo");
  QVERIFY(mullion->count() > 1);
  mullion->setCurrentIndex(1);
  emit mullion->activated(1);
  QVERIFY(editor->Elevation().mullion && (*editor->Elevation().mullion)[0].id);
  const nq::calc::Elevation edited = editor->Elevation();

  // 校核 by C1: the bars of the edited elevation on C1's members; the
  // result is what 全部校核 gives the type holding it.
  Click(editor, "checkButton");
  QVERIFY2(capture.messages.empty(), capture.messages.empty() ? "" : qPrintable(capture.messages[0].text));
  QVERIFY(editor->View()->Result());
  QCOMPARE(BarIds(*editor->View()->Result()), (std::vector<std::string>{"V1", "H1"}));
  nq::project::WindowType withEdit = main.Projects().Project().types[0];
  withEdit.elevation = edited;
  const nq::project::TypeCheck expected = nq::project::CheckWindowType(withEdit);
  QVERIFY(expected.window);
  QCOMPARE(editor->View()->Result()->bars[1].M, expected.window->bars[1].M);
  QCOMPARE(editor->View()->Result()->bars[1].ratio, expected.window->bars[1].ratio);

  // 存入窗型: into C1, the project changed, the undo stack as it was; the
  // profile from the database kept by its cells (the project stands alone).
  const int before = editor->UndoStack()->count();
  Click(editor, "putTypeButton");
  QVERIFY(main.Projects().IsModified());
  QCOMPARE(editor->UndoStack()->count(), before);
  const nq::calc::Elevation& stored = *main.Projects().Project().types[0].elevation;
  QCOMPARE(nq::calc::ElevationText(stored), nq::calc::ElevationText(edited));
  QVERIFY(stored.mullion && !(*stored.mullion)[0].id);
  nq::SectionProfile cells = (*edited.mullion)[0].cells;
  cells.id.clear();
  QCOMPARE((*stored.mullion)[0].cells, cells);
  QCOMPARE(Child<QLabel>(editor, "projectStatusLabel")->text(), QStringLiteral("已存入窗型C1"));
  // Undo goes back in the editor and leaves the type alone.
  Click(editor, "undoButton");
  QVERIFY(editor->Elevation() != edited);
  QCOMPARE(nq::calc::ElevationText(*main.Projects().Project().types[0].elevation),
           std::string("2100x1500 C700/1400(R750/750(G;G);G)"));
  Click(editor, "redoButton");
  QCOMPARE(editor->Elevation(), edited);

  // C2 has none to take; the editor's elevation gives it one.
  combo->setCurrentIndex(2);
  emit combo->activated(2);
  QCOMPARE(editor->PickedType(), 1);
  capture.messages.clear();
  Click(editor, "takeTypeButton");
  QCOMPARE(capture.messages.size(), std::size_t{1});
  QVERIFY2(capture.messages[0].text.contains(QStringLiteral("C2尚无分格")), qPrintable(capture.messages[0].text));
  QCOMPARE(editor->Elevation(), edited);
  Click(editor, "putTypeButton");
  QVERIFY(main.Projects().Project().types[1].elevation);
  QCOMPARE(combo->itemText(2), QStringLiteral("C2 推拉窗 C2"));
  QCOMPARE(combo->currentIndex(), 2);

  // Saved and read back: both types hold their elevation (version 2).
  main.SaveProject();
  QVERIFY(!main.Projects().IsModified());
  const nq::Result<nq::project::Project> read = nq::project::ReadProject(path);
  QVERIFY2(read, read.error.c_str());
  QCOMPARE(*read.value->types[0].elevation, stored);
  QCOMPARE(*read.value->types[1].elevation, stored);
  const std::optional<std::string> bytes = ReadFileBytes(path);
  QVERIFY(bytes && bytes->find("\"version\": 2") != std::string::npos);

  // Opened again, 全部校核 checks each type by its elevation.
  first.reset();
  MainForm again;
  again.Start();
  QVERIFY(again.OpenProjectFile(Q(path)));
  types = static_cast<ProjectTypesForm*>(again.ProjectTypesHost().Form());
  Click(types, "CheckAllButton");
  QTRY_VERIFY_WITH_TIMEOUT(!types->IsChecking(), 30000);
  for (int i = 0; i < 2; ++i) {
    const std::optional<nq::project::TypeCheck>& result = again.Projects().Result(i);
    QVERIFY(result && !result->refusal && result->window);
    QCOMPARE(BarIds(*result->window), (std::vector<std::string>{"V1", "H1"}));
    QCOMPARE(result->window->bars[1].M, expected.window->bars[1].M);
  }
  QCOMPARE(capture.messages.size(), std::size_t{1});
}

// Without a project the editor offers no type and checks by the parameter window.
void ElevationProjectTest::withoutProjectNoTypeIsOffered() {
  MessageCapture capture;
  MainForm main;
  main.Start();
  ElevationEditorForm* editor = main.ShowElevationEditor();
  QVERIFY(!Child<QWidget>(editor, "projectFrame")->isVisibleTo(editor));
  QCOMPARE(editor->PickedType(), -1);
  QVERIFY(Child<QComboBox>(editor, "limitCombo")->isEnabled());
  QVERIFY(!editor->PutIntoType());
  QCOMPARE(capture.messages.size(), std::size_t{1});
}

QTEST_MAIN(ElevationProjectTest)
#include "elevation_project_test.moc"
