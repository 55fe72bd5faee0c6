// The one database connection of the process and the one recordset through
// which every query runs. Internal to data/: the rest of the program uses
// the query functions of database.h.
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nq::db {

// SharedConnection: one sqlite3 handle, opened once and kept for the process.
class SharedConnection {
 public:
  static bool IsOpen();
  // Opens an existing database file for reading and writing, or only for
  // reading (never creates one, never changes it) and checks that it is a
  // readable database; fails with the Chinese message why not.
  static Status Open(const std::string& path, bool readOnly = false);
  static bool IsReadOnly();
  static void Close();
  static sqlite3* Handle();
  static const std::string& Path();
};

// How a recordset is used: a lookup only reads; an edit runs inside one
// write transaction that Commit() makes permanent and that is rolled back
// when the recordset closes without it.
enum class RecordsetMode { kLookup, kEdit };

// SharedRecordset: one prepared statement at a time. Closing is tied to the
// object's lifetime, so a function that returns early (also on its error
// path) always leaves it closed and any pending edit discarded.
class SharedRecordset {
 public:
  enum class Step { kRow, kEnd };

  explicit SharedRecordset(RecordsetMode mode);
  ~SharedRecordset();
  SharedRecordset(const SharedRecordset&) = delete;
  SharedRecordset& operator=(const SharedRecordset&) = delete;

  static bool IsAnyOpen();

  // Opens the recordset on one statement over SharedConnection. In edit
  // mode this first begins the write transaction.
  Status Open(const char* sql);
  // Edit mode: replaces the statement by another one within the same
  // transaction (an edit of several statements).
  Status Prepare(const char* sql);
  // Makes the statement ready to run again with new parameters.
  void Rewind();
  // Binds text parameter `index` (1-based); the database converts it.
  Status BindText(int index, std::string_view text);
  // Moves to the next row of the result: a row, or its end.
  Result<Step> Next();
  // Runs the statement to its end (edits).
  Status RunToEnd();

  int ColumnCount() const;
  std::string ColumnName(int column) const;
  // The current row's cell as text: a whole number without ".0", another
  // number in at most 15 significant digits, NULL as the empty text.
  std::string Text(int column) const;
  // Rows changed by the last edit statement.
  int Changes() const;

  // Edit mode: makes the transaction permanent.
  Status Commit();
  // Finalises the statement, rolls back an uncommitted edit.
  void Close();

 private:
  RecordsetMode mode_;
  sqlite3_stmt* stmt_ = nullptr;
  bool open_ = false;
  bool in_transaction_ = false;
};

// "name" as an SQL identifier (in double quotes, a quote in it doubled).
std::string QuoteIdentifier(const std::string& name);

// The first column of the first row of a query as a whole number; 0 when
// the query fails or gives no row.
int QueryInt(sqlite3* db, const char* sql);

// The Chinese description of an SQLite failure with result code rc, taken
// from the connection's last error (db may be null).
std::string DescribeError(sqlite3* db, int rc);

// A number stored as REAL, as text: whole values without ".0", others in at
// most 15 significant digits ("85.5", "7.42").
std::string RealText(double value);

}  // namespace nq::db
