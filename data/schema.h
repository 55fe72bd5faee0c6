// The version of the database layout (PRAGMA user_version) and the step
// that brings an older file up to it. Internal to data/.
#pragma once

#include <string>

#include "core/result.h"
#include "data/connection.h"

struct sqlite3;

namespace nq::db {

// 0: the first layout (wind with fcity and the 50-year pressure only).
// 1: wind also holds the province, the 10- and 100-year pressures and the
//    altitude of every station of the load code's table.
// 2: xck also holds the material cz of each profile (铝合金, 钢, 其他, or
//    empty while the user has not chosen one).
inline constexpr int kSchemaVersion = 2;

// Inside the transaction that seeds a new file: the shipped stations into
// table wind, and the version number.
Status SeedStations(sqlite3* db);

// Runs right after `connection` opened its file for writing:
// - a file of this version, or one whose table wind is not of this
//   program's make, is left alone;
// - an older file is copied beside itself (path + ".v<N>.bak", unless that
//   copy exists already) and upgraded in one transaction: from version 0
//   the new columns of wind added, the shipped values filled into the
//   stations' rows that still hold the shipped 50-year value, the missing
//   stations appended (a row the user added or whose pressure the user
//   changed keeps its values); from version 0 or 1 the material column of
//   xck added and filled in from the category where it names one material
//   beyond doubt (MaterialOfCategory), the others left empty;
// - a newer file is opened again, read-only (connection then holds that).
// The notice is the sentence to show the user (empty when nothing
// happened), a warning when it tells of a failure or a restriction. A
// failed upgrade leaves the file as it was and the connection open on it.
// Fails only when the file could not be opened again read-only (the
// message says why).
Result<ConnectionNotice> BringSchemaUpToDate(Connection& connection);

// The name of the copy kept before upgrading from `version`.
std::string UpgradeCopyPath(const std::string& path, int version);

}  // namespace nq::db
