// A database file of an earlier layout is upgraded when the connection
// opens (one transaction, a copy kept, the user's rows as they were); a
// file of a newer layout is opened read-only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/database.h"
#include "test_support.h"

namespace nq::db {
namespace {

class SchemaUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override { path_ = dir_.File("wind.db"); }
  void TearDown() override {
    test::ExpectNothingLeftOpen();
    CloseConnection();
  }

  // The file of version 1: the profiles without their material.
  void MakeVersionOneFile() {
    const Status created = EnsureDatabaseFile(path_);
    ASSERT_TRUE(created) << created.error;
    test::RunSql(path_, "ALTER TABLE xck DROP COLUMN cz; PRAGMA user_version = 1;");
    ASSERT_EQ(Query("SELECT count(*) FROM pragma_table_info('xck')"), "11");
  }

  // The file as the first version shipped it: table wind with ID, fcity
  // and w0 and the 81 regions, no version number; the profiles without
  // their material.
  void MakeFirstVersionFile() {
    MakeVersionOneFile();
    test::RunSql(path_,
                 "CREATE TABLE old_wind (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                 " fcity TEXT NOT NULL, w0 NUMERIC NOT NULL CONSTRAINT \"基本风压必须是数字\""
                 " CHECK (typeof(w0) IN ('integer', 'real')));"
                 "INSERT INTO old_wind (ID, fcity, w0) SELECT ID, fcity, w0 FROM wind"
                 " WHERE ID <= 81 ORDER BY ID;"
                 "DROP TABLE wind; ALTER TABLE old_wind RENAME TO wind;"
                 "PRAGMA user_version = 0;");
    ASSERT_EQ(Query("SELECT count(*) FROM wind"), "81");
  }

  std::string Query(const std::string& sql) { return test::QueryText(path_, sql); }
  std::string OpenAndTakeNotice() {
    const Status opened = EnsureConnectionOpen(path_);
    EXPECT_TRUE(opened) << opened.error;
    return TakeConnectionNotice().text;
  }

  test::TempDir dir_{"upgrade"};
  std::string path_;
};

TEST_F(SchemaUpgradeTest, AFirstVersionFileGainsTheStationsAndKeepsTheUsersRows) {
  MakeFirstVersionFile();
  // The user's work: a changed pressure, a new region, a station of the
  // table typed in with a value of the user's own, a new profile.
  test::RunSql(path_,
               "UPDATE wind SET w0 = 460 WHERE fcity = '北京';"
               "INSERT INTO wind (fcity, w0) VALUES ('我的工地', 520), ('蔚县', 330);"
               "INSERT INTO xck (lb, xl, dh, E, fa, Ix, Wx, tau, t, Ss)"
               " VALUES ('自定义', '系列', '代号', 1, 2, 3, 4, 5, 6, 7);");
  const std::string notice = OpenAndTakeNotice();
  EXPECT_NE(notice.find("已升级"), std::string::npos) << notice;
  EXPECT_NE(notice.find(path_ + ".v0.bak"), std::string::npos) << notice;
  EXPECT_EQ(TakeConnectionNotice().text, "") << "told once";
  CloseConnection();

  EXPECT_EQ(Query("PRAGMA user_version"), "2");
  // 589 stations, of which 蔚县 and the 81 were there already, plus the
  // user's own region.
  EXPECT_EQ(Query("SELECT count(*) FROM wind"), "590");
  EXPECT_EQ(Query("SELECT group_concat(name, ',') FROM pragma_table_info('wind')"),
            "ID,fcity,w0,province,w10,w100,altitude");
  // The old rows keep their record numbers and order; stations follow.
  EXPECT_EQ(Query("SELECT ID FROM wind WHERE fcity = '澳门'"), "81");
  EXPECT_EQ(Query("SELECT ID FROM wind WHERE fcity = '我的工地'"), "82");
  EXPECT_EQ(Query("SELECT fcity FROM wind WHERE ID = 84"), "奉节");
  // An untouched shipped region gets all its values.
  EXPECT_EQ(Query("SELECT w10 || ',' || w0 || ',' || w100 || ',' || province FROM wind"
                  " WHERE fcity = '天津'"),
            "300,500,600,天津");
  // The user's values stay; the place is named, the other periods of a
  // changed value are not made up.
  EXPECT_EQ(Query("SELECT w0 || ',' || province || ',' || typeof(w10) || typeof(w100) FROM wind"
                  " WHERE fcity = '北京'"),
            "460,北京,nullnull");
  EXPECT_EQ(Query("SELECT w0 || ',' || province || ',' || typeof(w10) FROM wind"
                  " WHERE fcity = '蔚县'"),
            "330,河北,null");
  EXPECT_EQ(Query("SELECT w0 || ',' || typeof(province) FROM wind WHERE fcity = '我的工地'"),
            "520,null");
  EXPECT_EQ(Query("SELECT count(*) FROM xck"), "25");
  // The profiles gain their material where the category names it.
  EXPECT_EQ(Query("SELECT group_concat(DISTINCT lb || ':' || coalesce(cz, 'NULL')) FROM xck"),
            "铝合金型材:铝合金,钢型材:钢,自定义:NULL");
  EXPECT_NE(notice.find("其余 1 个型材请在型材编辑中选择"), std::string::npos) << notice;

  // The copy beside it is the file as it was before the upgrade.
  const std::string copy = path_ + ".v0.bak";
  ASSERT_TRUE(std::filesystem::exists(copy));
  EXPECT_EQ(test::QueryText(copy, "PRAGMA user_version"), "0");
  EXPECT_EQ(test::QueryText(copy, "SELECT count(*) FROM wind"), "83");
  EXPECT_EQ(test::QueryText(copy, "SELECT w0 FROM wind WHERE fcity = '北京'"), "460");
  EXPECT_EQ(test::QueryText(copy, "PRAGMA integrity_check"), "ok");

  // Opened again: nothing more to do.
  EXPECT_EQ(OpenAndTakeNotice(), "");
  CloseConnection();
  EXPECT_EQ(Query("SELECT count(*) FROM wind"), "590");
}

// A file of version 1 gains the material of its profiles, from the
// category only where it names one material beyond doubt: "钢铝复合" or
// "铝包木" were read as aluminium. Nothing else changes: a station the
// user deleted stays deleted, and every profile keeps its values.
TEST_F(SchemaUpgradeTest, AVersionOneFileGainsTheMaterialWhereTheCategoryNamesIt) {
  MakeVersionOneFile();
  test::RunSql(path_,
               "DELETE FROM wind WHERE fcity = '奉节';"
               "INSERT INTO xck (lb, xl, dh, E, fa, Ix, Wx, tau, t, Ss) VALUES"
               " ('钢铝复合', 'S', 'a', 1, 2, 3, 4, 5, 6, 7),"
               " ('铝包木', 'S', 'b', 1, 2, 3, 4, 5, 6, 7),"
               " ('塑钢', 'S', 'c', 1, 2, 3, 4, 5, 6, 7),"
               " ('断桥铝', 'S', 'd', 1, 2, 3, 4, 5, 6, 7),"
               " ('不锈钢', 'S', 'e', 1, 2, 3, 4, 5, 6, 7);");
  const std::string stations = Query("SELECT count(*) FROM wind");
  const std::string values = Query("SELECT group_concat(E || fa || Ix || Wx || tau || t || Ss) FROM xck");
  const std::string notice = OpenAndTakeNotice();
  EXPECT_NE(notice.find("已升级"), std::string::npos) << notice;
  EXPECT_EQ(notice.find("气象台站"), std::string::npos) << notice;
  EXPECT_NE(notice.find("其余 2 个型材请在型材编辑中选择"), std::string::npos) << notice;
  EXPECT_NE(notice.find(path_ + ".v1.bak"), std::string::npos) << notice;
  CloseConnection();

  EXPECT_EQ(Query("PRAGMA user_version"), "2");
  EXPECT_EQ(Query("SELECT count(*) FROM wind"), stations);
  EXPECT_EQ(Query("SELECT count(*) FROM wind WHERE fcity = '奉节'"), "0");
  EXPECT_EQ(Query("SELECT group_concat(E || fa || Ix || Wx || tau || t || Ss) FROM xck"), values);
  EXPECT_EQ(Query("SELECT group_concat(lb || ':' || coalesce(cz, 'NULL'), ',') FROM xck WHERE xl = 'S'"),
            "钢铝复合:NULL,铝包木:NULL,塑钢:其他,断桥铝:铝合金,不锈钢:钢");
  EXPECT_EQ(Query("SELECT count(*) FROM xck WHERE lb = '铝合金型材' AND cz = '铝合金'"), "20");
  EXPECT_EQ(test::QueryText(path_ + ".v1.bak", "SELECT count(*) FROM pragma_table_info('xck')"), "11");

  // The profiles are read with their material.
  ASSERT_TRUE(EnsureConnectionOpen(path_));
  auto steel = FindProfile("钢型材", "Q235 矩形钢管", "60×40×3");
  ASSERT_TRUE(steel) << steel.error;
  ASSERT_TRUE(*steel.value);
  EXPECT_EQ((*steel.value)->material, "钢");
  CloseConnection();
}

TEST_F(SchemaUpgradeTest, AFailedUpgradeLeavesTheFileAsItWas) {
  MakeFirstVersionFile();
  // A column and a trigger of the user's; the trigger refuses the new
  // stations, halfway through the upgrade.
  test::RunSql(path_, "ALTER TABLE wind ADD COLUMN note TEXT;"
                      "CREATE TRIGGER no_new_rows BEFORE INSERT ON wind"
                      " BEGIN SELECT RAISE(ABORT, 'no new rows'); END;");
  const std::string notice = OpenAndTakeNotice();
  EXPECT_NE(notice.find("未能升级"), std::string::npos) << notice;
  // The connection is open on the old file and still serves it.
  auto pressure = RegionPressure("北京");
  ASSERT_TRUE(pressure) << pressure.error;
  EXPECT_EQ(pressure.value->value_or(""), "450");
  CloseConnection();
  EXPECT_EQ(Query("PRAGMA user_version"), "0");
  EXPECT_EQ(Query("SELECT count(*) FROM wind"), "81");
  EXPECT_EQ(Query("SELECT group_concat(name, ',') FROM pragma_table_info('wind')"),
            "ID,fcity,w0,note");
}

TEST_F(SchemaUpgradeTest, ANewerFileIsOpenedReadOnly) {
  const Status created = EnsureDatabaseFile(path_);
  ASSERT_TRUE(created) << created.error;
  test::RunSql(path_, "PRAGMA user_version = 7;");
  const std::string before = test::ReadBytes(path_);

  const std::string notice = OpenAndTakeNotice();
  EXPECT_NE(notice.find("只读"), std::string::npos) << notice;
  EXPECT_NE(notice.find("7"), std::string::npos) << notice;
  EXPECT_TRUE(IsConnectionReadOnly());
  // Read: yes. Write: refused with the database's word.
  auto regions = ListRegions();
  ASSERT_TRUE(regions) << regions.error;
  EXPECT_EQ(regions.value->front(), "北京");
  const Status added = AddProfile({"", "a", "b", "c", "1", "1", "1", "1", "1", "1", "1"});
  EXPECT_FALSE(added);
  EXPECT_EQ(added.error, "数据库文件是只读的,不能修改");
  CloseConnection();
  EXPECT_EQ(test::ReadBytes(path_), before);
  EXPECT_FALSE(std::filesystem::exists(path_ + ".v7.bak"));
}

}  // namespace
}  // namespace nq::db
