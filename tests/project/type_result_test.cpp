// The results a project keeps of its types' checks: the stamp of the
// inputs a check read, what is kept of a check (the governing bar and pane
// of an elevation by id, Wk as the report writes it), the round trip
// through the project file, results of other inputs and damaged results
// left out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/report_text.h"
#include "project/batch.h"
#include "project/project_file.h"
#include "project/schedule_import.h"
#include "project/type_result.h"
#include "tests/project/project_test_support.h"

namespace nq::project {
namespace {

// An elevation built as its text form reads: a pane, or a split into
// columns or rows of the sizes given.
calc::ElevationNode Pane() { return {}; }
calc::ElevationNode Split(calc::NodeKind kind, std::vector<double> sizes, std::vector<calc::ElevationNode> parts) {
  calc::ElevationNode n;
  n.kind = kind;
  n.sizes = std::move(sizes);
  n.parts = std::move(parts);
  return n;
}
calc::Elevation Outline(double width, double height, calc::ElevationNode root) {
  calc::Elevation e;
  e.width = width;
  e.height = height;
  e.root = std::move(root);
  return e;
}
// 2400x2100 R600/1500(G;C800/800/800(G;G;G)): a transom light over three
// parts.
calc::Elevation LightOverThree() {
  using calc::NodeKind;
  return Outline(2400, 2100,
                 Split(NodeKind::Rows, {600, 1500},
                       {Pane(), Split(NodeKind::Columns, {800, 800, 800}, {Pane(), Pane(), Pane()})}));
}

// C1 by 2012 with both members, M1 glass only and failing (a thin pane),
// C3 refused (no height), W1 by its elevation (a transom light over three
// parts), G1 by GB 55001-2021 in a building of 6 storeys.
Project CheckedProject() {
  Project p;
  p.info.name = "滨江花园";
  p.info.storeys = "6";
  p.types.push_back(test::SampleType("C1"));
  p.types[0].design.edition = "2012";
  // Left from when it was of GB 55001-2021: not read by 2012 (nor saved).
  p.types[0].design.glass.sill = "900";
  WindowType m1 = test::SampleType("M1");
  m1.design.vertical.reset();
  m1.design.horizontal.reset();
  m1.design.glass.category = "单片玻璃";
  m1.design.glass.width = "2400";
  m1.design.glass.height = "2400";
  m1.design.glass.outerThickness = "4";
  p.types.push_back(m1);
  WindowType c3 = test::SampleType("C3");
  c3.design.wind.height = "";
  p.types.push_back(c3);
  WindowType w1 = test::SampleType("W1");
  w1.design.edition = "2012";
  w1.elevation = LightOverThree();
  p.types.push_back(w1);
  WindowType g1 = test::SampleType("G1");
  g1.design.edition = "55001";
  g1.design.glass.opening = "固定";
  g1.design.glass.sill = "900";
  p.types.push_back(g1);
  ShareStoreys(p);
  const std::vector<std::string> stamps = InputStamps(p);
  for (std::size_t i = 0; i < p.types.size(); ++i) {
    p.types[i].result = ResultOf(p.types[i], CheckWindowType(p.types[i]), stamps[i]);
  }
  return p;
}

// Every input the check reads changes the stamp; the type's name, count
// and note do not.
TEST(TypeResult, TheStampChangesWithEveryInputTheCheckReads) {
  Project base;
  base.types = {test::SampleType("C1"), test::SampleType("C2")};
  base.types[1].elevation = Outline(2400, 2100, Split(calc::NodeKind::Columns, {1200, 1200}, {Pane(), Pane()}));
  base.types[1].elevation->barProfiles = {{"V1", {calc::BarProfile{7, test::kAluProfile}}}};
  const std::vector<std::string> before = InputStamps(base);
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0].size(), 32u);
  EXPECT_NE(before[0], before[1]);
  EXPECT_EQ(InputStamp(base, 0), before[0]);
  EXPECT_EQ(InputStamp(base, 1), before[1]);

  const struct Case {
    const char* what;
    void (*edit)(Project&);
    bool changes;
    std::size_t type = 0;
  } cases[] = {
      {"height", [](Project& p) { p.types[0].design.wind.height = "21"; }, true},
      {"pressure", [](Project& p) { p.types[0].design.wind.pressure = "0450"; }, true},
      {"edition", [](Project& p) { p.types[0].design.edition = "2012"; }, true},
      {"min075", [](Project& p) { p.types[0].design.wind.min075 = !p.types[0].design.wind.min075; }, true},
      {"sill by 55001",
       [](Project& p) {
         p.types[0].design.edition = "55001";
         p.types[0].design.glass.sill = "900";
       },
       true},
      {"storeys by 55001",
       [](Project& p) {
         p.types[0].design.edition = "55001";
         p.types[0].design.storeys = "6";
       },
       true},
      // 2001 reads neither (and the project file does not keep them).
      {"sill by 2001", [](Project& p) { p.types[0].design.glass.sill = "900"; }, false},
      {"storeys by 2001", [](Project& p) { p.types[0].design.storeys = "6"; }, false},
      {"vertical Hsk", [](Project& p) { p.types[0].design.vertical->dims.hsk = "2401"; }, true},
      {"horizontal rule", [](Project& p) { p.types[0].design.horizontal->limit = "jgj102"; }, true},
      {"profile Ix", [](Project& p) { p.types[0].design.vertical->profile.Ix = "45.07"; }, true},
      {"profile material", [](Project& p) { p.types[0].design.horizontal->profile.material = "钢"; }, true},
      {"no vertical", [](Project& p) { p.types[0].design.vertical.reset(); }, true},
      {"an elevation", [](Project& p) { p.types[0].elevation = Outline(1200, 1500, Pane()); }, true},
      {"a size of the elevation", [](Project& p) { p.types[1].elevation->root.sizes = {1100, 1300}; }, true, 1},
      {"a value of a database row the elevation names",
       [](Project& p) { p.types[1].elevation->barProfiles[0].second[0].cells.Wx = "11.27"; }, true, 1},
      {"id of an earlier type", [](Project& p) { p.types[1].id = "C1"; }, true, 1},
      {"id that names no folder", [](Project& p) { p.types[0].id = "a/b"; }, true},
      {"another usable id", [](Project& p) { p.types[0].id = "C9"; }, false},
      {"name", [](Project& p) { p.types[0].name = "平开窗"; }, false},
      {"count", [](Project& p) { p.types[0].count = 99; }, false},
      {"note", [](Project& p) { p.types[0].note = "西立面"; }, false},
      {"region picked", [](Project& p) { p.types[0].design.wind.region = "上海"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Project p = base;
    c.edit(p);
    const std::vector<std::string> after = InputStamps(p);
    EXPECT_EQ(after[c.type] != before[c.type], c.changes);
    EXPECT_EQ(InputStamp(p, c.type), after[c.type]);
    // The other type keeps its stamp.
    EXPECT_EQ(after[1 - c.type], before[1 - c.type]);
  }
}

// What is kept of a check: the verdicts as the table shows them, Wk with
// the report's three decimals, the refusal, and for an elevation its
// governing pane, mullion and transom by id.
TEST(TypeResult, TheResultHoldsWhatTheTableShows) {
  const Project p = CheckedProject();
  const TypeCheck c1 = CheckWindowType(p.types[0]);
  const TypeResult& r1 = *p.types[0].result;
  EXPECT_EQ(r1.edition, "2012");
  EXPECT_FALSE(r1.refusal);
  ASSERT_TRUE(c1.windGlass.wind2012);
  EXPECT_EQ(r1.wk, std::string(calc::FixedDouble(c1.windGlass.wind2012->wk)));
  EXPECT_EQ(r1.wk.size(), r1.wk.find('.') + 4) << r1.wk;  // three decimals, no more
  ASSERT_TRUE(r1.glass && r1.vertical && r1.horizontal);
  EXPECT_EQ(r1.glass->item, "");
  double largest = 0.0;
  for (const calc::CheckRecord& c : c1.vertical->checks) largest = std::max(largest, c.ratio);
  EXPECT_EQ(r1.vertical->ratio, largest);
  EXPECT_EQ(r1.vertical->ok, calc::AllChecksPass(c1.vertical->checks));

  // 2001: the single design Wk, three decimals.
  const TypeResult& m1 = *p.types[1].result;
  EXPECT_EQ(m1.wk, std::string(calc::FixedSingle(CheckWindowType(p.types[1]).windGlass.designWk)));
  EXPECT_FALSE(m1.glass->ok);
  EXPECT_FALSE(m1.vertical || m1.horizontal);

  const TypeResult& c3 = *p.types[2].result;
  ASSERT_TRUE(c3.refusal);
  EXPECT_NE(c3.refusal->find("计算处标高"), std::string::npos) << *c3.refusal;
  EXPECT_EQ(c3.wk, "");
  EXPECT_FALSE(c3.glass);

  // The elevation: two mullions V1, V2 under the transom H1; the
  // governing ones are those the check names.
  const TypeCheck w = CheckWindowType(p.types[3]);
  ASSERT_TRUE(w.window);
  const TypeResult& w1 = *p.types[3].result;
  ASSERT_TRUE(w1.glass && w1.vertical && w1.horizontal);
  EXPECT_EQ(w1.vertical->item, w.window->bars[w.window->governingMullion].bar.id);
  EXPECT_EQ(w1.vertical->item.substr(0, 1), "V");
  EXPECT_EQ(w1.horizontal->item, "H1");
  EXPECT_EQ(w1.glass->item, w.window->panes[w.window->governingPane].pane.id);
  EXPECT_EQ(w1.vertical->ratio, w.window->bars[w.window->governingMullion].ratio);
  EXPECT_EQ(w1.vertical->ok, w.window->bars[w.window->governingMullion].ok);
}

// Saved and opened: the same results; the file is of version 3 only when
// it keeps any.
TEST(TypeResult, ResultsAreKeptThroughTheProjectFile) {
  const Project p = CheckedProject();
  const std::string text = ProjectText(p);
  const auto json = nlohmann::json::parse(text);
  EXPECT_EQ(json["version"], 3);
  EXPECT_EQ(json["types"][0]["result"]["stamp"], p.types[0].result->stamp);
  EXPECT_EQ(json["types"][0]["result"]["wk"], p.types[0].result->wk);
  EXPECT_EQ(json["types"][3]["result"]["vertical"]["item"], p.types[3].result->vertical->item);
  const Result<Project> back = ParseProject(text);
  ASSERT_TRUE(back) << back.error;
  for (std::size_t i = 0; i < p.types.size(); ++i) {
    SCOPED_TRACE(p.types[i].id);
    ASSERT_TRUE(back.value->types[i].result);
    EXPECT_EQ(*back.value->types[i].result, *p.types[i].result);
  }
  EXPECT_EQ(ProjectText(*back.value), text);

  // Without results the version stays what the rest needs.
  Project bare = p;
  for (WindowType& t : bare.types) t.result.reset();
  EXPECT_EQ(nlohmann::json::parse(ProjectText(bare))["version"], 2);  // W1's elevation
  bare.types.erase(bare.types.begin() + 3);  // W1
  EXPECT_EQ(nlohmann::json::parse(ProjectText(bare))["version"], 1);
}

// A type changed by another program (here as the schedule import changes
// it: a height) reads 未校核: its result is of other inputs and is neither
// shown nor written again; the others keep theirs.
TEST(TypeResult, AResultOfOtherInputsIsDropped) {
  const Project p = CheckedProject();
  auto json = nlohmann::ordered_json::parse(ProjectText(p));
  json["types"][0]["height"] = "35";
  const Result<Project> edited = ParseProject(json.dump(2));
  ASSERT_TRUE(edited) << edited.error;
  EXPECT_FALSE(edited.value->types[0].result);
  EXPECT_TRUE(edited.value->types[1].result);

  // The import replaces a type: the new height drops its result, a row of
  // the same inputs keeps it.
  Project merged = p;
  WindowType taller = p.types[1];
  taller.result.reset();
  taller.design.wind.height = "35";
  WindowType same = p.types[0];
  same.result.reset();
  EXPECT_EQ(MergeTypes(merged, {taller, same}), 2);
  const std::vector<std::string> stamps = InputStamps(merged);
  EXPECT_FALSE(HeldResult(merged.types[1], stamps[1]));
  EXPECT_TRUE(HeldResult(merged.types[0], stamps[0]));
  const std::string saved = ProjectText(merged);
  const auto written = nlohmann::json::parse(saved);
  EXPECT_FALSE(written["types"][1].contains("result"));
  EXPECT_TRUE(written["types"][0].contains("result"));

  // The building's storeys: in the stamp of the type by GB 55001-2021,
  // whose safety-glass rules read them.
  json = nlohmann::ordered_json::parse(ProjectText(p));
  json["project"]["storeys"] = "30";
  const Result<Project> taller2 = ParseProject(json.dump(2));
  ASSERT_TRUE(taller2) << taller2.error;
  ASSERT_EQ(taller2.value->types.size(), 5u);
  EXPECT_FALSE(taller2.value->types[4].result);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(taller2.value->types[i].result) << i;
}

// A damaged result, or one of another kind, is left out: the file opens,
// the type reads 未校核, nothing of it is written back.
TEST(TypeResult, ADamagedResultIsIgnored) {
  const Project p = CheckedProject();
  const std::string stamp = p.types[0].result->stamp;
  const std::string glass = R"("glass": {"ok": true, "ratio": 0.5})";
  const struct Case {
    const char* what;
    std::string result;
    bool kept;
  } cases[] = {
      {"as written", R"({"stamp": ")" + stamp + R"(", "edition": "2001", "wk": "1.234", )" + glass + "}", true},
      {"not an object", "[1, 2]", false},
      {"a text", R"("满足")", false},
      {"no stamp", R"({"wk": "1.234", )" + glass + "}", false},
      {"another stamp", R"({"stamp": "0123456789abcdef0123456789abcdef", "wk": "1.234", )" + glass + "}", false},
      {"a stamp of another form", R"({"stamp": ")" + stamp + R"(0", "wk": "1.234", )" + glass + "}", false},
      {"a stamp in capitals", R"({"stamp": ")" + std::string(32, 'A') + R"(", )" + glass + "}", false},
      {"stamp as number", R"({"stamp": 12, )" + glass + "}", false},
      {"no glass verdict", R"({"stamp": ")" + stamp + R"(", "wk": "1.234"})", false},
      {"a ratio below zero", R"({"stamp": ")" + stamp + R"(", "glass": {"ok": true, "ratio": -0.5}})", false},
      {"a ratio as text", R"({"stamp": ")" + stamp + R"(", "glass": {"ok": true, "ratio": "0.5"}})", false},
      {"ok as number", R"({"stamp": ")" + stamp + R"(", "glass": {"ok": 1, "ratio": 0.5}})", false},
      {"no ok", R"({"stamp": ")" + stamp + R"(", "glass": {"ratio": 0.5}})", false},
      {"a verdict as text", R"({"stamp": ")" + stamp + R"(", "glass": "满足 0.50"})", false},
      {"an unknown key", R"({"stamp": ")" + stamp + R"(", "passed": true, )" + glass + "}", false},
      {"refused and verdicts", R"({"stamp": ")" + stamp + R"(", "refusal": "x", )" + glass + "}", false},
      {"null", "null", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto json = nlohmann::ordered_json::parse(ProjectText(p));
    json["types"][0]["result"] = nlohmann::ordered_json::parse(c.result);
    const Result<Project> read = ParseProject(json.dump(2));
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->types[0].result.has_value(), c.kept);
    if (c.kept) {
      EXPECT_EQ(read.value->types[0].result->wk, "1.234");
      EXPECT_EQ(read.value->types[0].result->glass->ratio, 0.5);
    }
    // The other types keep theirs; nothing of the bad one comes back.
    EXPECT_TRUE(read.value->types[1].result);
    const auto again = nlohmann::json::parse(ProjectText(*read.value));
    EXPECT_EQ(again["types"][0].contains("result"), c.kept);
  }
}

}  // namespace
}  // namespace nq::project
