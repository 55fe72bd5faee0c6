// The project table edited in place: Chinese text from an input method
// kept whole (the cell takes the composition and is saved when the edit
// ends, not at each key), a double click on 编号 or 名称 edits it and one
// elsewhere loads the type.
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "project/project_file.h"
#include "tests/project/project_test_support.h"
#include "ui/main_form.h"
#include "ui/project_session.h"
#include "ui/project_types_form.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;

namespace {

QLineEdit* OpenEditor(QTableWidget* table) {
  for (auto* editor : table->viewport()->findChildren<QLineEdit*>()) {
    if (editor->isVisible()) return editor;
  }
  return nullptr;
}

}  // namespace

class ProjectTableEditTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    dataHome_ = UseFreshDataHome();
    capture_ = std::make_unique<MessageCapture>();
    const nq::Status opened = nq::db::EnsureConnectionOpen();
    QVERIFY2(opened, opened.error.c_str());
  }

  void inputMethodTextAndDoubleClicks() {
    nq::project::Project p;
    p.types.push_back(nq::test::SampleType("C1"));
    const std::string path = dataHome_ + "/edit.nqp";
    QVERIFY(nq::project::WriteProject(path, p));
    MainForm main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(main.OpenProjectFile(Q(path)));
    auto* form = static_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
    auto* table = Child<QTableWidget>(form, "TypesTable");

    // Pinyin composed, then committed: one name, taken when the edit ends.
    table->setCurrentCell(0, ProjectTypesForm::kName);
    QInputMethodEvent composing(QStringLiteral("pingkai"), {});
    QApplication::sendEvent(table, &composing);
    QLineEdit* editor = OpenEditor(table);
    QVERIFY(editor);
    QCOMPARE(main.Projects().Project().types[0].name, std::string("推拉窗 C1"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("平开窗"));
    QApplication::sendEvent(editor, &commit);
    QCOMPARE(editor->text(), QStringLiteral("平开窗"));
    QCOMPARE(main.Projects().Project().types[0].name, std::string("推拉窗 C1"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(main.Projects().Project().types[0].name, std::string("平开窗"));

    // A double click on 名称 edits and loads nothing; on 标高 it loads.
    const auto doubleClick = [table](int column) {
      const QPoint cell = table->visualItemRect(table->item(0, column)).center();
      QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
      QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
    };
    QTRY_VERIFY(!OpenEditor(table));
    doubleClick(ProjectTypesForm::kName);
    QLineEdit* nameEditor = OpenEditor(table);
    QVERIFY(nameEditor);
    QCOMPARE(main.Projects().LoadedType(), -1);
    QTest::keyClick(nameEditor, Qt::Key_Escape);
    QTRY_VERIFY(!OpenEditor(table));
    doubleClick(ProjectTypesForm::kHeight);
    QCOMPARE(main.Projects().LoadedType(), 0);
  }

 private:
  std::string dataHome_;
  std::unique_ptr<MessageCapture> capture_;
};

QTEST_MAIN(ProjectTableEditTest)
#include "project_table_edit_test.moc"
