/*
 * Stores calculation results in a Temp folder as report files with a JSON record beside them, and
 * reads them back to decide what a document may state. A wind-glass save writes a fresh stamp into
 * its record, and a member save copies that stamp when its own inputs agree with the wind run. The
 * wind-glass run therefore has to be saved before the member runs that are to count with it. On
 * reading, each record's digest is compared with its report file and each member's stamp with the
 * wind record's, which sorts the member checks into current, stale and mismatched. The note and
 * summary functions then turn that sorting and the check records into text for the document.
 */
#include "export/report_records.h"

// The hash of the report files, compiled in (no library to load).
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/file_read.h"
#include "core/file_replacement.h"
#include "core/gbk.h"
#include "core/number_text.h"
#include "core/report_writer.h"

namespace nq::exportdoc {

namespace {

using nlohmann::json;

// The word becomes part of the file names of both the member report and its record, so changing it
// would leave the files of existing folders unfound.
const char* KindWord(calc::MemberKind kind) {
  return kind == calc::MemberKind::Vertical ? "vertical" : "horizontal";
}

// A stamp that no other run gives: the time in nanoseconds, the process and
// a counter.
std::string NewStamp() {
  // Atomic because threads may save at the same time. The counter keeps two stamps apart when one
  // process draws them within the same clock reading.
  static std::atomic<unsigned> counter{0};
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return std::to_string(ts.tv_sec) + "." + std::to_string(ts.tv_nsec) + "-" +
         std::to_string(getpid()) + "-" + std::to_string(++counter);
}

json ChecksJson(const calc::CheckList& checks) {
  json out = json::array();
  for (const calc::CheckRecord& c : checks) {
    json j = {{"name", c.name}, {"value", c.value}, {"limit", c.limit},
              {"ratio", c.ratio}, {"ok", c.ok}};
    // The key is left out for a check without a pane, so that reading gives an empty optional
    // again rather than pane 0.
    if (c.pane) j["pane"] = *c.pane;
    out.push_back(std::move(j));
  }
  return out;
}

// Lenient about what is absent: a non-array gives an empty list, entries that are not objects are
// skipped and missing keys take defaults. A key present with the wrong type still makes value()
// throw a json exception, which the record readers catch.
calc::CheckList ChecksFromJson(const json& j) {
  calc::CheckList out;
  if (!j.is_array()) return out;
  for (const json& c : j) {
    if (!c.is_object()) continue;
    calc::CheckRecord r;
    r.name = c.value("name", "");
    r.value = c.value("value", 0.0);
    r.limit = c.value("limit", 0.0);
    r.ratio = c.value("ratio", 0.0);
    // A missing verdict counts as a failed check, so an incomplete entry cannot show up as passed.
    r.ok = c.value("ok", false);
    if (c.contains("pane") && c["pane"].is_number_integer()) r.pane = c["pane"].get<int>();
    out.push_back(std::move(r));
  }
  return out;
}

json DigestJson(const ReportDigest& d) {
  char hash[17];
  // Zero-padded to 16 digits because DigestFromJson accepts exactly that length: 0xab is written
  // as "00000000000000ab". It is text since a JSON reader that holds numbers as doubles would lose
  // the low bits of a 64-bit value.
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(d.hash));
  return {{"bytes", d.size}, {"xxh3", hash}};
}

// A digest as written; a key of another form makes the record unreadable.
ReportDigest DigestFromJson(const json& j) {
  ReportDigest d;
  d.size = j.at("bytes").get<std::uint64_t>();
  const std::string hash = j.at("xxh3").get<std::string>();
  // Checked before std::stoull, which would accept a sign, a "0x" prefix or trailing text, and
  // whose own exceptions are not json exceptions and so would pass the record readers' catch.
  if (hash.size() != 16 || hash.find_first_not_of("0123456789abcdef") != std::string::npos) {
    throw json::type_error::create(302, "xxh3", &j);
  }
  d.hash = std::stoull(hash, nullptr, 16);
  return d;
}

// Writes the keys that apply to the line: "level" for headings, "checks" and "ok" for lines that
// state checks. LinesFromJson relies on the same pairing.
json LinesJson(const calc::ReportLines& lines) {
  json out = json::array();
  for (const calc::ReportLine& l : lines) {
    json j = {{"kind", std::string(calc::LineKindName(l.kind))}, {"text", l.text}};
    if (l.kind == calc::LineKind::kHeading) j["level"] = l.level;
    if (l.StatesChecks()) {
      json checks = json::array();
      for (const calc::StatedCheck& c : l.checks) {
        json check = {{"name", c.name}};
        if (c.pane) check["pane"] = *c.pane;
        checks.push_back(std::move(check));
      }
      j["checks"] = std::move(checks);
      j["ok"] = l.ok;
    }
    out.push_back(std::move(j));
  }
  return out;
}

calc::ReportLines LinesFromJson(const json& j) {
  calc::ReportLines lines;
  // Stricter than ChecksFromJson, as these lines stand in for the report text and a gap would go
  // unnoticed. get_ref throws unless the value is an array, whereas iterating the json value
  // directly would also accept a scalar or an object.
  for (const json& l : j.get_ref<const json::array_t&>()) {
    calc::ReportLine line;
    const std::optional<calc::LineKind> kind = calc::LineKindOf(l.at("kind").get<std::string>());
    if (!kind) throw json::type_error::create(302, "kind", &l);
    line.kind = *kind;
    line.text = l.at("text").get<std::string>();
    if (line.kind == calc::LineKind::kHeading) line.level = l.at("level").get<int>();
    // The presence of "checks" decides whether "ok" is required. A line without it keeps the
    // default verdict of ReportLine.
    if (l.contains("checks")) {
      for (const json& c : l.at("checks").get_ref<const json::array_t&>()) {
        calc::StatedCheck check{c.at("name").get<std::string>(), std::nullopt};
        if (c.contains("pane")) check.pane = c.at("pane").get<int>();
        line.checks.push_back(std::move(check));
      }
      line.ok = l.at("ok").get<bool>();
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The digest and lines of a record, when it has them.
void ReadReportPart(const json& j, std::optional<ReportDigest>& report, calc::ReportLines& lines) {
  // Without "report" both outputs stay as they were, and callers then take the lines from the
  // report file. With it, "lines" must be there too, or at() throws and the whole record is
  // refused.
  if (!j.contains("report")) return;
  report = DigestFromJson(j.at("report"));
  lines = LinesFromJson(j.at("lines"));
}

// The record replaced whole or not at all.
Status ReplaceWhole(const std::string& path, const std::string& bytes) {
  const int err = ReplaceFileContents(path, bytes);
  if (err != 0)
    return Status::Fail(ErrorKind::kFile,
                        "无法写入计算记录 " + path + ": 错误代码 " + std::to_string(err));
  return Status::Ok();
}

std::optional<json> ReadJson(const std::string& path) {
  const FileBytes read = ReadFileWithin(path, kMaxRecordFileBytes);
  if (!read) return std::nullopt;
  // With exceptions switched off, malformed text gives a discarded value instead of throwing. The
  // object test matters because the callers look up keys, which only an object has.
  json j = json::parse(read.bytes, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

}  // namespace

// Gives "gj-vertical.qvr" or "gj-horizontal.qvr". ReadTempFolderReports cuts the last four
// characters to get the section name, so the extension must keep that length.
std::string MemberKindReportName(calc::MemberKind kind) {
  return std::string("gj-") + KindWord(kind) + ".qvr";
}

std::string MemberKindRecordName(calc::MemberKind kind) {
  return std::string("gj-") + KindWord(kind) + ".json";
}

const char* MemberKindCaption(calc::MemberKind kind) {
  return kind == calc::MemberKind::Vertical ? "竖向杆件" : "横向杆件";
}

// Taken over the encoded bytes as they go to disk, not over the UTF-8 lines, so that a reader can
// compare it with the file without encoding anything again.
ReportDigest DigestOf(std::string_view bytes) {
  return {bytes.size(), XXH3_64bits(bytes.data(), bytes.size())};
}

// The report goes first and the record last. If the report cannot be written, the earlier record
// is left alone. If the record then fails, the earlier record's digest no longer fits a changed
// report, and ReadFolderState sees the mismatch.
Status SaveWindGlassRun(const std::string& temp_dir, const calc::WindGlassReport& report) {
  // The report and its record: each synced before its rename, the folder
  // once after both.
  ReplacementRun files;
  const std::string bytes = calc::ReportBytes(report.lines);
  if (Status written = WriteReportBytes(WindReportIn(temp_dir), bytes); !written) {
    return written;
  }
  // The stamp is new on each save, even when the results are the same, so member records made
  // before this save become stale until those checks are run again.
  const json j = {{"stamp", NewStamp()},
                  {"designWk", static_cast<double>(report.designWk)},
                  {"edition", std::string(calc::EditionYear(report.edition))},
                  {"checks", ChecksJson(report.checks)},
                  {"report", DigestJson(DigestOf(bytes))},
                  {"lines", LinesJson(report.lines)}};
  return ReplaceWhole(temp_dir + "/" + kWindRecordName, j.dump(1) + "\n");
}

// Writes the same bytes twice: to the report path shared by both kinds, which the next member run
// of either kind overwrites, and to the kind's own file. The digest is checked against the kind's
// own file, which is also the one documents are built from when a wind record exists.
Status SaveMemberRun(const std::string& temp_dir, calc::MemberKind kind, const calc::MemberReport& report) {
  // The reports and the record: each synced before its rename, the folder
  // once after all three.
  ReplacementRun files;
  const std::string bytes = calc::ReportBytes(report.lines);
  if (Status written = WriteReportBytes(MemberReportIn(temp_dir), bytes); !written) {
    return written;
  }
  const calc::MemberSummary& m = report.summary;
  std::string wind_stamp;
  // The stamp is taken over when the editions agree and, for Gb2001, the wind pressures are equal
  // as well. A 2001 member calculated with wk 1.5 beside a designWk of 1.2 gets an empty stamp.
  // ReadWindRecord refuses records with an empty stamp, so such a member can match none and is
  // listed as stale.
  if (const auto wind = ReadWindRecord(temp_dir);
      wind && wind->edition == calc::EditionYear(m.edition) &&
      (m.edition != calc::CodeEdition::Gb2001 || wind->designWk == m.wk)) {
    wind_stamp = wind->stamp;
  }
  if (Status written = WriteReportBytes(temp_dir + "/" + MemberKindReportName(kind), bytes);
      !written) {
    return written;
  }
  const json j = {{"windStamp", wind_stamp},
                  {"wk", static_cast<double>(m.wk)},
                  {"edition", std::string(calc::EditionYear(m.edition))},
                  {"checks", ChecksJson(report.checks)},
                  {"report", DigestJson(DigestOf(bytes))},
                  {"lines", LinesJson(report.lines)}};
  return ReplaceWhole(temp_dir + "/" + MemberKindRecordName(kind), j.dump(1) + "\n");
}

std::optional<WindRecord> ReadWindRecord(const std::string& temp_dir) {
  const auto j = ReadJson(temp_dir + "/" + kWindRecordName);
  if (!j) return std::nullopt;
  // A key of another type than written makes the record unreadable.
  try {
    WindRecord r;
    r.stamp = j->value("stamp", "");
    // The value was a float widened to double for the file. Narrowing it gives the same float
    // back, which the exact comparison with wk in SaveMemberRun depends on.
    r.designWk = static_cast<float>(j->value("designWk", 0.0));
    r.edition = j->value("edition", kDefaultEdition);
    if (j->contains("checks")) r.checks = ChecksFromJson((*j)["checks"]);
    ReadReportPart(*j, r.report, r.lines);
    // A run without a stamp cannot be told from another. Accepting it would let a member record
    // with an empty windStamp pass as current.
    if (r.stamp.empty()) return std::nullopt;
    return r;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

// A missing windStamp does not refuse the record. It reads as empty, which equals no wind record's
// stamp, so the check ends up stale rather than absent.
std::optional<MemberRecord> ReadMemberRecord(const std::string& temp_dir, calc::MemberKind kind) {
  const auto j = ReadJson(temp_dir + "/" + MemberKindRecordName(kind));
  if (!j) return std::nullopt;
  try {
    MemberRecord r;
    r.windStamp = j->value("windStamp", "");
    r.wk = static_cast<float>(j->value("wk", 0.0));
    if (j->contains("checks")) r.checks = ChecksFromJson((*j)["checks"]);
    ReadReportPart(*j, r.report, r.lines);
    return r;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

Result<std::string> ReadReportFileBytes(const std::string& path) {
  FileBytes read = ReadFileWithin(path, kMaxReportFileBytes);
  if (read) return Result<std::string>::Ok(std::move(read.bytes));
  // A file that does not exist gets its own message, because the remedy is to run the calculation,
  // not to look into a read error.
  if (read.error == ENOENT) return Result<std::string>::Fail(ErrorKind::kFile, "找不到计算书文件 " + path + ",请先完成计算");
  return Result<std::string>::Fail(ErrorKind::kFile, "无法读取计算书文件 " + path + ": " + read.Reason(FileAction::Read));
}

std::vector<std::string> SplitReportText(std::string_view bytes) {
  // CR and LF never occur inside a GBK double-byte character (its second
  // byte is 0x40 or above), so the lines can be cut on the bytes.
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(GbkToUtf8(bytes.substr(start, i - start)));
      // A CR LF pair ends one line, a lone CR or LF does too. "a\r\n\r\nb" gives "a", "" and "b";
      // stepping one byte at a time would add an empty line for each pair.
      i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  // Keeps a last line that has no line end. Text that closes with one adds no empty line, since
  // start then equals the size.
  if (start < bytes.size()) lines.push_back(GbkToUtf8(bytes.substr(start)));
  return lines;
}

namespace {

// The position here is the index into FolderState's members and memberBytes, and also the order of
// the member sections in the document.
constexpr calc::MemberKind kMemberKinds[] = {calc::MemberKind::Vertical,
                                             calc::MemberKind::Horizontal};

// A record's digest against the report file's bytes: a record without a
// digest (of an earlier version) vouches for any file it stands beside.
bool Matches(const std::optional<ReportDigest>& digest, const std::string& bytes) {
  return !digest || DigestOf(bytes) == *digest;
}

// The records and report files of a Temp folder, each read once.
struct FolderState {
  Result<std::string> windBytes;
  std::optional<WindRecord> wind;  // readable and matching its report
  std::optional<MemberRecord> members[2];
  Result<std::string> memberBytes[2];
  MemberInclusion inclusion;
};

FolderState ReadFolderState(const std::string& temp_dir) {
  FolderState st;
  st.windBytes = ReadReportFileBytes(WindReportIn(temp_dir));
  st.wind = ReadWindRecord(temp_dir);
  const std::string wind_path = temp_dir + "/" + kWindRecordName;
  // Absence of the record file marks a folder without records. A record that exists but cannot be
  // read does not count as that: the members are then still sorted, and end up stale or mismatched
  // instead of being taken from the shared report.
  if (!st.wind && access(wind_path.c_str(), F_OK) != 0) {
    st.inclusion.legacy = true;
    return st;
  }
  // A report file that cannot be read counts as a mismatch too. That test comes first, because the
  // bytes may be dereferenced only after a successful read.
  if (st.wind && st.wind->report && (!st.windBytes || !Matches(st.wind->report, *st.windBytes.value))) {
    st.inclusion.windMismatch = true;
    st.wind.reset();
  }
  // A wind record that cannot be read or does not match names no run: no
  // member check can be shown to follow it.
  for (int i = 0; i < 2; ++i) {
    const calc::MemberKind kind = kMemberKinds[i];
    std::optional<MemberRecord> member = ReadMemberRecord(temp_dir, kind);
    if (!member) continue;
    st.memberBytes[i] = ReadReportFileBytes(temp_dir + "/" + MemberKindReportName(kind));
    // Needs bytes that were read: a member whose report file is unreadable is not a mismatch but
    // falls through to stale.
    if (st.memberBytes[i] && !Matches(member->report, *st.memberBytes[i].value)) {
      st.inclusion.mismatched.push_back(kind);
      continue;
    }
    // Current needs a usable wind record, the same stamp and readable report bytes.
    // ReadTempFolderReports dereferences the member's record and bytes on the strength of this.
    const bool current = st.wind && member->windStamp == st.wind->stamp && st.memberBytes[i];
    (current ? st.inclusion.current : st.inclusion.stale).push_back(kind);
    st.members[i] = std::move(member);
  }
  return st;
}

// A report as its record gives it when the record has the lines, else as
// its file's text.
RecordedReport ReportOf(const std::string& bytes, const calc::ReportLines* recordLines,
                        const calc::CheckList* checks) {
  // Lines and checks are chosen separately. A wind record without a digest supplies its checks
  // while the lines come from the file's text, so hasRecord follows the checks and not the lines.
  RecordedReport r;
  if (recordLines) {
    r.lines = *recordLines;
  } else {
    r.lines = LinesOfReportText(SplitReportText(bytes));
  }
  if (checks) {
    r.checks = *checks;
    r.hasRecord = true;
  }
  return r;
}

// The kind a gj.qvr of a folder without records names in its title.
std::optional<calc::MemberKind> KindOfTitle(const calc::ReportLines& lines) {
  // The first line with text decides. If it is neither kind's title, the kind stays unknown and
  // the rest is not searched.
  for (const calc::ReportLine& line : lines) {
    if (line.text.empty()) continue;
    for (calc::MemberKind kind : kMemberKinds) {
      if (line.text == calc::MemberSectionTitle(kind)) return kind;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

MemberInclusion IncludedMemberChecks(const std::string& temp_dir) {
  return ReadFolderState(temp_dir).inclusion;
}

Result<TempFolderReports> ReadTempFolderReports(const std::string& temp_dir) {
  FolderState st = ReadFolderState(temp_dir);
  // Without a readable wind-glass report there is no document at all, whereas a stale or
  // mismatched member is just left out and named in the notes.
  if (!st.windBytes) return Result<TempFolderReports>::Fail(st.windBytes);
  TempFolderReports out;
  out.inclusion = st.inclusion;
  const WindRecord* wind = st.wind ? &*st.wind : nullptr;
  out.wind = ReportOf(*st.windBytes.value, wind && wind->report ? &wind->lines : nullptr,
                      wind ? &wind->checks : nullptr);
  if (wind) out.edition = wind->edition;

  // Here the shared member report is the one source, so failing to read it fails the whole call.
  // No record vouches for it, and it carries no checks.
  if (st.inclusion.legacy) {
    Result<std::string> bytes = ReadReportFileBytes(MemberReportIn(temp_dir));
    if (!bytes) return Result<TempFolderReports>::Fail(bytes);
    TempFolderReports::Member member;
    member.name = "gj";
    member.report = ReportOf(*bytes.value, nullptr, nullptr);
    member.kind = KindOfTitle(member.report.lines);
    out.members.push_back(std::move(member));
    return Result<TempFolderReports>::Ok(std::move(out));
  }
  for (int i = 0; i < 2; ++i) {
    const calc::MemberKind kind = kMemberKinds[i];
    if (std::find(st.inclusion.current.begin(), st.inclusion.current.end(), kind) ==
        st.inclusion.current.end()) {
      continue;
    }
    const MemberRecord& record = *st.members[i];
    TempFolderReports::Member member;
    member.kind = kind;
    member.name = MemberKindReportName(kind);
    // "gj-vertical.qvr" has 15 characters and becomes the 11 of "gj-vertical", a name
    // ReportSection expects.
    member.name.resize(member.name.size() - 4);  // without ".qvr"
    member.report = ReportOf(*st.memberBytes[i].value, record.report ? &record.lines : nullptr,
                             &record.checks);
    out.members.push_back(std::move(member));
  }
  return Result<TempFolderReports>::Ok(std::move(out));
}

// Gives the notes in the order included, stale, mismatched. With both kinds current the first
// reads "竖向杆件、横向杆件" after the colon, with none "无". A folder without records gets no notes, as
// nothing was sorted there.
std::vector<std::string> InclusionNotes(const MemberInclusion& inclusion) {
  std::vector<std::string> notes;
  if (inclusion.legacy) return notes;
  std::string included;
  for (calc::MemberKind kind : inclusion.current) {
    if (!included.empty()) included += "、";
    included += MemberKindCaption(kind);
  }
  notes.push_back("计算书包含的杆件校核:" + (included.empty() ? std::string("无") : included));
  for (calc::MemberKind kind : inclusion.stale) {
    notes.push_back(std::string(MemberKindCaption(kind)) +
                    "的校核早于本次风荷载计算,未列入计算书");
  }
  for (std::string& note : MismatchNotes(inclusion)) notes.push_back(std::move(note));
  return notes;
}

std::vector<std::string> MismatchNotes(const MemberInclusion& inclusion) {
  std::vector<std::string> notes;
  if (inclusion.windMismatch) {
    notes.push_back(std::string("计算记录 ") + kWindRecordName + " 与计算书文件 " + kWindReportFileName +
                    " 不符,已忽略该记录,汇总表中没有这份计算书的校核结果");
  }
  for (calc::MemberKind kind : inclusion.mismatched) {
    notes.push_back(std::string(MemberKindCaption(kind)) + "的计算记录 " + MemberKindRecordName(kind) +
                    " 与计算书文件 " + MemberKindReportName(kind) + " 不符,已忽略该记录,未列入计算书");
  }
  return notes;
}

// Any edition other than "55001" and "2012" gets the 2001 list, an unknown one included.
std::vector<std::string> CodesOfEdition(const std::string& edition) {
  if (edition == "55001") {
    return {"《工程结构通用规范》GB 55001-2021", "《建筑结构荷载规范》GB 50009-2012",
            "《玻璃幕墙工程技术规范》JGJ 102-2003", "《铝合金门窗工程技术规范》JGJ 214-2010",
            "《建筑幕墙、门窗通用技术条件》GB/T 31433-2015",
            "《建筑外门窗气密、水密、抗风压性能检测方法》GB/T 7106-2019",
            "《建筑安全玻璃管理规定》发改运行〔2003〕2116号"};
  }
  if (edition == "2012") {
    return {"《建筑结构荷载规范》GB 50009-2012", "《玻璃幕墙工程技术规范》JGJ 102-2003",
            "《铝合金门窗工程技术规范》JGJ 214-2010",
            "《建筑外门窗气密、水密、抗风压性能分级及检测方法》GB/T 7106-2008"};
  }
  return {"《建筑结构荷载规范》GB 50009-2001", "《玻璃幕墙工程技术规范》JGJ 102-96",
          "《建筑外窗抗风压性能分级及检测方法》GB/T 7106-2002"};
}

namespace {

struct CheckText {
  std::string_view name;
  const char* caption;
  const char* unit;
  const char* pattern;  // of 计算值 and 限值
};

constexpr CheckText kCheckTexts[] = {
    {calc::kCheckGlassStrength, "玻璃强度", "N/mm^2", "0.000"},
    {calc::kCheckGlassDeflection, "玻璃挠度", "mm", "0.00"},
    {calc::kCheckMemberStrength, "强度", "N/mm^2", "0.000"},
    {calc::kCheckMemberShear, "抗剪强度", "N/mm^2", "0.000"},
    {calc::kCheckMemberDeflection, "挠度", "mm", "0.00"},
    {calc::kCheckMemberDeflectionRatio, "挠度与长度比", "", "0.0000"},
    // The number of safety-glass rules the pane breaks, against none.
    {calc::kCheckSafetyGlass, "安全玻璃构造要求(不满足的条款数)", "", "0"},
};

// A value the calculation held in single precision reads back with the
// report's digits only as a single one.
Precision PrecisionHeld(double v) {
  // The test is whether the value survives a trip through float. 0.1f widened to double does and
  // counts as single, the double 0.1 does not. A value such as 0.5, exact in both, counts as
  // single.
  return static_cast<double>(static_cast<float>(v)) == v ? Precision::Single : Precision::Double;
}

}  // namespace

// For an unknown name the result is a view of the caller's own characters, so it must not outlive
// them.
std::string_view CheckCaption(std::string_view name) {
  for (const CheckText& t : kCheckTexts) {
    if (t.name == name) return t.caption;
  }
  return name;
}

std::vector<CheckRow> SummaryRows(const calc::CheckList& checks, const std::string& prefix) {
  bool two_panes = false;
  // A first pass over the whole list, since the rows of the outer pane need to know whether an
  // inner one follows. A check without a pane counts as pane 1.
  for (const calc::CheckRecord& c : checks) two_panes = two_panes || c.pane.value_or(1) == 2;
  std::vector<CheckRow> rows;
  for (const calc::CheckRecord& c : checks) {
    const CheckText* text = nullptr;
    for (const CheckText& t : kCheckTexts) {
      if (t.name == c.name) text = &t;
    }
    CheckRow row;
    row.ok = c.ok;
    // A check the table does not know still gets a row, under its recorded name, with three
    // decimals and no unit.
    const char* pattern = text ? text->pattern : "0.000";
    const std::string unit = text ? text->unit : "";
    row.name = prefix + (text ? text->caption : c.name);
    // With panes 1 and 2 the rows read "玻璃强度(外片)" and "玻璃强度(内片)". With pane 1 alone the suffix is
    // dropped, as there is nothing to tell apart.
    if (c.pane && two_panes) row.name += *c.pane == 2 ? "(内片)" : "(外片)";
    row.value = FormatFixed(c.value, PrecisionHeld(c.value), pattern) + unit;
    row.limit = FormatFixed(c.limit, PrecisionHeld(c.limit), pattern) + unit;
    row.ratio = FormatFixed(c.ratio, Precision::Double, "0.00");
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace nq::exportdoc
