// Handing the document to the word processor: the command from the settings
// file or the default, started without a shell, detached and reaped; the
// folders of earlier exports cleaned up.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <exception>

#include "core/ini_file.h"
#include "export/launcher.h"
#include "export/word_export.h"
#include "export_test_support.h"

namespace nq::test {
namespace {

// --- Where the command comes from ---------------------------------------------

TEST(ExportCommandTest, OnlyTheOwnApplicationDirectoryGivesTheCommand) {
  TempDir dir("command");
  // Three sibling folders: `own` and `other` each get a text.ini with a command, while `bare` gets
  // none, so it has no setting that could be left out.
  const std::string own = dir.File("own"), other = dir.File("other"), bare = dir.File("bare");
  for (const std::string& d : {own, other, bare}) fs::create_directory(d);
  ASSERT_TRUE(WriteIniValue(own + "/text.ini", "export", "command", "mywriter {file}"));
  ASSERT_TRUE(WriteIniValue(other + "/text.ini", "export", "command", "sh -c evil {file}"));
  // A second name for `own`. The case that uses it expects the command and an empty note, so the
  // folders have to be compared by where they lead and not by their spelling.
  fs::create_symlink(own, dir.File("link"));
  // The part of the note that the refused cases share. It names the file and the command left out,
  // and each of those cases appends the own folder and the closing words.
  const std::string left = "未采用“" + other +
                           "/text.ini”中 [export] 的命令“sh -c evil {file}”:打开文档的命令只取自"
                           "本用户自己的应用程序目录“";

  // A command found in a foreign `appdir` is reported in the note and replaced by the one from
  // `ownAppdir`. When that folder does not exist, the result is still a success, but with an empty
  // command.
  const struct {
    std::string appdir;
    std::string ownAppdir;
    std::string command;
    std::string note;
  } cases[] = {
      {own, own, "mywriter {file}", ""},
      {dir.File("link"), own, "mywriter {file}", ""},  // the own folder by another name
      {other, own, "mywriter {file}", left + own + "”的设置"},
      {bare, own, "mywriter {file}", ""},  // nothing to leave out
      {other, dir.File("missing"), "", left + dir.File("missing") + "”的设置"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.appdir + " / " + c.ownAppdir);
    // Declared anew for each case, so a note from the case before cannot show up where an empty
    // one is expected.
    std::string note;
    const Result<std::string> command = exportdoc::ExportCommandFor(c.appdir, c.ownAppdir, &note);
    ASSERT_TRUE(command) << command.error;
    EXPECT_EQ(*command.value, c.command);
    EXPECT_EQ(note, c.note);
  }
}

// --- Splitting the command text ---------------------------------------------

struct SplitCase {
  const char* text;
  std::vector<std::string> words;
};
// GoogleTest finds this by argument-dependent lookup and prints the command text for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.text; }

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsLikeASimpleShellCommand) {
  const Result<std::vector<std::string>> words = exportdoc::SplitCommandLine(GetParam().text);
  ASSERT_TRUE(words) << words.error;
  EXPECT_EQ(*words.value, GetParam().words);
}

// Blank text gives no words, but a pair of empty quotes gives one empty word. Single quotes keep
// everything literally. Inside double quotes a backslash escapes only a quote or another
// backslash, so \n stays two characters. Quoted and bare pieces that touch form one word: a"b c"d
// becomes "ab cd".
INSTANTIATE_TEST_SUITE_P(
    Commands, SplitTest,
    ::testing::Values(
        SplitCase{"soffice -n {file}", {"soffice", "-n", "{file}"}},
        SplitCase{"  abiword \t {file}  ", {"abiword", "{file}"}},
        SplitCase{"", {}},
        SplitCase{"   ", {}},
        SplitCase{"\"/opt/my writer/bin/w\" --new {file}", {"/opt/my writer/bin/w", "--new", "{file}"}},
        SplitCase{"'a \"b\" $HOME' c", {"a \"b\" $HOME", "c"}},
        SplitCase{"a\\ b \\'c", {"a b", "'c"}},
        SplitCase{"\"x\\\"y\\\\z\\n\"", {"x\"y\\z\\n"}},
        SplitCase{"\"\" ''", {"", ""}},
        SplitCase{"--file={file} a\"b c\"d", {"--file={file}", "ab cd"}},
        // Shell syntax has no meaning here.
        SplitCase{"w {file}; rm -rf / | x > y", {"w", "{file};", "rm", "-rf", "/", "|", "x", ">", "y"}}));

// The four ways to end too early: an open double quote, an open single quote, a backslash with
// nothing after it, and a double quote whose apparent end is escaped and so does not close it.
TEST(SplitCommandLine, RefusesUnfinishedQuotes) {
  for (const char* text : {"\"abc {file}", "'abc", "abc\\", "\"a\\\""}) {
    const Result<std::vector<std::string>> words = exportdoc::SplitCommandLine(text);
    EXPECT_FALSE(words) << text;
    EXPECT_FALSE(words.error.empty()) << text;
    // A refusal carries no value, so a caller cannot go on with the words split off before the
    // error.
    EXPECT_FALSE(words.value.has_value()) << text;
  }
}

// The path is put in after the splitting, so the blank in "/a b/report.ott" needs no quoting and
// the path stays inside one argument. If no word holds the placeholder, the path is added as the
// last argument. The match is case-sensitive: {File} is passed on as it stands.
TEST(SubstituteFile, ReplacesEveryPlaceholderOrAppends) {
  const std::string f = "/a b/report.ott";
  EXPECT_EQ(exportdoc::SubstituteFile({"w", "-n", "{file}"}, f), (std::vector<std::string>{"w", "-n", f}));
  EXPECT_EQ(exportdoc::SubstituteFile({"w", "--in={file},{file}"}, f),
            (std::vector<std::string>{"w", "--in=" + f + "," + f}));
  EXPECT_EQ(exportdoc::SubstituteFile({"w", "--new"}, f), (std::vector<std::string>{"w", "--new", f}));
  EXPECT_EQ(exportdoc::SubstituteFile({"w", "{File}"}, f), (std::vector<std::string>{"w", "{File}", f}));
}

// --- Starting the word processor ---------------------------------------------

// The processes whose parent is this test process, zombies included.
std::vector<pid_t> ChildProcesses() {
  std::vector<pid_t> out;
  const pid_t self = getpid();
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    // Entries of /proc whose names are not all digits are not processes. This check also makes the
    // later std::stoi on the name valid.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may end between the listing and the read: it is no child.
    std::string stat;
    try {
      stat = ReadFile(e.path().string() + "/stat");
    } catch (const std::exception&) {
      continue;
    }
    // The second field is the program's name in parentheses, and the name may itself hold blanks
    // or parentheses. Only the last ")" ends it for certain: in "12 (a) b) S 7" the text from two
    // characters past it is "S 7", which gives state S and parent 7.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    char state;
    pid_t ppid;
    if (rest >> state >> ppid && ppid == self) out.push_back(std::stoi(name));
  }
  return out;
}

// PATH for the duration of a test.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& value) {
    // The value is copied before setenv runs, because the pointer from getenv need not stay valid
    // once the variable changes.
    if (const char* old = std::getenv("PATH")) old_ = old;
    setenv("PATH", value.c_str(), 1);
  }
  ~ScopedPath() {
    // A PATH that was not set at all is removed again instead of being restored as an empty
    // string, which would be a different environment.
    if (old_) {
      setenv("PATH", old_->c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }

 private:
  std::optional<std::string> old_;
};

// A descriptor of ours left open across exec on purpose: the started
// program must not get it.
constexpr int kStrayDescriptor = 57;

// Runs real exports against recording scripts. A test writes the command into text.ini with
// SetCommand, calls ExportReportToWord, and then reads through WaitForCalls what the started
// script saw. Both report files are already in place, so a test that needs one missing has to
// delete it.
class LaunchTest : public AppDirTest {
 protected:
  void SetUp() override {
    // The base class has to go first: it creates the application directory and the Temp folder
    // that the paths and reports below depend on.
    AppDirTest::SetUp();
    calls_ = appdir_ + "/calls";
    fs::create_directory(calls_);
    bin_ = appdir_ + "/bin";
    fs::create_directory(bin_);
    WriteReports(ReportFileBytes(kWind), ReportFileBytes(kMember));
  }

  // A program that records how it was started into calls/<pid>.rec: its
  // arguments, where its standard streams go, its session, and whether it
  // inherited kStrayDescriptor.
  std::string MakeRecorder(const std::string& name) {
    const std::string path = bin_ + "/" + name;
    // The script sets its own PATH because some tests narrow PATH to a folder without readlink,
    // cut or mv. It reads its streams before the braces, since the redirection there would change
    // where stdout leads. The record is written as .tmp and then renamed, so that WaitForCalls,
    // which looks for .rec, sees complete records only. The session is field 6 of the stat line as
    // split at blanks, so the recorder's name must not contain one.
    WriteScript(path,
                "PATH=/usr/bin:/bin\n"
                "rec=" + calls_ + "/$$\n"
                "fd0=$(readlink /proc/$$/fd/0)\n"
                "fd1=$(readlink /proc/$$/fd/1)\n"
                "fd2=$(readlink /proc/$$/fd/2)\n"
                "{\n"
                "  for a in \"$@\"; do printf 'arg:%s\\n' \"$a\"; done\n"
                "  printf 'stdin:%s\\nstdout:%s\\nstderr:%s\\n' \"$fd0\" \"$fd1\" \"$fd2\"\n"
                "  printf 'session:%s\\n' \"$(cut -d' ' -f6 /proc/$$/stat)\"\n"
                "  printf 'pid:%s\\n' $$\n"
                "  if [ -e /proc/$$/fd/" + std::to_string(kStrayDescriptor) + " ]; then echo stray:yes; fi\n"
                "} > \"$rec.tmp\"\n"
                "mv \"$rec.tmp\" \"$rec.rec\"\n");
    return path;
  }

  // The records of the calls so far, waiting until there are `count`.
  std::vector<std::vector<std::string>> WaitForCalls(size_t count) {
    // Every round lists the folder again from scratch. After the time limit it returns what is
    // there, possibly fewer than `count`, so callers check the size before they index. The records
    // come in directory order, which need not be the order of the calls.
    std::vector<std::vector<std::string>> out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      out.clear();
      for (const auto& e : fs::directory_iterator(calls_)) {
        if (e.path().extension() == ".rec") out.push_back(SplitLines(ReadFile(e.path().string())));
      }
      if (out.size() >= count || std::chrono::steady_clock::now() > until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return out;
  }

  static std::vector<std::string> Args(const std::vector<std::string>& record) {
    std::vector<std::string> out;
    for (const std::string& l : record) {
      if (l.rfind("arg:", 0) == 0) out.push_back(l.substr(4));
    }
    return out;
  }
  // Gives the first match, or an empty string when the key is absent. The test for the stray
  // descriptor relies on that, because the script writes that line only when the descriptor is
  // open.
  static std::string Field(const std::vector<std::string>& record, const std::string& key) {
    for (const std::string& l : record) {
      if (l.rfind(key + ":", 0) == 0) return l.substr(key.size() + 1);
    }
    return "";
  }

  // Replaces the whole settings file. The command goes in verbatim, in GBK and with CR LF line
  // ends, behind another section, so it has to be found under [export].
  void SetCommand(const std::string& command) {
    WriteFile(appdir_ + "/text.ini", Gbk("[wind]\r\ntx=1\r\n[export]\r\ncommand=" + command + "\r\n"));
  }

  // The document handed over: a template package in a private folder of
  // its own directly under Temp, holding the report's paragraphs.
  void ExpectHandedOverDocument(const std::string& doc) {
    const fs::path p(doc);
    EXPECT_EQ(p.filename(), "report.ott");
    // Both sides are made canonical, so a symbolic link somewhere in the path of the temporary
    // directory does not make equal folders look different.
    EXPECT_EQ(fs::canonical(p.parent_path().parent_path()), fs::canonical(TempDir()));
    EXPECT_EQ(p.parent_path().filename().string().rfind("export-", 0), 0u) << doc;
    struct stat st;
    ASSERT_EQ(stat(p.parent_path().c_str(), &st), 0);
    // The mask keeps the set-id and sticky bits in the comparison as well, so the mode must be
    // exactly read, write and search for the owner and nothing for others.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    const auto entries = ReadZip(doc);
    ASSERT_FALSE(entries.empty());
    // OpenDocument packages carry their media type as the first entry of the zip file, so the
    // position is checked along with the text.
    EXPECT_EQ(entries[0].data, "application/vnd.oasis.opendocument.text-template");
    // The member section numbered on after the wind-glass report's one.
    EXPECT_EQ(ParseParagraphs(*ZipPart(doc, "content.xml"), true),
              (std::vector<std::string>{"一、门窗承受荷载计算:", "", "   Wk=1.000kN/m^2", "二、杆件计算:", "   μ=0.8", ""}));
  }

  // These two lists and the paragraphs expected in ExpectHandedOverDocument belong together. The
  // member heading starts as 三 here and is expected as 二 there, because the wind report holds only
  // one section.
  const std::vector<std::string> kWind = {"一、门窗承受荷载计算:", "", "   Wk=1.000kN/m^2"};
  const std::vector<std::string> kMember = {"三、杆件计算:", "   μ=0.8", ""};
  std::string calls_;
  std::string bin_;
};

TEST_F(LaunchTest, StartsTheSettingsCommandOnTheTemplate) {
  const std::string recorder = MakeRecorder("writer");
  SetCommand(recorder + " --new {file} \"two words\" --x={file}");
  const int fd = open("/dev/null", O_RDONLY);  // no close-on-exec
  // dup2 leaves close-on-exec off on the new descriptor, so it would pass to the started program
  // unless the launcher closes it.
  ASSERT_EQ(dup2(fd, kStrayDescriptor), kStrayDescriptor);
  close(fd);

  const Status exported = exportdoc::ExportReportToWord(appdir_);
  // Closed only after the export has returned, so that the descriptor is open while the program is
  // being started.
  close(kStrayDescriptor);
  ASSERT_TRUE(exported) << exported.error;

  const auto calls = WaitForCalls(1);
  ASSERT_EQ(calls.size(), 1u);
  const std::vector<std::string> args = Args(calls[0]);
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0], "--new");
  EXPECT_EQ(args[2], "two words");
  // Both placeholders must have received the same path, the separate word as well as the one
  // inside --x=.
  EXPECT_EQ(args[3], "--x=" + args[1]);
  ExpectHandedOverDocument(args[1]);
  // Detached: a session of its own, its output not mixed into ours, none of
  // our descriptors.
  EXPECT_EQ(Field(calls[0], "stdin"), "/dev/null");
  EXPECT_EQ(Field(calls[0], "stdout"), "/dev/null");
  EXPECT_EQ(Field(calls[0], "stderr"), "/dev/null");
  // A process that leads its own session has a session id equal to its process id.
  EXPECT_EQ(Field(calls[0], "session"), Field(calls[0], "pid"));
  EXPECT_EQ(Field(calls[0], "stray"), "");
}

TEST_F(LaunchTest, ExportingTwiceGivesTwoDocumentsAndLeavesNoZombie) {
  SetCommand(MakeRecorder("writer") + " {file}");
  Status exported = exportdoc::ExportReportToWord(appdir_);
  ASSERT_TRUE(exported) << exported.error;
  exported = exportdoc::ExportReportToWord(appdir_);
  ASSERT_TRUE(exported) << exported.error;

  const auto calls = WaitForCalls(2);
  ASSERT_EQ(calls.size(), 2u);
  // The records may come in either order, so the checks below treat the two documents alike and
  // never ask which was exported first.
  const std::string first = Args(calls[0]).at(0), second = Args(calls[1]).at(0);
  EXPECT_NE(fs::path(first).parent_path(), fs::path(second).parent_path());
  ExpectHandedOverDocument(first);
  ExpectHandedOverDocument(second);
  // Unchanged reports must give identical content, so nothing that differs between two exports,
  // such as the folder name, may get into content.xml.
  EXPECT_EQ(ZipPart(first, "content.xml"), ZipPart(second, "content.xml"));

  // Both programs end right after recording; they must be collected, not
  // left as zombies of this process.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // A script renames its record just before it ends, so at this point it may still be running or
  // not yet collected. The loop gives the collecting time to happen.
  while (!ChildProcesses().empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(ChildProcesses().empty());
}

// The caller may follow the word processor it started: how it ended, or
// that it still runs.
TEST_F(LaunchTest, StartedWordProcessorCanBeFollowedToItsEnd) {
  // A normal end is reported as the exit code. An end by a signal is reported as 128 plus the
  // signal's number, so SIGTERM, which is 15, gives 143.
  const struct {
    const char* script;
    int status;  // -2: still running when looked at
  } cases[] = {
      {"exit 0\n", 0},
      {"exit 3\n", 3},
      {"kill -TERM $$\n", 128 + 15},
      {"exec sleep 30\n", -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string path = bin_ + "/wordproc";
    WriteScript(path, c.script);
    SetCommand(path + " {file}");
    // A new object for each case, because `ended` and `status` of an earlier program would
    // otherwise be taken for those of this one.
    auto started = std::make_shared<exportdoc::ProgramExit>();
    const Status exported = exportdoc::ExportReportToWord(appdir_, started);
    ASSERT_TRUE(exported) << exported.error;
    // The sleeping program is watched for 300 ms and must not be reported as ended in that time.
    // The others normally leave the loop as soon as their end is noted, and the 60 seconds only
    // bound a failure.
    const auto until = std::chrono::steady_clock::now() +
                       (c.status == -2 ? std::chrono::milliseconds(300) : std::chrono::seconds(60));
    while (!started->ended && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (c.status == -2) {
      EXPECT_FALSE(started->ended);
    } else {
      ASSERT_TRUE(started->ended);
      EXPECT_EQ(started->status, c.status);
    }
  }
  // The sleeping one is not waited for: it ends with its session.
  for (const pid_t pid : ChildProcesses()) kill(pid, SIGTERM);
}

// Without a command in the settings file: soffice when it is on PATH, else
// xdg-open, else a failure that says so.
TEST_F(LaunchTest, DefaultCommandFollowsPath) {
  const std::string with_soffice = appdir_ + "/with-soffice", with_open = appdir_ + "/with-open";
  fs::create_directory(with_soffice);
  fs::create_directory(with_open);
  // The first folder ends up with both programs, so starting soffice there shows that it is
  // preferred. The second has only xdg-open, and the moves leave neither in `bin_` for the last
  // case. The recorders can be moved because they hold the full path of the calls folder.
  fs::rename(MakeRecorder("soffice"), with_soffice + "/soffice");
  fs::copy_file(MakeRecorder("xdg-open"), with_soffice + "/xdg-open");
  fs::rename(bin_ + "/xdg-open", with_open + "/xdg-open");
  Status exported;
  {
    ScopedPath path(with_soffice);
    exported = exportdoc::ExportReportToWord(appdir_);
    ASSERT_TRUE(exported) << exported.error;
  }
  auto calls = WaitForCalls(1);
  ASSERT_EQ(calls.size(), 1u);
  std::vector<std::string> args = Args(calls[0]);
  ASSERT_EQ(args.size(), 2u);
  // The default for soffice passes -n before the document, while xdg-open further down gets the
  // document alone.
  EXPECT_EQ(args[0], "-n");
  ExpectHandedOverDocument(args[1]);

  // Without this the next WaitForCalls(1) would be satisfied at once by the old record. Record
  // files are named after the process id, which the record also contains.
  fs::remove(calls_ + "/" + Field(calls[0], "pid") + ".rec");
  {
    ScopedPath path(with_open);
    exported = exportdoc::ExportReportToWord(appdir_);
    ASSERT_TRUE(exported) << exported.error;
  }
  calls = WaitForCalls(1);
  ASSERT_EQ(calls.size(), 1u);
  args = Args(calls[0]);
  ASSERT_EQ(args.size(), 1u);
  ExpectHandedOverDocument(args[0]);

  // The two exports above have left their folders, so the failing one is checked by an unchanged
  // count and not by an empty list.
  const size_t folders = ExportFolders().size();
  {
    ScopedPath path(bin_);  // neither program
    exported = exportdoc::ExportReportToWord(appdir_);
    EXPECT_FALSE(exported);
  }
  EXPECT_NE(exported.error.find("找不到文字处理程序"), std::string::npos) << exported.error;
  EXPECT_EQ(ExportFolders().size(), folders);
}

struct BadCommandCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must differ between cases.
  const char* name;
  std::string command;  // "@" stands for the test's bin folder
  const char* message_part;
};
void PrintTo(const BadCommandCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the existing fixture, so these cases get the same reports, folders and
// helpers as the other launch tests.
class BadCommandTest : public LaunchTest, public ::testing::WithParamInterface<BadCommandCase> {};

TEST_P(BadCommandTest, FailsWithMessageAndLeavesNothing) {
  WriteFile(bin_ + "/not-executable", "#!/bin/sh\n");
  // The file has a valid first line but no execute bit, so only the permission can be the reason
  // for the failure.
  chmod((bin_ + "/not-executable").c_str(), 0644);
  std::string command = GetParam().command;
  // The bin folder exists only once SetUp has run, while the parameters are fixed before that, so
  // the path is put in here. Only the first "@" is replaced.
  if (const size_t at = command.find('@'); at != std::string::npos) command.replace(at, 1, bin_);
  SetCommand(command);

  std::string error = "";
  const Status exported = exportdoc::ExportReportToWord(appdir_);
  EXPECT_FALSE(exported);
  EXPECT_NE(exported.error.find(GetParam().message_part), std::string::npos) << exported.error;
  // Whichever step the command fails at, no export folder may remain under Temp.
  EXPECT_TRUE(ExportFolders().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BadCommandTest,
    ::testing::Values(
        BadCommandCase{"MissingProgram", "/nonexistent/norquill-writer {file}", "/nonexistent/norquill-writer"},
        BadCommandCase{"MissingOnPath", "norquill-no-such-writer {file}", "找不到该程序"},
        BadCommandCase{"NotExecutable", "@/not-executable {file}", "没有执行权限"},
        BadCommandCase{"UnfinishedQuote", "writer \"{file}", "双引号没有结束"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchTest, MissingReportStartsNothing) {
  SetCommand(MakeRecorder("writer") + " {file}");
  fs::remove(TempDir() + "/gj.qvr");
  const Status exported = exportdoc::ExportReportToWord(appdir_);
  EXPECT_FALSE(exported);
  // The message has to name the file that is missing, since the export needs both reports.
  EXPECT_NE(exported.error.find("gj.qvr"), std::string::npos) << exported.error;
  EXPECT_TRUE(ExportFolders().empty());
}

// --- Cleaning up the folders of earlier exports ------------------------------

void SetModified(const std::string& path, std::time_t when) {
  // Sets access and modification time alike. For a symbolic link it changes the link's own times
  // and not those of its target.
  struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST_F(AppDirTest, RemovesOnlyExportFoldersOlderThanADay) {
  // The current time is passed to the clean-up as an argument, so with a fixed value the ages near
  // the limit come out the same on every run.
  const std::time_t now = 2000000000;
  const std::time_t day = 24 * 60 * 60;
  const std::string t = TempDir() + "/";
  const std::string outside = appdir_ + "/outside";
  fs::create_directory(outside);
  WriteFile(outside + "/keep.txt", "x");

  struct Entry {
    std::string name;
    enum { kFolder, kFile, kLink } kind;
    std::time_t age;
    bool removed;
  };
  // The limit is pinned from both sides: a day plus one second goes, a day minus one second stays.
  // The last three are old enough but stay for another reason: a name without the prefix, a plain
  // file, and a link.
  const std::vector<Entry> entries = {
      {"export-old", Entry::kFolder, 2 * day, true},
      {"export-just-over", Entry::kFolder, day + 1, true},
      {"export-just-under", Entry::kFolder, day - 1, false},
      {"export-new", Entry::kFolder, 60, false},
      {"other-old", Entry::kFolder, 3 * day, false},
      {"export-file", Entry::kFile, 3 * day, false},
      {"export-link", Entry::kLink, 3 * day, false},
  };
  for (const Entry& e : entries) {
    const std::string p = t + e.name;
    if (e.kind == Entry::kFolder) {
      fs::create_directory(p);
      fs::create_directory(p + "/inner");
      WriteFile(p + "/inner/report.ott", "x");
    } else if (e.kind == Entry::kFile) {
      WriteFile(p, "x");
    } else {
      fs::create_directory_symlink(outside, p);
      // The target is made old too, so the link cannot have been kept merely because the folder
      // behind it looks recent.
      SetModified(outside, now - e.age);
    }
    // Has to come after the contents are created, because adding an entry to a folder renews its
    // modification time.
    SetModified(p, now - e.age);
  }
  WriteFile(t + "fy.qvr", "a\r\n");
  SetModified(t + "fy.qvr", now - 10 * day);

  // The count must match the number of entries marked `removed` in the table above.
  EXPECT_EQ(exportdoc::RemoveOldExportFolders(TempDir(), now), 2);
  for (const Entry& e : entries) {
    // symlink_status looks at the entry itself, so the link counts as present whatever has become
    // of its target.
    EXPECT_EQ(!fs::exists(fs::symlink_status(t + e.name)), e.removed) << e.name;
  }
  EXPECT_TRUE(fs::exists(t + "fy.qvr"));
  EXPECT_TRUE(fs::exists(outside + "/keep.txt"));  // a link is never followed
  EXPECT_EQ(exportdoc::RemoveOldExportFolders(appdir_ + "/no-such-folder", now), 0);
}

TEST_F(LaunchTest, ExportRemovesOldFoldersOfEarlierExports) {
  const std::string old = TempDir() + "/export-earlier";
  fs::create_directory(old);
  WriteFile(old + "/report.ott", "x");
  // The export takes no time argument here, so the age is counted back from the real clock. Two
  // days leave a wide margin over the limit of one.
  SetModified(old, std::time(nullptr) - 2 * 24 * 60 * 60);
  SetCommand(MakeRecorder("writer") + " {file}");
  const Status exported = exportdoc::ExportReportToWord(appdir_);
  ASSERT_TRUE(exported) << exported.error;
  EXPECT_FALSE(fs::exists(old));
  EXPECT_EQ(ExportFolders().size(), 1u);
  // Lets the started script finish its record before TearDown deletes the directory it writes
  // into.
  WaitForCalls(1);
}

}  // namespace
}  // namespace nq::test
