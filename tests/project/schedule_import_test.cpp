// The window schedule: the header by option names or window labels, UTF-8
// and GBK, the database lookups, and every bad row named with nothing
// imported.
#include <gtest/gtest.h>

#include <string>

#include "core/gbk.h"
#include "project/batch.h"
#include "project/schedule_import.h"
#include "tests/project/project_test_support.h"

namespace nq::project {
namespace {

// Profile 7 by number or by its codes, and the pressure of 北京 (450).
ScheduleLookups StubLookups(int* calls = nullptr) {
  ScheduleLookups l;
  l.profileById = [calls](std::string_view id) {
    if (calls) ++*calls;
    db::Result<std::optional<SectionProfile>> r;
    r.value.emplace();
    if (id == "7") *r.value = test::kAluProfile;
    return r;
  };
  l.profileByCode = [calls](std::string_view lb, std::string_view, std::string_view dh) {
    if (calls) ++*calls;
    db::Result<std::optional<SectionProfile>> r;
    r.value.emplace();
    if (lb == test::kAluProfile[1] && dh == test::kAluProfile[3]) *r.value = test::kAluProfile;
    return r;
  };
  l.regionPressure = [calls](std::string_view region) {
    if (calls) ++*calls;
    db::Result<std::optional<std::string>> r;
    r.value.emplace();
    if (region == "北京") *r.value = "450";
    return r;
  };
  return l;
}

ScheduleResult Read(const std::string& bytes, const ScheduleLookups& lookups = StubLookups()) {
  const Result<csv::CsvDocument> doc = csv::ParseCsv(bytes);
  EXPECT_TRUE(doc) << doc.error;
  return ReadSchedule(doc.value.value_or(csv::CsvDocument{}), lookups);
}

std::string AllProblems(const ScheduleResult& r) {
  std::string out;
  for (const ScheduleProblem& p : r.problems) out += p.Text() + "\n";
  return out;
}

const std::string kHeader =
    "id,name,count,pressure,terrain,shape,height,min075,glass,width,glass-height,outer-type,"
    "outer-thickness,inner-thickness,v-wsk1,v-wsk2,v-hsk,v-profile-id,h-wsk,h-hsk,h-hsk1,h-lb,"
    "h-xl,h-dh\r\n";

TEST(ScheduleImport, OptionNamesFillEveryInputAndTheProfilesComeFromTheDatabase) {
  const ScheduleResult r = Read(kHeader +
                                "C1,推拉窗,12,450,B类,1.5,20,0,中空玻璃,1200,1500,钢化玻璃,6,5,"
                                "1200,900,2400,7,1500,2100,900,铝合金型材,6063-T5 矩形管,80×50×2.0\r\n"
                                "\r\n"
                                "M1,门,,350,d,1.2,8,,单片玻璃,900,2100,,,,,,,,,,,,,\r\n");
  ASSERT_TRUE(r.problems.empty()) << AllProblems(r);
  ASSERT_EQ(r.types.size(), 2u);
  const WindowType& c1 = r.types[0];
  EXPECT_EQ(c1.id, "C1");
  EXPECT_EQ(c1.name, "推拉窗");
  EXPECT_EQ(c1.count, 12);
  EXPECT_EQ(c1.design.wind.terrain, "B类");
  EXPECT_FALSE(c1.design.wind.min075);
  EXPECT_EQ(c1.design.glass.outerType, "钢化玻璃");
  EXPECT_EQ(c1.design.glass.outerThickness, "6");
  ASSERT_TRUE(c1.design.vertical && c1.design.horizontal);
  EXPECT_EQ(c1.design.vertical->dims.wsk2, "900");
  EXPECT_EQ(c1.design.vertical->profile, test::kAluProfile);
  EXPECT_EQ(c1.design.horizontal->dims.hsk1, "900");
  EXPECT_EQ(c1.design.horizontal->profile, test::kAluProfile);
  // Empty cells keep the window's initial values; "d" is the class D类.
  const WindowType& m1 = r.types[1];
  EXPECT_EQ(m1.count, 1);
  EXPECT_EQ(m1.design.wind.terrain, "D类");
  EXPECT_TRUE(m1.design.wind.min075);
  EXPECT_EQ(m1.design.glass.outerType, "浮法玻璃");
  EXPECT_EQ(m1.design.glass.outerThickness, "5");
  EXPECT_FALSE(m1.design.vertical || m1.design.horizontal);
}

// Cells typed with full-width digits, points and commas (also in a GBK
// file) and with their boxes' units: the type computes as the plain one.
TEST(ScheduleImport, FullWidthCellsAndUnitsReadAsTheirNumbers) {
  const std::string plainRow =
      "C1,推拉窗,12,450,B类,1.5,20,0,中空玻璃,1200,1500,钢化玻璃,6,5,"
      "1200,900,2400,7,1500,2100,900,铝合金型材,6063-T5 矩形管,80×50×2.0\r\n";
  const std::string typedRow =
      "C1,推拉窗,１２,４５０,B类,１．５,20m,0,中空玻璃,\"１，２００\",1500mm,钢化玻璃,６,5 mm,"
      "１２００,900毫米,2400,7,１５００,2100,900,铝合金型材,6063-T5 矩形管,80×50×2.0\r\n";
  const ScheduleResult plain = Read(kHeader + plainRow);
  const ScheduleResult typed = Read(Utf8ToGbk(kHeader + typedRow));
  ASSERT_TRUE(plain.problems.empty()) << AllProblems(plain);
  ASSERT_TRUE(typed.problems.empty()) << AllProblems(typed);
  ASSERT_EQ(typed.types.size(), 1u);
  EXPECT_EQ(typed.types[0].count, 12);
  const TypeCheck a = CheckWindowType(plain.types[0]);
  const TypeCheck b = CheckWindowType(typed.types[0]);
  ASSERT_FALSE(b.refusal) << *b.refusal;
  EXPECT_EQ(calc::ReportBytes(b.windGlass.lines), calc::ReportBytes(a.windGlass.lines));
  ASSERT_TRUE(a.vertical && b.vertical && a.horizontal && b.horizontal);
  EXPECT_EQ(calc::ReportBytes(b.vertical->lines), calc::ReportBytes(a.vertical->lines));
  EXPECT_EQ(calc::ReportBytes(b.horizontal->lines), calc::ReportBytes(a.horizontal->lines));
  // A cell in another unit is named with the value meant.
  const ScheduleResult slip = Read(kHeader + "C1,推拉窗,12,0.45kPa,B类,1.5,20,0,中空玻璃,1.2m,1500,钢化玻璃,6,5,"
                                             ",,,,,,,,,\r\n");
  EXPECT_NE(AllProblems(slip).find("基本风压的单位是N/m^2: 0.45 kPa 应输入 450"), std::string::npos)
      << AllProblems(slip);
}

TEST(ScheduleImport, WindowLabelsAsHeaderInAGbkFile) {
  const std::string utf8 =
      "编号,名称,数量,地区选择,地面类型,体型系数,计算处标高,玻璃类别,玻璃宽,玻璃高,"
      "竖向Wsk1,竖向Wsk2,竖向Hsk,竖向材料类别,竖向材料系列,竖向材料代号,竖向弹性模量,"
      "竖向强度设计值,竖向X轴惯性矩,竖向X轴抵抗矩,竖向剪力设计值,竖向校核处壁厚,竖向型材面积矩,"
      "横向杆件Wsk,横向Hsk,横向Hsk1,横向序号\r\n"
      "C3,固定窗,2,北京,C类,1.5,30,夹层玻璃,1000,1800,1100,1100,1800,钢,Q235,C-1,206000,215,"
      "60,12,125,3,8,1100,1800,600,7\r\n";
  const ScheduleResult r = Read(Utf8ToGbk(utf8));
  ASSERT_TRUE(r.problems.empty()) << AllProblems(r);
  ASSERT_EQ(r.types.size(), 1u);
  const WindowType& t = r.types[0];
  EXPECT_EQ(t.name, "固定窗");
  EXPECT_EQ(t.design.wind.region, "北京");
  EXPECT_EQ(t.design.wind.pressure, "450");  // from the region, as the window fills it in
  EXPECT_EQ(t.design.glass.category, "夹层玻璃");
  ASSERT_TRUE(t.design.vertical && t.design.horizontal);
  const SectionProfile cells = {"", "钢", "Q235", "C-1", "206000", "215", "60", "12", "125", "3", "8"};
  EXPECT_EQ(t.design.vertical->profile, cells);
  EXPECT_EQ(t.design.horizontal->profile, test::kAluProfile);
}

TEST(ScheduleImport, EveryBadRowIsNamedAndNothingIsImported) {
  const struct Case {
    const char* what;
    std::string csv;
    std::string problem;
  } cases[] = {
      {.what = "unknown column", .csv = "id,colour\r\nC1,white\r\n", .problem = "第1行“colour”: 无法识别的列名"},
      {.what = "twice", .csv = "id,编号\r\nC1,C1\r\n", .problem = "第1行“编号”: 与前面的列重复"},
      {.what = "no id column", .csv = "name\r\nx\r\n", .problem = "第1行: 表头缺少“id”(编号)列"},
      {.what = "no rows", .csv = kHeader, .problem = "第1行: 表头下没有窗型"},
      {.what = "empty id", .csv = "id,name\r\n,x\r\n", .problem = "第2行“id”: 编号不能为空"},
      {.what = "id as path", .csv = "id\r\n../x\r\n", .problem = "第2行“id”: “../x”编号不能含有"},
      {.what = "same id", .csv = "编号,pressure,shape,height,width,glass-height\r\nC1,450,1,1,1,1\r\n"
                                 "C1,450,1,1,1,1\r\n",
       .problem = "第3行“编号”: 编号“C1”与第2行重复"},
      {.what = "count", .csv = "id,count\r\nC1,2.5\r\n", .problem = "第2行“count”: “2.5”应为不小于0的整数"},
      {.what = "flag", .csv = "id,min100\r\nC1,yes\r\n", .problem = "第2行“min100”: “yes”应为0或1"},
      {.what = "terrain", .csv = "id,地面类型\r\nC1,E类\r\n", .problem = "第2行“地面类型”: “E类”应为A类、B类、C类、D类之一"},
      {.what = "glass", .csv = "id,glass\r\nC1,双层\r\n", .problem = "“双层”应为单片玻璃、中空玻璃、夹层玻璃之一"},
      {.what = "edition", .csv = "id,edition\r\nC1,1998\r\n", .problem = "第2行“edition”: “1998”应为2001、2012或55001"},
      {.what = "return period by 2001", .csv = "id,edition,return-period\r\nC1,2001,100\r\n",
       .problem = "第2行“return-period”: “return-period”只用于2012版规范,2001版不适用"},
      {.what = "return period by default edition", .csv = "id,重现期\r\nC1,100\r\n",
       .problem = "第2行“重现期”: “重现期”只用于2012版规范,2001版不适用"},
      {.what = "inner type by 2001", .csv = "id,edition,inner-type\r\nC1,2001,钢化玻璃\r\n",
       .problem = "第2行“inner-type”: “inner-type”只用于2012版规范,2001版不适用"},
      {.what = "internal pressure by 2001", .csv = "id,内压\r\nC1,0\r\n",
       .problem = "第2行“内压”: “内压”只用于2012版规范,2001版不适用"},
      {.what = "height typo", .csv = "id,pressure,shape,height,width,glass-height\r\nC1,450,1.5,1OO,1200,1500\r\n",
       .problem = "第2行“height”: 参数设定与玻璃校核:“计算处标高”不是有效的数字"},
      {.what = "semicolon group or decimal",
       .csv = "id;pressure;shape;height;width;glass-height\r\nC1;450;1,5;20;1,200;1500\r\n",
       .problem = "第2行“width”: “1,200”不能确定逗号是小数点还是千位分隔符,请去掉千位分隔符或改用小数点"},
      {.what = "semicolon profile value",
       .csv = "id;pressure;shape;height;width;glass-height;v-wsk1;v-wsk2;v-hsk;v-lb;v-xl;v-dh;v-E;v-fa;"
              "v-Ix;v-Wx;v-tau;v-t;v-Ss\r\n"
              "C1;450;1.5;20;1200;1500;1200;900;2400;铝;60;A;70,000;85.5;20;8;49.6;2;5\r\n",
       .problem = "第2行“v-E”: “70,000”不能确定逗号是小数点还是千位分隔符"},
      {.what = "stray cell", .csv = "id\r\nC1,x\r\n", .problem = "第2行: 第2列没有表头"},
      {.what = "unknown region", .csv = "id,region\r\nC1,火星\r\n", .problem = "第2行“region”: 数据库中没有地区“火星”"},
      {.what = "unknown profile", .csv = "id,v-wsk1,v-profile-id\r\nC1,1,99\r\n",
       .problem = "第2行“v-profile-id”: 数据库中没有序号为99的型材"},
      {.what = "number and cells", .csv = "id,h-profile-id,h-E\r\nC1,7,1\r\n",
       .problem = "第2行“h-profile-id”: 填写了型材序号时,型材的其他各列须留空"},
      // The calculation's own refusals, named by the column.
      {.what = "pressure", .csv = "id,基本风压,shape,height,width,glass-height\r\nC1,abc,1.5,20,1200,1500\r\n",
       .problem = "第2行“基本风压”: 参数设定与玻璃校核:“基本风压”不是有效的数字"},
      {.what = "missing width", .csv = "id,pressure,shape,height\r\nC1,450,1.5,20\r\n",
       .problem = "第2行“width”: 参数设定与玻璃校核:“玻璃宽”"},
      {.what = "vertical dimension",
       .csv = "id,pressure,shape,height,width,glass-height,v-wsk1,v-wsk2,v-hsk,v-profile-id\r\n"
              "C1,450,1.5,20,1200,1500,1200,x,2400,7\r\n",
       .problem = "第2行“v-wsk2”: 竖向杆件:“Wsk2”不是有效的数字"},
      {.what = "horizontal profile",
       .csv = "id,pressure,shape,height,width,glass-height,h-wsk,h-hsk,h-hsk1,h-lb,h-xl,h-dh,h-E,"
              "h-fa,h-Ix,h-Wx,h-tau,h-t,h-Ss\r\n"
              "C1,450,1.5,20,1200,1500,1500,2100,900,a,b,c,70000,85.5,0,11,49,4,6\r\n",
       .problem = "第2行“h-Ix”: 横向杆件:“X轴惯性矩”"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScheduleResult r = Read(c.csv);
    EXPECT_TRUE(r.types.empty());
    EXPECT_NE(AllProblems(r).find(c.problem), std::string::npos) << AllProblems(r);
  }

  // Two bad rows among good ones: both named, none of the rows taken.
  const ScheduleResult r = Read(
      "id,pressure,shape,height,width,glass-height\r\n"
      "C1,450,1.5,20,1200,1500\r\nC2,450,1.5,-3,1200,1500\r\nC3,450,1.5,20,1200,1500\r\n"
      "C4,450,1.5,20,0,1500\r\n");
  EXPECT_TRUE(r.types.empty());
  ASSERT_EQ(r.problems.size(), 2u) << AllProblems(r);
  EXPECT_EQ(r.problems[0].row, 3);
  EXPECT_EQ(r.problems[0].column, "height");
  EXPECT_EQ(r.problems[1].row, 5);
  EXPECT_EQ(r.problems[1].column, "width");
}

// A schedule may name the profile's material (v-material, 横向材质): with
// the cells, or beside a category, series and code that name a database
// profile, whose material it then replaces. The curtain-wall rule takes it.
// A row without an edition takes the project's; the inputs of GB
// 55001-2021 are refused in a row of another edition; the storeys come
// from the project, never from a column.
TEST(ScheduleImport, RowsTakeTheProjectsEditionAndStoreys) {
  const std::string csv =
      "id,pressure,shape,height,width,glass-height,opening,sill\r\n"
      "C1,550,1.2,40,1200,1500,外平开,300\r\n";
  const Result<csv::CsvDocument> doc = csv::ParseCsv(csv);
  ASSERT_TRUE(doc) << doc.error;
  const ScheduleResult r = ReadSchedule(*doc.value, StubLookups(), {"55001", "9"});
  ASSERT_TRUE(r.problems.empty()) << AllProblems(r);
  EXPECT_EQ(r.types[0].design.edition, "55001");
  EXPECT_EQ(r.types[0].design.storeys, "9");
  EXPECT_EQ(r.types[0].design.glass.opening, "外平开");

  // Without the storeys the safety-glass rules cannot be checked.
  const ScheduleResult noStoreys = ReadSchedule(*doc.value, StubLookups(), {"55001", ""});
  EXPECT_NE(AllProblems(noStoreys).find("第2行“建筑层数”"), std::string::npos) << AllProblems(noStoreys);

  const ScheduleResult by2012 = ReadSchedule(*doc.value, StubLookups(), {"2012", "9"});
  EXPECT_NE(AllProblems(by2012).find("第2行“sill”: “sill”只用于GB 55001-2021,本行的规范版本为2012"),
            std::string::npos)
      << AllProblems(by2012);

  const ScheduleResult column = Read("id,storeys\r\nC1,9\r\n");
  EXPECT_NE(AllProblems(column).find("第1行“storeys”: 无法识别的列名"), std::string::npos) << AllProblems(column);
}

TEST(ScheduleImport, TheMaterialColumnGoesWithTheProfile) {
  const ScheduleResult r = Read(
      "id,edition,pressure,shape,height,width,glass-height,v-wsk1,v-wsk2,v-hsk,v-limit,v-lb,v-xl,v-dh,"
      "v-E,v-fa,v-Ix,v-Wx,v-tau,v-t,v-Ss,v-material,h-wsk,h-hsk,h-hsk1,h-lb,h-xl,h-dh,横向材质\r\n"
      "C1,2012,450,1.5,20,1200,1500,1200,900,2400,jgj102,钢铝复合,S,A,206000,215,60,12,125,3,8,钢,"
      "1500,2100,900,铝合金型材,6063-T5 矩形管,80×50×2.0,其他\r\n");
  ASSERT_TRUE(r.problems.empty()) << AllProblems(r);
  ASSERT_EQ(r.types.size(), 1u);
  EXPECT_EQ(r.types[0].design.vertical->profile.material, "钢");
  SectionProfile fromDatabase = test::kAluProfile;
  fromDatabase.material = "其他";
  EXPECT_EQ(r.types[0].design.horizontal->profile, fromDatabase);

  // Without the material the composite is refused under jgj102, naming it.
  const ScheduleResult refused = Read(
      "id,edition,pressure,shape,height,width,glass-height,v-wsk1,v-wsk2,v-hsk,v-limit,v-lb,v-xl,v-dh,"
      "v-E,v-fa,v-Ix,v-Wx,v-tau,v-t,v-Ss\r\n"
      "C1,2012,450,1.5,20,1200,1500,1200,900,2400,jgj102,钢铝复合,S,A,206000,215,60,12,125,3,8\r\n");
  EXPECT_TRUE(refused.types.empty());
  EXPECT_NE(AllProblems(refused).find("“材质”未选择"), std::string::npos) << AllProblems(refused);
}

TEST(ScheduleImport, TheDatabaseIsAskedOnlyWhenARowNeedsIt) {
  int calls = 0;
  const ScheduleResult r =
      Read("id,pressure,shape,height,width,glass-height\r\nC1,450,1.5,20,1200,1500\r\n",
           StubLookups(&calls));
  EXPECT_TRUE(r.problems.empty()) << AllProblems(r);
  EXPECT_EQ(calls, 0);

  ScheduleLookups failing = StubLookups();
  failing.profileById = [](std::string_view) {
    return db::Result<std::optional<SectionProfile>>::Fail(ErrorKind::kDatabase, "无法打开数据库");
  };
  const ScheduleResult down = Read("id,v-wsk1,v-profile-id\r\nC1,1,7\r\nC2,1,7\r\n", failing);
  EXPECT_EQ(down.databaseError, "无法打开数据库");
  EXPECT_TRUE(down.types.empty());
}

TEST(ScheduleImport, MergeReplacesTypesOfTheSameIdAndAddsTheOthers) {
  Project p;
  p.types = {test::SampleType("C1"), test::SampleType("C2")};
  p.types[0].unknown = {{"colour", "\"white\""}};
  WindowType newC1 = test::SampleType("C1");
  newC1.count = 99;
  EXPECT_EQ(MergeTypes(p, {newC1, test::SampleType("C9")}), 1);
  ASSERT_EQ(p.types.size(), 3u);
  EXPECT_EQ(p.types[0].count, 99);
  EXPECT_EQ(p.types[0].unknown.size(), 1u);
  EXPECT_EQ(p.types[1].id, "C2");
  EXPECT_EQ(p.types[2].id, "C9");
}

}  // namespace
}  // namespace nq::project
