// Work that must not be lost or mixed up: a loaded type edited and
// calculated in the parameter or member window marks the project changed,
// and 保存 (also the closing question's) takes those inputs into the type;
// the profile editor asks before it drops values the section calculator
// filled in; with a project open the toolbar's 打印预览, 打印 and 导出PDF
// give the project's 计算书 (or ask which one); file dialogs are Qt's own,
// in Chinese, and start in the documents or the project's folder.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>

#include "core/app_directory.h"
#include "core/report_writer.h"
#include "project/project_file.h"
#include "tests/project/project_test_support.h"
#include "ui/main_form.h"
#include "ui/member_form.h"
#include "ui/profile_editor_form.h"
#include "ui/program_info.h"
#include "ui/project_session.h"
#include "ui/section_dialog.h"
#include "ui/wind_form.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;
using nq::project::WindowType;

namespace {

// Both members get the first database row in place of the sample's own profiles, so the type
// refers to a profile that exists in the table. The database must be readable by then, since
// ProfileRows() ends the run otherwise, and the table must hold at least one row for front().
WindowType TypeOnFirstProfile(const std::string& id) {
  WindowType t = nq::test::SampleType(id);
  t.design.vertical->profile = nq::ProfileFromCells(ProfileRows().front());
  t.design.horizontal->profile = nq::ProfileFromCells(ProfileRows().front());
  return t;
}

// The tests load and check index 0, which relies on this project holding exactly one type.
nq::project::Project OneType() {
  nq::project::Project p;
  p.info.name = "滨江花园";
  p.types.push_back(TypeOnFirstProfile("C1"));
  return p;
}

}  // namespace

// The tests share one data folder and one set of hooks. The hooks read answer_ and choice_ at the
// moment a question comes, so a test sets the wanted answer first and then triggers the action.
// Each project is written under a file name of its own, so no test reads another's project.
class UnsavedWorkTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void calculatedEditsOfALoadedTypeAreSavedOrDiscardedAsAnswered_data();
  void calculatedEditsOfALoadedTypeAreSavedOrDiscardedAsAnswered();
  void aMemberCalculationIsTakenIntoTheTypeOnSave();
  void profileEditorAsksBeforeDroppingFilledInValues_data();
  void profileEditorAsksBeforeDroppingFilledInValues();
  void toolbarReportsAreTheProjectsWithAProjectOpen();
  void fileDialogsAreQtsOwnInChineseAndStartOutsideTheAppFolder();

 private:
  // qFatal is used because QVERIFY returns without a value and so cannot stand in a function that
  // returns one.
  std::string Write(const nq::project::Project& p, const std::string& name) {
    const std::string path = dataHome_ + "/" + name;
    const nq::Status written = nq::project::WriteProject(path, p);
    if (!written) qFatal("%s", written.error.c_str());
    return path;
  }
  // Reads from disk, so the comparisons see what was really saved and not what the main window
  // still holds in memory.
  nq::project::Project Reread(const std::string& path) {
    nq::Result<nq::project::Project> read = nq::project::ReadProject(path);
    if (!read) qFatal("%s", read.error.c_str());
    return *read.value;
  }
  std::string dataHome_;
  // Held by pointer so that the message hooks are set in initTestCase(), after the data folder is
  // in place, and not when the test object is constructed.
  std::unique_ptr<MessageCapture> capture_;
  // init() does not reset this, so a test that expects the closing question sets it beforehand.
  ProjectSession::SaveAnswer answer_ = ProjectSession::SaveAnswer::Cancel;
  int saveQuestions_ = 0;
  // The index of the caption to pick, or -1 for none. With the captions 保存 and 不保存, 0 saves and 1
  // drops.
  int choice_ = -1;
  std::vector<QString> choiceTexts_;
  std::vector<QStringList> choiceCaptions_;
};

// The data folder comes first, because XDG_DATA_HOME has to be changed before the application
// directory is asked for. The database is opened after that.
void UnsavedWorkTest::initTestCase() {
  dataHome_ = UseFreshDataHome();
  capture_ = std::make_unique<MessageCapture>();
  QVERIFY(InstallQtTranslations());
  const nq::Status opened = nq::db::EnsureConnectionOpen();
  QVERIFY2(opened, opened.error.c_str());
  ProjectSession::SetSaveQuestion([this](QWidget*, const QString&) {
    ++saveQuestions_;
    return answer_;
  });
  SetChoiceHook([this](const MessageRequest& q, const QStringList& captions) {
    choiceTexts_.push_back(q.text);
    choiceCaptions_.push_back(captions);
    return choice_;
  });
}

// Qt Test runs this before every test and also before every data row, so the question counts
// checked in a test start from zero each time.
void UnsavedWorkTest::init() {
  capture_->messages.clear();
  saveQuestions_ = 0;
  choice_ = -1;
  choiceTexts_.clear();
  choiceCaptions_.clear();
}

void UnsavedWorkTest::calculatedEditsOfALoadedTypeAreSavedOrDiscardedAsAnswered_data() {
  QTest::addColumn<bool>("save");
  QTest::newRow("保存") << true;
  QTest::newRow("不保存") << false;
}

// The height goes from 20 to 35 in the window. The project keeps 20 until the closing question is
// answered, then the file holds 35 for 保存 and still 20 for 不保存.
void UnsavedWorkTest::calculatedEditsOfALoadedTypeAreSavedOrDiscardedAsAnswered() {
  QFETCH(bool, save);
  const std::string path = Write(OneType(), save ? "wind-save.nqp" : "wind-discard.nqp");
  auto main = std::make_unique<MainForm>();
  main->SetQuitHook([] {});
  main->show();
  QVERIFY(QTest::qWaitForWindowExposed(main.get()));
  QVERIFY(main->OpenProjectFile(Q(path)));
  main->LoadProjectType(0);
  auto* wind = static_cast<WindForm*>(main->WindHost().Form());
  QVERIFY(wind);

  // A calculation of the inputs as loaded changes nothing.
  Click(wind, "Command1");
  QVERIFY(!main->Projects().IsModified());

  // Another height, calculated: the project is changed, the type not yet.
  Retype(wind, "Text3", QStringLiteral("35"));
  Click(wind, "Command1");
  QVERIFY(main->Projects().IsModified());
  QVERIFY(main->isWindowModified());
  // Calculating only marks the project as changed. The stored type keeps its loaded height, which
  // is what lets 不保存 drop the edit.
  QCOMPARE(main->Projects().Project().types[0].design.wind.height, std::string("20"));

  // Closing asks; 保存 writes the calculated inputs, 不保存 leaves the file.
  answer_ = save ? ProjectSession::SaveAnswer::Save : ProjectSession::SaveAnswer::Discard;
  // close() returns true only if the window accepted closing. The count of exactly one also
  // catches a question asked twice.
  QVERIFY(main->close());
  QCOMPARE(saveQuestions_, 1);
  // The window is destroyed before the file is read again, so anything its destructor might write
  // would show up too.
  main.reset();
  QCOMPARE(Reread(path).types[0].design.wind.height, std::string(save ? "35" : "20"));
}

void UnsavedWorkTest::aMemberCalculationIsTakenIntoTheTypeOnSave() {
  const std::string path = Write(OneType(), "member.nqp");
  MainForm main;
  main.SetQuitHook([] {});
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  QVERIFY(main.OpenProjectFile(Q(path)));
  main.LoadProjectType(0);
  auto* wind = static_cast<WindForm*>(main.WindHost().Form());
  Click(wind, "Command1");
  MemberForm* member = main.ShowMemberFormCentred();
  Click(member, "Command1");
  // Both windows have now calculated with the loaded inputs, so a change seen after the next edit
  // can only come from that edit.
  QVERIFY(!main.Projects().IsModified());

  Retype(member, "Text8", QStringLiteral("1300"));
  Click(member, "Command1");
  QVERIFY(main.Projects().IsModified());
  main.SaveProject();
  QVERIFY(!main.Projects().IsModified());
  const nq::project::Project saved = Reread(path);
  QCOMPARE(saved.types[0].design.vertical->dims.wsk1, std::string("1300"));
  // The parameter window's part was not edited: as it was.
  QCOMPARE(saved.types[0].design.wind.height, std::string("20"));
  // The new 1300 went into the vertical member's wsk1. The horizontal member still reading 1500
  // shows that saving does not mix the two.
  QCOMPARE(saved.types[0].design.horizontal->dims.wsk, std::string("1500"));
}

// A cancelled question keeps the editor open and the database at 27.39. 保存 closes it and stores
// 194.4, and 不保存 closes it with 27.39 kept.
void UnsavedWorkTest::profileEditorAsksBeforeDroppingFilledInValues_data() {
  QTest::addColumn<int>("choice");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<QString>("savedIx");
  QTest::newRow("取消") << -1 << false << QStringLiteral("27.39");
  QTest::newRow("保存") << 0 << true << QStringLiteral("194.4");
  QTest::newRow("不保存") << 1 << true << QStringLiteral("27.39");
}

void UnsavedWorkTest::profileEditorAsksBeforeDroppingFilledInValues() {
  QFETCH(int, choice);
  QFETCH(bool, closed);
  QFETCH(QString, savedIx);
  // Each row on the database's profile as seeded.
  const nq::SectionProfile seeded = nq::db::FindProfile("钢型材", "Q235 矩形钢管", "60×40×3").value->value();
  // The 保存 row leaves 194.4 in the database, and the 不保存 row after it expects 27.39, so Ix is put
  // back before each row.
  QVERIFY(nq::db::ModifyProfile(seeded.id, [&] {
    nq::SectionProfile p = seeded;
    p.Ix = "27.39";
    return p;
  }()));
  MainForm main;
  main.showMaximized();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  ProfileEditorForm* form = main.ShowProfileEditor();
  // Closing without an edit asks nothing.
  Click(form, "Command1");
  QVERIFY(!main.ProfileEditorHost().IsVisible());
  QVERIFY(choiceTexts_.empty());

  form = main.ShowProfileEditor();
  auto* category = Child<QComboBox>(form, "Combo4");
  category->setCurrentText(QStringLiteral("钢型材"));
  // Setting a combo box from code does not emit Qt's activated signal, so the handlers are called
  // directly, in the order category, series, code. The check of Text13 below proves that the
  // profile was really loaded.
  form->onCategoryPicked();
  Child<QComboBox>(form, "Combo5")->setCurrentText(QStringLiteral("Q235 矩形钢管"));
  form->onSeriesPicked();
  Child<QComboBox>(form, "Combo6")->setCurrentText(QStringLiteral("60×40×3"));
  form->onCodePicked();
  QCOMPARE(Child<QLineEdit>(form, "Text13")->text(), QStringLiteral("27.39"));

  // The calculator's 填 入 of an I 100×50 section.
  Click(form, "CommandSection");
  auto* dialog = form->findChild<SectionDialog*>(QStringLiteral("SectionDialog"));
  QVERIFY(dialog);
  auto* shape = Child<QComboBox>(dialog, "ComboShape");
  shape->setCurrentIndex(1);
  // Height 100, width 50, web 5 and flanges 8 give Ix = (50·100³ − 45·84³) / 12 = 1944027 mm⁴,
  // which is the 194.40 cm⁴ expected in Text13.
  for (const auto& [box, text] : {std::pair{"TextDim1", "100"}, {"TextDim2", "50"}, {"TextDim3", "5"},
                                  {"TextDim4", "8"}}) {
    Retype(dialog, box, QString::fromUtf8(text));
  }
  Click(dialog, "CommandCalculate");
  Click(dialog, "CommandFill");
  QCOMPARE(Child<QLineEdit>(form, "Text13")->text(), QStringLiteral("194.40"));

  choice_ = choice;
  Click(form, "Command1");
  QCOMPARE(choiceTexts_.size(), size_t{1});
  QCOMPARE(choiceCaptions_[0], QStringList({QStringLiteral("保存"), QStringLiteral("不保存")}));
  QCOMPARE(!main.ProfileEditorHost().IsVisible(), closed);
  // After a cancelled question the filled-in value must still be in its box, not just the window
  // still open.
  if (!closed) QCOMPARE(Child<QLineEdit>(form, "Text13")->text(), QStringLiteral("194.40"));
  const auto found = nq::db::FindProfile("钢型材", "Q235 矩形钢管", "60×40×3");
  // The box shows 194.40 but the database gives back 194.4, so the two checks use different texts.
  QCOMPARE(Q((**found.value).Ix), savedIx);
  if (!closed) {
    // Asked once more, then let go.
    choice_ = 1;
    Click(form, "Command1");
    QVERIFY(!main.ProfileEditorHost().IsVisible());
  }
}

void UnsavedWorkTest::toolbarReportsAreTheProjectsWithAProjectOpen() {
  // The data folder is shared, and a report left by an earlier calculation would spoil the check
  // that preview is disabled. Removing a file that does not exist is no error.
  std::filesystem::remove(nq::WindReportPath());
  MainForm main;
  main.SetQuitHook([] {});
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  QAction* preview = main.ReportAction("PrintPreviewAction");
  QVERIFY(!preview->isEnabled());  // no report and no project
  QVERIFY(main.OpenProjectFile(Q(Write(OneType(), "report.nqp"))));
  QVERIFY(preview->isEnabled());
  QVERIFY(main.ReportAction("ExportPdfAction")->isEnabled());

  // No design report: the project's 计算书 without a question.
  QPrintPreviewDialog* dialog = main.ShowPrintPreview();
  QVERIFY(dialog);
  QCOMPARE(dialog->objectName(), QStringLiteral("ProjectReportPreview"));
  QVERIFY(choiceTexts_.empty());
  dialog->close();

  // With a design report as well: asked, and the answer taken.
  QVERIFY(nq::WriteReportFile(nq::WindReportPath(), {"一、风荷载计算", ""}));
  // Index 0 is 项目计算书, the first of the captions checked below.
  choice_ = 0;
  dialog = main.ShowPrintPreview();
  QVERIFY(dialog);
  QCOMPARE(dialog->objectName(), QStringLiteral("ProjectReportPreview"));
  QCOMPARE(choiceCaptions_.back(), QStringList({QStringLiteral("项目计算书"), QStringLiteral("当前设计计算书")}));
  dialog->close();
  choice_ = -1;
  QCOMPARE(main.ShowPrintPreview(), nullptr);
  // One question for the answered preview and one for the cancelled one. The first preview,
  // without a design report, added none.
  QCOMPARE(choiceTexts_.size(), size_t{2});

  // 导出PDF: the project's file dialog, named after the project.
  QString started;
  // The hook looks at the dialog's folder and proposed name, then answers with an empty path. It
  // holds a reference to a local variable, so the previous hook must be restored before this
  // function ends.
  const FileChooserHook previous = SetFileChooserHook([&started](QFileDialog& d) {
    started = d.directory().absolutePath() + QLatin1Char('/') + d.selectedFiles().value(0).section('/', -1);
    return QString();
  });
  choice_ = 0;
  main.ExportPdf();
  SetFileChooserHook(previous);
  // The proposed name follows the project file, report.nqp to report.pdf, and not the project's
  // title 滨江花园.
  QCOMPARE(started, QFileInfo(Q(dataHome_ + "/report.pdf")).absoluteFilePath());
  std::filesystem::remove(nq::WindReportPath());
}

void UnsavedWorkTest::fileDialogsAreQtsOwnInChineseAndStartOutsideTheAppFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The documents folder may not exist on the machine running the tests, and the dialog can only
  // start in a folder that does. mkpath also succeeds when it is already there.
  QDir().mkpath(documents);
  // The dialog gets no parent that would delete it, so the test owns it.
  std::unique_ptr<QFileDialog> dialog(
      MakeFileDialog(nullptr, QStringLiteral("导出PDF"), QStringLiteral("计算书.pdf"), QStringLiteral("PDF 文件 (*.pdf)"), true));
  QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
  QCOMPARE(dialog->objectName(), QStringLiteral("FileDialog"));
  QCOMPARE(dialog->directory().absolutePath(), QDir(documents).absolutePath());
  QVERIFY(!dialog->directory().absolutePath().startsWith(Q(nq::AppDirectory())));
  dialog->show();
  // Qt's own texts in Chinese: the buttons and the captions of its boxes.
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  QVERIFY(buttons);
  QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
  // The & marks N as the shortcut key. This text and the button's come from the translations
  // installed in initTestCase().
  QCOMPARE(dialog->labelText(QFileDialog::FileName), QStringLiteral("文件名称(&N)："));
  dialog->close();
  // Near a project: its folder.
  QCOMPARE(DialogFolder(Q(dataHome_ + "/x.nqp")), QFileInfo(Q(dataHome_)).absoluteFilePath());
}

// Creates the QApplication the windows need and runs the private slots. The .moc include below is
// needed because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(UnsavedWorkTest)
#include "unsaved_work_test.moc"
