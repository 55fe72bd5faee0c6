// The region and profile database (SQLite file wind.db in the application
// directory): the one shared connection, the one shared recordset, and
// every query of the program as one named function. Every value travels as
// text and as a bound parameter. Failures come back as Chinese messages;
// nothing here ends the program or "repairs" a user's file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "core/section_profile.h"

namespace nq::db {

// A query result or the reason it failed (a Chinese message): the one
// result type of core/result.h.
using nq::Result;

// Creates and seeds the database file when it does not exist yet (never
// touches an existing one). Fails with a message.
Status EnsureDatabaseFile(const std::string& path);

// Opens SharedConnection on `path` unless it is already open (it then stays
// open for the process). Default path: DatabasePath() of the application
// directory, created and seeded on first use. An explicit path is never
// created: a missing file is a failure. Either form checks that the file is
// a readable database and fails with a message when it is not.
Status EnsureConnectionOpen();
Status EnsureConnectionOpen(const std::string& path);
bool IsConnectionOpen();
// What opening the connection had to tell the user, once: the upgrade of
// an older database file, or (a warning) why it failed or that a newer one
// is open read-only. Empty text when there is nothing to say.
struct ConnectionNotice {
  std::string text;
  bool warning = false;
};
ConnectionNotice TakeConnectionNotice();
bool IsConnectionReadOnly();
// The database file of the open shared connection ("" when it is closed).
std::string ConnectionPath();
// Closes the shared connection (tests, and a switch of database file).
void CloseConnection();

// A whole table as texts: column names and rows, in database order.
struct Table {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

// "select fcity from wind"
Result<std::vector<std::string>> ListRegions();

// One row of table wind as texts: the name, the province, and the basic
// wind pressures in N/m^2 of the return periods 10, 50 (the third column)
// and 100 years. A value that is empty, or whose column the table lacks,
// is "".
struct RegionRow {
  std::string fcity;
  std::string province;
  std::string w10;
  std::string w50;
  std::string w100;
};
// The names of one province's regions, in database order.
Result<std::vector<std::string>> ListRegionsOfProvince(std::string_view province);
// The provinces, each once, in the order of their first region.
Result<std::vector<std::string>> ListProvinces();
// The rows of one province (every row for nullopt), in database order.
Result<std::vector<RegionRow>> ListRegionRows(std::optional<std::string_view> province);
// The first row of that name; nullopt when there is none.
Result<std::optional<RegionRow>> FindRegion(std::string_view fcity);
// Column 2 of the first wind row whose fcity equals the region; an empty
// value when no row matches.
Result<std::optional<std::string>> RegionPressure(std::string_view fcity);
// "SELECT * FROM xck", the member window's grid snapshot.
Result<Table> SelectAllProfiles();
// One profile row by ID, all eleven cells (the command line's --profile-id).
Result<std::optional<SectionProfile>> ProfileById(std::string_view id);
// The distinct categories ("SELECT distinct lb FROM xck") and the two
// cascade lists: each value once, in the order of its first appearance in
// the table (record-number order), never sorted.
Result<std::vector<std::string>> DistinctCategories();
Result<std::vector<std::string>> DistinctSeries(std::string_view lb);
Result<std::vector<std::string>> DistinctCodes(std::string_view lb, std::string_view xl);
// First row whose lb, xl, dh match; nullopt when none does.
Result<std::optional<SectionProfile>> FindProfile(std::string_view lb, std::string_view xl,
                                                 std::string_view dh);
// The editor's edits, each in one transaction. On failure the table is left
// as it was and the message is the database's description in Chinese (for a
// number column refusing a text, e.g. "弹性模量必须是数字"). Modify and
// Delete of an ID that names no row fail. Add and Modify write columns 1..10
// of the profile (its own id is not read).
Status AddProfile(const SectionProfile& profile);
Status ModifyProfile(std::string_view id, const SectionProfile& profile);
Status DeleteProfile(std::string_view id);

// A profile read from a file, with its row number there for the messages.
struct ImportRow {
  size_t rowNumber = 0;
  SectionProfile profile;
};
// Writes imported profiles in one transaction: a profile whose category,
// series and code are not in the table is appended (in the order given);
// one that is updates the first row of that name when updateExisting is
// set, and is otherwise a conflict, one message each in *conflicts. With
// any conflict or failure nothing is written and the result is a failure
// (with an empty message when the conflicts say it all).
Status WriteImportedProfiles(const std::vector<ImportRow>& rows, bool updateExisting,
                             size_t* added, size_t* updated, std::vector<std::string>* conflicts);

}  // namespace nq::db
