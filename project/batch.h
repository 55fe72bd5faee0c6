// Checking every window type of a project at once: each type as the
// parameter and member windows (and the single norquill-calc commands)
// would check it, its report files in a folder of its own, and one summary
// table of all checks.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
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
};

struct BatchResult {
  std::vector<TypeOutcome> types;  // in project order; fewer when cancelled
  bool cancelled = false;
  // The output folder could not be taken (another batch writes into it, or
  // it cannot be opened or locked): nothing was checked or written.
  std::string folderError;
  // The summary table written last into the output folder, or why not.
  std::string summaryPath;
  std::string summaryError;
  // True when some type was refused / some file could not be written.
  bool AnyRefused() const;
  bool AnyFileError() const;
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

// The results as one JSON array, a type an object: id, name, count,
// edition, refusal (null when computed) and the results of its wind-glass
// and member checks, each the object norquill-calc wind-glass --json and
// member --json print (null for a check the type does not have or that
// did not run).
std::string BatchJson(const BatchResult& result);

// The summary table as a UTF-8 CSV file with byte-order mark: 编号, 名称,
// 数量, Wk, and for every check any type has its value, limit, ratio and
// 满足/不满足, then the reason of a refusal.
std::string SummaryCsv(const BatchResult& result);

}  // namespace nq::project
