// What the application directory keeps of the calculations for the
// 计算书, beside the report files themselves (which stay exactly as the
// calculations write them):
//   Temp/fy.qvr, Temp/gj.qvr         the last wind-glass and the last member
//                                    report, as ever;
//   Temp/gj-vertical.qvr,            the last check of each member kind, a
//   Temp/gj-horizontal.qvr           copy of gj.qvr made by the same run;
//   Temp/fy.json                     the wind-glass run: its stamp, Wk,
//                                    checks and report lines;
//   Temp/gj-vertical.json,           each member run: its Wk, its checks, its
//   Temp/gj-horizontal.json          report lines and the stamp of the
//                                    wind-glass run it was made after.
// Each record names the size and hash of the exact bytes of its report
// file (fy.qvr, gj-vertical.qvr, gj-horizontal.qvr). A record whose report
// file has other bytes (a run cut off between the two files) is ignored
// with a note: the report is then taken as its text alone, with no checks,
// and a member report is left out. A record without a hash (of an earlier
// version) is taken with its report file's text.
// A member check belongs to the current wind calculation when its record
// names the stamp of Temp/fy.json: it was made after that calculation, by
// its edition (and by 2001 with its Wk). Any other one is stale (its Wk no
// longer holds) and stays out of the document. A folder
// without Temp/fy.json (written before these records were kept) gives the
// wind-glass report and gj.qvr, as before.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/check_record.h"
#include "calc/member_check.h"
#include "calc/report_line.h"
#include "calc/wind_glass.h"
#include "core/app_directory.h"
#include "core/result.h"
#include "export/report_document.h"

namespace nq::exportdoc {

inline constexpr const char* kWindRecordName = "fy.json";

// "gj-vertical.qvr" / "gj-horizontal.qvr", "gj-vertical.json" / ...
std::string MemberKindReportName(calc::MemberKind kind);
std::string MemberKindRecordName(calc::MemberKind kind);
// "竖向杆件" / "横向杆件".
const char* MemberKindCaption(calc::MemberKind kind);

// The code edition the calculations follow when a record names none.
inline constexpr const char* kDefaultEdition = "2001";

// The size and the XXH3 64-bit hash of a report file's bytes.
struct ReportDigest {
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
  bool operator==(const ReportDigest&) const = default;
};
ReportDigest DigestOf(std::string_view bytes);

struct WindRecord {
  std::string stamp;  // unique per wind-glass run
  float designWk = 0.0f;
  std::string edition = kDefaultEdition;
  calc::CheckList checks;
  // The report file's digest and lines; no digest in a record of an
  // earlier version.
  std::optional<ReportDigest> report;
  calc::ReportLines lines;
};

struct MemberRecord {
  std::string windStamp;  // the wind-glass run it was made after; "" for none
  float wk = 0.0f;
  calc::CheckList checks;
  std::optional<ReportDigest> report;
  calc::ReportLines lines;
};

// The end of a wind-glass run: writes fy.qvr, then fy.json with a new
// stamp (every member check made before is stale from now on). Fails with
// a Chinese message.
Status SaveWindGlassRun(const std::string& temp_dir, const calc::WindGlassReport& report);

// The end of a member run: writes gj.qvr, the same lines as the last check
// of its kind and its record, tied to the wind-glass run in fy.json when
// the check follows that run's edition (and, by 2001, was made with its
// Wk).
Status SaveMemberRun(const std::string& temp_dir, calc::MemberKind kind, const calc::MemberReport& report);

std::optional<WindRecord> ReadWindRecord(const std::string& temp_dir);
std::optional<MemberRecord> ReadMemberRecord(const std::string& temp_dir, calc::MemberKind kind);

// Which member checks the document of temp_dir holds, by kind; a kind
// whose last check is stale or was never made is not listed.
struct MemberInclusion {
  std::vector<calc::MemberKind> current;
  std::vector<calc::MemberKind> stale;
  bool legacy = false;  // no Temp/fy.json: gj.qvr is taken as it stands
  // Records that do not match their report files, ignored.
  bool windMismatch = false;
  std::vector<calc::MemberKind> mismatched;
};
MemberInclusion IncludedMemberChecks(const std::string& temp_dir);

// The sentence the member window's result box and the document show:
// "计算书包含的杆件校核:竖向杆件、横向杆件" and, for a stale one,
// "横向杆件的校核早于本次风荷载计算,未列入计算书"; then a note for each
// record ignored because it does not match its report file.
std::vector<std::string> InclusionNotes(const MemberInclusion& inclusion);
// The notes of the ignored records alone (also for standard error).
std::vector<std::string> MismatchNotes(const MemberInclusion& inclusion);

// One report of the document with what its record gives.
struct RecordedReport {
  calc::ReportLines lines;
  calc::CheckList checks;
  bool hasRecord = false;  // the checks come from a record that matches the file
};
// The reports of a Temp folder that its 计算书 holds, each file read once:
// the wind-glass report, the current member checks in kind order (or
// gj.qvr of a folder without records, with its kind when its title names
// one), the edition and which member checks are in.
struct TempFolderReports {
  RecordedReport wind;
  std::string edition = kDefaultEdition;
  struct Member {
    std::optional<calc::MemberKind> kind;  // none: a gj.qvr of unknown kind
    std::string name;                      // "gj-vertical", "gj-horizontal", "gj"
    RecordedReport report;
  };
  std::vector<Member> members;
  MemberInclusion inclusion;
};
// Fails with a Chinese message when a report file the document holds
// cannot be read.
Result<TempFolderReports> ReadTempFolderReports(const std::string& temp_dir);

// A report file's bytes, or the Chinese message why they cannot be read.
Result<std::string> ReadReportFileBytes(const std::string& path);
// The lines of a report file's bytes (GBK; CR LF, a lone CR or LF ends a
// line) as UTF-8 texts without their line ends.
std::vector<std::string> SplitReportText(std::string_view bytes);

// The codes of an edition, for 计算依据.
std::vector<std::string> CodesOfEdition(const std::string& edition);

// The caption of a check in the summary table ("玻璃强度", "强度", "挠度",
// …); the name itself for a check without one.
std::string_view CheckCaption(std::string_view name);

// The summary table's rows of a list of checks: 计算值, 限值 and 比值 as
// number texts with their units; the member rows named after their kind
// (prefix "竖向杆件", "横向杆件" or "").
std::vector<CheckRow> SummaryRows(const calc::CheckList& checks, const std::string& prefix);

}  // namespace nq::exportdoc
