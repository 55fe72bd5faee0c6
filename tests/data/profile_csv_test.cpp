// The profile table to and from CSV: the exported file, the round trip into
// an empty table, rows that are refused (nothing imported then), profiles
// that exist already, and the files that Excel writes.
#include "data/profile_csv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/gbk.h"
#include "test_support.h"

namespace nq::db {
namespace {

using Strings = std::vector<std::string>;

constexpr const char kHeader[] =
    "材料类别,材料系列,材料代号,弹性模量(N/mm^2),强度设计值(N/mm^2),X轴惯性矩(cm^4),"
    "X轴抵抗矩(cm^3),剪力设计值(N/mm^2),校核处壁厚(mm),型材面积矩(cm^3),材质\r\n";

class ProfileCsvTest : public test::SeededDatabaseTest {
 protected:
  // Columns 1..11 of every row, in table order.
  std::vector<Strings> Rows() {
    auto table = SelectAllProfiles();
    EXPECT_TRUE(table) << table.error;
    std::vector<Strings> rows;
    if (table) {
      for (const auto& r : table.value->rows) rows.emplace_back(r.begin() + 1, r.begin() + 12);
    }
    return rows;
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_.File(name);
    test::WriteBytes(path, bytes);
    return path;
  }
  std::string Count() { return test::QueryText(path_, "SELECT count(*) FROM xck"); }
};

TEST_F(ProfileCsvTest, ExportThenImportIntoAnEmptyTableGivesTheSameRows) {
  const std::vector<Strings> before = Rows();
  ASSERT_EQ(before.size(), 24u);
  const std::string file = dir_.File("型材.csv");
  const Status exported = ExportProfiles(file);
  ASSERT_TRUE(exported) << exported.error;
  const std::string bytes = test::ReadBytes(file);
  EXPECT_EQ(bytes.substr(0, 3 + std::strlen(kHeader)), std::string("\xEF\xBB\xBF") + kHeader);
  EXPECT_NE(bytes.find("\r\n铝合金型材,6063-T5 矩形管,50×30×1.4,70000,85.5,7.42,2.97,49.6,2.8,1.8,铝合金\r\n"),
            std::string::npos);

  test::RunSql(path_, "DELETE FROM xck;");
  const ImportOutcome outcome = ImportProfiles(file, false);
  ASSERT_TRUE(outcome.ok) << outcome.error << (outcome.problems.empty() ? "" : outcome.problems[0]);
  EXPECT_EQ(outcome.added, 24u);
  EXPECT_EQ(outcome.updated, 0u);
  EXPECT_EQ(Rows(), before);
}

TEST_F(ProfileCsvTest, EveryBadRowIsReportedAndNothingIsImported) {
  const std::string file = Write("bad.csv", std::string(kHeader) +
                                                "新,系列,A,70000,85.5,7.42,2.97,49.6,2.8,1.8\r\n"
                                                ",系列,B,70000,85.5,7.42,2.97,49.6,2.8,1.8\r\n"
                                                "新,系列,C,七万,85.5,7.42,0,49.6,-2,1.8\r\n"
                                                "\r\n"
                                                "新,系列,A,1,1,1,1,1,1,1\r\n"
                                                "新,系列,D,70000,85.5,7.42,2.97\r\n");
  const ImportOutcome outcome = ImportProfiles(file, true);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.problems,
            (Strings{"第 3 行“材料类别”: 没有填写",
                     "第 4 行“弹性模量(N/mm^2)”: “七万”不是数字",
                     "第 4 行“X轴抵抗矩(cm^3)”: 必须大于0",
                     "第 4 行“校核处壁厚(mm)”: 必须大于0",
                     "第 6 行: 型材“新 / 系列 / A”与第 2 行重复",
                     "第 7 行“剪力设计值(N/mm^2)”: 没有填写",
                     "第 7 行“校核处壁厚(mm)”: 没有填写",
                     "第 7 行“型材面积矩(cm^3)”: 没有填写"}));
  EXPECT_EQ(Count(), "24");
  EXPECT_EQ(test::QueryText(path_, "SELECT count(*) FROM xck WHERE lb = '新'"), "0");

  // A header without a column the table needs.
  const std::string short_header = Write("header.csv", "材料类别,材料系列,材料代号,弹性模量\r\n");
  EXPECT_EQ(ImportProfiles(short_header, false).problems.front(),
            "第 1 行: 缺少列“强度设计值(N/mm^2)”");
}

TEST_F(ProfileCsvTest, AProfileThatExistsIsAConflictUnlessUpdatingIsChosen) {
  // Row 2 names the first shipped profile, row 3 a new one.
  const std::string file =
      Write("update.csv", std::string(kHeader) +
                              "铝合金型材,6063-T5 矩形管,50×30×1.4,70000,85.5,7.5,3,49.6,2.8,1.9\r\n"
                              "铝合金型材,6063-T5 矩形管,新代号,70000,85.5,1,1,49.6,1,1\r\n");
  ImportOutcome outcome = ImportProfiles(file, false);
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.problems.empty());
  ASSERT_EQ(outcome.conflicts.size(), 1u);
  EXPECT_EQ(outcome.conflicts[0].rfind("第 2 行: 型材“铝合金型材 / 6063-T5 矩形管 / 50×30×1.4”已在型材库中", 0),
            0u)
      << outcome.conflicts[0];
  EXPECT_EQ(Count(), "24");
  EXPECT_EQ(test::QueryText(path_, "SELECT Ix FROM xck WHERE ID = 1"), "7.42");

  outcome = ImportProfiles(file, true);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.added, 1u);
  EXPECT_EQ(outcome.updated, 1u);
  EXPECT_EQ(Count(), "25");
  EXPECT_EQ(test::QueryText(path_, "SELECT Ix || ',' || Wx || ',' || Ss FROM xck WHERE ID = 1"),
            "7.5,3,1.9");
  EXPECT_EQ(test::QueryText(path_, "SELECT dh FROM xck ORDER BY ID DESC LIMIT 1"), "新代号");
}

// Excel on a Chinese Windows saves GBK; where the list separator is the
// semicolon, the decimal sign is the comma. Columns may come in any order
// and be named by the editor's caption without its unit or by the
// database's column name; other columns are left out.
TEST_F(ProfileCsvTest, GbkSemicolonsDecimalCommasAndOtherHeaders) {
  test::RunSql(path_, "DELETE FROM xck;");
  const std::string file = Write(
      "excel.csv", Utf8ToGbk("序号;代号;类别;系列;E;fa;Ix;X轴抵抗矩;tau;t;型材面积矩;备注\r\n"
                             "1;60×40×3;钢型材;Q235 矩形钢管;206000;215;27,39;9,13;125;6;5,61;样品\r\n"
                             "2;\"80×40×3\";钢型材;Q235 矩形钢管;206000;215;55,85;13,96;125;6;8,73;\r\n"));
  const ImportOutcome outcome = ImportProfiles(file, false);
  ASSERT_TRUE(outcome.ok) << outcome.error << (outcome.problems.empty() ? "" : outcome.problems[0]);
  EXPECT_EQ(Rows(), (std::vector<Strings>{
                        {"钢型材", "Q235 矩形钢管", "60×40×3", "206000", "215", "27.39", "9.13", "125",
                         "6", "5.61", ""},
                        {"钢型材", "Q235 矩形钢管", "80×40×3", "206000", "215", "55.85", "13.96",
                         "125", "6", "8.73", ""}}));
}

// Full-width digits, points and commas read as the ones they show, the
// comma of a semicolon file as its decimal comma; the table holds the plain
// number.
TEST_F(ProfileCsvTest, FullWidthCellsReadAsTheirNumbers) {
  test::RunSql(path_, "DELETE FROM xck;");
  const std::string comma = Write(
      "full.csv", Utf8ToGbk(std::string(kHeader) +
                            "铝合金型材,60系列,A,７００００,８５．５,\"４５．６\",11.2,４９．６,1.4,7.85,铝合金\r\n"));
  const std::string semicolon = Write(
      "full-semicolon.csv", Utf8ToGbk("材料类别;材料系列;材料代号;E;fa;Ix;Wx;tau;t;Ss\r\n"
                                      "铝合金型材;60系列;B;７００００;８５，５;４５，６;11,2;49,6;1,4;7,85\r\n"));
  for (const std::string& file : {comma, semicolon}) {
    const ImportOutcome outcome = ImportProfiles(file, false);
    ASSERT_TRUE(outcome.ok) << outcome.error << (outcome.problems.empty() ? "" : outcome.problems[0]);
  }
  EXPECT_EQ(test::QueryText(path_, "SELECT group_concat(E || ' ' || fa || ' ' || Ix || ' ' || tau, ';') FROM xck"),
            "70000 85.5 45.6 49.6;70000 85.5 45.6 49.6");
}

// With semicolons a comma before three digits is a decimal comma or a
// group separator ("70,000": 70 or 70000 N/mm^2): refused with its row
// and column rather than guessed. Other commas read as decimal commas,
// two commas only as groups.
TEST_F(ProfileCsvTest, SemicolonFileRefusesACommaThatMayBeEither) {
  const std::string file = Write(
      "ambiguous.csv", "材料类别;材料系列;材料代号;E;fa;Ix;Wx;tau;t;Ss\r\n"
                       "铝合金型材;系列;A;70,000;85,5;7,42;2,97;49,6;2,8;1,8\r\n"
                       "铝合金型材;系列;B;70000;85,5;0,742;2,970;49,6;2,8;1,8\r\n");
  const ImportOutcome outcome = ImportProfiles(file, false);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.problems,
            (Strings{"第 2 行“弹性模量(N/mm^2)”: “70,000”不能确定逗号是小数点还是千位分隔符,"
                     "请去掉千位分隔符或改用小数点",
                     "第 3 行“X轴抵抗矩(cm^3)”: “2,970”不能确定逗号是小数点还是千位分隔符,"
                     "请去掉千位分隔符或改用小数点"}));
  EXPECT_EQ(Count(), "24");

  const std::string plain = Write("plain.csv", "材料类别;材料系列;材料代号;E;fa;Ix;Wx;tau;t;Ss\r\n"
                                               "铝合金型材;系列;C;1,500,000;85,5;0,742;2,97;49,6;2,8;1,8\r\n");
  const ImportOutcome taken = ImportProfiles(plain, false);
  ASSERT_TRUE(taken.ok) << taken.error << (taken.problems.empty() ? "" : taken.problems[0]);
  EXPECT_EQ(test::QueryText(path_, "SELECT E || ' ' || fa || ' ' || Ix FROM xck WHERE dh = 'C'"),
            "1500000 85.5 0.742");
}

// The material column (材质) comes in as it stands, empty or one of the
// list; a file without it (of an earlier version) is still read, and
// updating from it keeps each profile's stored material.
TEST_F(ProfileCsvTest, MaterialColumnIsCheckedAndAnEmptyOneKeepsTheStored) {
  const std::string bad = Write("material.csv", std::string(kHeader) +
                                                    "钢铝复合,系列,A,70000,85.5,7.42,2.97,49.6,2.8,1.8,钢\r\n"
                                                    "钢铝复合,系列,B,70000,85.5,7.42,2.97,49.6,2.8,1.8,铝\r\n");
  ImportOutcome outcome = ImportProfiles(bad, false);
  EXPECT_EQ(outcome.problems, (Strings{"第 3 行“材质”: “铝”应为铝合金、钢或其他"}));

  const std::string good = Write("good.csv", std::string(kHeader) +
                                                  "钢铝复合,系列,A,70000,85.5,7.42,2.97,49.6,2.8,1.8,钢\r\n"
                                                  "钢铝复合,系列,B,70000,85.5,7.42,2.97,49.6,2.8,1.8,\r\n");
  outcome = ImportProfiles(good, false);
  ASSERT_TRUE(outcome.ok) << outcome.error << (outcome.problems.empty() ? "" : outcome.problems[0]);
  EXPECT_EQ(test::QueryText(path_, "SELECT group_concat(dh || '=' || cz) FROM xck WHERE lb = '钢铝复合'"),
            "A=钢,B=");

  // The header of an earlier version: no material column.
  std::string oldHeader = kHeader;
  oldHeader.replace(oldHeader.find(",材质"), std::strlen(",材质"), "");
  const std::string old = Write("old.csv", oldHeader + "钢铝复合,系列,A,70000,85.5,7.5,2.97,49.6,2.8,1.8\r\n");
  outcome = ImportProfiles(old, true);
  ASSERT_TRUE(outcome.ok) << outcome.error << (outcome.problems.empty() ? "" : outcome.problems[0]);
  EXPECT_EQ(outcome.updated, 1u);
  EXPECT_EQ(test::QueryText(path_, "SELECT Ix || ' ' || cz FROM xck WHERE lb = '钢铝复合' AND dh = 'A'"),
            "7.5 钢");
}

TEST_F(ProfileCsvTest, FileAndDatabaseFailuresAreReported) {
  ImportOutcome outcome = ImportProfiles(dir_.File("none.csv"), false);
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.error.find("none.csv"), std::string::npos) << outcome.error;

  const Status exported = ExportProfiles(dir_.File("no/such/folder/x.csv"));
  EXPECT_FALSE(exported);
  EXPECT_NE(exported.error.find("x.csv"), std::string::npos) << exported.error;
}

}  // namespace
}  // namespace nq::db
