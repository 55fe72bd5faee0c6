// The start of the desktop program: whether a display is there before Qt
// starts (which platforms Qt would take and what each needs), the project
// file named on the command line, and the main window started with it (the
// project window shows its types; a file that cannot be opened is named in
// a message and the program goes on).
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTest>
#include <map>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "ui/main_form.h"
#include "ui/program_start.h"
#include "ui/project_session.h"
#include "ui/project_types_form.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;

namespace {

// A cell that was never set has no item; it reads as empty text, so a comparison fails instead of
// reading through null.
QString Cell(QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->text() : QString();
}

}  // namespace

// The first two tests call the start's helper functions with made-up arguments and need no window
// of their own. The last two run StartMainWindow on a fresh MainForm and look at what the user
// would see: the project window with its types, or one message and the usual parameter window.
class ProgramStartTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void aDisplayIsLookedForWhereQtWouldTakeOne();
  void theProjectFileIsTheFirstArgumentThatIsNoOption();
  void aProjectNamedOnTheCommandLineOpens();
  void aProjectThatCannotBeOpenedIsNamedAndTheProgramGoesOn();

 private:
  // The folder in which the project tests put their files, set by initTestCase.
  std::string dataHome_;
};

void ProgramStartTest::initTestCase() {
  dataHome_ = UseFreshDataHome();
  // Opened up front so that a database failure is reported here with its own text. Qt Test then
  // skips the test functions.
  const nq::Status opened = nq::db::EnsureConnectionOpen();
  QVERIFY2(opened, opened.error.c_str());
}

void ProgramStartTest::aDisplayIsLookedForWhereQtWouldTakeOne() {
  // A runtime folder with a Wayland socket in it, and one without.
  const std::string withSocket = MakeTempDir("wayland");
  const std::string withoutSocket = MakeTempDir("no-wayland");
  const std::string socketPath = withSocket + "/wayland-0";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  QVERIFY(fd >= 0);
  // Zeroed first, since the whole structure is handed to bind.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // snprintf stays within sun_path and terminates it. The temporary folder's path has to be short
  // enough to fit, because a cut one would bind a socket under another name.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  // bind creates the socket file. Nothing listens on it, so the default socket case passes on the
  // file's presence and kind, without a connection.
  QVERIFY(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
  // A plain file of that name is no socket.
  QFile plain(QString::fromStdString(withoutSocket + "/wayland-0"));
  // Opening for writing is enough to create the empty file.
  QVERIFY(plain.open(QIODevice::WriteOnly));
  plain.close();

  struct Case {
    const char* name;
    // The complete environment of the case: a variable that is not listed here counts as unset.
    std::map<std::string, std::string> env;
    std::vector<const char*> args;
    // True when a message is expected, false when the start may go on.
    bool refused;
  };
  // With no platform named, an X or a Wayland display will do, and an empty DISPLAY or a -display
  // without its value counts as none. A named platform needs its own kind: xcb is refused although
  // WAYLAND_DISPLAY is set. In a list one usable entry is enough: wayland;xcb;offscreen passes
  // with no display, as offscreen needs none. Options after the colon do not matter, and the
  // platform argument wins over the variable, so offscreen with -platform xcb is refused.
  const std::vector<Case> cases = {
      {"nothing", {}, {}, true},
      {"X display", {{"DISPLAY", ":0"}}, {}, false},
      {"empty X display", {{"DISPLAY", ""}}, {}, true},
      {"-display", {}, {"-display", ":1"}, false},
      {"--display", {}, {"--display", ":1"}, false},
      {"-display without its value", {}, {"-display"}, true},
      {"Wayland display", {{"WAYLAND_DISPLAY", "wayland-1"}}, {}, false},
      {"Wayland socket handed over", {{"WAYLAND_SOCKET", "5"}}, {}, false},
      {"Wayland's default socket", {{"XDG_RUNTIME_DIR", withSocket}}, {}, false},
      {"a file where the socket would be", {{"XDG_RUNTIME_DIR", withoutSocket}}, {}, true},
      {"offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
      {"minimal", {{"QT_QPA_PLATFORM", "minimal"}}, {}, false},
      {"offscreen with options", {{"QT_QPA_PLATFORM", "offscreen:fontengine=freetype"}}, {}, false},
      {"linuxfb, Qt decides", {{"QT_QPA_PLATFORM", "linuxfb"}}, {}, false},
      {"xcb without X", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, {}, true},
      {"xcb with X", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":0"}}, {}, false},
      {"wayland without Wayland", {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, {}, true},
      {"wayland-egl with Wayland", {{"QT_QPA_PLATFORM", "wayland-egl"}, {"WAYLAND_DISPLAY", "w"}}, {}, false},
      {"a list, none with a display", {{"QT_QPA_PLATFORM", "wayland;xcb"}}, {}, true},
      {"a list, the last one usable", {{"QT_QPA_PLATFORM", "wayland;xcb;offscreen"}}, {}, false},
      {"-platform over the variable", {{"QT_QPA_PLATFORM", "offscreen"}}, {"-platform", "xcb"}, true},
      {"--platform over the variable", {{"QT_QPA_PLATFORM", "xcb"}}, {"--platform", "offscreen"}, false},
      {"-platform after other arguments", {}, {"a.nqp", "-platform", "minimal"}, false},
      {"a project file alone", {}, {"a.nqp"}, true},
  };
  for (const Case& c : cases) {
    // The program's name takes the first place, as in a real argv, and the case's arguments
    // follow.
    std::vector<const char*> argv = {"norquill"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // Looks in the case's map alone, so a display on the machine running the tests cannot change
    // the result. The returned pointer stays valid because the map lives as long as the loop over
    // the cases.
    const Environment env = [&c](const char* name) -> const char* {
      const auto found = c.env.find(name);
      return found == c.env.end() ? nullptr : found->second.c_str();
    };
    const std::string message = MissingDisplayMessage(static_cast<int>(argv.size()), argv.data(), env);
    // An empty message means that the program may start, so emptiness and refusal must differ.
    QVERIFY2(message.empty() != c.refused, c.name);
    if (c.refused) {
      QCOMPARE(QString::fromStdString(message),
               QStringLiteral("norquill: 没有图形显示(DISPLAY 和 WAYLAND_DISPLAY 都未设置),无法打开窗口;"
                              "没有显示时请用命令行程序 norquill-calc 计算。"));
    }
  }
  ::close(fd);
}

void ProgramStartTest::theProjectFileIsTheFirstArgumentThatIsNoOption() {
  // Relative names are expected as absolute paths from the current folder, with steps such as
  // ./sub/.. resolved.
  const QString here = QDir::currentPath();
  struct Case {
    QStringList args;
    QString file;
  };
  // --screenshots and -display take the next argument as their value, so /tmp/shots and :1 are not
  // project files, while --smoke takes none and the file after it counts. Of two files the first
  // wins. After -- a leading dash no longer marks an option: -odd.nqp is a file there, but is
  // passed over without it. An empty argument names no file.
  const std::vector<Case> cases = {
      {{"norquill"}, {}},
      {{"norquill", "/data/a.nqp"}, "/data/a.nqp"},
      {{"norquill", "a.nqp"}, here + "/a.nqp"},
      {{"norquill", "./sub/../b.nqp"}, here + "/b.nqp"},
      {{"norquill", "--smoke", "/data/a.nqp", "/data/b.nqp"}, "/data/a.nqp"},
      {{"norquill", "--screenshots", "/tmp/shots"}, {}},
      {{"norquill", "--screenshots", "/tmp/shots", "/data/a.nqp"}, "/data/a.nqp"},
      {{"norquill", "-display", ":1", "/data/a.nqp"}, "/data/a.nqp"},
      {{"norquill", "--display", ":1"}, {}},
      {{"norquill", "--", "-odd.nqp"}, here + "/-odd.nqp"},
      {{"norquill", "--", "--screenshots"}, here + "/--screenshots"},
      {{"norquill", "-odd.nqp"}, {}},
      {{"norquill", ""}, {}},
      {{"norquill", "/data/项目 一.nqp"}, QStringLiteral("/data/项目 一.nqp")},
  };
  for (const Case& c : cases) {
    QCOMPARE(ProjectFileArgument(c.args), c.file);
  }
}

void ProgramStartTest::aProjectNamedOnTheCommandLineOpens() {
  const QString path = QString::fromStdString(dataHome_) + QStringLiteral("/五个窗型.nqp");
  // QFile::copy does not overwrite, so a copy left from before would make it fail. Working on a
  // copy keeps the fixture as it is.
  QFile::remove(path);
  QVERIFY(QFile::copy(QStringLiteral(NQ_PROJECT_DATA "/five_types.nqp"), path));
  // Declared before the window and so destroyed after it: messages shown while the window closes
  // are still captured.
  MessageCapture capture;
  MainForm main;
  main.SetQuitHook([] {});
  StartMainWindow(main, {QStringLiteral("norquill"), path});
  QVERIFY(main.isVisible());
  QVERIFY(capture.messages.empty());
  QCOMPARE(main.Projects().Path(), path);
  // Gives null if the host holds no form or one of another class, which the next check reports.
  auto* form = qobject_cast<ProjectTypesForm*>(main.ProjectTypesHost().Form());
  QVERIFY(form);
  QVERIFY(form->isVisible());
  auto* table = Child<QTableWidget>(form, "TypesTable");
  QCOMPARE(table->rowCount(), 5);
  // The order of the rows is part of the check: M1 stands before C5, so the table is not sorted by
  // id.
  const QStringList ids = {"C1", "C2", "C3", "M1", "C5"};
  const QStringList names = {QStringLiteral("推拉窗"), QStringLiteral("平开窗"), QStringLiteral("固定窗"),
                             QStringLiteral("阳台门"), QStringLiteral("高窗")};
  for (int row = 0; row < 5; ++row) {
    QCOMPARE(Cell(table, row, ProjectTypesForm::kId), ids[row]);
    QCOMPARE(Cell(table, row, ProjectTypesForm::kName), names[row]);
  }
  // Qt shows [*] as the mark of a modified window, but windowTitle() returns it literally, so it
  // belongs to the expected text.
  QVERIFY(main.windowTitle().endsWith(QStringLiteral(" - 某住宅小区3#楼[*]")));
}

void ProgramStartTest::aProjectThatCannotBeOpenedIsNamedAndTheProgramGoesOn() {
  const QString missing = QString::fromStdString(dataHome_) + QStringLiteral("/没有这个.nqp");
  const QString damaged = QString::fromStdString(dataHome_) + QStringLiteral("/damaged.nqp");
  QFile file(damaged);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // Breaks off inside the types array, so the file exists and can be read but is not complete
  // JSON.
  file.write("{\"format\": \"norquill-project\", \"version\": 1, \"types\": [");
  file.close();
  // A new capture and window for each path, so the single message expected belongs to that path
  // alone.
  for (const QString& path : {missing, damaged}) {
    MessageCapture capture;
    MainForm main;
    main.SetQuitHook([] {});
    StartMainWindow(main, {QStringLiteral("norquill"), path});
    QVERIFY(main.isVisible());
    QCOMPARE(capture.messages.size(), size_t{1});
    QVERIFY2(capture.messages[0].text.contains(QStringLiteral("无法打开项目文件“") + path + QStringLiteral("”")),
             qPrintable(capture.messages[0].text));
    // A failed opening leaves no path behind, so the session does not point at the missing or
    // damaged file.
    QVERIFY(main.Projects().Path().isEmpty());
    // The parameter window is there as after any start.
    QVERIFY(main.WindHost().Form() && main.WindHost().Form()->isVisible());
  }
  // Nothing was left beside the file that is not there.
  QVERIFY(!QFile::exists(missing));
  // The pattern also matches names that continue after the file's own, such as a side file with an
  // added ending.
  QCOMPARE(QDir(QString::fromStdString(dataHome_)).entryList({QStringLiteral("没有这个*")}, QDir::Files | QDir::Hidden),
           QStringList());
}

QTEST_MAIN(ProgramStartTest)
#include "program_start_test.moc"
