#include "data/schema.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <string_view>
#include <vector>

#include "core/errno_text.h"
#include "core/file_replacement.h"
#include "core/section_profile.h"
#include "data/connection.h"
#include "data/seed_sql.h"

namespace nq::db {
namespace {

constexpr const char kCreateStationSource[] =
    "CREATE TEMP TABLE station_source (fcity TEXT, w0, province, w10, w100, altitude)";
constexpr const char kDropStationSource[] = "DROP TABLE temp.station_source";
// The material column of table xck, as the shipped file declares it.
constexpr const char kMaterialColumnDeclaration[] =
    "ALTER TABLE xck ADD COLUMN cz TEXT CONSTRAINT \"材质应为铝合金、钢或其他\""
    " CHECK (cz IS NULL OR cz IN ('', '铝合金', '钢', '其他'))";

// The columns that version 1 added to table wind, with their declarations.
struct AddedColumn {
  const char* name;
  const char* declaration;
};
constexpr AddedColumn kAddedColumns[] = {
    {"province", "province TEXT"},
    {"w10",
     "w10 NUMERIC CONSTRAINT \"10年一遇风压必须是数字\""
     " CHECK (w10 IS NULL OR typeof(w10) IN ('integer', 'real'))"},
    {"w100",
     "w100 NUMERIC CONSTRAINT \"100年一遇风压必须是数字\""
     " CHECK (w100 IS NULL OR typeof(w100) IN ('integer', 'real'))"},
    {"altitude", "altitude NUMERIC"},
};

Status Exec(sqlite3* db, const std::string& sql) {
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return Status::Ok();
  return Status::Fail(ErrorKind::kDatabase, DescribeError(db, rc));
}

// Runs the statements in order up to the first that fails.
Status ExecAll(sqlite3* db, const std::vector<std::string>& statements) {
  for (const std::string& sql : statements) {
    if (Status done = Exec(db, sql); !done) return done;
  }
  return Status::Ok();
}

int UserVersion(sqlite3* db) { return QueryInt(db, "PRAGMA user_version"); }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool HasColumn(const std::vector<std::string>& columns, std::string_view name) {
  for (const std::string& c : columns) {
    if (SameName(c, name)) return true;
  }
  return false;
}


// A consistent copy of the open database at `to`, written through the
// safe file replacement. An existing `to` is kept: it is the copy of an
// earlier attempt, made from the file as it was then.
Status CopyDatabase(sqlite3* from, const std::string& to) {
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return Status::Ok();
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(from, "main", &size, 0);
  if (!bytes) {
    return Status::Fail(ErrorKind::kDatabase, "无法保存升级前的副本 " + to + ": 内存不足");
  }
  const int err = ReplaceFileContents(
      to, std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)));
  sqlite3_free(bytes);
  if (err != 0)
    return Status::Fail(ErrorKind::kDatabase,
                        "无法保存升级前的副本 " + to + ": " + FileErrorReason(err));
  return Status::Ok();
}

// The statements of the upgrade from the first layout, for a table wind
// with these columns (its third one holds the 50-year pressure).
std::vector<std::string> UpgradeStatements(const std::vector<std::string>& columns) {
  std::vector<std::string> sql = {kCreateStationSource, kStationSql};
  for (const AddedColumn& c : kAddedColumns) {
    if (!HasColumn(columns, c.name)) {
      sql.push_back(std::string("ALTER TABLE wind ADD COLUMN ") + c.declaration);
    }
  }
  const std::string w50 = "wind." + QuoteIdentifier(columns[2]);
  // Where a station is and how high: facts of the place, filled in for
  // every row of its name where they are still empty.
  sql.push_back(
      "UPDATE wind SET province = coalesce(wind.province, s.province),"
      " altitude = coalesce(wind.altitude, s.altitude)"
      " FROM station_source AS s WHERE wind.fcity = s.fcity");
  // The other return periods belong to the shipped 50-year value: a row
  // whose pressure the user changed keeps its own values alone.
  sql.push_back("UPDATE wind SET w10 = s.w10, w100 = s.w100 FROM station_source AS s"
                " WHERE wind.fcity = s.fcity AND " + w50 +
                " = s.w0 AND wind.w10 IS NULL AND wind.w100 IS NULL");
  sql.push_back("INSERT INTO wind (fcity, " + QuoteIdentifier(columns[2]) +
                ", province, w10, w100, altitude)"
                " SELECT fcity, w0, province, w10, w100, altitude FROM station_source AS s"
                " WHERE NOT EXISTS (SELECT 1 FROM wind WHERE wind.fcity = s.fcity)"
                " ORDER BY s.rowid");
  sql.push_back(kDropStationSource);
  return sql;
}

// The column names of a table in their order; empty when it is missing.
std::vector<std::string> TableColumns(sqlite3* db, const char* table) {
  std::vector<std::string> names;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid", -1, &st,
                         nullptr) == SQLITE_OK &&
      sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      names.emplace_back(name ? name : "");
    }
  }
  sqlite3_finalize(st);
  return names;
}

// Version 2: table xck gains the material cz, filled in from the category
// where the category names one material beyond doubt; the others stay
// empty for the user to choose.
Status AddProfileMaterial(sqlite3* db) {
  const std::vector<std::string> columns = TableColumns(db, "xck");
  if (columns.empty()) return Status::Ok();  // no profile table to upgrade
  if (!HasColumn(columns, "cz")) {
    if (Status added = Exec(db, kMaterialColumnDeclaration); !added) return added;
  }
  std::vector<std::string> categories;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(
      db, "SELECT DISTINCT lb FROM xck WHERE lb IS NOT NULL AND (cz IS NULL OR cz = '')", -1, &st,
      nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const auto* category = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      categories.emplace_back(category ? category : "");
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return Status::Fail(ErrorKind::kDatabase, DescribeError(db, rc));
  rc = sqlite3_prepare_v2(db, "UPDATE xck SET cz = ?1 WHERE lb = ?2 AND (cz IS NULL OR cz = '')", -1,
                          &st, nullptr);
  if (rc != SQLITE_OK) return Status::Fail(ErrorKind::kDatabase, DescribeError(db, rc));
  for (const std::string& category : categories) {
    const std::string_view material = MaterialOfCategory(category);
    if (material.empty()) continue;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, material.data(), static_cast<int>(material.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, category.data(), static_cast<int>(category.size()), SQLITE_STATIC);
    rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) break;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_OK && rc != SQLITE_DONE) return Status::Fail(ErrorKind::kDatabase, DescribeError(db, rc));
  return Status::Ok();
}

// Brings a file of `version` up to this one in one transaction.
Status Upgrade(sqlite3* db, int version, const std::vector<std::string>& windColumns) {
  if (Status begun = Exec(db, "BEGIN IMMEDIATE"); !begun) return begun;
  Status upgraded = Status::Ok();
  if (version < 1) upgraded = ExecAll(db, UpgradeStatements(windColumns));
  if (upgraded && version < 2) upgraded = AddProfileMaterial(db);
  if (upgraded) upgraded = Exec(db, "PRAGMA user_version = " + std::to_string(kSchemaVersion));
  if (upgraded) upgraded = Exec(db, "COMMIT");
  if (!upgraded) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return upgraded;
}

int CountProfilesWithoutMaterial(sqlite3* db) {
  return QueryInt(db, "SELECT count(*) FROM xck WHERE cz IS NULL OR cz = ''");
}

int CountRows(sqlite3* db) { return QueryInt(db, "SELECT count(*) FROM wind"); }

}  // namespace

std::string UpgradeCopyPath(const std::string& path, int version) {
  return path + ".v" + std::to_string(version) + ".bak";
}

Status SeedStations(sqlite3* db) {
  return ExecAll(db, {kCreateStationSource, kStationSql,
                     "INSERT INTO wind (fcity, w0, province, w10, w100, altitude)"
                     " SELECT fcity, w0, province, w10, w100, altitude FROM station_source"
                     " ORDER BY rowid",
                     kDropStationSource,
                     "PRAGMA user_version = " + std::to_string(kSchemaVersion)});
}

Result<ConnectionNotice> BringSchemaUpToDate(Connection& connection) {
  using R = Result<ConnectionNotice>;
  const std::string path = connection.Path();
  sqlite3* db = connection.Handle();
  const int version = UserVersion(db);
  if (version == kSchemaVersion) return R::Ok({});

  if (version > kSchemaVersion) {
    Result<Connection> reopened = Connection::Open(path, /*readOnly=*/true);
    if (!reopened) return R::Fail(reopened);
    connection = std::move(*reopened.value);
    return R::Ok({"数据库文件 " + path + " 由较新版本的程序建立(数据库版本 " +
                      std::to_string(version) + ",本程序为版本 " + std::to_string(kSchemaVersion) +
                      "),现以只读方式打开:地区和型材可以使用,但不能修改。",
                  true});
  }

  // Only a table wind of this program's make is upgraded: one with the
  // region names and a third column for the pressure.
  const std::vector<std::string> columns = TableColumns(db, "wind");
  if (version < 1 && (columns.size() < 3 || !HasColumn(columns, "fcity"))) return R::Ok({});

  const std::string copy = UpgradeCopyPath(path, version);
  const int before = CountRows(db);
  Status upgraded = CopyDatabase(db, copy);
  if (upgraded) upgraded = Upgrade(db, version, columns);
  if (!upgraded) {
    return R::Ok({"数据库文件 " + path + " 未能升级到新版本:" + upgraded.error + "。文件保持原样;" +
                      (version < 1 ? "各地区的省份和10年、100年一遇风压、" : "") +
                      "型材的材质暂不可用。",
                  true});
  }
  std::string done = "数据库文件已升级到新版本:";
  if (version < 1) {
    done += "各地区增加了省份和10年、100年一遇风压,新增 " + std::to_string(CountRows(db) - before) +
            " 个气象台站;您添加或修改过的地区保持不变。";
  }
  done += "型材增加了“材质”,由材料类别能确定的已填入";
  if (const int open = CountProfilesWithoutMaterial(db); open > 0) {
    done += ",其余 " + std::to_string(open) +
            " 个型材请在型材编辑中选择(按JGJ 102-2003 幕墙规则校核挠度时需要)";
  }
  return R::Ok({done + "。升级前的文件保存为 " + copy + "。", false});
}

}  // namespace nq::db
