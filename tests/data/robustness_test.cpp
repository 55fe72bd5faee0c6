// Database files the program did not make, or that went bad: each failure
// is a Chinese message, the program carries on, and the file stays as it
// was, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "data/database.h"
#include "test_support.h"

namespace nq::db {
namespace {

// Feeds the database layer damaged, missing, unreadable and foreign files, then checks the message
// of each failing call. The tests build a file in the fixture's temporary folder, open it through
// EnsureConnectionOpen and call the query functions, which take no handle and so share one current
// connection. That shared state is why a test closes the connection before it rewrites the file or
// compares its bytes, and why TearDown closes it again.
class RobustnessTest : public ::testing::Test {
 protected:
  // The check for leftovers comes first, while the connection a test used may still be open;
  // closing then keeps the next test from inheriting it.
  void TearDown() override {
    test::ExpectNothingLeftOpen();
    CloseConnection();
  }
  // For tests in which opening must succeed: a failure is recorded with its message but does not
  // stop the test, because EXPECT is used rather than ASSERT.
  std::string Open(const std::string& path) {
    const Status opened = EnsureConnectionOpen(path);
    EXPECT_TRUE(opened) << opened.error;
    return opened.error;
  }
  test::TempDir dir_;
};

TEST_F(RobustnessTest, ACorruptFileIsReportedAndLeftUntouched) {
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string noise(8192, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string seeded;
  {
    const Status created = EnsureDatabaseFile(dir_.File("good.db"));
    ASSERT_TRUE(created) << created.error;
    seeded = test::ReadBytes(dir_.File("good.db"));
  }
  // Random bytes; a database whose header is overwritten.
  std::string bad_header = seeded;
  // An SQLite file begins with a 16-byte signature; replacing just that is enough for the file not
  // to be recognised, although all later pages are intact.
  for (int i = 0; i < 16; ++i) bad_header[i] = 'x';
  for (const std::string& content : {noise, bad_header}) {
    const std::string path = dir_.File("wind.db");
    test::WriteBytes(path, content);
    // A file that already exists counts as success here, even with unusable content; the damage is
    // first reported on opening.
    const Status created = EnsureDatabaseFile(path);
    EXPECT_TRUE(created) << created.error;
    const Status opened = EnsureConnectionOpen(path);
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.error, "数据库文件已损坏或不是数据库文件: " + path);
    EXPECT_FALSE(IsConnectionOpen());
    // After the failed open, reads and writes must return errors too, rather than create or reach
    // some other database.
    auto regions = ListRegions();
    EXPECT_FALSE(regions);
    EXPECT_FALSE(AddProfile({"", "a", "b", "c", "1", "1", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(test::ReadBytes(path), content);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
      names.push_back(e.path().filename().string());
    }
    // Directory iteration has no defined order, so the names are sorted before comparing. The
    // exact list also proves that no journal, copy or temporary file was left behind.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"good.db", "wind.db"}));
  }
}

TEST_F(RobustnessTest, ADamagedTableIsReportedByTheQueryThatMeetsIt) {
  const std::string path = dir_.File("wind.db");
  const Status created = EnsureDatabaseFile(path);
  ASSERT_TRUE(created) << created.error;
  // Keep the first page (the schema) and overwrite the pages of the tables
  // and indexes: the file opens, its rows cannot be read.
  std::string bytes = test::ReadBytes(path);
  const size_t page = 4096;
  // Guarantees that there are at least two full pages after the first, so the overwrite below
  // really hits table data.
  ASSERT_GT(bytes.size(), 2 * page);
  // The pattern is fixed, and each page starts with 0xA5: at i = 4096, i * 31 is 0x1F000, whose
  // low byte is 0. That is no valid SQLite b-tree page type, so reading any of these pages fails.
  for (size_t i = page; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
  test::WriteBytes(path, bytes);
  Open(path);
  // Unlike the message from a failed open, the one from a query carries no path.
  const std::string corrupt = "数据库文件已损坏或不是数据库文件";
  EXPECT_EQ(SelectAllProfiles().error, corrupt);
  EXPECT_EQ(DistinctCategories().error, corrupt);
  EXPECT_EQ(ListRegions().error, corrupt);
  const Status added = AddProfile({"", "a", "b", "c", "1", "1", "1", "1", "1", "1", "1"});
  EXPECT_FALSE(added);
  EXPECT_EQ(added.error, corrupt);
  EXPECT_EQ(added.kind, ErrorKind::kDatabase);
  const Status deleted = DeleteProfile("1");
  EXPECT_FALSE(deleted);
  EXPECT_EQ(deleted.error, corrupt);
  // Closed before the bytes are compared, so that anything written on closing would show up as
  // well.
  CloseConnection();
  EXPECT_EQ(test::ReadBytes(path), bytes);
}

TEST_F(RobustnessTest, AMissingFileIsReportedAndNotCreated) {
  const std::string path = dir_.File("nowhere.db");
  Status opened = EnsureConnectionOpen(path);
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.error, "数据库文件不存在: " + path);
  EXPECT_EQ(opened.kind, ErrorKind::kDatabase);
  // SQLite can create a missing file when it opens one; this makes sure that a mistyped path
  // leaves no empty database behind.
  EXPECT_FALSE(std::filesystem::exists(path));
  opened = EnsureConnectionOpen(dir_.path());
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.error, "数据库文件路径是一个文件夹: " + dir_.path());
}

TEST_F(RobustnessTest, AnUnreadableFileIsReported) {
  // Root can read a file whatever its mode, so the open would succeed and the expectations below
  // would fail.
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  const std::string path = dir_.File("wind.db");
  const Status created = EnsureDatabaseFile(path);
  ASSERT_TRUE(created) << created.error;
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  const Status opened = EnsureConnectionOpen(path);
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.error, "无法打开数据库文件: " + path);
  ::chmod(path.c_str(), 0644);
}

TEST_F(RobustnessTest, MissingTablesAndColumnsAreNamed) {
  const std::string path = dir_.File("old.db");
  test::RunSql(path,
               "CREATE TABLE wind (fcity TEXT, w0 NUMERIC);"
               "INSERT INTO wind VALUES ('北京', 450);"
               "CREATE TABLE other (x);");
  Open(path);
  // Listing the regions works with two columns, while the pressure is read by position from the
  // third and so needs three.
  auto regions = ListRegions();
  ASSERT_TRUE(regions) << regions.error;
  EXPECT_EQ(*regions.value, std::vector<std::string>{"北京"});
  auto pressure = RegionPressure("北京");
  EXPECT_FALSE(pressure);
  EXPECT_EQ(pressure.error, "表 wind 只有 2 列,至少应有 3 列");

  // The queries run while this array is being filled; the loop after it only compares the saved
  // messages and names the case that differs.
  struct Case {
    const char* name;
    std::string error;
  } cases[] = {
      {"categories", DistinctCategories().error},
      {"series", DistinctSeries("a").error},
      {"codes", DistinctCodes("a", "b").error},
      {"find", FindProfile("a", "b", "c").error},
      {"snapshot", SelectAllProfiles().error},
      {"by id", ProfileById("1").error},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error, "数据库中没有表 xck") << c.name;
  Status added = AddProfile({"", "a", "b", "c", "1", "1", "1", "1", "1", "1", "1"});
  EXPECT_FALSE(added);
  EXPECT_EQ(added.error, "数据库中没有表 xck");
  const Status modified =
      ModifyProfile("1", {"", "a", "b", "c", "1", "1", "1", "1", "1", "1", "1"});
  EXPECT_FALSE(modified);
  EXPECT_EQ(modified.error, "数据库中没有表 xck");
  const Status deleted = DeleteProfile("1");
  EXPECT_FALSE(deleted);
  EXPECT_EQ(deleted.error, "数据库中没有表 xck");
  // The file is about to be changed by RunSql, so the connection is released first and opened
  // again on the new layout.
  CloseConnection();

  // xck without its code column, and with too few columns for a profile.
  test::RunSql(path,
               "CREATE TABLE xck (ID INTEGER PRIMARY KEY, lb TEXT, xl TEXT, E, fa);"
               "INSERT INTO xck (lb, xl, E, fa) VALUES ('a', 'b', 1, 2);");
  Open(path);
  // Queries for single columns look them up by name and report the missing one; queries for whole
  // profiles count columns first, and 5 is short of the 11 they need (ID plus ten values).
  EXPECT_EQ(DistinctCodes("a", "b").error, "数据库表中没有列 dh");
  EXPECT_EQ(FindProfile("a", "b", "c").error, "数据库表中没有列 dh");
  EXPECT_EQ(SelectAllProfiles().error, "表 xck 只有 5 列,至少应有 11 列");
  EXPECT_EQ(ProfileById("1").error, "表 xck 只有 5 列,至少应有 11 列");
  // Needs just lb and xl, both present, so it still works on the incomplete table.
  auto series = DistinctSeries("a");
  ASSERT_TRUE(series) << series.error;
  EXPECT_EQ(*series.value, std::vector<std::string>{"b"});
  added = AddProfile({"", "a", "b", "c", "1", "1", "1", "1", "1", "1", "1"});
  EXPECT_FALSE(added);
  EXPECT_EQ(added.error, "表 xck 只有 5 列,至少应有 11 列");
}

TEST_F(RobustnessTest, ATableOfAnotherMakeIsUsedByPositionWithEmptyFieldsAsEmptyText) {
  // Columns 4..10 under other names, no constraints, an empty cell.
  const std::string path = dir_.File("other.db");
  // The doubled quote in the last column's name stands for one quote character, so writing to this
  // table works only if names are escaped when the SQL is built.
  test::RunSql(path,
               "CREATE TABLE wind (fcity TEXT, code TEXT, pressure REAL);"
               "INSERT INTO wind VALUES ('北京', 'BJ', 450.0), ('天津', 'TJ', NULL);"
               "CREATE TABLE xck (ID INTEGER PRIMARY KEY, lb TEXT, xl TEXT, dh TEXT,"
               " \"弹性模量\" REAL, \"强度\" REAL, c6, c7, c8, c9, \"面\"\"积\");"
               "INSERT INTO xck VALUES (1, 'a', 'b', 'c', 70000.0, NULL, 1, 2, 3, 4, 5.5);");
  Open(path);
  // The real 450.0 comes back as "450", without a decimal part. For 天津 the result is empty text
  // and not "none": the region exists and only its value is NULL.
  EXPECT_EQ(RegionPressure("北京").value->value_or("none"), "450");
  EXPECT_EQ(RegionPressure("天津").value->value_or("none"), "");
  auto found = FindProfile("a", "b", "c");
  ASSERT_TRUE(found && found.value->has_value()) << found.error;
  // Two layers are unwrapped: the query's result, then the optional that is empty when no profile
  // matches. The assertion above has checked both.
  const SectionProfile& p = **found.value;
  EXPECT_EQ((std::array<std::string, 7>{p.E, p.fa, p.Ix, p.Wx, p.tau, p.t, p.Ss}),
            (std::array<std::string, 7>{"70000", "", "1", "2", "3", "4", "5.5"}));
  // The record is chosen by the first argument; the list's first element, the ID position, is left
  // empty.
  const Status modified =
      ModifyProfile("1", {"", "a", "b", "c", "1", "2", "3", "4", "5", "6", "7"});
  ASSERT_TRUE(modified) << modified.error;
  const Status added = AddProfile({"", "d", "e", "f", "1", "2", "3", "4", "5", "6", "7"});
  ASSERT_TRUE(added) << added.error;
  auto table = SelectAllProfiles();
  ASSERT_TRUE(table) << table.error;
  ASSERT_EQ(table.value->rows.size(), 2u);
  // Index 0 is the ID, so index 10 is the last value, changed from 5.5 to 7 by the update; the
  // added profile follows as the second row.
  EXPECT_EQ(table.value->rows[0][10], "7");
  EXPECT_EQ(table.value->rows[1][1], "d");
  EXPECT_EQ(table.value->columns[10], "面\"积");
}

}  // namespace
}  // namespace nq::db
