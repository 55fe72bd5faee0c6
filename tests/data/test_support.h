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
#include "data/shared_connection.h"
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

// A freshly seeded wind.db in a temporary directory with the shared
// connection open on it; every test must leave the recordset closed.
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
    EXPECT_FALSE(db::SharedRecordset::IsAnyOpen()) << "a function left the recordset open";
    db::CloseConnection();
  }

  TempDir dir_{"data"};
  std::string path_;
};

}  // namespace nq::test
