// The project file: save and open give the same project; unknown keys
// survive a save; damaged, foreign and newer files are refused and never
// overwritten; the write replaces the file whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "project/project_file.h"
#include "tests/project/project_test_support.h"
#include "tests/support/files.h"

namespace nq::project {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

Project SampleProject() {
  Project p;
  p.info.name = "滨江花园 3# 楼";
  p.info.site = "杭州";
  p.info.date = "2026年12月20日";
  p.types.push_back(test::SampleType("C1"));
  WindowType bare = test::SampleType("M1");
  bare.design.vertical.reset();
  bare.design.horizontal.reset();
  bare.design.glass.category = "单片玻璃";
  bare.design.wind.min075 = false;
  bare.design.wind.min100 = true;
  bare.count = 0;
  p.types.push_back(bare);
  WindowType transomOnly = test::SampleType("C2");
  transomOnly.design.vertical.reset();
  transomOnly.design.horizontal->limit = "jgj102";
  p.types.push_back(transomOnly);
  return p;
}

TEST(ProjectFile, SaveThenOpenGivesTheSameProject) {
  TempDir dir("project");
  const std::string path = dir.File("楼.nqp");
  const Project saved = SampleProject();
  const Status written = WriteProject(path, saved);
  ASSERT_TRUE(written) << written.error;

  const Result<Project> read = ReadProject(path);
  ASSERT_TRUE(read) << read.error;
  const Project& opened = *read.value;
  EXPECT_EQ(ProjectText(opened), ProjectText(saved));
  ASSERT_EQ(opened.types.size(), 3u);
  EXPECT_EQ(opened.info.name, "滨江花园 3# 楼");
  EXPECT_EQ(opened.info.site, "杭州");
  EXPECT_EQ(opened.info.date, "2026年12月20日");
  const WindowType& c1 = opened.types[0];
  EXPECT_EQ(c1.id, "C1");
  EXPECT_EQ(c1.count, 12);
  EXPECT_EQ(c1.design.glass.outerType, "钢化玻璃");
  ASSERT_TRUE(c1.design.vertical && c1.design.horizontal);
  EXPECT_EQ(c1.design.vertical->dims.hsk, "2400");
  EXPECT_EQ(c1.design.horizontal->dims.hsk1, "900");
  EXPECT_EQ(c1.design.vertical->profile, test::kAluProfile);
  const WindowType& m1 = opened.types[1];
  EXPECT_FALSE(m1.design.vertical || m1.design.horizontal);
  EXPECT_FALSE(m1.design.wind.min075);
  EXPECT_TRUE(m1.design.wind.min100);
  EXPECT_EQ(m1.count, 0);
  EXPECT_EQ(opened.types[2].design.horizontal->limit, "jgj102");

  // The file is UTF-8 JSON with its format and version.
  const auto json = nlohmann::json::parse(ReadBytes(path));
  EXPECT_EQ(json["format"], "norquill-project");
  EXPECT_EQ(json["version"], 1);
  EXPECT_EQ(json["types"][0]["glass-height"], "1500");
  EXPECT_EQ(json["types"][0]["vertical"]["profile"]["dh"], "80×50×2.0");
}

TEST(ProjectFile, UnknownKeysAreKeptOnSave) {
  const std::string text = R"({
    "format": "norquill-project", "version": 1, "saved-by": {"tool": "x", "n": [1, 2.5]},
    "project": {"name": "A", "client": "甲方", "contract": "HT-1"},
    "types": [{"id": "C1", "colour": "white", "count": 2,
               "vertical": {"wsk1": "1", "wsk2": "2", "hsk": "3", "fixing": 4,
                            "profile": {"id": "5", "lb": "铝", "supplier": "B"}}}]
  })";
  Result<Project> parsed = ParseProject(text);
  ASSERT_TRUE(parsed) << parsed.error;
  Project& p = *parsed.value;
  p.types[0].name = "changed";
  const auto json = nlohmann::json::parse(ProjectText(p));
  EXPECT_EQ(json["saved-by"], nlohmann::json::parse(R"({"tool": "x", "n": [1, 2.5]})"));
  EXPECT_EQ(p.info.client, "甲方");
  EXPECT_EQ(json["project"]["client"], "甲方");
  EXPECT_EQ(json["project"]["contract"], "HT-1");
  EXPECT_EQ(json["types"][0]["colour"], "white");
  EXPECT_EQ(json["types"][0]["name"], "changed");
  EXPECT_EQ(json["types"][0]["vertical"]["fixing"], 4);
  EXPECT_EQ(json["types"][0]["vertical"]["profile"]["supplier"], "B");
  EXPECT_EQ(json["types"][0]["vertical"]["profile"]["lb"], "铝");
}

// The profile copy holds the material ("cz"). A copy of an earlier version
// has none and takes what its category names beyond doubt, as the
// database's rows did; one of a category naming none or two stays without
// and is written without the key, as before.
TEST(ProjectFile, TheProfileCopyKeepsItsMaterial) {
  const Result<Project> parsed = ParseProject(
      R"({"format": "norquill-project", "version": 1, "types": [
          {"id": "C1", "vertical": {"wsk1": "1", "wsk2": "2", "hsk": "3", "profile": {"lb": "钢型材"}},
                       "horizontal": {"wsk": "1", "hsk": "2", "hsk1": "1", "profile": {"lb": "钢铝复合"}}},
          {"id": "C2", "vertical": {"wsk1": "1", "wsk2": "2", "hsk": "3",
                                    "profile": {"lb": "钢铝复合", "cz": "钢"}}}]})");
  ASSERT_TRUE(parsed) << parsed.error;
  const Project& p = *parsed.value;
  EXPECT_EQ(p.types[0].design.vertical->profile.material, "钢");
  EXPECT_EQ(p.types[0].design.horizontal->profile.material, "");
  EXPECT_EQ(p.types[1].design.vertical->profile.material, "钢");

  const auto json = nlohmann::json::parse(ProjectText(p));
  EXPECT_EQ(json["types"][0]["vertical"]["profile"]["cz"], "钢");
  EXPECT_FALSE(json["types"][0]["horizontal"]["profile"].contains("cz"));
  EXPECT_EQ(json["types"][1]["vertical"]["profile"]["cz"], "钢");
  const Result<Project> again = ParseProject(ProjectText(p));
  ASSERT_TRUE(again) << again.error;
  EXPECT_EQ(ProjectText(*again.value), ProjectText(p));
}

TEST(ProjectFile, MissingInputsTakeTheWindowsDefaultsAndNumbersReadAsText) {
  const Result<Project> parsed = ParseProject(
      R"({"format": "norquill-project", "version": 1,
          "types": [{"id": "C1", "pressure": 650, "shape": 1.5, "note": null}]})");
  ASSERT_TRUE(parsed) << parsed.error;
  const Project& p = *parsed.value;
  const WindowType& t = p.types[0];
  EXPECT_EQ(t.design.wind.pressure, "650");
  EXPECT_EQ(t.design.wind.shape, "1.5");
  EXPECT_EQ(t.note, "");
  EXPECT_EQ(t.design.wind.terrain, "C类");
  EXPECT_EQ(t.design.glass.category, "中空玻璃");
  EXPECT_EQ(t.design.glass.outerThickness, "5");
  EXPECT_EQ(t.count, 1);
  EXPECT_TRUE(t.design.wind.min075);
  EXPECT_EQ(t.design.edition, "2001");
  EXPECT_FALSE(t.design.vertical);
}

// The project's default edition: GB 55001-2021 for a new project; a file
// saved before projects had one keeps 2001 for its types without an
// edition, as they meant then. The building's storeys are the project's
// and reach every type's design.
TEST(ProjectFile, TheDefaultEditionAndTheStoreysAreTheProjects) {
  EXPECT_EQ(Project{}.edition, "55001");

  const Result<Project> old = ParseProject(
      R"({"format": "norquill-project", "version": 1, "project": {"name": "旧"},
          "types": [{"id": "C1", "edition": ""}, {"id": "C2", "edition": "2012"}]})");
  ASSERT_TRUE(old) << old.error;
  EXPECT_EQ(old.value->edition, "2001");
  EXPECT_EQ(old.value->types[0].design.edition, "2001");
  EXPECT_EQ(old.value->types[1].design.edition, "2012");

  Project p;
  p.info.storeys = "18";
  p.types.push_back(test::SampleType("C1"));
  p.types[0].design.edition = "";
  const Result<Project> back = ParseProject(ProjectText(p));
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.value->edition, "55001");
  EXPECT_EQ(back.value->info.storeys, "18");
  EXPECT_EQ(back.value->types[0].design.edition, "55001");
  EXPECT_EQ(back.value->types[0].design.storeys, "18");
  // No type holds the storeys of its own.
  EXPECT_EQ(ProjectText(p).find("\"storeys\""), ProjectText(p).rfind("\"storeys\""));

  const Result<Project> bad = ParseProject(
      R"({"format": "norquill-project", "version": 1, "project": {"edition": "1998"}, "types": []})");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error.find("“edition”应为2001、2012或55001"), std::string::npos) << bad.error;
}

// A type's elevation: saved as its file form and read back; the file is of
// version 2 only when a type holds one, so that a program knowing version
// 1 refuses it rather than check that type without its elevation.
TEST(ProjectFile, AnElevationIsKeptAndMakesTheFileVersionTwo) {
  Project p = SampleProject();
  EXPECT_NE(ProjectText(p).find("\"version\": 1,"), std::string::npos);
  nq::Result<calc::Elevation> e = calc::ReadElevationJson(
      R"({"width": 2400, "height": 2100, "root": {"rows": [600, 1500], "parts": [{"pane": {"opening": "上悬"}},)"
      R"( {"columns": [1200, 1200], "parts": [{"pane": {}}, {"pane": {}}]}]}, "barProfiles": {"V1": [{"id": 3}, {"id": 4}]}})");
  ASSERT_TRUE(e.value.has_value());
  p.types[1].elevation = *e.value;
  const std::string text = ProjectText(p);
  EXPECT_NE(text.find("\"version\": 2,"), std::string::npos);
  const Result<Project> back = ParseProject(text);
  ASSERT_TRUE(back) << back.error;
  ASSERT_TRUE(back.value->types[1].elevation);
  EXPECT_EQ(*back.value->types[1].elevation, *e.value);
  EXPECT_FALSE(back.value->types[0].elevation);
  EXPECT_EQ(ProjectText(*back.value), text);
  // A damaged elevation names the type.
  const Result<Project> bad = ParseProject(
      R"({"format": "norquill-project", "version": 2, "types": [{"id": "C9", "elevation": {"width": 1}}]})");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error.find("“elevation”:分格中“height”缺少"), std::string::npos) << bad.error;
}

TEST(ProjectFile, DamagedForeignAndNewerFilesAreRefusedWithTheirReason) {
  const std::string head = R"({"format": "norquill-project", "version": 1, )";
  const struct Case {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {.what = "empty", .text = "", .reason = "文件是空的"},
      {.what = "cut short", .text = head + R"("types": [{"id": "C1",)", .reason = "不是有效的 JSON"},
      {.what = "syntax on line 2", .text = "{\n  \"format\" \"x\"}", .reason = "第2行"},
      {.what = "not UTF-8", .text = head + "\"types\": [{\"id\": \"\xff\"}]}", .reason = "不是有效的 JSON"},
      {.what = "array", .text = "[1, 2]", .reason = "应为 JSON 对象"},
      {.what = "no format", .text = R"({"version": 1})", .reason = "不是 Norquill 项目文件"},
      {.what = "other format", .text = R"({"format": "x", "version": 1})", .reason = "不是 Norquill 项目文件"},
      {.what = "no version", .text = R"({"format": "norquill-project"})", .reason = "“version”应为不小于1的整数"},
      {.what = "newer", .text = R"({"format": "norquill-project", "version": 4})",
       .reason = "较新版本的程序保存(文件格式版本 4)"},
      {.what = "types not a list", .text = head + R"("types": {}})", .reason = "“types”应为窗型的列表"},
      {.what = "type not an object", .text = head + R"("types": [{}, 3]})", .reason = "第2个窗型应为一个对象"},
      {.what = "negative count", .text = head + R"("types": [{"count": -1}]})",
       .reason = "第1个窗型的“count”应为不小于0的整数"},
      {.what = "count as text", .text = head + R"("types": [{"count": "3"}]})",
       .reason = "第1个窗型的“count”应为不小于0的整数"},
      {.what = "flag as text", .text = head + R"("types": [{"min075": "yes"}]})",
       .reason = "第1个窗型的“min075”应为 true 或 false"},
      {.what = "text as list", .text = head + R"("types": [{"width": [1]}]})",
       .reason = "第1个窗型的“width”应为文字"},
      {.what = "member not an object", .text = head + R"("types": [{"vertical": 1}]})",
       .reason = "第1个窗型的竖向杆件应为一个对象"},
      {.what = "profile cell as object",
       .text = head + R"("types": [{"horizontal": {"profile": {"Ix": {}}}}]})",
       .reason = "第1个窗型的横向杆件的型材的“Ix”应为文字"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result<Project> parsed = ParseProject(c.text);
    EXPECT_FALSE(parsed);
    EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << parsed.error;
    EXPECT_FALSE(parsed.value.has_value());
  }
}

TEST(ProjectFile, AKeyGivenTwiceIsRefusedNamingTheKeyAndItsPlace) {
  const std::string head = R"({"format": "norquill-project", "version": 1, )";
  const std::string c1 = R"({"id": "C1"})", c2 = R"({"id": "C2"})";
  const struct Case {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      // The library keeps the last "types"; a save would drop C1.
      {.what = "types twice", .text = head + R"("types": [)" + c1 + R"(], "types": [)" + c2 + "]}",
       .reason = "顶层对象中键“types”出现了两次"},
      {.what = "a type's key twice", .text = head + R"("types": [)" + c1 + R"(, {"id": "C2", "height": "20", "height": "30"}]})",
       .reason = "在“types”第2项中,键“height”出现了两次"},
      {.what = "in an unknown key's value",
       .text = head + R"("types": [], "extra": {"a": [{"b": 1, "b": 2}]}})",
       .reason = "在“extra”的“a”第1项中,键“b”出现了两次"},
      {.what = "in a profile", .text = head + R"("types": [{"vertical": {"profile": {"Ix": "1", "Ix": "2"}}}]})",
       .reason = "在“types”第1项的“vertical”的“profile”中,键“Ix”出现了两次"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result<Project> parsed = ParseProject(c.text);
    EXPECT_FALSE(parsed);
    EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << parsed.error;
  }
  // The same key in two objects is no repetition.
  const Result<Project> two = ParseProject(head + R"("types": [)" + c1 + "," + c2 + "]}");
  ASSERT_TRUE(two) << two.error;
  EXPECT_EQ(two.value->types.size(), 2u);
}

TEST(ProjectFile, AValueNestedTooDeepIsRefusedWithoutExhaustingTheStack) {
  const std::string head = R"({"format": "norquill-project", "version": 1, "types": [], "extra": )";
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // 100,000 levels (200 KB) once crashed the reading; the limit is 64 levels
  // with the project's own object.
  for (const int depth : {100000, 64}) {
    SCOPED_TRACE(depth);
    const Result<Project> parsed = ParseProject(head + nested(depth) + "}");
    EXPECT_FALSE(parsed);
    EXPECT_NE(parsed.error.find("嵌套超过64层"), std::string::npos) << parsed.error;
  }
  const Result<Project> deepest = ParseProject(head + nested(63) + "}");
  ASSERT_TRUE(deepest) << deepest.error;
  // Kept as it was, and written back readable.
  const Result<Project> again = ParseProject(ProjectText(*deepest.value));
  EXPECT_TRUE(again) << again.error;
  // Cut short inside the nesting: the grammar's message, with its place.
  const Result<Project> cut = ParseProject(head + std::string(50, '['));
  EXPECT_NE(cut.error.find("不是有效的 JSON"), std::string::npos) << cut.error;
}

TEST(ProjectFile, AFileThatCannotBeOpenedIsNeverOverwritten) {
  TempDir dir("project");
  const struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {.what = "newer", .bytes = R"({"format": "norquill-project", "version": 7, "types": []})",
       .reason = "较新版本"},
      {.what = "damaged", .bytes = R"({"format": "norquill-project", "version": 1, "typ)",
       .reason = "不是有效的 JSON"},
      {.what = "foreign", .bytes = "PK\x03\x04 a zip file", .reason = "不是有效的 JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File(std::string(c.what) + ".nqp");
    WriteBytes(path, c.bytes);
    const Result<Project> read = ReadProject(path);
    EXPECT_FALSE(read);
    EXPECT_NE(read.error.find(path), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
    EXPECT_EQ(read.kind, ErrorKind::kFile);
    const Status written = WriteProject(path, SampleProject());
    EXPECT_FALSE(written);
    EXPECT_NE(written.error.find("不予覆盖"), std::string::npos) << written.error;
    EXPECT_EQ(written.kind, ErrorKind::kFile);
    EXPECT_EQ(ReadBytes(path), c.bytes);
  }
}

TEST(ProjectFile, SaveReplacesTheFileWholeAndKeepsItsMode) {
  TempDir dir("project");
  const std::string path = dir.File("p.nqp");
  Project first = SampleProject();
  Status written = WriteProject(path, first);
  ASSERT_TRUE(written) << written.error;
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

  Project second = first;
  second.types.pop_back();
  written = WriteProject(path, second);
  ASSERT_TRUE(written) << written.error;
  EXPECT_EQ(ReadBytes(path), ProjectText(second));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Nothing but the project is left in the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(ProjectFile, AFailedSaveLeavesTheOldFile) {
  TempDir dir("project");
  Status written = WriteProject(dir.File("missing/p.nqp"), SampleProject());
  EXPECT_FALSE(written);
  EXPECT_NE(written.error.find("无法保存项目文件"), std::string::npos) << written.error;
  EXPECT_NE(written.error.find("文件夹不存在"), std::string::npos) << written.error;

  if (::geteuid() == 0) return;  // root writes into a read-only folder
  const std::string path = dir.File("p.nqp");
  written = WriteProject(path, SampleProject());
  ASSERT_TRUE(written) << written.error;
  const std::string before = ReadBytes(path);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
  Project changed = SampleProject();
  changed.info.name = "new";
  written = WriteProject(path, changed);
  EXPECT_FALSE(written);
  EXPECT_NE(written.error.find("没有写入权限"), std::string::npos) << written.error;
  ::chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(ReadBytes(path), before);
}

TEST(ProjectModel, IdsThatCannotNameAFolderAreNamed) {
  const struct {
    const char* id;
    bool usable;
  } cases[] = {{"C1", true},   {"M-1a", true}, {"窗1", true}, {"", false},
               {".", false},   {"..", false},  {"a/b", false}, {"a\\b", false},
               {"a\nb", false}, {"summary", true}, {"summary.csv", false},
               {"Summary.CSV", false}, {".norquill-batch.lock", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(IdProblem(c.id).empty(), c.usable);
  }
  EXPECT_FALSE(IdProblem(std::string(65, 'x')).empty());

  Project p;
  p.types = {test::SampleType("C1"), test::SampleType("C1-2")};
  EXPECT_EQ(UnusedId(p, "C1"), "C1-3");
  EXPECT_EQ(UnusedId(p, "C9"), "C9");
  EXPECT_EQ(UnusedId(p, "C1-2"), "C1-3");
  EXPECT_EQ(FindType(p, "C1-2"), 1);
  EXPECT_EQ(FindType(p, "C3"), -1);
}

}  // namespace
}  // namespace nq::project

namespace nq::project {
namespace {

// A file as this program writes it, by hand: every level holds a key this
// version does not know (with nested values, numbers in several forms and
// a string that must be escaped), a type of GB 55001-2021 with its own
// inputs, a member whose profile has no material, and one type without
// members. Read and written again it comes out byte for byte.
constexpr std::string_view kHandWritten = R"({
  "format": "norquill-project",
  "version": 1,
  "project": {
    "name": "滨江\"花园\"\t3#",
    "site": "杭州",
    "client": "",
    "designer": "",
    "checker": "",
    "approver": "",
    "date": "",
    "storeys": "18",
    "edition": "55001",
    "later": {
      "a": [
        1,
        1.5,
        -2,
        1e+30,
        true,
        null,
        {}
      ],
      "b": []
    }
  },
  "types": [
    {
      "id": "C1",
      "name": "推拉窗\n二层",
      "count": 24,
      "note": "",
      "edition": "55001",
      "region": "北京",
      "pressure": "450",
      "terrain": "C类",
      "shape": "-1.4",
      "height": "36",
      "glass": "中空玻璃",
      "width": "1200",
      "glass-height": "1500",
      "outer-type": "钢化玻璃",
      "outer-thickness": "6",
      "inner-type": "钢化玻璃",
      "inner-thickness": "6",
      "return-period": "50",
      "min075": false,
      "min100": false,
      "internal": true,
      "safety-class": "一级",
      "topography": "平坦",
      "eta": "1.0",
      "opening": "外平开",
      "sill": "900",
      "vertical": {
        "wsk1": "1200",
        "wsk2": "1200",
        "hsk": "1500",
        "limit": "jgj214",
        "profile": {
          "ID": "7",
          "lb": "钢铝复合",
          "xl": "60 系列",
          "dh": "A\\1",
          "E": "70000",
          "fa": "85.5",
          "Ix": "45.06",
          "Wx": "11.26",
          "tau": "49.6",
          "t": "4",
          "Ss": "6.79",
          "supplier": "某厂"
        },
        "colour": "white"
      },
      "future": {
        "x": "y"
      }
    },
    {
      "id": "M1",
      "name": "",
      "count": 0,
      "note": "一层",
      "edition": "2001",
      "region": "",
      "pressure": "350",
      "terrain": "B类",
      "shape": "1.5",
      "height": "3",
      "glass": "单片玻璃",
      "width": "900",
      "glass-height": "2100",
      "outer-type": "",
      "outer-thickness": "6",
      "inner-type": "",
      "inner-thickness": "",
      "return-period": "",
      "min075": true,
      "min100": false,
      "internal": false
    }
  ],
  "saved-by": "norquill 9"
}
)";

TEST(ProjectFile, AFileAsThisProgramWritesItComesBackByteForByte) {
  const Result<Project> read = ParseProject(kHandWritten);
  ASSERT_TRUE(read) << read.error;
  ASSERT_EQ(read.value->types.size(), 2u);
  EXPECT_EQ(read.value->types[0].design.vertical->profile.code, "A\\1");
  EXPECT_EQ(read.value->types[0].name, "推拉窗\n二层");
  EXPECT_EQ(ProjectText(*read.value), kHandWritten);
}

// The quick one-pass reading takes a file only where it reads it as the
// reading through the document does, and leaves every other file (every
// damaged one) to that reading, which names the fault.
TEST(ProjectFile, TheQuickReadingAgreesWithTheDocument) {
  const std::string base = std::string(kHandWritten);
  // Each case: the hand-written file with one text replaced.
  const struct {
    const char* what;
    std::string_view from, to;
  } cases[] = {
      {"as written", "", ""},
      {"a number where a text goes", "\"height\": \"36\"", "\"height\": 36.50"},
      {"a flag as 0 or 1", "\"internal\": true", "\"internal\": 1"},
      {"a flag as 2", "\"internal\": true", "\"internal\": 2"},
      {"a flag as 1.0", "\"internal\": true", "\"internal\": 1.0"},
      {"a text as null", "\"region\": \"北京\"", "\"region\": null"},
      {"a text as an array", "\"region\": \"北京\"", "\"region\": []"},
      {"a member as null", "\"vertical\": {", "\"vertical\": null, \"x\": {"},
      {"a member as a text", "\"vertical\": {", "\"vertical\": \"v\", \"x\": {"},
      {"an escaped character", "\"site\": \"杭州\"", "\"site\": \"\\u676d\\u5dde\\ud83d\\ude00\""},
      {"a lone surrogate", "\"site\": \"杭州\"", "\"site\": \"\\udc00\""},
      {"an unknown escape", "\"site\": \"杭州\"", "\"site\": \"\\q\""},
      {"a control character", "\"site\": \"杭州\"", "\"site\": \"\x01\""},
      {"a byte that is not UTF-8", "\"site\": \"杭州\"", "\"site\": \"\xE6\x9D\""},
      {"an overlong form", "\"site\": \"杭州\"", "\"site\": \"\xC0\xAF\""},
      {"a byte-order mark", "{\n  \"format\"", "\xEF\xBB\xBF{\n  \"format\""},
      {"a key given twice", "\"pressure\": \"450\"", "\"pressure\": \"450\", \"pressure\": \"1\""},
      {"a key given twice in a kept value", "\"x\": \"y\"", "\"x\": \"y\", \"x\": 1"},
      {"a key written with an escape", "\"pressure\": \"450\"", "\"pres\\u0073ure\": \"450\""},
      {"deep nesting in a kept value", "", ""},  // filled in below
      {"text after the end", "\"saved-by\": \"norquill 9\"\n}", "\"saved-by\": \"norquill 9\"\n} x"},
      {"a comma too many", "\"saved-by\"", ", \"saved-by\""},
      {"a comment", "\"saved-by\"", "/* c */ \"saved-by\""},
      {"a leading zero", "\"count\": 24", "\"count\": 024"},
      {"a negative count", "\"count\": 24", "\"count\": -1"},
      {"a count of -0", "\"count\": 24", "\"count\": -0"},
      {"a fractional count", "\"count\": 24", "\"count\": 2.5"},
      {"a count of 1e1", "\"count\": 24", "\"count\": 1e1"},
      {"the largest count", "\"count\": 24", "\"count\": 2147483647"},
      {"a count too large", "\"count\": 24", "\"count\": 2147483648"},
      {"no format", "\"format\": \"norquill-project\",", ""},
      {"another format", "\"format\": \"norquill-project\"", "\"format\": \"other\""},
      {"the format last", "\"format\": \"norquill-project\",\n", ""},  // and appended below
      {"version 2", "\"version\": 1", "\"version\": 2"},
      {"version 3", "\"version\": 1", "\"version\": 3"},
      {"version 4", "\"version\": 1", "\"version\": 4"},
      {"version 0", "\"version\": 1", "\"version\": 0"},
      {"version 1.0", "\"version\": 1", "\"version\": 1.0"},
      {"version as text", "\"version\": 1", "\"version\": \"1\""},
      {"an unknown edition", "\"edition\": \"55001\",\n    \"later\"", "\"edition\": \"1998\",\n    \"later\""},
      {"types not a list", "\"types\": [", "\"types\": {}, \"t\": ["},
      {"a type not an object", "\"types\": [", "\"types\": [1, "},
      {"an elevation", "\"future\"", "\"elevation\": {\"width\": 1500, \"height\": 1500}, \"future\""},
      {"a bad elevation", "\"future\"", "\"elevation\": {\"width\": -1}, \"future\""},
      {"a kept result", "\"future\"",
       "\"result\": {\"stamp\": \"0123456789abcdef0123456789abcdef\", \"edition\": \"55001\", \"wk\": \"1.5\", "
       "\"glass\": {\"ok\": true, \"ratio\": 0.5}}, \"future\""},
      {"a damaged result", "\"future\"", "\"result\": 5, \"future\""},
      {"cut short", "", ""},  // filled in below
      {"empty", "", ""},      // filled in below
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = base;
    if (!c.from.empty()) {
      const std::size_t at = text.find(c.from);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, c.from.size(), c.to);
    }
    const std::string_view what = c.what;
    if (what == "deep nesting in a kept value") text.replace(text.find("\"y\""), 3, std::string(70, '[') + std::string(70, ']'));
    if (what == "the format last") text.insert(text.rfind('}'), ",\"format\": \"norquill-project\"");
    if (what == "cut short") text.resize(text.size() / 2);
    if (what == "empty") text = " \n";
    const Result<Project> quick = ParseProject(text);
    const Result<Project> document = ParseProjectDocument(text);
    ASSERT_EQ(static_cast<bool>(quick), static_cast<bool>(document)) << quick.error << document.error;
    if (document) {
      EXPECT_EQ(ProjectText(*quick.value), ProjectText(*document.value));
      EXPECT_EQ(quick.value->types.size(), document.value->types.size());
    } else {
      EXPECT_EQ(quick.error, document.error);
    }
  }
}

}  // namespace
}  // namespace nq::project
