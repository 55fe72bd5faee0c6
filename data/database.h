// The region and profile database (SQLite file wind.db in the application
// directory): opening it, and every query of the program as one named
// function. Each query runs on the connection it is given (its statement
// lives for that query alone), or on the program's connection, the one the
// windows and the commands open once for the process. Every value travels
// as text and as a bound parameter. Failures come back as Chinese messages;
// nothing here ends the program or "repairs" a user's file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "core/section_profile.h"
#include "data/connection.h"

namespace nq::db {

// A query result or the reason it failed (a Chinese message): the one
// result type of core/result.h.
using nq::Result;

// Creates and seeds the database file when it does not exist yet (never
// touches an existing one). Fails with a message.
Status EnsureDatabaseFile(const std::string& path);

// An existing database file opened for the caller, brought up to this
// program's layout (an older file upgraded, a newer one opened read-only),
// with what that had to tell the user.
struct OpenedDatabase {
  Connection connection;
  ConnectionNotice notice;
};
// Never creates the file: a missing one is a failure. Checks that it is a
// readable database and fails with a message when it is not.
Result<OpenedDatabase> OpenDatabase(const std::string& path);

// Opens the program's connection on `path` unless it is already open (it
// then stays open for the process). Default path: DatabasePath() of the
// application directory, created and seeded on first use. An explicit path
// is never created, as with OpenDatabase.
Status EnsureConnectionOpen();
Status EnsureConnectionOpen(const std::string& path);
bool IsConnectionOpen();
// What opening the program's connection had to tell the user, once.
ConnectionNotice TakeConnectionNotice();
bool IsConnectionReadOnly();
// The database file of the program's connection ("" when it is closed).
std::string ConnectionPath();
// Closes the program's connection (tests, and a switch of database file).
void CloseConnection();
// The program's connection; null while it is closed.
const Connection* ProgramConnection();

// Each query below comes twice: on the connection given, and on the
// program's connection (failing while that is not open).

// A whole table as texts: column names and rows, in database order.
struct Table {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

// "select fcity from wind"
Result<std::vector<std::string>> ListRegions(const Connection& db);
Result<std::vector<std::string>> ListRegions();

// One row of table wind as texts: the name, the province, and the basic
// wind pressures in N/m^2 of the return periods 10, 50 (the third column)
// and 100 years. A value that is empty, or whose column the table lacks,
// is "".
struct RegionRow {
  std::string region;
  std::string province;
  std::string w10;
  std::string w50;
  std::string w100;
};
// The names of one province's regions, in database order.
Result<std::vector<std::string>> ListRegionsOfProvince(const Connection& db,
                                                       std::string_view province);
Result<std::vector<std::string>> ListRegionsOfProvince(std::string_view province);
// The provinces, each once, in the order of their first region.
Result<std::vector<std::string>> ListProvinces(const Connection& db);
Result<std::vector<std::string>> ListProvinces();
// The rows of one province (every row for nullopt), in database order.
Result<std::vector<RegionRow>> ListRegionRows(const Connection& db,
                                              std::optional<std::string_view> province);
Result<std::vector<RegionRow>> ListRegionRows(std::optional<std::string_view> province);
// The first row of that name; nullopt when there is none.
Result<std::optional<RegionRow>> FindRegion(const Connection& db, std::string_view region);
Result<std::optional<RegionRow>> FindRegion(std::string_view region);
// Column 2 of the first wind row whose fcity equals the region; an empty
// value when no row matches.
Result<std::optional<std::string>> RegionPressure(const Connection& db, std::string_view region);
Result<std::optional<std::string>> RegionPressure(std::string_view region);
// "SELECT * FROM xck", the member window's grid snapshot.
Result<Table> SelectAllProfiles(const Connection& db);
Result<Table> SelectAllProfiles();
// One profile row by ID, all eleven cells (the command line's --profile-id).
Result<std::optional<SectionProfile>> ProfileById(const Connection& db, std::string_view id);
Result<std::optional<SectionProfile>> ProfileById(std::string_view id);
// The distinct categories ("SELECT distinct lb FROM xck") and the two
// cascade lists: each value once, in the order of its first appearance in
// the table (record-number order), never sorted.
Result<std::vector<std::string>> DistinctCategories(const Connection& db);
Result<std::vector<std::string>> DistinctCategories();
Result<std::vector<std::string>> DistinctSeries(const Connection& db, std::string_view category);
Result<std::vector<std::string>> DistinctSeries(std::string_view category);
Result<std::vector<std::string>> DistinctCodes(const Connection& db, std::string_view category,
                                               std::string_view series);
Result<std::vector<std::string>> DistinctCodes(std::string_view category, std::string_view series);
// First row whose lb, xl, dh match; nullopt when none does.
Result<std::optional<SectionProfile>> FindProfile(const Connection& db, std::string_view category,
                                                  std::string_view series, std::string_view code);
Result<std::optional<SectionProfile>> FindProfile(std::string_view category, std::string_view series,
                                                 std::string_view code);
// The editor's edits, each in one transaction. On failure the table is left
// as it was and the message is the database's description in Chinese (for a
// number column refusing a text, e.g. "弹性模量必须是数字"). Modify and
// Delete of an ID that names no row fail. Add and Modify write columns 1..10
// of the profile (its own id is not read).
Status AddProfile(const Connection& db, const SectionProfile& profile);
Status AddProfile(const SectionProfile& profile);
Status ModifyProfile(const Connection& db, std::string_view id, const SectionProfile& profile);
Status ModifyProfile(std::string_view id, const SectionProfile& profile);
Status DeleteProfile(const Connection& db, std::string_view id);
Status DeleteProfile(std::string_view id);

// A profile read from a file, with its row number there for the messages.
struct ImportRow {
  size_t rowNumber = 0;
  SectionProfile profile;
};
// What an import wrote: the profiles added and updated, or the conflicts
// that kept it from writing anything.
struct ImportWrite {
  size_t added = 0;
  size_t updated = 0;
  size_t skipped = 0;  // profiles of the table left as they are
  std::vector<std::string> conflicts;
};
// What an import does with a profile the table holds already (the same
// category, series and code): refuse the import (a conflict), update the
// table's values, or leave the table's and import the rest.
enum class ExistingProfiles { kConflict, kUpdate, kSkip };
// Writes imported profiles in one transaction: a profile whose category,
// series and code are not in the table is appended (in the order given);
// one that is updates the first row of that name when updateExisting is
// set, and is otherwise a conflict, one message each. With any conflict
// nothing is written (added and updated are 0); on a failure nothing is
// written either.
Result<ImportWrite> WriteImportedProfiles(const Connection& db, const std::vector<ImportRow>& rows,
                                          ExistingProfiles existing);
Result<ImportWrite> WriteImportedProfiles(const std::vector<ImportRow>& rows, ExistingProfiles existing);
// updateExisting: kUpdate, else kConflict.
Result<ImportWrite> WriteImportedProfiles(const Connection& db, const std::vector<ImportRow>& rows,
                                          bool updateExisting);
Result<ImportWrite> WriteImportedProfiles(const std::vector<ImportRow>& rows, bool updateExisting);

}  // namespace nq::db
