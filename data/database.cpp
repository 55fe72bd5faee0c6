#include "data/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <utility>

#include "core/app_directory.h"
#include "core/errno_text.h"
#include "core/file_replacement.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/seed_sql.h"

namespace nq::db {
namespace {

// ---- The queries -----------------------------------------------------------

constexpr const char kListRegions[] = "select fcity from wind";
constexpr const char kRegionsOfProvince[] = "SELECT fcity FROM wind WHERE province = ?1";
constexpr const char kAllRegionRows[] = "SELECT * FROM wind";
constexpr const char kProvinceRegionRows[] = "SELECT * FROM wind WHERE province = ?1";
constexpr const char kListProvinces[] =
    "SELECT province FROM wind WHERE province IS NOT NULL AND province <> ''"
    " GROUP BY province ORDER BY min(rowid)";
constexpr const char kRegionRows[] = "SELECT * FROM wind WHERE fcity = ?1";
constexpr const char kAllProfiles[] = "SELECT * FROM xck";
constexpr const char kProfileById[] = "SELECT * FROM xck WHERE ID = ?1";
constexpr const char kFindProfile[] =
    "SELECT * FROM xck WHERE lb = ?1 AND xl = ?2 AND dh = ?3 ORDER BY ID LIMIT 1";

// The distinct lists keep the order in which the values first appear in the
// table (the order of their first record number), not the sort order of an
// index. Categories and series repeat over many rows: those lists walk the
// distinct values through the cascade index, one seek per value, and rank
// each by its first record, so a long table costs no scan. Codes are mostly
// unique within a series: that list reads the series' index entries once.
constexpr const char kDistinctCategories[] =
    "WITH RECURSIVE v(x) AS ("
    " SELECT min(lb) FROM xck"
    " UNION ALL"
    " SELECT (SELECT min(lb) FROM xck WHERE lb > v.x) FROM v WHERE v.x IS NOT NULL)"
    " SELECT x FROM v WHERE x IS NOT NULL"
    " ORDER BY (SELECT min(ID) FROM xck WHERE lb = v.x)";
constexpr const char kDistinctSeries[] =
    "WITH RECURSIVE v(x) AS ("
    " SELECT min(xl) FROM xck WHERE lb = ?1"
    " UNION ALL"
    " SELECT (SELECT min(xl) FROM xck WHERE lb = ?1 AND xl > v.x) FROM v WHERE v.x IS NOT NULL)"
    " SELECT x FROM v WHERE x IS NOT NULL"
    " ORDER BY (SELECT min(ID) FROM xck WHERE lb = ?1 AND xl = v.x)";
constexpr const char kDistinctCodes[] =
    "SELECT dh FROM xck WHERE lb = ?1 AND xl = ?2 AND dh IS NOT NULL"
    " GROUP BY dh ORDER BY min(ID)";

// The program's database: the connection the windows and the commands
// open once and use for the rest of the process, and what opening it had
// to tell the user.
std::optional<Connection> g_program_connection;
ConnectionNotice g_connection_notice;

// Columns of a profile row: ID, lb, xl, dh, E, fa, Ix, Wx, tau, t, Ss, cz.
constexpr int kProfileColumns = static_cast<int>(kProfileColumnCount);
// A table of an older layout that could not be upgraded lacks the last,
// the material: its profiles are still read (with no material) and edited.
constexpr int kRequiredProfileColumns = kProfileColumns - 1;
// Position of the basic wind pressure in table wind.
constexpr int kPressureColumn = 2;

using Step = Statement::Step;

// The statement of sql with the parameters bound.
Result<Statement> PrepareWith(const Connection& db, const char* sql,
                              std::initializer_list<std::string_view> params) {
  Result<Statement> st = Statement::Prepare(db, sql);
  if (!st) return st;
  if (Status bound = st.value->BindAll(params); !bound) return Result<Statement>::Fail(bound);
  return st;
}

std::string ColumnCountError(const char* table, int have, int need) {
  return "表 " + std::string(table) + " 只有 " + std::to_string(have) + " 列,至少应有 " +
         std::to_string(need) + " 列";
}

// Column 0 of every row of a lookup.
Result<std::vector<std::string>> ListColumn0(const Connection& db, const char* sql,
                                             std::initializer_list<std::string_view> params) {
  Result<Statement> st = PrepareWith(db, sql, params);
  if (!st) return Result<std::vector<std::string>>::Fail(st);
  Statement& rs = *st.value;
  std::vector<std::string> out;
  for (;;) {
    const Result<Step> step = rs.Next();
    if (!step) return Result<std::vector<std::string>>::Fail(step);
    if (*step.value == Step::kEnd) break;
    out.push_back(rs.Text(0));
  }
  return Result<std::vector<std::string>>::Ok(std::move(out));
}

// Every cell of the first row of a lookup; nullopt when it has no row.
Result<std::optional<std::vector<std::string>>> FirstRow(
    const Connection& db, const char* sql, std::initializer_list<std::string_view> params,
    const char* table, int need_columns) {
  using R = std::optional<std::vector<std::string>>;
  Result<Statement> st = PrepareWith(db, sql, params);
  if (!st) return Result<R>::Fail(st);
  Statement& rs = *st.value;
  if (rs.ColumnCount() < need_columns) {
    return Result<R>::Fail(ErrorKind::kDatabase, ColumnCountError(table, rs.ColumnCount(), need_columns));
  }
  const Result<Step> step = rs.Next();
  if (!step) return Result<R>::Fail(step);
  if (*step.value == Step::kEnd) return Result<R>::Ok(std::nullopt);
  std::vector<std::string> row;
  row.reserve(static_cast<size_t>(rs.ColumnCount()));
  for (int c = 0; c < rs.ColumnCount(); ++c) row.push_back(rs.Text(c));
  return Result<R>::Ok(std::move(row));
}

// The stored names of the columns of xck that hold a profile's cells, ID
// first (only ID, lb, xl, dh and cz have fixed names; the others are
// addressed by position): 12, or 11 in a table without the material.
Result<std::vector<std::string>> ProfileColumnNames(const Connection& db) {
  using R = std::vector<std::string>;
  Result<Statement> st = Statement::Prepare(db, kAllProfiles);
  if (!st) return Result<R>::Fail(st);
  const Statement& rs = *st.value;
  if (rs.ColumnCount() < kRequiredProfileColumns) {
    return Result<R>::Fail(ErrorKind::kDatabase, ColumnCountError("xck", rs.ColumnCount(), kRequiredProfileColumns));
  }
  R names;
  const int count = std::min(rs.ColumnCount(), kProfileColumns);
  for (int c = 0; c < count; ++c) names.push_back(rs.ColumnName(c));
  return Result<R>::Ok(std::move(names));
}

Status RequireRecordNumber(std::string_view id) {
  if (id.empty()) return Status::Fail(ErrorKind::kDatabase, "没有选定型材记录(记录号为空),请先选择材料代号");
  return Status::Ok();
}

std::string NoSuchRecord(std::string_view id) {
  return "记录号为 " + std::string(id) + " 的型材记录不存在(可能已被删除)";
}

// Runs one edit statement in its own transaction; `expect_row` makes a
// statement that changes no row a failure.
Status RunEdit(const Connection& db, const std::string& sql,
               const std::vector<std::string_view>& params, std::string_view id_for_message,
               bool expect_row) {
  Result<Transaction> edit = Transaction::Begin(db);
  if (!edit) return Status::Fail(edit);
  Result<Statement> st = Statement::Prepare(db, sql.c_str());
  if (!st) return Status::Fail(st);
  if (Status bound = st.value->BindAll(params); !bound) return bound;
  if (Status ran = st.value->RunToEnd(); !ran) return ran;
  if (expect_row && st.value->Changes() == 0) {
    return Status::Fail(ErrorKind::kDatabase, NoSuchRecord(id_for_message));
  }
  return edit.value->Commit();
}

// A name beside `path` that no other file has.
std::string TemporarySibling(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Creates the tables and the shipped rows in the empty file `temp`;
// messages name the file it becomes, `path`.
Status SeedFile(const std::string& temp, const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSeedSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      if (const Status seeded = SeedStations(db); !seeded) {
        sqlite3_close_v2(db);
        return Status::Fail(ErrorKind::kDatabase, "无法建立数据库文件 " + path + ": " + seeded.error);
      }
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Write-ahead log: an edit commits without waiting for the disk at
    // every step, and a crash still leaves the tables as before or after.
    if (rc == SQLITE_OK) {
      rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    }
  }
  if (rc != SQLITE_OK) {
    std::string reason = DescribeError(db, rc);
    sqlite3_close_v2(db);
    return Status::Fail(ErrorKind::kDatabase, "无法建立数据库文件 " + path + ": " + reason);
  }
  rc = sqlite3_close(db);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    return Status::Fail(ErrorKind::kDatabase, "无法建立数据库文件 " + path + ": " + DescribeError(nullptr, rc));
  }
  return Status::Ok();
}

void SyncDirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

// ---- The database file and the connection -------------------------------

Status EnsureDatabaseFile(const std::string& path) {
  // The temporary file (and its journal) of a first start that was killed
  // before it could link or remove it.
  const std::filesystem::path file(path);
  const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
  RemoveStaleTemporaryFiles(folder, file.filename().string() + ".new-");
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return Status::Ok();  // never touch an existing file
  if (errno != ENOENT) {
    return Status::Fail(ErrorKind::kDatabase, "无法访问数据库文件 " + path + ": " +
                        ErrnoReason(errno, FileAction::Access));
  }
  // The failure to create it, by the errno just set.
  const auto cannot_create = [&path] {
    return Status::Fail(ErrorKind::kDatabase, "无法建立数据库文件 " + path + ": " + ErrnoReason(errno, FileAction::Access));
  };
  // Build the new database under a temporary name and link it into place
  // only when it is complete: a crash never leaves a half-seeded wind.db,
  // and a file that appeared meanwhile is not replaced.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TemporarySibling(path);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return cannot_create();
  ::close(fd);
  if (Status seeded = SeedFile(temp, path); !seeded) {
    ::unlink(temp.c_str());
    return seeded;
  }
  Status linked = Status::Ok();
  if (::link(temp.c_str(), path.c_str()) != 0) {
    if (errno == EEXIST) {
      // Another start created it first; keep that one.
    } else if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
      // A file system without hard links: rename, unless the name is taken.
      if (::lstat(path.c_str(), &st) != 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
        linked = cannot_create();
      }
    } else {
      linked = cannot_create();
    }
  }
  ::unlink(temp.c_str());
  if (linked) SyncDirectoryOf(path);
  return linked;
}

Result<OpenedDatabase> OpenDatabase(const std::string& path) {
  Result<Connection> opened = Connection::Open(path);
  if (!opened) return Result<OpenedDatabase>::Fail(opened);
  OpenedDatabase out{std::move(*opened.value), {}};
  Result<ConnectionNotice> notice = BringSchemaUpToDate(out.connection);
  if (!notice) return Result<OpenedDatabase>::Fail(notice);
  out.notice = std::move(*notice.value);
  return Result<OpenedDatabase>::Ok(std::move(out));
}

Status EnsureConnectionOpen() {
  if (g_program_connection) return Status::Ok();
  const std::string path = DatabasePath();
  if (Status created = EnsureDatabaseFile(path); !created) return created;
  return EnsureConnectionOpen(path);
}

Status EnsureConnectionOpen(const std::string& path) {
  if (g_program_connection) return Status::Ok();
  Result<OpenedDatabase> opened = OpenDatabase(path);
  if (!opened) return Status::Fail(opened);
  g_program_connection.emplace(std::move(opened.value->connection));
  g_connection_notice = std::move(opened.value->notice);
  return Status::Ok();
}

ConnectionNotice TakeConnectionNotice() { return std::exchange(g_connection_notice, {}); }

bool IsConnectionReadOnly() { return g_program_connection && g_program_connection->IsReadOnly(); }

bool IsConnectionOpen() { return g_program_connection.has_value(); }

std::string ConnectionPath() {
  return g_program_connection ? g_program_connection->Path() : std::string();
}

void CloseConnection() { g_program_connection.reset(); }

const Connection* ProgramConnection() {
  return g_program_connection ? &*g_program_connection : nullptr;
}

// ---- Lookups ----------------------------------------------------------------

Result<std::vector<std::string>> ListRegions(const Connection& db) {
  return ListColumn0(db, kListRegions, {});
}

Result<std::vector<std::string>> ListProvinces(const Connection& db) {
  return ListColumn0(db, kListProvinces, {});
}

Result<std::vector<std::string>> ListRegionsOfProvince(const Connection& db,
                                                       std::string_view province) {
  return ListColumn0(db, kRegionsOfProvince, {province});
}

namespace {

// The rows of a query over all columns of table wind; at most `limit`.
Result<std::vector<RegionRow>> RegionRows(const Connection& db, const char* sql,
                                          std::initializer_list<std::string_view> params,
                                          size_t limit) {
  using R = std::vector<RegionRow>;
  Result<Statement> st = PrepareWith(db, sql, params);
  if (!st) return Result<R>::Fail(st);
  Statement& rs = *st.value;
  if (rs.ColumnCount() <= kPressureColumn) {
    return Result<R>::Fail(ErrorKind::kDatabase, ColumnCountError("wind", rs.ColumnCount(), kPressureColumn + 1));
  }
  // The named columns by name; the 50-year pressure by position.
  int region = -1, province = -1, w10 = -1, w100 = -1;
  for (int c = 0; c < rs.ColumnCount(); ++c) {
    std::string name = rs.ColumnName(c);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    int* slot = name == "fcity" ? &region : name == "province" ? &province
                : name == "w10" ? &w10 : name == "w100" ? &w100 : nullptr;
    if (slot && *slot < 0) *slot = c;
  }
  auto cell = [&rs](int c) { return c < 0 ? std::string() : rs.Text(c); };
  R rows;
  while (rows.size() < limit) {
    const Result<Step> step = rs.Next();
    if (!step) return Result<R>::Fail(step);
    if (*step.value == Step::kEnd) break;
    rows.push_back({cell(region), cell(province), cell(w10), rs.Text(kPressureColumn), cell(w100)});
  }
  return Result<R>::Ok(std::move(rows));
}

}  // namespace

Result<std::vector<RegionRow>> ListRegionRows(const Connection& db,
                                              std::optional<std::string_view> province) {
  if (!province) return RegionRows(db, kAllRegionRows, {}, SIZE_MAX);
  return RegionRows(db, kProvinceRegionRows, {*province}, SIZE_MAX);
}

Result<std::optional<RegionRow>> FindRegion(const Connection& db, std::string_view region) {
  using R = std::optional<RegionRow>;
  auto rows = RegionRows(db, kRegionRows, {region}, 1);
  if (!rows) return Result<R>::Fail(rows);
  if (rows.value->empty()) return Result<R>::Ok(std::nullopt);
  return Result<R>::Ok(std::move(rows.value->front()));
}

Result<std::optional<std::string>> RegionPressure(const Connection& db, std::string_view region) {
  using R = std::optional<std::string>;
  auto row = FirstRow(db, kRegionRows, {region}, "wind", kPressureColumn + 1);
  if (!row) return Result<R>::Fail(row);
  if (!*row.value) return Result<R>::Ok(std::nullopt);
  return Result<R>::Ok((**row.value)[kPressureColumn]);
}

Result<Table> SelectAllProfiles(const Connection& db) {
  Result<Statement> st = Statement::Prepare(db, kAllProfiles);
  if (!st) return Result<Table>::Fail(st);
  Statement& rs = *st.value;
  const int n = rs.ColumnCount();
  if (n < kRequiredProfileColumns) {
    return Result<Table>::Fail(ErrorKind::kDatabase, ColumnCountError("xck", n, kRequiredProfileColumns));
  }
  Table table;
  table.columns.reserve(static_cast<size_t>(n));
  for (int c = 0; c < n; ++c) table.columns.push_back(rs.ColumnName(c));
  for (;;) {
    const Result<Step> step = rs.Next();
    if (!step) return Result<Table>::Fail(step);
    if (*step.value == Step::kEnd) break;
    auto& row = table.rows.emplace_back();
    row.reserve(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) row.push_back(rs.Text(c));
  }
  return Result<Table>::Ok(std::move(table));
}

Result<std::optional<SectionProfile>> ProfileById(const Connection& db, std::string_view id) {
  using R = std::optional<SectionProfile>;
  auto row = FirstRow(db, kProfileById, {id}, "xck", kRequiredProfileColumns);
  if (!row) return Result<R>::Fail(row);
  if (!*row.value) return Result<R>::Ok(std::nullopt);
  return Result<R>::Ok(ProfileFromCells(**row.value));
}

Result<std::vector<std::string>> DistinctCategories(const Connection& db) {
  return ListColumn0(db, kDistinctCategories, {});
}

Result<std::vector<std::string>> DistinctSeries(const Connection& db, std::string_view category) {
  return ListColumn0(db, kDistinctSeries, {category});
}

Result<std::vector<std::string>> DistinctCodes(const Connection& db, std::string_view category,
                                               std::string_view series) {
  return ListColumn0(db, kDistinctCodes, {category, series});
}

Result<std::optional<SectionProfile>> FindProfile(const Connection& db, std::string_view category,
                                                  std::string_view series, std::string_view code) {
  using R = std::optional<SectionProfile>;
  auto row = FirstRow(db, kFindProfile, {category, series, code}, "xck", kRequiredProfileColumns);
  if (!row) return Result<R>::Fail(row);
  if (!*row.value) return Result<R>::Ok(std::nullopt);
  return Result<R>::Ok(ProfileFromCells(**row.value));
}

// ---- Edits ----------------------------------------------------------------------

namespace {
// Columns 1.. of a profile, the values of an insert or update, as many as
// the table has (names.size() - 1).
std::vector<std::string_view> EditedCells(const SectionProfile& profile, size_t columns) {
  std::vector<std::string_view> cells;
  cells.reserve(kProfileColumnCount);
  for (size_t c = kFirstEditedColumn; c < columns && c < kProfileColumnCount; ++c) cells.push_back(profile[c]);
  return cells;
}
}  // namespace

namespace {

// "INSERT INTO xck (<columns 1..>) VALUES (?1, .., ?N)"
std::string InsertSql(const std::vector<std::string>& names) {
  std::string sql = "INSERT INTO xck (";
  std::string values;
  for (size_t c = 1; c < names.size(); ++c) {
    if (c > 1) {
      sql += ", ";
      values += ", ";
    }
    sql += QuoteIdentifier(names[c]);
    values += "?" + std::to_string(c);
  }
  return sql + ") VALUES (" + values + ")";
}

// "UPDATE xck SET <column c> = ?c, .. WHERE ID = ?N+1". With
// keepStoredMaterial an empty material leaves the stored one (a file
// without the material does not clear the user's choice).
std::string UpdateSql(const std::vector<std::string>& names, bool keepStoredMaterial = false) {
  std::string sql = "UPDATE xck SET ";
  for (size_t c = 1; c < names.size(); ++c) {
    if (c > 1) sql += ", ";
    const std::string column = QuoteIdentifier(names[c]);
    const std::string value = "?" + std::to_string(c);
    if (keepStoredMaterial && c == static_cast<size_t>(ProfileColumn::Material)) {
      sql += column + " = coalesce(nullif(" + value + ", ''), " + column + ")";
    } else {
      sql += column + " = " + value;
    }
  }
  return sql + " WHERE ID = ?" + std::to_string(names.size());
}

constexpr const char kFirstIdOfName[] =
    "SELECT ID FROM xck WHERE lb = ?1 AND xl = ?2 AND dh = ?3 ORDER BY ID LIMIT 1";

// Binds `values` from parameter 1 on and runs the statement to its end.
Status RunWith(Statement& st, const std::vector<std::string_view>& values) {
  st.Rewind();
  if (Status bound = st.BindAll(values); !bound) return bound;
  return st.RunToEnd();
}

}  // namespace

Status AddProfile(const Connection& db, const SectionProfile& profile) {
  const Result<std::vector<std::string>> names = ProfileColumnNames(db);
  if (!names) return Status::Fail(names);
  return RunEdit(db, InsertSql(*names.value), EditedCells(profile, names.value->size()), {}, false);
}

Status ModifyProfile(const Connection& db, std::string_view id, const SectionProfile& profile) {
  if (Status named = RequireRecordNumber(id); !named) return named;
  const Result<std::vector<std::string>> names = ProfileColumnNames(db);
  if (!names) return Status::Fail(names);
  std::vector<std::string_view> params = EditedCells(profile, names.value->size());
  params.push_back(id);
  return RunEdit(db, UpdateSql(*names.value), params, id, true);
}

Result<ImportWrite> WriteImportedProfiles(const Connection& db, const std::vector<ImportRow>& rows,
                                          bool updateExisting) {
  return WriteImportedProfiles(db, rows, updateExisting ? ExistingProfiles::kUpdate : ExistingProfiles::kConflict);
}

Result<ImportWrite> WriteImportedProfiles(const Connection& db, const std::vector<ImportRow>& rows,
                                          ExistingProfiles existingProfiles) {
  using R = Result<ImportWrite>;
  const bool updateExisting = existingProfiles == ExistingProfiles::kUpdate;
  const Result<std::vector<std::string>> names = ProfileColumnNames(db);
  if (!names) return R::Fail(names);

  Result<Transaction> edit = Transaction::Begin(db);
  if (!edit) return R::Fail(edit);
  ImportWrite out;
  // Which rows name a profile that is there already (its first record).
  std::vector<std::string> existing(rows.size());
  {
    Result<Statement> st = Statement::Prepare(db, kFirstIdOfName);
    if (!st) return R::Fail(st);
    Statement& lookup = *st.value;
    for (size_t i = 0; i < rows.size(); ++i) {
      const SectionProfile& p = rows[i].profile;
      lookup.Rewind();
      const std::initializer_list<std::string_view> name = {p.category, p.series, p.code};
      if (Status bound = lookup.BindAll(name); !bound) return R::Fail(bound);
      const Result<Step> step = lookup.Next();
      if (!step) return R::Fail(step);
      if (*step.value == Step::kRow) existing[i] = lookup.Text(0);
      if (!existing[i].empty() && existingProfiles == ExistingProfiles::kConflict) {
        out.conflicts.push_back("第 " + std::to_string(rows[i].rowNumber) + " 行: 型材“" +
                                p.category + " / " + p.series + " / " + p.code +
                                "”已在型材库中(选择“更新同名型材”可用文件中的数值更新它)");
      }
    }
  }
  // With a conflict nothing is written (the transaction rolls back).
  if (!out.conflicts.empty()) return R::Ok(std::move(out));

  // A failure of one row's write names the row.
  const auto row_failed = [](const ImportRow& row, const Status& written) {
    return R::Fail(ErrorKind::kDatabase,
                   "第 " + std::to_string(row.rowNumber) + " 行: " + written.error);
  };
  const size_t columns = names.value->size();
  // New profiles appended in the file's order, then the updates.
  {
    Result<Statement> insert = Statement::Prepare(db, InsertSql(*names.value).c_str());
    if (!insert) return R::Fail(insert);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (!existing[i].empty()) continue;
      if (Status written = RunWith(*insert.value, EditedCells(rows[i].profile, columns));
          !written) {
        return row_failed(rows[i], written);
      }
      ++out.added;
    }
  }
  {
    Result<Statement> update = Statement::Prepare(db, UpdateSql(*names.value, true).c_str());
    if (!update) return R::Fail(update);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (existing[i].empty()) continue;
      if (!updateExisting) {
        ++out.skipped;
        continue;
      }
      std::vector<std::string_view> params = EditedCells(rows[i].profile, columns);
      params.push_back(existing[i]);
      if (Status written = RunWith(*update.value, params); !written) {
        return row_failed(rows[i], written);
      }
      ++out.updated;
    }
  }
  if (Status committed = edit.value->Commit(); !committed) return R::Fail(committed);
  return R::Ok(std::move(out));
}

Status DeleteProfile(const Connection& db, std::string_view id) {
  if (Status named = RequireRecordNumber(id); !named) return named;
  return RunEdit(db, "DELETE FROM xck WHERE ID = ?1", {id}, id, true);
}

// ---- The same on the program's connection ------------------------------------

namespace {

// f on the program's connection, or the failure that it is not open.
template <class F>
auto OnProgramConnection(F&& f) -> decltype(f(std::declval<const Connection&>())) {
  using R = decltype(f(std::declval<const Connection&>()));
  if (!g_program_connection) return R::Fail(ErrorKind::kDatabase, "数据库连接尚未打开");
  return f(*g_program_connection);
}

}  // namespace

Result<std::vector<std::string>> ListRegions() {
  return OnProgramConnection([](const Connection& db) { return ListRegions(db); });
}
Result<std::vector<std::string>> ListProvinces() {
  return OnProgramConnection([](const Connection& db) { return ListProvinces(db); });
}
Result<std::vector<std::string>> ListRegionsOfProvince(std::string_view province) {
  return OnProgramConnection(
      [&](const Connection& db) { return ListRegionsOfProvince(db, province); });
}
Result<std::vector<RegionRow>> ListRegionRows(std::optional<std::string_view> province) {
  return OnProgramConnection([&](const Connection& db) { return ListRegionRows(db, province); });
}
Result<std::optional<RegionRow>> FindRegion(std::string_view region) {
  return OnProgramConnection([&](const Connection& db) { return FindRegion(db, region); });
}
Result<std::optional<std::string>> RegionPressure(std::string_view region) {
  return OnProgramConnection([&](const Connection& db) { return RegionPressure(db, region); });
}
Result<Table> SelectAllProfiles() {
  return OnProgramConnection([](const Connection& db) { return SelectAllProfiles(db); });
}
Result<std::optional<SectionProfile>> ProfileById(std::string_view id) {
  return OnProgramConnection([&](const Connection& db) { return ProfileById(db, id); });
}
Result<std::vector<std::string>> DistinctCategories() {
  return OnProgramConnection([](const Connection& db) { return DistinctCategories(db); });
}
Result<std::vector<std::string>> DistinctSeries(std::string_view category) {
  return OnProgramConnection([&](const Connection& db) { return DistinctSeries(db, category); });
}
Result<std::vector<std::string>> DistinctCodes(std::string_view category, std::string_view series) {
  return OnProgramConnection([&](const Connection& db) { return DistinctCodes(db, category, series); });
}
Result<std::optional<SectionProfile>> FindProfile(std::string_view category, std::string_view series,
                                                  std::string_view code) {
  return OnProgramConnection([&](const Connection& db) { return FindProfile(db, category, series, code); });
}
Status AddProfile(const SectionProfile& profile) {
  return OnProgramConnection([&](const Connection& db) { return AddProfile(db, profile); });
}
Status ModifyProfile(std::string_view id, const SectionProfile& profile) {
  return OnProgramConnection([&](const Connection& db) { return ModifyProfile(db, id, profile); });
}
Status DeleteProfile(std::string_view id) {
  return OnProgramConnection([&](const Connection& db) { return DeleteProfile(db, id); });
}
Result<ImportWrite> WriteImportedProfiles(const std::vector<ImportRow>& rows, bool updateExisting) {
  return OnProgramConnection(
      [&](const Connection& db) { return WriteImportedProfiles(db, rows, updateExisting); });
}

Result<ImportWrite> WriteImportedProfiles(const std::vector<ImportRow>& rows, ExistingProfiles existing) {
  return OnProgramConnection(
      [&](const Connection& db) { return WriteImportedProfiles(db, rows, existing); });
}

}  // namespace nq::db
