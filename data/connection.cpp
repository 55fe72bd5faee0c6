#include "data/connection.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/errno_text.h"

namespace nq::db {
namespace {

// How long a write waits for another program's lock before it gives up.
constexpr int kBusyTimeoutMs = 1000;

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
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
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

// ---- Connection ------------------------------------------------------------

Connection::Connection(sqlite3* db, std::string path, bool readOnly)
    : db_(db), path_(std::move(path)), read_only_(readOnly) {}

Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      path_(std::move(other.path_)),
      read_only_(other.read_only_) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    if (db_) sqlite3_close_v2(db_);
    db_ = std::exchange(other.db_, nullptr);
    path_ = std::move(other.path_);
    read_only_ = other.read_only_;
  }
  return *this;
}

Connection::~Connection() {
  if (db_) sqlite3_close_v2(db_);
}

Result<Connection> Connection::Open(const std::string& path, bool readOnly) {
  using R = Result<Connection>;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return R::Fail(ErrorKind::kDatabase, "数据库文件不存在: " + path);
    return R::Fail(ErrorKind::kDatabase,
                   "无法访问数据库文件 " + path + ": " + ErrnoReason(errno, FileAction::Access));
  }
  if (S_ISDIR(st.st_mode)) {
    return R::Fail(ErrorKind::kDatabase, "数据库文件路径是一个文件夹: " + path);
  }
  // A FIFO or device would block the first read (or never end).
  if (!S_ISREG(st.st_mode)) {
    return R::Fail(ErrorKind::kDatabase, "无法访问数据库文件 " + path + ": " +
                                             ErrnoReason(kErrNotRegularFile, FileAction::Access));
  }
  sqlite3* db = nullptr;
  // Read-write on an existing file only: never create, never convert. A
  // connection is used by one thread at a time, so it needs no mutex.
  int rc = sqlite3_open_v2(
      path.c_str(), &db,
      (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string text = DescribeError(db, rc);
    sqlite3_close_v2(db);
    return R::Fail(ErrorKind::kDatabase, text + ": " + path);
  }
  // From here on the handle is closed with the object on every path.
  Connection connection(db, path, readOnly);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Opening is lazy; reading the schema proves the file is a database.
  {
    Result<Statement> probe = Statement::Prepare(connection, "SELECT count(*) FROM sqlite_master");
    if (!probe) return R::Fail(ErrorKind::kDatabase, probe.error + ": " + path);
    if (const Result<Statement::Step> step = probe.value->Next(); !step) {
      return R::Fail(ErrorKind::kDatabase, step.error + ": " + path);
    }
  }
  // Every commit waits for the disk: an edit the editor has confirmed
  // survives a power cut, not only a killed process (in write-ahead-log
  // mode, the one the program creates, NORMAL would lose the last commits).
  sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
  return R::Ok(std::move(connection));
}

// ---- Statement -------------------------------------------------------------

Result<Statement> Statement::Prepare(const Connection& connection, const char* sql) {
  sqlite3* db = connection.Handle();
  if (!db) return Result<Statement>::Fail(ErrorKind::kDatabase, "数据库连接尚未打开");
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return Result<Statement>::Fail(ErrorKind::kDatabase, DescribeError(db, rc));
  }
  return Result<Statement>::Ok(Statement(db, stmt));
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::Rewind() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Status Statement::BindText(int index, std::string_view text) {
  int rc =
      sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) return Status::Fail(ErrorKind::kDatabase, DescribeError(db_, rc));
  return Status::Ok();
}

Result<Statement::Step> Statement::Next() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return Result<Step>::Ok(Step::kRow);
  if (rc == SQLITE_DONE) return Result<Step>::Ok(Step::kEnd);
  return Result<Step>::Fail(ErrorKind::kDatabase, DescribeError(db_, rc));
}

Status Statement::RunToEnd() {
  for (;;) {
    const Result<Step> step = Next();
    if (!step) return Status::Fail(step);
    if (*step.value == Step::kEnd) return Status::Ok();
  }
}

int Statement::ColumnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::ColumnName(int column) const {
  const char* name = sqlite3_column_name(stmt_, column);
  return name ? name : "";
}

std::string Statement::Text(int column) const {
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

int Statement::Changes() const { return db_ ? sqlite3_changes(db_) : 0; }

// ---- Transaction -----------------------------------------------------------

Result<Transaction> Transaction::Begin(const Connection& connection) {
  sqlite3* db = connection.Handle();
  if (!db) return Result<Transaction>::Fail(ErrorKind::kDatabase, "数据库连接尚未打开");
  const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK)
    return Result<Transaction>::Fail(ErrorKind::kDatabase, DescribeError(db, rc));
  return Result<Transaction>::Ok(Transaction(db));
}

Transaction::Transaction(Transaction&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Transaction::~Transaction() {
  if (db_ && !sqlite3_get_autocommit(db_)) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

Status Transaction::Commit() {
  if (!db_) return Status::Ok();
  const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  // On failure the destructor rolls the transaction back.
  if (rc != SQLITE_OK) return Status::Fail(ErrorKind::kDatabase, DescribeError(db_, rc));
  db_ = nullptr;
  return Status::Ok();
}

}  // namespace nq::db
