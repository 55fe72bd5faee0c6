// The one field table agrees with what is spelled from it: the keys of a
// project file (as files of this version hold them), the columns a window
// schedule takes by key and by label, the options norquill-calc --help
// lists, and the names the calculation's refusals give the inputs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "calc/field_names.h"
#include "project/project_file.h"
#include "project/schedule_import.h"
#include "project/type_fields.h"
#include "tests/project/project_test_support.h"

namespace nq::project {
namespace {

using Json = nlohmann::ordered_json;

std::vector<std::string> KeysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// The keys of a window type in the project file, in file order: files
// written by earlier builds hold exactly these, so none may change.
TEST(FieldTable, ProjectFileKeysAreTheTablesKeysAsFilesHoldThem) {
  Project p;
  p.types.push_back(test::SampleType("C1"));
  const Json root = Json::parse(ProjectText(p));
  const Json& type = root["types"][0];
  const std::vector<std::string> expected = {
      "id",         "name",       "count",           "note",         "edition",
      "region",     "pressure",   "terrain",         "shape",        "height",
      "glass",      "width",      "glass-height",    "outer-type",   "outer-thickness",
      "inner-type", "inner-thickness", "return-period", "min075",   "min100",
      "internal",   "vertical",   "horizontal"};
  EXPECT_EQ(KeysOf(type), expected);

  std::vector<std::string> fromTable = {"id", "name", "count", "note"};
  for (const DesignField& f : kDesignFields) {
    if (!(f.use & (kOnly55001 | kNotPerType))) fromTable.emplace_back(f.key);
  }
  fromTable.insert(fromTable.end(), {"vertical", "horizontal"});
  EXPECT_EQ(KeysOf(type), fromTable);

  EXPECT_EQ(KeysOf(type["vertical"]), (std::vector<std::string>{"wsk1", "wsk2", "hsk", "limit", "profile"}));
  EXPECT_EQ(KeysOf(type["horizontal"]), (std::vector<std::string>{"wsk", "hsk", "hsk1", "limit", "profile"}));
  // Every design field is read back from its key.
  const Result<Project> back = ParseProject(ProjectText(p));
  ASSERT_TRUE(back) << back.error;
  for (const DesignField& f : kDesignFields) {
    if (f.kind == FieldKind::kText) {
      EXPECT_EQ(f.Text(back.value->types[0].design), f.Text(p.types[0].design)) << f.key;
    } else {
      EXPECT_EQ(f.Flag(back.value->types[0].design), f.Flag(p.types[0].design)) << f.key;
    }
  }
}

// A type of GB 55001-2021 holds that edition's inputs as well, after the
// 2012 ones; the building's storeys are the project's, in no type.
TEST(FieldTable, AType55001HoldsItsEditionsInputs) {
  Project p;
  p.types.push_back(test::SampleType("C1"));
  p.types[0].design.edition = "55001";
  p.types[0].design.wind.topography = "山峰山坡";
  p.types[0].design.wind.eta = "1.2";
  p.types[0].design.glass.opening = "外平开";
  p.types[0].design.glass.sill = "300";
  p.types[0].design.storeys = "9";
  const Json root = Json::parse(ProjectText(p));
  std::vector<std::string> keys = KeysOf(root["types"][0]);
  const std::vector<std::string> tail(keys.end() - 7, keys.end() - 2);
  EXPECT_EQ(tail, (std::vector<std::string>{"safety-class", "topography", "eta", "opening", "sill"}));
  const Result<Project> back = ParseProject(ProjectText(p));
  ASSERT_TRUE(back) << back.error;
  const calc::Design& d = back.value->types[0].design;
  EXPECT_EQ(d.wind.safetyClass, "二级");
  EXPECT_EQ(d.wind.topography, "山峰山坡");
  EXPECT_EQ(d.wind.eta, "1.2");
  EXPECT_EQ(d.glass.opening, "外平开");
  EXPECT_EQ(d.glass.sill, "300");
}

// A schedule whose header names every design field, once by key and once
// by the window's label: each column lands in the field the table says.
TEST(FieldTable, ScheduleColumnsByKeyAndByLabelFillTheTablesFields) {
  for (const bool byLabel : {false, true}) {
    SCOPED_TRACE(byLabel ? "labels" : "keys");
    std::string header = "id";
    std::string row = "C1";
    calc::Design wanted;
    wanted.edition = "55001";
    wanted.wind.region = "北京";
    wanted.wind.pressure = "500";
    wanted.wind.terrain = "B类";
    wanted.wind.shape = "1.2";
    wanted.wind.height = "30";
    wanted.wind.min075 = false;
    wanted.wind.min100 = true;
    wanted.wind.internalPressure = false;
    wanted.wind.returnPeriod = "100";
    wanted.glass = {"夹层玻璃", "1100", "1600", "钢化玻璃", "8", "钢化玻璃", "6", "外平开", "300"};
    wanted.wind.safetyClass = "一级";
    wanted.wind.topography = "山峰山坡";
    wanted.wind.eta = "1.1";
    wanted.storeys = "9";  // the project's, given to the reader
    for (const DesignField& f : kDesignFields) {
      if (f.use & kNotPerType) continue;
      // A label may hold a comma: the header cells are quoted.
      header += ",\"" + std::string(byLabel ? f.labels[0] : f.key) + "\"";
      row += "," + (f.kind == FieldKind::kText ? f.Text(wanted) : std::string(f.Flag(wanted) ? "1" : "0"));
    }
    const std::vector<std::string_view> prefixes =
        byLabel ? std::vector<std::string_view>{kVerticalNames.labelPrefixes[0], kHorizontalNames.labelPrefixes[0]}
                : std::vector<std::string_view>{kVerticalNames.prefix, kHorizontalNames.prefix};
    const std::string dims[2][3] = {{"1000", "900", "2400"}, {"1500", "2100", "800"}};
    for (int i = 0; i < 3; ++i) {
      header += "," + std::string(prefixes[0]) +
                std::string(byLabel ? kVerticalDimensions[i].label : kVerticalDimensions[i].key);
      row += "," + dims[0][i];
    }
    for (int i = 0; i < 3; ++i) {
      header += "," + std::string(prefixes[1]) +
                std::string(byLabel ? kHorizontalDimensions[i].label : kHorizontalDimensions[i].key);
      row += "," + dims[1][i];
    }
    for (const std::string_view prefix : prefixes) {
      for (std::size_t c = kFirstEditedColumn; c < kProfileColumnCount; ++c) {
        header += "," + std::string(prefix) +
                  std::string(byLabel ? kProfileColumns[c].gridCaption : ProfileOption(c));
        row += "," + test::kAluProfile[c];
      }
    }
    const Result<csv::CsvDocument> doc = csv::ParseCsv(header + "\r\n" + row + "\r\n");
    ASSERT_TRUE(doc) << doc.error;
    const ScheduleResult r = ReadSchedule(*doc.value, ScheduleLookups{}, {"2001", "9"});
    ASSERT_TRUE(r.problems.empty()) << r.problems.front().Text();
    ASSERT_EQ(r.types.size(), 1u);
    const calc::Design& got = r.types[0].design;
    for (const DesignField& f : kDesignFields) {
      if (f.kind == FieldKind::kText) {
        EXPECT_EQ(f.Text(got), f.Text(wanted)) << f.key;
      } else {
        EXPECT_EQ(f.Flag(got), f.Flag(wanted)) << f.key;
      }
    }
    ASSERT_TRUE(got.vertical && got.horizontal);
    EXPECT_EQ(got.vertical->dims.wsk1, "1000");
    EXPECT_EQ(got.vertical->dims.hsk, "2400");
    EXPECT_EQ(got.horizontal->dims.wsk, "1500");
    EXPECT_EQ(got.horizontal->dims.hsk1, "800");
    SectionProfile cells = test::kAluProfile;
    cells.id.clear();
    EXPECT_EQ(got.vertical->profile, cells);
    EXPECT_EQ(got.horizontal->profile, cells);
  }
}

// Each name a refusal gives a wind or glass input is the label of its
// field, so that a schedule and the window can name the refused box.
TEST(FieldTable, RefusalNamesAreTheFieldsLabels) {
  for (const char* name : {calc::fields::kPressure, calc::fields::kShape, calc::fields::kHeight,
                           calc::fields::kWidth, calc::fields::kGlassHeight, calc::fields::kOuterThickness,
                           calc::fields::kInnerThickness, calc::fields::kReturnPeriod, calc::fields::kTerrain,
                           calc::fields::kCategory, calc::fields::kOuterType, calc::fields::kInnerType}) {
    bool found = false;
    for (const DesignField& f : kDesignFields) found = found || f.labels[0] == name;
    EXPECT_TRUE(found) << name;
  }
}

// The standard output of norquill-calc with these arguments.
std::string CalcOutput(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    std::vector<char*> argv;
    std::string program = NQ_CALC_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out;
}

// The options of a command's section of --help: every "--name" in it.
std::set<std::string> OptionsIn(const std::string& help, const std::string& from, const std::string& to) {
  const std::size_t begin = help.find(from);
  const std::size_t end = help.find(to, begin);
  std::set<std::string> names;
  if (begin == std::string::npos) return names;
  const std::string section = help.substr(begin, end - begin);
  for (std::size_t at = section.find("--"); at != std::string::npos; at = section.find("--", at + 2)) {
    std::size_t stop = at + 2;
    while (stop < section.size() && (std::isalnum(static_cast<unsigned char>(section[stop])) || section[stop] == '-')) {
      ++stop;
    }
    names.insert(section.substr(at + 2, stop - at - 2));
  }
  return names;
}

TEST(FieldTable, HelpListsTheTablesOptions) {
  const std::string help = CalcOutput({"--help"});
  ASSERT_NE(help.find("Usage:"), std::string::npos);
  std::set<std::string> windGlass = {"out", "json"};
  std::set<std::string> memberWind;
  for (const DesignField& f : kDesignFields) {
    if (f.use & kWindGlassOption) windGlass.emplace(f.key);
    if (f.use & kMemberWindOption) memberWind.emplace(f.key);
  }
  EXPECT_EQ(OptionsIn(help, "norquill-calc wind-glass", "norquill-calc member"), windGlass);
  const std::set<std::string> member = OptionsIn(help, "norquill-calc member", "norquill-calc profiles");
  for (const std::string& name : memberWind) EXPECT_TRUE(member.count(name)) << name;
  for (const auto& f : kVerticalDimensions) EXPECT_TRUE(member.count(std::string(f.key))) << f.key;
  for (const auto& f : kHorizontalDimensions) EXPECT_TRUE(member.count(std::string(f.key))) << f.key;
  for (std::size_t c = kFirstEditedColumn; c < kProfileColumnCount; ++c) {
    EXPECT_TRUE(member.count(std::string(ProfileOption(c)))) << ProfileOption(c);
  }
  EXPECT_TRUE(member.count(std::string(kDeflectionKey)));
}

}  // namespace
}  // namespace nq::project
