// Checking every window type of a project at once: each type as the
// parameter and member windows (and the single norquill-calc commands)
// would check it, its report files in a folder of its own, and one summary
// table of all checks.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/check_record.h"
#include "calc/member_check.h"
#include "calc/wind_glass.h"
#include "calc/window_check.h"
#include "core/app_directory.h"
#include "project/project.h"
#include "project/type_fields.h"

namespace nq::project {

// The report file names inside a type's folder.
inline constexpr const char* kWindGlassFile = kWindReportFileName;
inline constexpr const char* kVerticalFile = "gj-vertical.qvr";
inline constexpr const char* kHorizontalFile = "gj-horizontal.qvr";
inline constexpr const char* kSummaryFile = "summary.csv";
// The results of a type checked by its elevation (window --json).
inline constexpr const char* kWindowFile = "window.json";

// The checks of one type: the wind load and glass check, then each member
// check the type has on its design wind load. A type is refused as a whole
// when any of its checks refuses its input; refusal then names the check
// and the box ("竖向杆件:“Wsk1”不是有效的数字,请重新输入!").
struct TypeCheck {
  std::optional<std::string> refusal;
  // The refused box by its window label, and the member kind whose check
  // refused it (nullptr: the type itself or its wind-load and glass check).
  std::string refusedField;
  const MemberKindNames* refusedMember = nullptr;
  calc::WindGlassReport windGlass;
  std::optional<calc::MemberReport> vertical;
  std::optional<calc::MemberReport> horizontal;
  // A type with an elevation: every bar and pane. Its windGlass is then
  // the wind-glass check of the governing pane (its own size, glass,
  // opening and sill), and no member check of the type's own dimensions
  // is made: the bars are the members.
  std::optional<calc::WindowResult> window;
  // Its governing mullion's and transom's derivations, each with the name
  // of its report file ("gj-V1.qvr").
  std::vector<std::pair<std::string, calc::ReportLines>> barReports;
};

// parts: which renderings of the reports to make (by default their lines
// and result boxes).
TypeCheck CheckWindowType(const WindowType& type, calc::ReportParts parts = {});

// The elevation of a type with an elevation as its check takes it: the
// window's mullion and transom profiles, where it names none, those of the
// type's vertical and horizontal member.
calc::Elevation CheckedElevation(const WindowType& type);

// What a batch keeps of a type: the checks and result boxes without the
// report lines (those went to the files).
struct TypeOutcome {
  std::string id;
  std::string name;
  int count = 0;
  std::string edition;
  TypeCheck check;
  std::string fileError;  // a report file that could not be written
};

struct BatchOptions {
  // Where the report files go (DIR/<id>/...); empty: compute only.
  std::string outDir;
  // Worker threads; 0: one per core.
  unsigned threads = 0;
  // Counts the types done, for a progress display polled by the caller.
  std::atomic<std::size_t>* done = nullptr;
  // Set by the caller to stop: types not yet started are left out.
  const std::atomic<bool>* cancel = nullptr;
  // Keeps every type's outcome in BatchResult::types (the desktop's table
  // reads the checks). False: a type's outcome is dropped once onType has
  // seen it and only its summary row stays, so that the batch's memory
  // does not grow with what each type's checks hold.
  bool keepTypes = true;
  // Renders each type's --json object (TypeJson) on the worker threads for
  // onType.
  bool json = false;
  // Called once for each type done, in project order, one call at a time
  // (on one of the worker threads), with the type's outcome and its JSON
  // object (empty unless json is set).
  std::function<void(const TypeOutcome&, std::string_view json)> onType;
};

// The summary table of a batch as it is gathered, a few hundred bytes a
// type: each row's cells as text, a check's four cells under the number
// of its column, the columns numbered as the types first show them.
class SummaryTable {
 public:
  // One check of a part of a type: its column and its four cells.
  struct Column {
    int part;  // 0 glass, 1 vertical, 2 horizontal
    std::string name;
    int pane;  // 0 without a pane
    bool operator==(const Column&) const = default;
  };
  struct CheckCells {
    Column column;
    std::string cells;  // value, limit, ratio and verdict as CSV text
  };
  // A type's row before its checks' columns are numbered, as any thread
  // may make it: its first four cells, its checks, its 说明, as CSV text.
  struct Row {
    std::string head;
    std::vector<CheckCells> checks;
    std::string note;
  };
  static Row RowOf(const TypeOutcome& type);

  // Adds the row of the next type in project order.
  void Add(const Row& row);
  // The table as SummaryCsv writes it.
  std::string Csv() const;
  std::size_t Rows() const { return rows_.size(); }

 private:
  std::vector<Column> columns_;        // in the order first seen
  std::vector<std::string> twoPanes_;  // the checks that have an inner pane
  std::vector<std::string> rows_;      // each row encoded (see Add)
};

struct BatchResult {
  // In project order, when BatchOptions::keepTypes; fewer when cancelled.
  std::vector<TypeOutcome> types;
  // The types done (a prefix of the project's: the others were never
  // started), and of them those refused and those with a file error.
  std::size_t typesDone = 0;
  std::size_t typesRefused = 0;
  std::size_t typesWithFileError = 0;
  bool cancelled = false;
  // The output folder could not be taken (another batch writes into it, or
  // it cannot be opened or locked): nothing was checked or written.
  std::string folderError;
  // The summary table written last into the output folder, or why not.
  std::string summaryPath;
  std::string summaryError;
  // The summary's rows of the types done.
  SummaryTable summary;
  // True when some type was refused / some file could not be written.
  bool AnyRefused() const { return typesRefused > 0; }
  bool AnyFileError() const { return typesWithFileError > 0; }
};

// Checks every type. A type whose id cannot name a folder, or repeats the
// id of an earlier type, is refused. With an output folder (which must
// exist), the batch holds the folder's lock for its whole run (a second
// batch into it is refused with folderError) and removes the old summary
// first; then the reports of each computed type are written to DIR/<id>/
// (byte for byte what the single commands write) and the report files of
// an earlier run that this run does not write again are removed from it;
// the new summary (SummaryCsv) is written last, so that a summary never
// stands beside reports of another run. A type whose folder, or one of
// whose report files, is a symbolic link is refused (nothing is written or
// removed through the link).
BatchResult RunBatch(const Project& project, const BatchOptions& options);

// A type's results as one JSON object: id, name, count, edition, refusal
// (null when computed) and the results of its wind-glass and member
// checks, each the object norquill-calc wind-glass --json and member
// --json print (null for a check the type does not have or that did not
// run).
std::string TypeJson(const TypeOutcome& type);
// The kept types' objects as one JSON array.
std::string BatchJson(const BatchResult& result);

// The summary table as a UTF-8 CSV file with byte-order mark: 编号, 名称,
// 数量, Wk, and for every check any type has its value, limit, ratio and
// 满足/不满足, then the reason of a refusal (result.summary.Csv()).
std::string SummaryCsv(const BatchResult& result);

}  // namespace nq::project
