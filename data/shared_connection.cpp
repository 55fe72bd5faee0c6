#include "data/shared_connection.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/errno_text.h"

namespace nq::db {
namespace {

// How long a write waits for another program's lock before it gives up.
constexpr int kBusyTimeoutMs = 1000;

sqlite3* g_connection = nullptr;
std::string g_path;
bool g_read_only = false;
bool g_recordset_open = false;

bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool HasNonAscii(const std::string& s) {
  for (unsigned char c : s) {
    if (c >= 0x80) return true;
  }
  return false;
}

std::string DescribeSchemaError(const std::string& msg) {
  static constexpr std::string_view kNoTable = "no such table: ";
  static constexpr std::string_view kNoColumn = "no such column: ";
  static constexpr std::string_view kTable = "table ";
  static constexpr std::string_view kNoColumnNamed = " has no column named ";
  if (StartsWith(msg, kNoTable)) return "数据库中没有表 " + msg.substr(kNoTable.size());
  if (StartsWith(msg, kNoColumn)) return "数据库表中没有列 " + msg.substr(kNoColumn.size());
  if (StartsWith(msg, kTable)) {
    auto at = msg.find(kNoColumnNamed);
    if (at != std::string::npos) {
      return "表 " + msg.substr(kTable.size(), at - kTable.size()) + " 中没有列 " +
             msg.substr(at + kNoColumnNamed.size());
    }
  }
  return "数据库操作失败(" + msg + ")";
}


}  // namespace

std::string RealText(double value) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (!std::isfinite(value)) return value != value ? "nan" : value > 0 ? "inf" : "-inf";
  const double magnitude = std::fabs(value);
  if (magnitude < 1e15 && value == std::floor(value)) {
    return std::to_string(static_cast<std::int64_t>(value));
  }
  // Fast path for the usual short decimals (85.5, 7.42): the fewest
  // decimals k for which m / 10^k gives back exactly this double. That
  // decimal is the value rounded to 15 significant digits, so the text is
  // the one the general rule below would give.
  if (magnitude >= 1e-4 && magnitude < 1e15) {
    for (int k = 1; k < 16; ++k) {
      const double scaled = value * kPow10[k];
      if (std::fabs(scaled) >= 1e15) break;
      const double m = std::nearbyint(scaled);
      if (m / kPow10[k] != value) continue;
      const std::int64_t whole = static_cast<std::int64_t>(m);
      std::string digits = std::to_string(whole < 0 ? -whole : whole);
      std::string out = whole < 0 ? "-" : "";
      const size_t decimals = static_cast<size_t>(k);
      if (digits.size() <= decimals) {
        out += "0.";
        out.append(decimals - digits.size(), '0');
        out += digits;
      } else {
        out.append(digits, 0, digits.size() - decimals);
        out += '.';
        out.append(digits, digits.size() - decimals, decimals);
      }
      return out;
    }
  }
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  return std::string(buf, res.ptr);
}

std::string QuoteIdentifier(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + '"';
}

int QueryInt(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  int value = 0;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    value = sqlite3_column_int(st, 0);
  }
  sqlite3_finalize(st);
  return value;
}

std::string DescribeError(sqlite3* db, int rc) {
  const int code = db ? sqlite3_extended_errcode(db) : rc;
  const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  switch (code) {
    case SQLITE_CONSTRAINT_CHECK: {
      // "CHECK constraint failed: <name>"; the constraints of the shipped
      // schema are named by the message itself.
      static constexpr std::string_view kPrefix = "CHECK constraint failed: ";
      std::string name = StartsWith(msg, kPrefix) ? msg.substr(kPrefix.size()) : msg;
      if (HasNonAscii(name)) return name;
      return "数据不符合表的约束条件(" + name + ")";
    }
    case SQLITE_CONSTRAINT_NOTNULL: {
      static constexpr std::string_view kPrefix = "NOT NULL constraint failed: ";
      std::string column = StartsWith(msg, kPrefix) ? msg.substr(kPrefix.size()) : msg;
      return "列 " + column + " 不能为空";
    }
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return "记录重复,与已有记录冲突(" + msg + ")";
    default:
      break;
  }
  switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
      return "数据不符合表的约束条件(" + msg + ")";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "数据库文件正被其他程序使用(已锁定),请稍后再试";
    case SQLITE_READONLY:
      return "数据库文件是只读的,不能修改";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "数据库文件已损坏或不是数据库文件";
    case SQLITE_CANTOPEN:
      return "无法打开数据库文件";
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "没有访问数据库文件的权限";
    case SQLITE_FULL:
      return "磁盘已满,无法写入数据库";
    case SQLITE_IOERR:
      return "读写数据库文件时出错";
    case SQLITE_NOMEM:
      return "内存不足,无法完成数据库操作";
    case SQLITE_TOOBIG:
      return "数据太长,数据库无法保存";
    case SQLITE_MISMATCH:
      return "数据类型不符";
    case SQLITE_ERROR:
      return DescribeSchemaError(msg);
    default:
      return "数据库操作失败(" + msg + ")";
  }
}

// ---- SharedConnection ----------------------------------------------------

bool SharedConnection::IsOpen() { return g_connection != nullptr; }

sqlite3* SharedConnection::Handle() { return g_connection; }

const std::string& SharedConnection::Path() { return g_path; }

bool SharedConnection::IsReadOnly() { return g_connection && g_read_only; }

Status SharedConnection::Open(const std::string& path, bool readOnly) {
  if (g_connection) return Status::Ok();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return Status::Fail(ErrorKind::kDatabase, "数据库文件不存在: " + path);
    return Status::Fail(ErrorKind::kDatabase, "无法访问数据库文件 " + path + ": " + ErrnoReason(errno, FileAction::Access));
  }
  if (S_ISDIR(st.st_mode)) {
    return Status::Fail(ErrorKind::kDatabase, "数据库文件路径是一个文件夹: " + path);
  }
  // A FIFO or device would block the first read (or never end).
  if (!S_ISREG(st.st_mode)) {
    return Status::Fail("无法访问数据库文件 " + path + ": " +
                        ErrnoReason(kErrNotRegularFile, FileAction::Access));
  }
  sqlite3* db = nullptr;
  // Read-write on an existing file only: never create, never convert. The
  // connection is used by one thread only, so it needs no mutex.
  int rc = sqlite3_open_v2(path.c_str(), &db,
                           (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                               SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    std::string text = DescribeError(db, rc);
    sqlite3_close_v2(db);
    return Status::Fail(ErrorKind::kDatabase, text + ": " + path);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Opening is lazy; reading the schema proves the file is a database.
  sqlite3_stmt* probe = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(probe);
    if (rc == SQLITE_ROW) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) {
    std::string text = DescribeError(db, rc);
    sqlite3_finalize(probe);
    sqlite3_close_v2(db);
    return Status::Fail(ErrorKind::kDatabase, text + ": " + path);
  }
  sqlite3_finalize(probe);
  // Every commit waits for the disk: an edit the editor has confirmed
  // survives a power cut, not only a killed process (in write-ahead-log
  // mode, the one the program creates, NORMAL would lose the last commits).
  sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
  g_connection = db;
  g_path = path;
  g_read_only = readOnly;
  return Status::Ok();
}

void SharedConnection::Close() {
  if (!g_connection) return;
  sqlite3_close_v2(g_connection);
  g_connection = nullptr;
  g_path.clear();
}

// ---- SharedRecordset -----------------------------------------------------

SharedRecordset::SharedRecordset(RecordsetMode mode) : mode_(mode) {}

SharedRecordset::~SharedRecordset() { Close(); }

bool SharedRecordset::IsAnyOpen() { return g_recordset_open; }

Status SharedRecordset::Open(const char* sql) {
  if (open_) Close();
  sqlite3* db = g_connection;
  if (!db) return Status::Fail(ErrorKind::kDatabase, "数据库连接尚未打开");
  if (g_recordset_open) return Status::Fail(ErrorKind::kDatabase, "数据库记录集正被另一操作使用");
  g_recordset_open = true;
  open_ = true;
  if (mode_ == RecordsetMode::kEdit) {
    // IMMEDIATE: take the write lock now, so a locked file fails here and
    // not halfway through the edit.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      Status failed = Status::Fail(ErrorKind::kDatabase, DescribeError(db, rc));
      Close();
      return failed;
    }
    in_transaction_ = true;
  }
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  if (rc != SQLITE_OK) {
    Status failed = Status::Fail(ErrorKind::kDatabase, DescribeError(db, rc));
    Close();
    return failed;
  }
  return Status::Ok();
}

Status SharedRecordset::Prepare(const char* sql) {
  if (!open_ || !in_transaction_) return Status::Fail(ErrorKind::kDatabase, "数据库记录集没有打开");
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  const int rc = sqlite3_prepare_v2(g_connection, sql, -1, &stmt_, nullptr);
  if (rc != SQLITE_OK) return Status::Fail(ErrorKind::kDatabase, DescribeError(g_connection, rc));
  return Status::Ok();
}

void SharedRecordset::Rewind() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Status SharedRecordset::BindText(int index, std::string_view text) {
  int rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) return Status::Fail(ErrorKind::kDatabase, DescribeError(g_connection, rc));
  return Status::Ok();
}

Result<SharedRecordset::Step> SharedRecordset::Next() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return Result<Step>::Ok(Step::kRow);
  if (rc == SQLITE_DONE) return Result<Step>::Ok(Step::kEnd);
  return Result<Step>::Fail(ErrorKind::kDatabase, DescribeError(g_connection, rc));
}

Status SharedRecordset::RunToEnd() {
  for (;;) {
    const Result<Step> step = Next();
    if (!step) return Status::Fail(step);
    if (*step.value == Step::kEnd) return Status::Ok();
  }
}

int SharedRecordset::ColumnCount() const { return sqlite3_column_count(stmt_); }

std::string SharedRecordset::ColumnName(int column) const {
  const char* name = sqlite3_column_name(stmt_, column);
  return name ? name : "";
}

std::string SharedRecordset::Text(int column) const {
  sqlite3_value* v = sqlite3_column_value(stmt_, column);
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
      return RealText(sqlite3_value_double(v));
    case SQLITE_NULL:
      return {};
    default: {
      const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
      int n = sqlite3_value_bytes(v);
      return p ? std::string(p, static_cast<size_t>(n)) : std::string();
    }
  }
}

int SharedRecordset::Changes() const { return g_connection ? sqlite3_changes(g_connection) : 0; }

Status SharedRecordset::Commit() {
  if (!in_transaction_) return Status::Ok();
  if (stmt_) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  int rc = sqlite3_exec(g_connection, "COMMIT", nullptr, nullptr, nullptr);
  // On failure Close() rolls the transaction back.
  if (rc != SQLITE_OK) return Status::Fail(ErrorKind::kDatabase, DescribeError(g_connection, rc));
  in_transaction_ = false;
  return Status::Ok();
}

void SharedRecordset::Close() {
  if (stmt_) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  if (in_transaction_) {
    if (g_connection && !sqlite3_get_autocommit(g_connection)) {
      sqlite3_exec(g_connection, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    in_transaction_ = false;
  }
  if (open_) {
    open_ = false;
    g_recordset_open = false;
  }
}

}  // namespace nq::db
