// The settings file: reading with blanks, quotes and the byte limit,
// in-place replacement, creation on demand, and the replace-by-rename write.
#include "core/ini_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "core/gbk.h"
#include "test_util.h"

namespace nq {
namespace {

using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

class IniFileTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    test::TempDirTest::SetUp();
    ini_ = Path("text.ini");
  }
  // Names of everything in the test folder.
  std::set<std::string> Entries() const { return test::FolderEntries(dir_); }
  std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }
  std::string ini_;
};

TEST_F(IniFileTest, FreshInstallationStartsEmptyAndCreatesTheFile) {
  const char* wind_keys[] = {"tx", "bg", "w", "h"};
  for (const char* k : wind_keys) EXPECT_EQ(ReadIniValue(ini_, "wind", k), "");
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(ReadIniValue(ini_, "gj", "t" + std::to_string(i)), "");
  EXPECT_FALSE(Exists(ini_));

  // The parameter window's four keys, then the member window's six.
  ASSERT_TRUE(WriteIniValue(ini_, "wind", "tx", "1.2"));
  ASSERT_TRUE(WriteIniValue(ini_, "wind", "bg", "20"));
  ASSERT_TRUE(WriteIniValue(ini_, "wind", "w", "1000"));
  ASSERT_TRUE(WriteIniValue(ini_, "wind", "h", ""));
  EXPECT_EQ(ReadBytes(ini_), "[wind]\r\ntx=1.2\r\nbg=20\r\nw=1000\r\nh=\r\n");
  const char* gj[] = {"1500", "1600", "1200", "900", "1100", "300"};
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(WriteIniValue(ini_, "gj", "t" + std::to_string(i + 1), gj[i]));
  EXPECT_EQ(ReadBytes(ini_),
            "[wind]\r\ntx=1.2\r\nbg=20\r\nw=1000\r\nh=\r\n"
            "[gj]\r\nt1=1500\r\nt2=1600\r\nt3=1200\r\nt4=900\r\nt5=1100\r\nt6=300\r\n");
  EXPECT_EQ(ReadIniValue(ini_, "wind", "bg"), "20");
  EXPECT_EQ(ReadIniValue(ini_, "wind", "h"), "");
  EXPECT_EQ(ReadIniValue(ini_, "gj", "t6"), "300");
}

TEST_F(IniFileTest, BlanksAreStoredAsTypedAndReadWithout) {
  ASSERT_TRUE(WriteIniValue(ini_, "wind", "tx", "  1.5  "));
  EXPECT_EQ(ReadBytes(ini_), "[wind]\r\ntx=  1.5  \r\n");
  EXPECT_EQ(ReadIniValue(ini_, "wind", "tx"), "1.5");
}

TEST_F(IniFileTest, ReadingStripsBlanksAndOnePairOfQuotes) {
  const struct {
    const char* line;
    const char* expected;
  } cases[] = {
      {"tx=1.5", "1.5"},
      {"tx=\"1.5\"", "1.5"},
      {"tx='1.5'", "1.5"},
      {"tx=\" 1.5 \"", "1.5"},
      {"tx=  \"1.5\"  ", "1.5"},
      {"tx=\t1.5\t", "1.5"},
      {"tx=\"\"1.5\"\"", "\"1.5\""},  // only one pair
      {"tx=\"1.5'", "\"1.5'"},         // not a pair
      {"tx=\"1.5", "\"1.5"},
      {"tx=\"", "\""},
      {"tx=\"\"", ""},
      {"tx=a\"b", "a\"b"},
      {"tx=", ""},
      {"  tx  =  7 ", "7"},
      {"tx=a=b", "a=b"},
      {"tx=1.5 ; not a comment", "1.5 ; not a comment"},
  };
  for (const auto& c : cases) {
    WriteBytes(ini_, std::string("[wind]\r\n") + c.line + "\r\n");
    EXPECT_EQ(ReadIniValue(ini_, "wind", "tx"), c.expected) << c.line;
  }
}

TEST_F(IniFileTest, NamesMatchWithoutRegardToCase) {
  WriteBytes(ini_, "[WIND]\r\nTX=3\r\n[Gj]\r\nt1=4\r\n");
  EXPECT_EQ(ReadIniValue(ini_, "wind", "tx"), "3");
  EXPECT_EQ(ReadIniValue(ini_, "Wind", "Tx"), "3");
  EXPECT_EQ(ReadIniValue(ini_, "GJ", "T1"), "4");
  ASSERT_TRUE(WriteIniValue(ini_, "wind", "tx", "5"));
  ASSERT_TRUE(WriteIniValue(ini_, "gj", "T1", "6"));
  EXPECT_EQ(ReadBytes(ini_), "[WIND]\r\ntx=5\r\n[Gj]\r\nT1=6\r\n");
}

TEST_F(IniFileTest, LookupStaysInItsSection) {
  WriteBytes(ini_,
             "tx=0\n"
             "  [ gj ]  \n"
             "tx=9\n"
             "[wind]\n"
             "t=1\n"
             "txx=2\n"
             "tx=3\n"
             "tx=4\n"
             "[wind]\n"
             "bg=5\n");
  EXPECT_EQ(ReadIniValue(ini_, "gj", "tx"), "9");
  EXPECT_EQ(ReadIniValue(ini_, "wind", "tx"), "3");  // the first key of the name
  EXPECT_EQ(ReadIniValue(ini_, "wind", "w"), "");
  EXPECT_EQ(ReadIniValue(ini_, "other", "tx"), "");
  EXPECT_EQ(ReadIniValue(ini_, "wind", "bg"), "");  // only the first section counts
}

TEST_F(IniFileTest, KeyIsReplacedInPlaceAndEverythingElseKept) {
  // LF line ends, comments, blank lines and other sections.
  WriteBytes(ini_,
             "; remembered inputs\n"
             "[gj]\n"
             "t1=100\n"
             "\n"
             "[wind]\n"
             "tx=1.0\n"
             "bg = 30\n"
             "; glass\n"
             "w=900\n"
             "\n"
             "[other]\n"
             "x=1");
  ASSERT_TRUE(WriteIniValue(ini_, "wind", "bg", "45"));
  ASSERT_TRUE(WriteIniValue(ini_, "wind", "h", "1200"));  // new key, end of its section
  ASSERT_TRUE(WriteIniValue(ini_, "new", "k", "v"));      // new section, end of file
  EXPECT_EQ(ReadBytes(ini_),
            "; remembered inputs\r\n"
            "[gj]\r\n"
            "t1=100\r\n"
            "\r\n"
            "[wind]\r\n"
            "tx=1.0\r\n"
            "bg=45\r\n"
            "; glass\r\n"
            "w=900\r\n"
            "h=1200\r\n"
            "\r\n"
            "[other]\r\n"
            "x=1\r\n"
            "[new]\r\n"
            "k=v\r\n");
  EXPECT_EQ(ReadIniValue(ini_, "gj", "t1"), "100");
  EXPECT_EQ(ReadIniValue(ini_, "wind", "h"), "1200");
}

TEST_F(IniFileTest, NewKeyInAnEmptySectionFollowsItsHeader) {
  WriteBytes(ini_, "[wind]\r\n\r\n[gj]\r\nt1=1\r\n");
  ASSERT_TRUE(WriteIniValue(ini_, "wind", "tx", "2"));
  EXPECT_EQ(ReadBytes(ini_), "[wind]\r\ntx=2\r\n\r\n[gj]\r\nt1=1\r\n");
}

TEST_F(IniFileTest, TextIsGbkOnDisk) {
  ASSERT_TRUE(WriteIniValue(ini_, "wind", "tx", "风荷载μ"));
  EXPECT_EQ(ReadBytes(ini_), "[wind]\r\ntx=\xB7\xE7\xBA\xC9\xD4\xD8\xA6\xCC\r\n");
  EXPECT_EQ(ReadIniValue(ini_, "wind", "tx"), "风荷载μ");
  ASSERT_TRUE(WriteIniValue(ini_, "wind", "bg", "x²"));  // GBK lacks it
  EXPECT_EQ(ReadIniValue(ini_, "wind", "bg"), "x?");
}

// GBK second bytes can look like "]" or like ASCII letters; names are
// compared character by character.
TEST_F(IniFileTest, DoubleByteNamesAreWholeCharacters) {
  // 乚 is 81 5D in GBK, 丄 is 81 41 and 乤 is 81 61.
  ASSERT_TRUE(WriteIniValue(ini_, "乚", "丄", "1"));
  ASSERT_TRUE(WriteIniValue(ini_, "乚", "乤", "2"));
  EXPECT_EQ(ReadBytes(ini_), "[\x81\x5D]\r\n\x81\x41=1\r\n\x81\x61=2\r\n");
  EXPECT_EQ(ReadIniValue(ini_, "乚", "丄"), "1");
  EXPECT_EQ(ReadIniValue(ini_, "乚", "乤"), "2");
}

// A value longer than the file keeps (127 GBK bytes) is refused whole,
// with the file, section and key named: a command cut short would run
// another program.
TEST_F(IniFileTest, AValueLongerThan127BytesIsRefusedNotCut) {
  const std::string feng = "风";  // two bytes in GBK
  const std::optional<std::string> refused;
  const struct {
    std::string stored;  // as UTF-8
    std::optional<std::string> expected;
  } cases[] = {
      {std::string(200, 'x'), refused},
      {std::string(128, 'x'), refused},
      {std::string(127, 'x'), std::string(127, 'x')},
      {Repeat(feng, 64), refused},                        // 128 bytes
      {Repeat(feng, 63), Repeat(feng, 63)},               // 126 bytes
      {"a" + Repeat(feng, 63), "a" + Repeat(feng, 63)},  // exactly 127 bytes
      {std::string(127, 'x') + "  ", std::string(127, 'x')},  // blanks around do not count
      {"\"" + std::string(127, 'q') + "\"", std::string(127, 'q')},
      {"\"" + std::string(130, 'q') + "\"", refused},
  };
  for (const auto& c : cases) {
    WriteBytes(ini_, "[export]\r\ncommand=" + Utf8ToGbk(c.stored) + "\r\n");
    const Result<std::string> read = ReadIniSetting(ini_, "export", "command");
    if (c.expected) {
      ASSERT_TRUE(read) << c.stored.size() << read.error;
      EXPECT_EQ(*read.value, *c.expected) << c.stored.size();
      EXPECT_EQ(ReadIniValue(ini_, "export", "command"), *c.expected);
    } else {
      ASSERT_FALSE(read) << c.stored.size();
      EXPECT_NE(read.error.find(ini_), std::string::npos) << read.error;
      EXPECT_NE(read.error.find("[export]command"), std::string::npos) << read.error;
      EXPECT_EQ(ReadIniValue(ini_, "export", "command"), "");
    }
  }
}

TEST_F(IniFileTest, WriteRefusesAValueTheFileCannotHoldWhole) {
  ASSERT_TRUE(WriteIniValue(ini_, "wind", "tx", "1.5"));
  EXPECT_FALSE(WriteIniValue(ini_, "wind", "tx", std::string(128, 'x')));
  EXPECT_FALSE(WriteIniValue(ini_, "wind", "tx", Repeat("风", 64)));
  EXPECT_EQ(ReadBytes(ini_), "[wind]\r\ntx=1.5\r\n");
  ASSERT_TRUE(WriteIniValue(ini_, "wind", "tx", Repeat("风", 63) + "a"));
  EXPECT_EQ(ReadBytes(ini_), "[wind]\r\ntx=" + Repeat("\xB7\xE7", 63) + "a\r\n");

  // A line break ends the value: no lines of its own reach the file.
  ASSERT_TRUE(WriteIniValue(ini_, "wind", "tx", "1.5\r\n[gj]\r\nt1=666"));
  ASSERT_TRUE(WriteIniValue(ini_, "wind", "bg", "20\nw=1"));
  EXPECT_EQ(ReadBytes(ini_), "[wind]\r\ntx=1.5\r\nbg=20\r\n");
  EXPECT_EQ(ReadIniValue(ini_, "gj", "t1"), "");
}

TEST_F(IniFileTest, ReplacementLeavesNoStrayFiles) {
  WriteBytes(ini_, "[wind]\r\ntx=1\r\n");
  ::chmod(ini_.c_str(), 0640);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(WriteIniValue(ini_, "wind", "tx", std::to_string(i)));
  EXPECT_EQ(Entries(), std::set<std::string>{"text.ini"});
  EXPECT_EQ(ReadIniValue(ini_, "wind", "tx"), "19");
  struct stat st;
  ASSERT_EQ(::stat(ini_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A name that the file cannot hold would be written as a line that reads
// back as something else (another section, another key, a trimmed name):
// it is refused and the file stays as it was, whether the name is the
// section or the key.
TEST_F(IniFileTest, UnusableNamesWriteNothing) {
  const std::string old = "[wind]\r\ntx=1\r\n";
  const std::string bad[] = {
      "",     " ",     "\t",    "t=x",  "=",    "wi]nd", "[x",   "x]",  "[x]",
      "a\rb", "a\nb",  "w\r\n[x", std::string("a\0b", 3), std::string(1, '\0'),
      " tx",  "tx ",   "\ttx",  "tx\t", "x²",   "\xFF",  "\xE9\xA3",  // GBK lacks ², bad UTF-8
  };
  for (const std::string& name : bad) {
    WriteBytes(ini_, old);
    EXPECT_FALSE(WriteIniValue(ini_, name, "tx", "2")) << "section \"" << name << "\"";
    EXPECT_FALSE(WriteIniValue(ini_, "wind", name, "2")) << "key \"" << name << "\"";
    EXPECT_EQ(ReadBytes(ini_), old) << "\"" << name << "\"";
  }
  // Inner blanks, other punctuation and GBK characters are names.
  for (const std::string name : {"a b", "t;1", "风 压", "a.b-c_d"}) {
    WriteBytes(ini_, old);
    ASSERT_TRUE(WriteIniValue(ini_, name, name, "v")) << name;
    EXPECT_EQ(ReadIniValue(ini_, name, name), "v") << name;
    EXPECT_EQ(ReadIniValue(ini_, "wind", "tx"), "1") << name;
  }
  EXPECT_EQ(Entries(), std::set<std::string>{"text.ini"});
}

TEST_F(IniFileTest, FailedWritesReturnFalse) {
  WriteBytes(Path("plain"), "data");
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0700), 0);
  EXPECT_FALSE(WriteIniValue(Path("plain/text.ini"), "wind", "tx", "1"));
  EXPECT_FALSE(WriteIniValue(Path("missing/text.ini"), "wind", "tx", "1"));
  EXPECT_FALSE(WriteIniValue(Path("folder"), "wind", "tx", "1"));
  EXPECT_EQ(ReadIniValue(Path("folder"), "wind", "tx"), "");
  EXPECT_EQ(ReadBytes(Path("plain")), "data");
  EXPECT_TRUE(std::filesystem::is_directory(Path("folder")));
  EXPECT_FALSE(Exists(Path("missing")));
}

// A FIFO where the file should be: reading and writing return at once.
TEST_F(IniFileTest, AFifoInPlaceOfTheFileDoesNotHang) {
  ASSERT_EQ(::mkfifo(ini_.c_str(), 0600), 0);
  EXPECT_EQ(ReadIniValue(ini_, "wind", "tx"), "");
  EXPECT_FALSE(WriteIniValue(ini_, "wind", "tx", "1"));
  struct stat st;
  ASSERT_EQ(::stat(ini_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(IniFileTest, ReadOnlyFolderKeepsTheOldFile) {
  ASSERT_EQ(::mkdir(Path("ro").c_str(), 0700), 0);
  const std::string ini = Path("ro/text.ini");
  WriteBytes(ini, "[wind]\r\ntx=1\r\n");
  ASSERT_EQ(::chmod(Path("ro").c_str(), 0500), 0);
  if (!test::ReadOnlyFolderRefuses(Path("ro"))) GTEST_SKIP() << "privileged user";
  EXPECT_FALSE(WriteIniValue(ini, "wind", "tx", "2"));
  EXPECT_EQ(ReadBytes(ini), "[wind]\r\ntx=1\r\n");
  EXPECT_EQ(ReadIniValue(ini, "wind", "tx"), "1");
}

// A write that fails part-way (here: the file size limit) leaves the old
// file whole and no temporary file behind.
TEST_F(IniFileTest, FailedWriteKeepsTheOldFile) {
  const std::string old = "[wind]\r\ntx=1\r\n" + std::string(500, ';') + "\r\n";
  WriteBytes(ini_, old);
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = 510;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool ok = WriteIniValue(ini_, "wind", "bg", "123456789");
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadBytes(ini_), old);
  EXPECT_EQ(Entries(), std::set<std::string>{"text.ini"});
}

}  // namespace
}  // namespace nq
