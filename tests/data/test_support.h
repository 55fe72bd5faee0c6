// Helpers of the database tests: a fresh temporary directory, raw SQL on a
// database file (to build fixtures the program itself never makes), and
// whole-file reads.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/database.h"
#include "tests/support/files.h"

namespace nq::test {

// Runs SQL on a database file through its own connection; fails the test
// on an error.
inline void RunSql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
  std::string text = msg ? msg : "";
  sqlite3_free(msg);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

// One value of a one-row query as text ("" for NULL).
inline std::string QueryText(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)) {
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// Whether a query left something behind on the program's connection: a
// statement not finalised or a transaction not ended.
inline void ExpectNothingLeftOpen() {
  const db::Connection* connection = db::ProgramConnection();
  if (!connection) return;
  EXPECT_EQ(sqlite3_next_stmt(connection->Handle(), nullptr), nullptr)
      << "a query left its statement open";
  EXPECT_NE(sqlite3_get_autocommit(connection->Handle()), 0) << "an edit left its transaction open";
}

// A freshly seeded wind.db in a temporary directory with the shared
// program's connection open on it; every test must leave no statement or
// transaction open.
class SeededDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("wind.db");
    const Status created = db::EnsureDatabaseFile(path_);
    ASSERT_TRUE(created) << created.error;
    const Status opened = db::EnsureConnectionOpen(path_);
    ASSERT_TRUE(opened) << opened.error;
  }
  void TearDown() override {
    ExpectNothingLeftOpen();
    db::CloseConnection();
  }

  TempDir dir_{"data"};
  std::string path_;
};

}  // namespace nq::test
