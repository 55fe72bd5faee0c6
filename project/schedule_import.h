// A window schedule (a spreadsheet saved as CSV) read into window types: a
// header row naming the columns, then one type per row. Every row is
// checked in full before anything is taken over; one bad row and nothing
// is imported.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/csv_file.h"
#include "data/database.h"
#include "project/project.h"

namespace nq::project {

// What the database gives a schedule: a profile by its record number or by
// category, series and code, and the basic wind pressure of a region (for
// a row that names its region and leaves the pressure empty). Each lookup
// is used only when a row needs it.
struct ScheduleLookups {
  std::function<db::Result<std::optional<SectionProfile>>(std::string_view id)> profileById;
  std::function<db::Result<std::optional<SectionProfile>>(std::string_view category, std::string_view series,
                                                        std::string_view code)>
      profileByCode;
  std::function<db::Result<std::optional<std::string>>(std::string_view region)> regionPressure;
};

// The database lookups on the shared connection.
ScheduleLookups DatabaseLookups();

// A bad cell or row: the spreadsheet's row number (1 is the header), the
// column as the header names it ("" for the row as a whole) and why.
struct ScheduleProblem {
  int row = 0;
  std::string column;
  std::string reason;
  std::string Text() const;  // "第3行“v-wsk1”: …"
};

struct ScheduleResult {
  std::vector<WindowType> types;          // only when problems is empty
  std::vector<ScheduleProblem> problems;  // every bad cell, in row order
  std::string databaseError;              // a lookup failed: nothing imported
};

// Reads the types of a parsed schedule. Header names are the long option
// names of norquill-calc wind-glass and member (member ones with the
// prefix "v-" or "h-"), id, name, count, note, edition and region, or the
// labels of the windows ("编号", "基本风压", "竖向Wsk1", …); ASCII letters
// match without regard to case. An empty cell takes the window's initial
// value. Each row is also run through its checks: a row the calculation
// refuses is a bad row.
// What a row takes from the project it goes into: the edition of a row
// that names none, and the building's storeys.
struct ScheduleDefaults {
  std::string edition = "2001";
  std::string storeys;
};

ScheduleResult ReadSchedule(const csv::CsvDocument& schedule, const ScheduleLookups& lookups,
                            const ScheduleDefaults& defaults = {});

// Takes the types into the project: a type whose id is already there
// replaces it in place (keeping the keys this program does not know, and
// its last check result, shown only while it belongs to the new inputs), the
// others are added at the end; every type takes the project's storeys.
// Returns the number of replaced types.
int MergeTypes(Project& project, std::vector<WindowType> types);

}  // namespace nq::project
