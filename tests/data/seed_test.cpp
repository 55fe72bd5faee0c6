// The shipped content of a new wind.db, and first-start creation of the
// file. The expected figures are the published reference values (regions:
// basic wind pressure of the 50-year return period in N/m^2; profiles: the
// sample section library), typed in here in the reference's column order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

#include "data/csv_file.h"
#include "data/database.h"
#include "test_support.h"

namespace nq::db {
namespace {

// One expected station: its name and its 50-year pressure in N/m^2. The pressure is text because
// RegionPressure hands back text, so the two are compared as strings with no conversion.
struct Region {
  const char* region;
  const char* w0;
};

// The stations of the load code's table that have wind values.
constexpr size_t kStations = 589;

// The order matters: entry i is compared with row i of ListRegions. The list covers the front part
// of the table, so a new station may go in here only at the position it has there.
const Region kRegions[] = {
    {"北京", "450"},
    {"天津", "500"},
    {"塘沽", "550"},
    {"上海", "550"},
    {"重庆", "400"},
    {"石家庄", "350"},
    {"唐山", "400"},
    {"秦皇岛", "450"},
    {"太原", "400"},
    {"大同", "550"},
    {"呼和浩特", "550"},
    {"包头", "550"},
    {"沈阳", "550"},
    {"营口", "650"},
    {"丹东", "550"},
    {"大连", "650"},
    {"长春", "650"},
    {"吉林市", "500"},
    {"哈尔滨", "550"},
    {"齐齐哈尔", "450"},
    {"佳木斯", "650"},
    {"牡丹江", "500"},
    {"济南", "450"},
    {"青岛", "600"},
    {"烟台", "550"},
    {"威海", "650"},
    {"潍坊", "400"},
    {"南京", "400"},
    {"徐州", "350"},
    {"无锡", "450"},
    {"连云港", "550"},
    {"南通", "450"},
    {"常州", "400"},
    {"杭州", "450"},
    {"宁波", "500"},
    {"温州", "600"},
    {"舟山", "850"},
    {"金华", "350"},
    {"合肥", "350"},
    {"南昌", "450"},
    {"九江", "350"},
    {"福州", "700"},
    {"厦门", "800"},
    {"西安", "350"},
    {"延安", "350"},
    {"兰州", "300"},
    {"酒泉", "550"},
    {"银川", "650"},
    {"西宁", "350"},
    {"格尔木", "400"},
    {"乌鲁木齐", "600"},
    {"克拉玛依", "900"},
    {"吐鲁番", "800"},
    {"喀什", "550"},
    {"哈密", "600"},
    {"郑州", "450"},
    {"洛阳", "400"},
    {"武汉", "350"},
    {"宜昌", "300"},
    {"长沙", "350"},
    {"衡阳", "400"},
    {"广州", "500"},
    {"汕头", "800"},
    {"深圳", "750"},
    {"湛江", "800"},
    {"南宁", "350"},
    {"桂林", "300"},
    {"北海", "750"},
    {"海口", "750"},
    {"三亚", "850"},
    {"成都", "300"},
    {"绵阳", "300"},
    {"贵阳", "300"},
    {"昆明", "300"},
    {"大理", "650"},
    {"拉萨", "300"},
    {"日喀则", "300"},
    {"台北", "700"},
    {"台中", "800"},
    {"香港", "900"},
    {"澳门", "850"},
};

// lb, xl, dh, E, fa, tau, Ix, Wx, Ss, t
const std::array<const char*, 10> kProfiles[] = {
    {"铝合金型材", "6063-T5 矩形管", "50×30×1.4", "70000", "85.5", "49.6", "7.42", "2.97", "1.80", "2.8"},
    {"铝合金型材", "6063-T5 矩形管", "50×40×1.6", "70000", "85.5", "49.6", "10.23", "4.09", "2.42", "3.2"},
    {"铝合金型材", "6063-T5 矩形管", "60×40×1.6", "70000", "85.5", "49.6", "15.80", "5.27", "3.16", "3.2"},
    {"铝合金型材", "6063-T5 矩形管", "60×50×2.0", "70000", "85.5", "49.6", "22.68", "7.56", "4.47", "4"},
    {"铝合金型材", "6063-T5 矩形管", "70×40×1.8", "70000", "85.5", "49.6", "25.53", "7.29", "4.44", "3.6"},
    {"铝合金型材", "6063-T5 矩形管", "70×50×2.0", "70000", "85.5", "49.6", "32.71", "9.35", "5.58", "4"},
    {"铝合金型材", "6063-T5 矩形管", "80×50×2.0", "70000", "85.5", "49.6", "45.06", "11.26", "6.79", "4"},
    {"铝合金型材", "6063-T5 矩形管", "90×50×2.0", "70000", "85.5", "49.6", "59.93", "13.32", "8.10", "4"},
    {"铝合金型材", "6063-T5 矩形管", "100×50×2.5", "70000", "85.5", "49.6", "95.15", "19.03", "11.73", "5"},
    {"铝合金型材", "6063-T5 矩形管", "120×60×3.0", "70000", "85.5", "49.6", "197.31", "32.88", "20.28", "6"},
    {"铝合金型材", "6063-T6 矩形管", "50×30×1.4", "70000", "140", "81.2", "7.42", "2.97", "1.80", "2.8"},
    {"铝合金型材", "6063-T6 矩形管", "50×40×1.6", "70000", "140", "81.2", "10.23", "4.09", "2.42", "3.2"},
    {"铝合金型材", "6063-T6 矩形管", "60×40×1.6", "70000", "140", "81.2", "15.80", "5.27", "3.16", "3.2"},
    {"铝合金型材", "6063-T6 矩形管", "60×50×2.0", "70000", "140", "81.2", "22.68", "7.56", "4.47", "4"},
    {"铝合金型材", "6063-T6 矩形管", "70×40×1.8", "70000", "140", "81.2", "25.53", "7.29", "4.44", "3.6"},
    {"铝合金型材", "6063-T6 矩形管", "70×50×2.0", "70000", "140", "81.2", "32.71", "9.35", "5.58", "4"},
    {"铝合金型材", "6063-T6 矩形管", "80×50×2.0", "70000", "140", "81.2", "45.06", "11.26", "6.79", "4"},
    {"铝合金型材", "6063-T6 矩形管", "90×50×2.0", "70000", "140", "81.2", "59.93", "13.32", "8.10", "4"},
    {"铝合金型材", "6063-T6 矩形管", "100×50×2.5", "70000", "140", "81.2", "95.15", "19.03", "11.73", "5"},
    {"铝合金型材", "6063-T6 矩形管", "120×60×3.0", "70000", "140", "81.2", "197.31", "32.88", "20.28", "6"},
    {"钢型材", "Q235 矩形钢管", "60×40×3", "206000", "215", "125", "27.39", "9.13", "5.61", "6"},
    {"钢型材", "Q235 矩形钢管", "80×40×3", "206000", "215", "125", "55.85", "13.96", "8.73", "6"},
    {"钢型材", "Q235 矩形钢管", "100×50×4", "206000", "215", "125", "144.13", "28.83", "18.06", "8"},
    {"钢型材", "Q235 矩形钢管", "120×60×4", "206000", "215", "125", "255.20", "42.53", "26.46", "8"},
};

using test::SeededDatabaseTest;

// Order and pressure are checked for the stations typed in above; the rest of the table is covered
// here by its row count and the type query. The size assertion comes first because the loop
// indexes the rows by position.
TEST_F(SeededDatabaseTest, RegionsAreTheReferenceListInItsOrder) {
  auto regions = ListRegions();
  ASSERT_TRUE(regions) << regions.error;
  ASSERT_EQ(regions.value->size(), kStations);
  for (size_t i = 0; i < std::size(kRegions); ++i) {
    EXPECT_EQ((*regions.value)[i], kRegions[i].region) << i;
    auto p = RegionPressure(kRegions[i].region);
    ASSERT_TRUE(p) << p.error;
    // The result has two levels: an error of the query, asserted above, and an empty value for a
    // name without a row. The word "none" stands in for the empty value, so a missing station
    // shows up as a mismatch and the loop goes on.
    EXPECT_EQ(p.value->value_or("none"), kRegions[i].w0) << kRegions[i].region;
  }
  // The pressures are numbers; the 50-year one is the third column.
  EXPECT_EQ(test::QueryText(path_, "SELECT count(*) FROM wind WHERE typeof(w0) || typeof(w10) ||"
                                   " typeof(w100) <> 'integerintegerinteger'"),
            "0");
  // SQLite numbers cid from 0, so the third column has cid 2.
  EXPECT_EQ(test::QueryText(path_, "SELECT name FROM pragma_table_info('wind') WHERE cid = 2"),
            "w0");
}

// Every station of the shipped table against the source file, read with
// the program's own CSV reader: province and the three pressures (kN/m^2
// there, N/m^2 here). The first regions keep their short names.
TEST_F(SeededDatabaseTest, StationsAreThoseOfTheSourceTable) {
  const Result<csv::CsvDocument> read = csv::ReadCsvFile(NQ_STATION_CSV);
  ASSERT_TRUE(read) << read.error;
  // A reference into the result above, which has to stay alive as long as the rows are used.
  const csv::CsvDocument& source = *read.value;
  // One row more than there are stations, for the header line checked next.
  ASSERT_EQ(source.rows.size(), kStations + 1);
  EXPECT_EQ(source.rows[0], (std::vector<std::string>{"province", "station", "altitude_m", "w0_R10",
                                                      "w0_R50", "w0_R100"}));
  // Without a province the query returns the stations of the whole table; the test of the
  // provinces passes a name to narrow it.
  auto rows = ListRegionRows(std::nullopt);
  ASSERT_TRUE(rows) << rows.error;
  ASSERT_EQ(rows.value->size(), kStations);
  // Rows are looked up by name because the two tables need not spell every name alike. Two rows of
  // the same name would fall into one map entry, so a map as large as the row list proves the
  // names unique.
  std::map<std::string, RegionRow> byName;
  for (const RegionRow& r : *rows.value) byName[r.region] = r;
  ASSERT_EQ(byName.size(), kStations) << "names are unique";
  // Turns kN/m^2 into the text of a whole number of N/m^2: "1.25" gives 1250. Rounding is needed
  // because a decimal fraction times 1000 can land just below the whole number, and cutting it off
  // would then lose 1.
  auto perM2 = [](const std::string& kn) { return std::to_string(std::lround(std::stod(kn) * 1000)); };
  // Starts at 1 to pass over the header.
  for (size_t i = 1; i < source.rows.size(); ++i) {
    const auto& s = source.rows[i];
    std::string name = s[1];
    // The name as written is tried first, so a source name 吉林市 matches the table's entry of that
    // spelling and keeps its ending. Only a name not found loses it: 北京市 would become 北京. The
    // character 市 takes 3 bytes in UTF-8, hence the 3 here and in the cut, and the size test keeps
    // a name of that one character from becoming empty.
    if (!byName.count(name) && name.size() > 3 && name.ends_with("市")) {
      name = name.substr(0, name.size() - 3);
    }
    // This has to stand before the lookup below: operator[] on a map adds an empty row for an
    // unknown name, which would hide the real cause behind five mismatches. The message gives the
    // source's spelling.
    ASSERT_TRUE(byName.count(name)) << s[1];
    const RegionRow& r = byName[name];
    // Column 2 of the source, the altitude, is left out of this comparison; one altitude is
    // checked at the end of the test.
    EXPECT_EQ(r.province, s[0]) << name;
    EXPECT_EQ(r.w10, perM2(s[3])) << name;
    EXPECT_EQ(r.w50, perM2(s[4])) << name;
    EXPECT_EQ(r.w100, perM2(s[5])) << name;
  }
  // A sample typed in from the table, the two mended values among them.
  const struct {
    const char* region;
    // In the order name, province, then the 10-, 50- and 100-year pressures in N/m^2.
    RegionRow values;
  } samples[] = {
      {"北京", {"北京", "北京", "300", "450", "500"}},
      {"泰安市泰山", {"泰安市泰山", "山东", "650", "850", "950"}},
      {"屏边", {"屏边", "云南", "200", "300", "350"}},
      {"横澜岛", {"横澜岛", "香港", "950", "1250", "1400"}},
  };
  for (const auto& sample : samples) {
    auto found = FindRegion(sample.region);
    // An error and an unknown station both stop the test here. The order of the two conditions
    // matters, as the value is read only once the query is known to have succeeded.
    ASSERT_TRUE(found && found.value->has_value()) << sample.region;
    const RegionRow& r = **found.value;
    // Compared as lists of strings, so that a failure prints the five fields of both sides
    // together.
    EXPECT_EQ((std::vector{r.region, r.province, r.w10, r.w50, r.w100}),
              (std::vector{sample.values.region, sample.values.province, sample.values.w10,
                           sample.values.w50, sample.values.w100}));
  }
  EXPECT_EQ(test::QueryText(path_, "SELECT altitude FROM wind WHERE fcity = '拉萨'"), "3658");
  // SQLite leaves user_version at 0 unless it is set, so the 2 shows that creating the file also
  // stamps its version.
  EXPECT_EQ(test::QueryText(path_, "PRAGMA user_version"), "2");
}

TEST_F(SeededDatabaseTest, ProvincesInTableOrderAndTheirStations) {
  auto provinces = ListProvinces();
  ASSERT_TRUE(provinces) << provinces.error;
  // Asserted, not just expected, because the next check takes the first six elements.
  ASSERT_EQ(provinces.value->size(), 34u);
  EXPECT_EQ(std::vector<std::string>(provinces.value->begin(), provinces.value->begin() + 6),
            (std::vector<std::string>{"北京", "天津", "上海", "重庆", "河北", "山西"}));
  auto chongqing = ListRegionRows("重庆");
  ASSERT_TRUE(chongqing) << chongqing.error;
  std::vector<std::string> names;
  for (const auto& r : *chongqing.value) names.push_back(r.region);
  EXPECT_EQ(names, (std::vector<std::string>{"重庆", "奉节", "梁平", "万州", "涪陵"}));
  // An unknown province is a successful query with no rows, not an error.
  auto none = ListRegionRows("没有这个省");
  ASSERT_TRUE(none) << none.error;
  EXPECT_TRUE(none.value->empty());
}

TEST_F(SeededDatabaseTest, ProfilesAreTheReferenceLibraryInItsOrder) {
  auto table = SelectAllProfiles();
  ASSERT_TRUE(table) << table.error;
  EXPECT_EQ(table.value->columns, (std::vector<std::string>{"ID", "lb", "xl", "dh", "E", "fa", "Ix",
                                                           "Wx", "tau", "t", "Ss", "cz"}));
  // Guards the indexing of both tables by the same i below.
  ASSERT_EQ(table.value->rows.size(), std::size(kProfiles));
  // Position in the table of each reference column.
  const int position[10] = {1, 2, 3, 4, 5, 8, 6, 7, 10, 9};
  for (size_t i = 0; i < std::size(kProfiles); ++i) {
    const auto& row = table.value->rows[i];
    // The IDs run from 1 without a gap, in the order of the library.
    EXPECT_EQ(row[0], std::to_string(i + 1));
    // The three names are compared as text, the figures below as numbers. For example, k = 5 is
    // tau in the reference and goes through position[5] to table column 8, while k = 6 is Ix in
    // column 6.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(row[position[k]], kProfiles[i][k]) << i << " " << k;
    for (int k = 3; k < 10; ++k) {
      // Stored as the number written ("1.80" is the number 1.8).
      EXPECT_EQ(std::strtod(row[position[k]].c_str(), nullptr), std::strtod(kProfiles[i][k], nullptr))
          << "row " << i + 1 << " column " << position[k] << ": " << row[position[k]];
    }
    // Every shipped profile has its material, the one its category names.
    const std::string expectedMaterial = std::string(kProfiles[i][0]).starts_with("钢") ? "钢" : "铝合金";
    EXPECT_EQ(row[11], expectedMaterial) << "row " << i + 1;
  }
  // Whole and fractional figures are both allowed here (70000 next to 85.5), so the query looks
  // for the word "text" among the joined type names instead of demanding one fixed type as for the
  // wind table.
  EXPECT_EQ(test::QueryText(path_,
                            "SELECT count(*) FROM xck WHERE typeof(E) || typeof(fa) || typeof(Ix) ||"
                            " typeof(Wx) || typeof(tau) || typeof(t) || typeof(Ss) GLOB '*text*'"),
            "0");
}

// The one column table names the shipped table's columns in their order,
// and a row read back fills the record's field of each column.
TEST_F(SeededDatabaseTest, ColumnTableIsTheShippedProfileTable) {
  auto table = SelectAllProfiles();
  ASSERT_TRUE(table) << table.error;
  ASSERT_EQ(table.value->columns.size(), kProfileColumns.size());
  for (size_t c = 0; c < kProfileColumns.size(); ++c) {
    EXPECT_EQ(table.value->columns[c], kProfileColumns[c].dbColumn) << c;
  }
  auto row = ProfileById("1");
  // Asserted before the double dereference below, which needs both a successful query and a row
  // found.
  ASSERT_TRUE(row && row.value->has_value()) << row.error;
  EXPECT_EQ(**row.value, ProfileFromCells(table.value->rows[0]));
  // Two fields are also checked against fixed cell positions. If the comparison above went through
  // one column table on both sides, a wrong assignment there could agree with itself.
  EXPECT_EQ((**row.value).category, table.value->rows[0][1]);
  EXPECT_EQ((**row.value).Ss, table.value->rows[0][10]);
}

// Uses no fixture, so the folder starts without a database and no connection is open on it.
TEST(DatabaseFileTest, FirstStartCreatesTheSeededFileAndNothingElse) {
  test::TempDir dir;
  const std::string path = dir.File("wind.db");
  const Status created = EnsureDatabaseFile(path);
  ASSERT_TRUE(created) << created.error;
  std::vector<std::string> names;
  // The listing takes in every entry, so a temporary or journal file left by the creation would
  // fail the comparison.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(e.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"wind.db"});
  // QueryText reads through its own read-only connection and returns "" if that fails, so an
  // unreadable file cannot pass for a count.
  EXPECT_EQ(test::QueryText(path, "SELECT count(*) FROM wind"), std::to_string(kStations));
  EXPECT_EQ(test::QueryText(path, "SELECT count(*) FROM xck"), std::to_string(std::size(kProfiles)));
  EXPECT_EQ(test::QueryText(path, "PRAGMA integrity_check"), "ok");

  // Used and closed again, the folder still holds just wind.db, and it
  // holds the edit.
  const Status opened = EnsureConnectionOpen(path);
  ASSERT_TRUE(opened) << opened.error;
  const Status added = AddProfile({"", "新", "系列", "代号", "1", "2", "3", "4", "5", "6", "7"});
  ASSERT_TRUE(added) << added.error;
  // Closed before the folder is listed, since SQLite may keep side files next to a database in
  // use. The query at the end then finds the row in the file itself, not through the connection
  // that wrote it.
  CloseConnection();
  // The list is filled by appending, so the names of the first listing have to go.
  names.clear();
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(e.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"wind.db"});
  EXPECT_EQ(test::QueryText(path, "SELECT count(*) FROM xck WHERE lb = '新'"), "1");
}

TEST(DatabaseFileTest, AnExistingFileIsNeverOverwritten) {
  test::TempDir dir;
  const std::string path = dir.File("wind.db");
  // A database the user has emptied stays empty.
  Status created = EnsureDatabaseFile(path);
  ASSERT_TRUE(created) << created.error;
  test::RunSql(path, "DELETE FROM xck; DELETE FROM wind;");
  // Taken after the deletion, so that the comparison covers just what the second call does to the
  // file.
  const std::string bytes = test::ReadBytes(path);
  created = EnsureDatabaseFile(path);
  EXPECT_TRUE(created) << created.error;
  EXPECT_EQ(test::ReadBytes(path), bytes);
  EXPECT_EQ(test::QueryText(path, "SELECT count(*) FROM xck"), "0");
  // So does a file that is no database at all, and an empty one.
  for (const std::string& content : {std::string("not a database\n"), std::string()}) {
    test::WriteBytes(path, content);
    // The call succeeds whatever the file contains: being there is enough. The empty file is the
    // sharper case, as SQLite itself would accept it as a new database.
    created = EnsureDatabaseFile(path);
    EXPECT_TRUE(created) << created.error;
    EXPECT_EQ(test::ReadBytes(path), content);
  }
}

TEST(DatabaseFileTest, AFolderThatCannotHoldTheFileIsReported) {
  test::TempDir dir;
  const std::string path = dir.File("missing/wind.db");
  const Status created = EnsureDatabaseFile(path);
  EXPECT_FALSE(created);
  // The whole message is compared, path and reason included, so a change of its wording has to be
  // made here too.
  EXPECT_EQ(created.error, "无法建立数据库文件 " + path + ": 文件夹不存在");
  // The missing folder is reported, not created along the way.
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

}  // namespace
}  // namespace nq::db
