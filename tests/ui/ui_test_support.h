// Helpers of the window tests: a fresh data folder, captured message boxes,
// controls found by name, whole-file reads, norquill-calc runs to compare
// against, and the places the windows' layout rules give.
#pragma once

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPoint>
#include <QProcess>
#include <QPushButton>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/app_directory.h"
#include "core/ini_file.h"
#include "data/database.h"
#include "ui/main_form.h"
#include "ui/profile_grid.h"
#include "ui/window_services.h"

namespace nq::ui::test {

// A new empty directory under /tmp.
inline std::string MakeTempDir(const char* tag) {
  std::string pattern = std::string("/tmp/norquill-") + tag + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* dir = ::mkdtemp(buffer.data());
  return dir ? std::string(dir) : std::string();
}

// Points XDG_DATA_HOME at a fresh temporary directory; call before anything
// asks for the application directory. Returns that directory.
inline std::string UseFreshDataHome() {
  const std::string dir = MakeTempDir("ui-data");
  ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
  return dir;
}

// The parameter window's edition as a user of GB50009-2001 left it picked
// (a first start without it calculates by GB 55001-2021): for the tests of
// the first version's flow.
inline bool RememberEdition2001() {
  return WriteIniValue(SettingsPath(), "wind", "edition", "GB50009-2001");
}

// Captures every message box instead of showing it, for its lifetime.
class MessageCapture {
 public:
  MessageCapture() {
    previous_ = SetMessageHook([this](const MessageRequest& m) { messages.push_back(m); });
    previousQuestion_ = SetQuestionHook([this](const MessageRequest& q) {
      questions.push_back(q.text);
      return answer;
    });
  }
  ~MessageCapture() {
    SetMessageHook(previous_);
    SetQuestionHook(previousQuestion_);
  }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  std::vector<MessageRequest> messages;
  // The questions asked (AskQuestion), each answered with `answer`.
  std::vector<QString> questions;
  bool answer = true;

 private:
  MessageHook previous_;
  QuestionHook previousQuestion_;
};

// The whole file as bytes; nullopt when it cannot be read.
inline std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// UTF-8 text of the data side as a QString.
inline QString Q(const std::string& text) { return QString::fromStdString(text); }

// The form's control of that name; the test ends at once when there is none.
template <class T>
T* Child(QWidget* form, const char* name) {
  T* child = form->findChild<T*>(QString::fromLatin1(name));
  if (!child) qFatal("no control %s", name);
  return child;
}

// Clicks the form's button of that name with the mouse.
inline void Click(QWidget* form, const char* button) {
  QTest::mouseClick(Child<QPushButton>(form, button), Qt::LeftButton);
}

// A list's entries in order.
inline QStringList Entries(const QComboBox* combo) {
  QStringList entries;
  for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
  return entries;
}

// Empties the form's text box of that name and types `text` key by key.
inline void Retype(QWidget* form, const char* box, const QString& text) {
  auto* edit = Child<QLineEdit>(form, box);
  edit->clear();
  QTest::keyClicks(edit, text);
}

// Makes `row` the grid's current row by clicking it.
inline void ClickRow(ProfileGrid* grid, int row) {
  const QModelIndex index = grid->model()->index(row, 1);
  QVERIFY(index.isValid());
  grid->scrollTo(index);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
  QCOMPARE(grid->currentRow(), row);
}

// A place given in twips, in pixels.
inline QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
               TwipsToPixelsY(height));
}

// The client-area position the centring rule gives for a sub-window:
// ((client - outer) / 2) twips in single precision, back in pixels.
inline QPoint CentredPosition(const MainForm& main, const QMdiSubWindow* sub) {
  const QSizeF client = main.ClientSizeTwips();
  const float left = (static_cast<float>(client.width()) -
                      static_cast<float>(PixelsToTwipsX(sub->width()))) / 2.0f;
  const float top = (static_cast<float>(client.height()) -
                     static_cast<float>(PixelsToTwipsY(sub->height()))) / 2.0f;
  return {TwipsToPixelsX(left), TwipsToPixelsY(top)};
}

// Every row of the profile table (ID, lb, xl, dh, E, fa, Ix, Wx, tau, t, Ss)
// in database order; the test ends at once when the table cannot be read.
inline std::vector<std::vector<std::string>> ProfileRows() {
  auto all = nq::db::SelectAllProfiles();
  if (!all) qFatal("profile table unreadable: %s", all.error.c_str());
  return all.value->rows;
}

// The norquill-calc member options of a profile row's columns 1..10.
inline QStringList ProfileArgs(const std::vector<std::string>& row) {
  const char* options[] = {"--lb", "--xl", "--dh", "--E", "--fa",
                           "--Ix", "--Wx", "--tau", "--t", "--Ss"};
  QStringList args;
  for (int c = 1; c <= 10; ++c) args << options[c - 1] << Q(row[static_cast<size_t>(c)]);
  return args;
}

// One run of norquill-calc.
struct CalcOutput {
  int exitCode = -1;  // -1: did not finish
  QByteArray out;     // what it printed
  std::string dir;    // the folder it wrote its report into
};

// Runs norquill-calc with `args` (its command first) and "--out" a new
// folder after the command; a run that fails is told on the test's log.
inline CalcOutput RunNorquillCalc(QStringList args, const char* tag) {
  CalcOutput run;
  run.dir = MakeTempDir(tag);
  args.insert(1, QStringLiteral("--out"));
  args.insert(2, Q(run.dir));
  QProcess cli;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LC_ALL", "C.UTF-8");
  cli.setProcessEnvironment(env);
  cli.start(QStringLiteral(NQ_NORQUILL_CALC), args);
  if (!cli.waitForFinished(60000)) {
    qWarning("norquill-calc did not finish");
    return run;
  }
  run.exitCode = cli.exitCode();
  run.out = cli.readAllStandardOutput();
  if (run.exitCode != 0) {
    qWarning("norquill-calc failed: %s", cli.readAllStandardError().constData());
  }
  return run;
}

// norquill-calc's report `file` for the arguments, and in `box` what it
// printed; nullopt when the run failed.
inline std::optional<std::string> CalculatorReport(const QStringList& args, const char* file,
                                                   QByteArray* box, const char* tag) {
  const CalcOutput cli = RunNorquillCalc(args, tag);
  if (cli.exitCode != 0) return std::nullopt;
  *box = cli.out;
  return ReadFileBytes(cli.dir + "/" + file);
}

// Writes a shell script that only its owner may read, write and run; false
// when it could not be written.
inline bool WriteScript(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = text.toUtf8();
  const bool written = file.write(bytes) == bytes.size();
  file.close();
  return written &&
         file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The settings file's word-processor command line for the report output.
inline bool SetExportCommand(const std::string& command) {
  return WriteIniValue(SettingsPath(), "export", "command", command);
}

}  // namespace nq::ui::test
