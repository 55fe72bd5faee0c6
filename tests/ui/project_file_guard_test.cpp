// A project file changed by another program while it is open (the import of
// norquill-calc, a second window) is never silently overwritten: 保存 asks
// whether to reload, overwrite or save elsewhere; a project another window
// has open is opened only when the user says so.
#include <QTest>
#include <QWidget>

#include "project/project_file.h"
#include "ui/project_session.h"
#include "ui_test_support.h"

using nq::ui::ProjectSession;
using nq::ui::test::MakeTempDir;

namespace {

nq::project::Project ProjectOf(std::initializer_list<const char*> ids) {
  nq::project::Project p;
  p.edition = "2001";
  for (const char* id : ids) {
    nq::project::WindowType t;
    t.id = id;
    p.types.push_back(t);
  }
  return p;
}

std::vector<std::string> IdsIn(const std::string& path) {
  const nq::Result<nq::project::Project> p = nq::project::ReadProject(path);
  std::vector<std::string> ids;
  if (p) {
    for (const auto& t : p.value->types) ids.push_back(t.id);
  }
  return ids;
}

}  // namespace

class ProjectFileGuardTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { nq::ui::test::UseFreshDataHome(); }
  void cleanup() {
    ProjectSession::SetChangedQuestion({});
    ProjectSession::SetOpenElsewhereQuestion({});
  }
  void aFileChangedElsewhereIsNotOverwrittenUnasked();
  void aFileTouchedButUnchangedIsSavedWithoutAsking();
  void aProjectOpenInAnotherWindowOpensOnlyWhenWanted();
};

void ProjectFileGuardTest::aFileChangedElsewhereIsNotOverwrittenUnasked() {
  using Answer = ProjectSession::ChangedAnswer;
  struct Case {
    const char* what;
    Answer answer;
    std::vector<std::string> fileAfter;     // the types the file holds after 保存
    std::vector<std::string> sessionAfter;  // the types the window holds
    bool modifiedAfter;
  };
  const Case cases[] = {
      {"cancel", Answer::Cancel, {"C1", "X9"}, {"C1", "C2"}, true},
      {"overwrite", Answer::Overwrite, {"C1", "C2"}, {"C1", "C2"}, false},
      {"reload", Answer::Reload, {"C1", "X9"}, {"C1", "X9"}, false},
  };
  for (const Case& c : cases) {
    const std::string dir = MakeTempDir("ui-guard");
    const std::string path = dir + "/楼1.nqp";
    QVERIFY(nq::project::WriteProject(path, ProjectOf({"C1"})));
    QWidget window;
    ProjectSession session(&window);
    QVERIFY(session.OpenProject(QString::fromStdString(path)));
    session.AddType();  // C2, not yet saved
    // Another program (an import) writes the file meanwhile.
    QVERIFY(nq::project::WriteProject(path, ProjectOf({"C1", "X9"})));
    int asked = 0;
    ProjectSession::SetChangedQuestion([&](QWidget*, const QString&) {
      ++asked;
      return c.answer;
    });
    QVERIFY2(!session.SaveProject() || c.answer == Answer::Overwrite, c.what);
    QCOMPARE(asked, 1);
    QCOMPARE(IdsIn(path), c.fileAfter);
    std::vector<std::string> held;
    for (const auto& t : session.Project().types) held.push_back(t.id);
    QCOMPARE(held, c.sessionAfter);
    QCOMPARE(session.IsModified(), c.modifiedAfter);
    // Once saved or reloaded, the next save asks no more.
    if (c.answer != Answer::Cancel) {
      session.AddType();
      QVERIFY(session.SaveProject());
      QCOMPARE(asked, 1);
    }
  }
}

void ProjectFileGuardTest::aFileTouchedButUnchangedIsSavedWithoutAsking() {
  const std::string path = MakeTempDir("ui-guard") + "/p.nqp";
  QVERIFY(nq::project::WriteProject(path, ProjectOf({"C1"})));
  QWidget window;
  ProjectSession session(&window);
  QVERIFY(session.OpenProject(QString::fromStdString(path)));
  // The same bytes written again (a new modification time).
  QVERIFY(nq::project::WriteProject(path, *nq::project::ReadProject(path).value));
  int asked = 0;
  ProjectSession::SetChangedQuestion([&](QWidget*, const QString&) {
    ++asked;
    return ProjectSession::ChangedAnswer::Cancel;
  });
  session.AddType();
  QVERIFY(session.SaveProject());
  QCOMPARE(asked, 0);
  QCOMPARE(IdsIn(path), (std::vector<std::string>{"C1", "C2"}));
}

void ProjectFileGuardTest::aProjectOpenInAnotherWindowOpensOnlyWhenWanted() {
  const std::string path = MakeTempDir("ui-guard") + "/p.nqp";
  QVERIFY(nq::project::WriteProject(path, ProjectOf({"C1"})));
  QWidget window;
  ProjectSession first(&window);
  QVERIFY(first.OpenProject(QString::fromStdString(path)));

  QString said;
  bool openAnyway = false;
  ProjectSession::SetOpenElsewhereQuestion([&](QWidget*, const QString& message) {
    said = message;
    return openAnyway;
  });
  ProjectSession second(&window);
  QVERIFY(!second.OpenProject(QString::fromStdString(path)));
  QVERIFY2(said.contains(QStringLiteral("已在另一个窗口中打开")), qPrintable(said));
  QVERIFY(second.Path().isEmpty());
  openAnyway = true;
  said.clear();
  QVERIFY(second.OpenProject(QString::fromStdString(path)));
  QCOMPARE(second.Path(), QString::fromStdString(path));

  // The first window puts it away: a third opens it without a question.
  QVERIFY(first.NewProject());
  said.clear();
  openAnyway = false;
  ProjectSession third(&window);
  QVERIFY(third.OpenProject(QString::fromStdString(path)));
  QVERIFY(said.isEmpty());
}

QTEST_MAIN(ProjectFileGuardTest)
#include "project_file_guard_test.moc"
