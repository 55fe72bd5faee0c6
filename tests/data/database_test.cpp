// The queries and edits of the database layer against a real wind.db in a
// temporary directory.
#include "data/database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace nq::db {
namespace {

using Strings = std::vector<std::string>;

// A new profile row (the database hands out its ID).
SectionProfile Fields(std::string lb, std::string xl, std::string dh) {
  // The order is ID, lb, xl, dh, then the seven numbers. They are written in the short form in
  // which the database returns them, so tests can compare them as text.
  return {"", lb, xl, dh, "70000", "85.5", "7.42", "2.97", "49.6", "2.8", "1.8"};
}

// The section properties of a profile: columns 4 (E) to 10 (Ss).
std::array<std::string, 7> Properties(const SectionProfile& p) {
  // The ID and the three names are left out, so rows can be compared by their numbers alone.
  return {p.E, p.fa, p.Ix, p.Wx, p.tau, p.t, p.Ss};
}

// The seeded database, with helpers to replace its profiles.
class DatabaseTest : public test::SeededDatabaseTest {
 protected:
  // Replaces the sample profiles by `rows` (lb, xl, dh), added in order.
  void UseProfiles(const std::vector<std::array<std::string, 3>>& rows) {
    // Numbering starts again at 1 (the program itself never resets it).
    test::RunSql(path_, "DELETE FROM xck; DELETE FROM sqlite_sequence WHERE name = 'xck';");
    // With the numbering reset, the first entry becomes record 1, the second record 2 and so on;
    // the tests address rows by these numbers.
    for (const auto& r : rows) {
      const Status added = AddProfile(Fields(r[0], r[1], r[2]));
      // A failing ASSERT returns from this helper only; the calling test carries on.
      ASSERT_TRUE(added) << added.error;
    }
  }

  std::string Count() { return test::QueryText(path_, "SELECT count(*) FROM xck"); }
  // The highest ID still in the table, not the highest ever given out: it drops when the last row
  // is deleted.
  std::string MaxId() { return test::QueryText(path_, "SELECT max(ID) FROM xck"); }
};

TEST_F(DatabaseTest, ConnectionOpensOnceAndStaysOnItsFile) {
  // The fixture has already opened the connection on path_.
  EXPECT_TRUE(IsConnectionOpen());
  // A second open (the editor after the parameter window) leaves it alone.
  Status opened = EnsureConnectionOpen(dir_.File("other.db"));
  // Success means that a connection is open, not that it is on the file asked for: the path
  // checked below is still path_.
  EXPECT_TRUE(opened) << opened.error;
  opened = EnsureConnectionOpen();
  EXPECT_TRUE(opened) << opened.error;
  EXPECT_EQ(ConnectionPath(), path_);
  CloseConnection();
  EXPECT_FALSE(IsConnectionOpen());
  // A query does not reopen a closed connection; it fails with a message.
  auto regions = ListRegions();
  ASSERT_FALSE(regions);
  EXPECT_EQ(regions.error, "数据库连接尚未打开");
}

// Whoever opens a connection holds it: a lookup still reading on one does
// not hold up an edit through another, and each sees the other's edits
// once its own query is done.
TEST_F(DatabaseTest, ConnectionsOfOneFileWorkSideBySide) {
  // The connection lives inside this result, so `own` is valid only as long as `mine` is.
  Result<OpenedDatabase> mine = OpenDatabase(path_);
  ASSERT_TRUE(mine) << mine.error;
  const Connection& own = mine.value->connection;
  EXPECT_EQ(own.Path(), path_);
  EXPECT_FALSE(own.IsReadOnly());
  EXPECT_TRUE(mine.value->notice.text.empty());
  {
    Result<Statement> reading = Statement::Prepare(own, "SELECT * FROM xck");
    ASSERT_TRUE(reading) << reading.error;
    // A single step leaves the SELECT in the middle of the table with its read still open. In WAL
    // mode such a reader does not block a writer, so the AddProfile below can commit.
    const Result<Statement::Step> first = reading.value->Next();
    ASSERT_TRUE(first) << first.error;
    EXPECT_EQ(*first.value, Statement::Step::kRow);
    // The program's connection edits meanwhile; the nested lookup on the
    // same connection as the reading one works as well.
    const Status added = AddProfile(Fields("铝合金", "并行系列", "P-1"));
    ASSERT_TRUE(added) << added.error;
    const auto first_profile = ProfileById(own, "1");
    ASSERT_TRUE(first_profile) << first_profile.error;
    EXPECT_TRUE(first_profile.value->has_value());
  }
  // The reading statement ended with the block. Until then `own` could stay on the older state of
  // the file; a new query now sees the added row.
  const auto found = FindProfile(own, "铝合金", "并行系列", "P-1");
  ASSERT_TRUE(found) << found.error;
  ASSERT_TRUE(found.value->has_value());
  const Status deleted = DeleteProfile(own, (*found.value)->id);
  ASSERT_TRUE(deleted) << deleted.error;
  // The overload without a connection uses the program's own, so this checks the other direction:
  // a delete made through `own` is seen there.
  const auto gone = FindProfile("铝合金", "并行系列", "P-1");
  ASSERT_TRUE(gone) << gone.error;
  EXPECT_FALSE(gone.value->has_value());
  test::ExpectNothingLeftOpen();
}

TEST_F(DatabaseTest, RegionsInDatabaseOrderWithTheirPressure) {
  test::RunSql(path_,
               "DELETE FROM wind;"
               "INSERT INTO wind (fcity, w0) VALUES ('乙市', 500), ('甲''s 市', 350.5), ('丙市', 400),"
               " ('乙市', 999);");
  auto regions = ListRegions();
  ASSERT_TRUE(regions) << regions.error;
  // Unlike the cascade lists below, this list keeps duplicates: 乙市 stands at both ends.
  EXPECT_EQ(*regions.value, (Strings{"乙市", "甲's 市", "丙市", "乙市"}));

  struct Case {
    const char* city;
    // nullopt stands for a name that is not in the table, which is a successful lookup and not an
    // error.
    std::optional<std::string> pressure;
  } cases[] = {
      {"乙市", "500"},  // the first of two rows with the same name
      {"甲's 市", "350.5"},
      {"丙市", "400"},
      {"丁市", std::nullopt},
      {"", std::nullopt},
      {"乙市' OR '1'='1", std::nullopt},
  };
  for (const auto& c : cases) {
    auto p = RegionPressure(c.city);
    ASSERT_TRUE(p) << c.city << ": " << p.error;
    // The text with OR '1'='1 finds nothing because the whole string is compared as a name;
    // spliced into the SQL it would match every row.
    EXPECT_EQ(*p.value, c.pressure) << c.city;
  }
}

TEST_F(DatabaseTest, CascadeListsHoldEachValueOnceInOrderOfFirstAppearance) {
  // The rows become records 1 to 8. Records 1 and 7 hold the same three names, which decides the
  // order after the deletion below.
  UseProfiles({
      {"钢型材", "Q235", "80×40×3"},
      {"铝合金型材", "6063-T5", "50×30×1.4"},
      {"钢型材", "Q345", "60×40×3"},
      {"O'Neil 型材", "s'1", "c'1"},
      {"钢型材", "Q235", "120×60×4"},
      {"铝合金型材", "6063-T5", "100×50×2.5"},
      {"钢型材", "Q235", "80×40×3"},
      {"铝合金型材", "6061", "50×30×1.4"},
  });
  auto categories = DistinctCategories();
  ASSERT_TRUE(categories) << categories.error;
  EXPECT_EQ(*categories.value, (Strings{"钢型材", "铝合金型材", "O'Neil 型材"}));

  struct Case {
    const char* lb;
    Strings series;
  } series_cases[] = {
      {"钢型材", {"Q235", "Q345"}},
      {"铝合金型材", {"6063-T5", "6061"}},
      {"O'Neil 型材", {"s'1"}},
      {"木材", {}},
  };
  for (const auto& c : series_cases) {
    auto s = DistinctSeries(c.lb);
    ASSERT_TRUE(s) << s.error;
    // An unknown category such as 木材 gives an empty list, not an error.
    EXPECT_EQ(*s.value, c.series) << c.lb;
  }

  struct CodeCase {
    const char* lb;
    const char* xl;
    Strings codes;
  } code_cases[] = {
      {"钢型材", "Q235", {"80×40×3", "120×60×4"}},
      {"铝合金型材", "6063-T5", {"50×30×1.4", "100×50×2.5"}},
      {"O'Neil 型材", "s'1", {"c'1"}},
      {"钢型材", "6063-T5", {}},
  };
  for (const auto& c : code_cases) {
    auto d = DistinctCodes(c.lb, c.xl);
    ASSERT_TRUE(d) << d.error;
    // Both names must match in the same row: 6063-T5 exists, but not under 钢型材, so that list is
    // empty.
    EXPECT_EQ(*d.value, c.codes) << c.lb << " " << c.xl;
  }

  // Order follows the first record that holds a value: once the first
  // 钢型材 row is gone, 铝合金型材 comes first.
  const Status deleted = DeleteProfile("1");
  ASSERT_TRUE(deleted) << deleted.error;
  categories = DistinctCategories();
  ASSERT_TRUE(categories) << categories.error;
  // The first remaining records are 2 for 铝合金型材, 3 for 钢型材 and 4 for O'Neil 型材, which gives this
  // order.
  EXPECT_EQ(*categories.value, (Strings{"铝合金型材", "钢型材", "O'Neil 型材"}));
  auto codes = DistinctCodes("钢型材", "Q235");
  ASSERT_TRUE(codes) << codes.error;
  // Within Q235, record 5 (120×60×4) now comes first. 80×40×3 stays in the list because record 7
  // still holds it, but it moves to second place.
  EXPECT_EQ(*codes.value, (Strings{"120×60×4", "80×40×3"}));
}

TEST_F(DatabaseTest, FindProfileGivesTheFirstMatchingRow) {
  UseProfiles({{"A", "B", "C"}, {"A'", "B'", "C'"}});
  // Adds record 3 with the same names as record 1 but the numbers 1 to 7, so that taking the wrong
  // duplicate would show.
  test::RunSql(path_,
               "INSERT INTO xck (lb, xl, dh, E, fa, Ix, Wx, tau, t, Ss)"
               " VALUES ('A', 'B', 'C', 1, 2, 3, 4, 5, 6, 7)");
  auto found = FindProfile("A", "B", "C");
  ASSERT_TRUE(found) << found.error;
  ASSERT_TRUE(found.value->has_value());
  EXPECT_EQ((*found.value)->id, "1");
  EXPECT_EQ(Properties(**found.value),
            (std::array<std::string, 7>{"70000", "85.5", "7.42", "2.97", "49.6", "2.8", "1.8"}));

  found = FindProfile("A'", "B'", "C'");
  ASSERT_TRUE(found) << found.error;
  ASSERT_TRUE(found.value->has_value());
  EXPECT_EQ((*found.value)->id, "2");

  // The triple A, B', C' mixes values of two rows: each exists, but no single row holds all three.
  for (auto triple : {std::array<const char*, 3>{"A", "B", "D"}, {"A", "B'", "C'"}, {"", "", ""}}) {
    found = FindProfile(triple[0], triple[1], triple[2]);
    ASSERT_TRUE(found) << found.error;
    EXPECT_FALSE(found.value->has_value()) << triple[0] << triple[1] << triple[2];
  }
}

TEST_F(DatabaseTest, SnapshotAndRowByIdGiveEveryCellAsText) {
  UseProfiles({{"甲", "一", "1"}, {"乙", "二", "2"}, {"丙", "三", "3"}});
  const Status deleted = DeleteProfile("2");
  ASSERT_TRUE(deleted) << deleted.error;

  auto table = SelectAllProfiles();
  ASSERT_TRUE(table) << table.error;
  // The table has a twelfth column, cz, for which a profile has no field; in an added row it reads
  // as an empty string.
  EXPECT_EQ(table.value->columns,
            (Strings{"ID", "lb", "xl", "dh", "E", "fa", "Ix", "Wx", "tau", "t", "Ss", "cz"}));
  ASSERT_EQ(table.value->rows.size(), 2u);
  EXPECT_EQ(table.value->rows[0],
            (Strings{"1", "甲", "一", "1", "70000", "85.5", "7.42", "2.97", "49.6", "2.8", "1.8", ""}));
  // Deleting record 2 leaves a gap: the second row is still record 3, so a row's position is not
  // its ID.
  EXPECT_EQ(table.value->rows[1][0], "3");

  auto row = ProfileById("3");
  ASSERT_TRUE(row) << row.error;
  // Two layers: the Result says whether the query worked, the optional inside it whether there is
  // such a row.
  ASSERT_TRUE(row.value->has_value());
  EXPECT_EQ((**row.value)[1], "丙");
  EXPECT_EQ((**row.value)[10], "1.8");
  // Record 3 exists, yet "3 OR 1=1" finds nothing: the leading digit is not enough for a match.
  for (const char* id : {"2", "4", "", "abc", "3 OR 1=1"}) {
    row = ProfileById(id);
    ASSERT_TRUE(row) << row.error;
    EXPECT_FALSE(row.value->has_value()) << id;
  }
}

TEST_F(DatabaseTest, NumbersAreStoredFromTextAndReadBackInTheirShortForm) {
  // The number is kept, not its spelling: "1.80" returns as "1.8", "3.0e+5" as "300000" and blanks
  // around a number vanish. The short form can also drop digits, as 0.30000000000000004 returns as
  // 0.3.
  struct Case {
    const char* written;
    const char* read;
  } cases[] = {
      {"70000", "70000"},   {"85.5", "85.5"},     {"1.80", "1.8"},    {"70000.0", "70000"},
      {" 12 ", "12"},       {"3.0e+5", "300000"}, {"-4.5", "-4.5"},   {"0.1", "0.1"},
      {"2.5e-3", "0.0025"}, {"197.31", "197.31"}, {"+7", "7"},        {"0", "0"},
      {"123456789.123", "123456789.123"},         {"0.30000000000000004", "0.3"},
  };
  test::RunSql(path_, "DELETE FROM xck");
  for (const auto& c : cases) {
    SectionProfile f = Fields("L", "S", c.written);
    // Indexes 4 to 10 are the seven number fields, E to Ss. The code dh gets the same text but
    // keeps its spelling, so the lookup below finds "1.80" by exactly that text.
    for (int k = 4; k < 11; ++k) f[k] = c.written;
    const Status added = AddProfile(f);
    ASSERT_TRUE(added) << c.written << ": " << added.error;
    auto found = FindProfile("L", "S", c.written);
    ASSERT_TRUE(found && found.value->has_value()) << c.written;
    for (const auto& text : Properties(**found.value)) EXPECT_EQ(text, c.read) << c.written;
  }
}

TEST_F(DatabaseTest, AddAppendsARowWithANewRecordNumber) {
  // The next number is this plus one only because no higher record has been deleted from the
  // seeded table.
  const std::string before = MaxId();
  SectionProfile f = {"", "新类别", "新系列", "D'1", "206000", "215", "27.39", "9.13", "125", "6",
                      "5.61"};
  const Status added = AddProfile(f);
  ASSERT_TRUE(added) << added.error;
  const std::string id = std::to_string(std::stoi(before) + 1);
  auto row = ProfileById(id);
  ASSERT_TRUE(row && row.value->has_value()) << row.error;
  // The empty ID that was passed in is replaced by the assigned one; the other fields, including
  // the quote in D'1, come back unchanged.
  EXPECT_EQ(**row.value, (SectionProfile{id, "新类别", "新系列", "D'1", "206000", "215",
                                                      "27.39", "9.13", "125", "6", "5.61"}));
  auto series = DistinctSeries("新类别");
  ASSERT_TRUE(series) << series.error;
  EXPECT_EQ(*series.value, Strings{"新系列"});
}

// A record number kept by some caller must never come to mean another profile. If the last row is
// 8, deleting it and adding again gives 9, not 8, and after the table is emptied the next is 10.
// Numbering from the highest ID present would fail both checks.
TEST_F(DatabaseTest, RecordNumbersAreNeverReused) {
  Status added = AddProfile(Fields("a", "b", "c"));
  ASSERT_TRUE(added) << added.error;
  const std::string last = MaxId();
  const Status deleted = DeleteProfile(last);
  ASSERT_TRUE(deleted) << deleted.error;
  added = AddProfile(Fields("a", "b", "c"));
  ASSERT_TRUE(added) << added.error;
  EXPECT_EQ(MaxId(), std::to_string(std::stoi(last) + 1));
  // Also after the table has been emptied.
  test::RunSql(path_, "DELETE FROM xck");
  added = AddProfile(Fields("a", "b", "c"));
  ASSERT_TRUE(added) << added.error;
  EXPECT_EQ(MaxId(), std::to_string(std::stoi(last) + 2));
}

TEST_F(DatabaseTest, NumberColumnsRefuseTextThatIsNoNumber) {
  // Entry k names the field at index 4 + k, so the order has to follow that of the columns.
  const char* messages[] = {"弹性模量必须是数字",  "强度设计值必须是数字", "X轴惯性矩必须是数字",
                            "X轴抵抗矩必须是数字", "剪力设计值必须是数字", "校核处壁厚必须是数字",
                            "型材面积矩必须是数字"};
  const std::string count = Count();
  // Some of these would pass a loose parser: "12mm" and "1,5" begin with a number, and C's strtod
  // reads "0x10" as 16. The whole text has to be a plain decimal number.
  for (const char* bad : {"abc", "", " ", "1,5", "12mm", "0x10", "--1"}) {
    for (int k = 0; k < 7; ++k) {
      SectionProfile f = Fields("类", "系", "号");
      // One field is spoiled at a time while the others stay valid, so the message must name
      // exactly this column.
      f[4 + k] = bad;
      const Status added = AddProfile(f);
      EXPECT_FALSE(added) << "'" << bad << "' in column " << 4 + k;
      EXPECT_EQ(added.error, messages[k]) << "'" << bad << "' in column " << 4 + k;
      // Record 1 exists, so the refusal can only come from the bad number.
      const Status modified = ModifyProfile("1", f);
      EXPECT_FALSE(modified);
      EXPECT_EQ(modified.error, messages[k]);
    }
  }
  EXPECT_EQ(Count(), count);
  auto row = ProfileById("1");
  ASSERT_TRUE(row && row.value->has_value());
  // The refused edits carried 号 as their code, so a partly applied change would show here.
  EXPECT_EQ((**row.value)[3], "50×30×1.4");
  EXPECT_EQ((**row.value)[4], "70000");
}

TEST_F(DatabaseTest, ModifyReplacesColumnsOneToTenOfTheRow) {
  // The first field is empty because the row is chosen by the separate ID argument; the row keeps
  // its number 2.
  SectionProfile f = {"", "钢's", "Q'235", "新代号", "1", "2", "3.5", "4", "5", "6", "7.25"};
  const Status modified = ModifyProfile("2", f);
  ASSERT_TRUE(modified) << modified.error;
  auto row = ProfileById("2");
  ASSERT_TRUE(row && row.value->has_value());
  EXPECT_EQ(**row.value, (SectionProfile{"2", "钢's", "Q'235", "新代号", "1", "2",
                                                      "3.5", "4", "5", "6", "7.25"}));
  // The profile moved to its new category; its neighbours stayed.
  auto found = FindProfile("钢's", "Q'235", "新代号");
  ASSERT_TRUE(found && found.value->has_value());
  EXPECT_EQ((*found.value)->id, "2");
  row = ProfileById("1");
  // The && matters: value is empty when the query failed, so it may be looked into only after the
  // Result itself has been checked.
  ASSERT_TRUE(row && row.value->has_value());
  EXPECT_EQ((**row.value)[3], "50×30×1.4");
}

// An UPDATE or DELETE that matches no row is no error to SQLite, so the layer has to report it
// itself. An empty ID gets a message of its own, as it means that nothing was selected; other IDs
// are quoted as they were given.
TEST_F(DatabaseTest, ModifyAndDeleteOfNoRowFailAndChangeNothing) {
  const std::string count = Count();
  struct Case {
    const char* id;
    const char* message;
  } cases[] = {
      {"", "没有选定型材记录(记录号为空),请先选择材料代号"},
      {"999", "记录号为 999 的型材记录不存在(可能已被删除)"},
      {"abc", "记录号为 abc 的型材记录不存在(可能已被删除)"},
      {"1 OR 1=1", "记录号为 1 OR 1=1 的型材记录不存在(可能已被删除)"},
  };
  for (const auto& c : cases) {
    const Status modified = ModifyProfile(c.id, Fields("x", "y", "z"));
    EXPECT_FALSE(modified) << c.id;
    EXPECT_EQ(modified.error, c.message);
    const Status deleted = DeleteProfile(c.id);
    EXPECT_FALSE(deleted) << c.id;
    EXPECT_EQ(deleted.error, c.message);
  }
  EXPECT_EQ(Count(), count);
  // No row took the category x of the attempted edit; "1 OR 1=1" used as SQL would have given it
  // to every row.
  EXPECT_EQ(test::QueryText(path_, "SELECT count(*) FROM xck WHERE lb = 'x'"), "0");
}

TEST_F(DatabaseTest, DeletingTwiceFailsTheSecondTime) {
  const int count = std::stoi(Count());
  Status deleted = DeleteProfile("5");
  ASSERT_TRUE(deleted) << deleted.error;
  EXPECT_EQ(std::stoi(Count()), count - 1);
  // The second delete must not pass as done: the row is gone, so it fails like any unknown ID and
  // the count falls by one only.
  deleted = DeleteProfile("5");
  EXPECT_FALSE(deleted);
  EXPECT_EQ(deleted.error, "记录号为 5 的型材记录不存在(可能已被删除)");
  EXPECT_EQ(std::stoi(Count()), count - 1);
  auto row = ProfileById("5");
  ASSERT_TRUE(row) << row.error;
  EXPECT_FALSE(row.value->has_value());
}

TEST_F(DatabaseTest, EditsOfALockedDatabaseFailAndLeaveTheTable) {
  const std::string count = Count();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once without changing anything, which stands in for
  // another program in the middle of an edit.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Status added = AddProfile(Fields("a", "b", "c"));
  EXPECT_FALSE(added);
  EXPECT_EQ(added.error, "数据库文件正被其他程序使用(已锁定),请稍后再试");
  const Status deleted = DeleteProfile("1");
  EXPECT_FALSE(deleted);
  EXPECT_EQ(deleted.error, "数据库文件正被其他程序使用(已锁定),请稍后再试");
  // Reading still works while another program writes.
  auto regions = ListRegions();
  EXPECT_TRUE(regions) << regions.error;
  // Ending the transaction releases the lock, so the count below can show that neither refused
  // edit left a trace.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(Count(), count);
  // The same add now succeeds on the same connection, so a refusal for a lock does not leave it
  // unusable.
  added = AddProfile(Fields("a", "b", "c"));
  EXPECT_TRUE(added) << added.error;
}

}  // namespace
}  // namespace nq::db
