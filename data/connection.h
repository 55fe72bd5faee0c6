// An open database file and the statements and transactions run on it.
// Internal to data/: the rest of the program uses the query functions of
// database.h. Whoever opens a Connection holds it; a Statement lives for
// one query, a Transaction for one edit, and each cleans up after itself
// when it goes out of scope (also on an early return of an error path).
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nq::db {

// What opening a database had to tell the user: the upgrade of an older
// file, or (a warning) why that failed or that a newer one is open
// read-only. Empty text when there is nothing to say.
struct ConnectionNotice {
  std::string text;
  bool warning = false;
};

// One sqlite3 handle, closed with the object.
class Connection {
 public:
  // Opens an existing database file for reading and writing, or only for
  // reading (never creates one, never changes it) and checks that it is a
  // readable database; fails with the Chinese message why not. Every
  // commit waits for the disk (synchronous = FULL).
  static Result<Connection> Open(const std::string& path, bool readOnly = false);

  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  sqlite3* Handle() const { return db_; }
  const std::string& Path() const { return path_; }
  bool IsReadOnly() const { return read_only_; }

 private:
  Connection(sqlite3* db, std::string path, bool readOnly);
  sqlite3* db_ = nullptr;
  std::string path_;
  bool read_only_ = false;
};

// One prepared statement, finalised with the object.
class Statement {
 public:
  enum class Step { kRow, kEnd };

  static Result<Statement> Prepare(const Connection& connection, const char* sql);

  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Makes the statement ready to run again with new parameters.
  void Rewind();
  // Binds text parameter `index` (1-based); the database converts it.
  Status BindText(int index, std::string_view text);
  // Binds `values` from parameter 1 on.
  template <class Values>
  Status BindAll(const Values& values) {
    int index = 1;
    for (std::string_view v : values) {
      if (Status bound = BindText(index++, v); !bound) return bound;
    }
    return Status::Ok();
  }
  // Moves to the next row of the result: a row, or its end.
  Result<Step> Next();
  // Runs the statement to its end (edits).
  Status RunToEnd();

  int ColumnCount() const;
  std::string ColumnName(int column) const;
  // The current row's cell as text: a whole number without ".0", another
  // number in at most 15 significant digits, NULL as the empty text.
  std::string Text(int column) const;
  // Rows changed by the last edit statement of the connection.
  int Changes() const;

 private:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

// One write transaction, rolled back with the object unless committed.
class Transaction {
 public:
  // IMMEDIATE: takes the write lock now, so that a locked file fails here
  // and not halfway through the edit.
  static Result<Transaction> Begin(const Connection& connection);

  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  // Makes the edit permanent. On failure the edit is rolled back when the
  // transaction goes out of scope.
  Status Commit();

 private:
  explicit Transaction(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;  // null once committed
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
