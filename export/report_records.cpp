#include "export/report_records.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "core/file_read.h"
#include "core/file_replacement.h"
#include "core/number_text.h"
#include "core/report_writer.h"

namespace nq::exportdoc {

namespace {

using nlohmann::json;

const char* KindWord(calc::MemberKind kind) {
  return kind == calc::MemberKind::Vertical ? "vertical" : "horizontal";
}

// A stamp that no other run gives: the time in nanoseconds, the process and
// a counter.
std::string NewStamp() {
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
    if (c.pane) j["pane"] = *c.pane;
    out.push_back(std::move(j));
  }
  return out;
}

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
    r.ok = c.value("ok", false);
    if (c.contains("pane") && c["pane"].is_number_integer()) r.pane = c["pane"].get<int>();
    out.push_back(std::move(r));
  }
  return out;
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
  json j = json::parse(read.bytes, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

}  // namespace

std::string MemberKindReportName(calc::MemberKind kind) {
  return std::string("gj-") + KindWord(kind) + ".qvr";
}

std::string MemberKindRecordName(calc::MemberKind kind) {
  return std::string("gj-") + KindWord(kind) + ".json";
}

const char* MemberKindCaption(calc::MemberKind kind) {
  return kind == calc::MemberKind::Vertical ? "竖向杆件" : "横向杆件";
}

Status SaveWindGlassRun(const std::string& temp_dir, const calc::WindGlassReport& report) {
  if (Status written = WriteReportFile(WindReportIn(temp_dir), report.lines); !written) {
    return written;
  }
  const json j = {{"stamp", NewStamp()},
                  {"designWk", static_cast<double>(report.designWk)},
                  {"edition", std::string(calc::EditionYear(report.edition))},
                  {"checks", ChecksJson(report.checks)}};
  return ReplaceWhole(temp_dir + "/" + kWindRecordName, j.dump(1) + "\n");
}

Status SaveMemberRun(const std::string& temp_dir, calc::MemberKind kind, const calc::MemberReport& report) {
  if (Status written = WriteReportFile(MemberReportIn(temp_dir), report.lines); !written) {
    return written;
  }
  const calc::MemberSummary& m = report.summary;
  std::string wind_stamp;
  if (const auto wind = ReadWindRecord(temp_dir);
      wind && wind->edition == calc::EditionYear(m.edition) &&
      (m.edition != calc::CodeEdition::Gb2001 || wind->designWk == m.wk)) {
    wind_stamp = wind->stamp;
  }
  if (Status written = WriteReportFile(temp_dir + "/" + MemberKindReportName(kind), report.lines);
      !written) {
    return written;
  }
  const json j = {{"windStamp", wind_stamp},
                  {"wk", static_cast<double>(m.wk)},
                  {"edition", std::string(calc::EditionYear(m.edition))},
                  {"checks", ChecksJson(report.checks)}};
  return ReplaceWhole(temp_dir + "/" + MemberKindRecordName(kind), j.dump(1) + "\n");
}

std::optional<WindRecord> ReadWindRecord(const std::string& temp_dir) {
  const auto j = ReadJson(temp_dir + "/" + kWindRecordName);
  if (!j) return std::nullopt;
  // A key of another type than written makes the record unreadable.
  try {
    WindRecord r;
    r.stamp = j->value("stamp", "");
    r.designWk = static_cast<float>(j->value("designWk", 0.0));
    r.edition = j->value("edition", kDefaultEdition);
    if (j->contains("checks")) r.checks = ChecksFromJson((*j)["checks"]);
    if (r.stamp.empty()) return std::nullopt;
    return r;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

std::optional<MemberRecord> ReadMemberRecord(const std::string& temp_dir, calc::MemberKind kind) {
  const auto j = ReadJson(temp_dir + "/" + MemberKindRecordName(kind));
  if (!j) return std::nullopt;
  try {
    MemberRecord r;
    r.windStamp = j->value("windStamp", "");
    r.wk = static_cast<float>(j->value("wk", 0.0));
    if (j->contains("checks")) r.checks = ChecksFromJson((*j)["checks"]);
    return r;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

MemberInclusion IncludedMemberChecks(const std::string& temp_dir) {
  MemberInclusion out;
  const auto wind = ReadWindRecord(temp_dir);
  const std::string wind_path = temp_dir + "/" + kWindRecordName;
  if (!wind && access(wind_path.c_str(), F_OK) != 0) {
    out.legacy = true;
    return out;
  }
  // A wind record that cannot be read names no run: no member check can be
  // shown to follow it.
  for (calc::MemberKind kind : {calc::MemberKind::Vertical, calc::MemberKind::Horizontal}) {
    const auto member = ReadMemberRecord(temp_dir, kind);
    if (!member) continue;
    const bool current = wind && member->windStamp == wind->stamp &&
                         access((temp_dir + "/" + MemberKindReportName(kind)).c_str(), R_OK) == 0;
    (current ? out.current : out.stale).push_back(kind);
  }
  return out;
}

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
  return notes;
}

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
  return static_cast<double>(static_cast<float>(v)) == v ? Precision::Single : Precision::Double;
}

}  // namespace

std::string_view CheckCaption(std::string_view name) {
  for (const CheckText& t : kCheckTexts) {
    if (t.name == name) return t.caption;
  }
  return name;
}

std::vector<CheckRow> SummaryRows(const calc::CheckList& checks, const std::string& prefix) {
  bool two_panes = false;
  for (const calc::CheckRecord& c : checks) two_panes = two_panes || c.pane.value_or(1) == 2;
  std::vector<CheckRow> rows;
  for (const calc::CheckRecord& c : checks) {
    const CheckText* text = nullptr;
    for (const CheckText& t : kCheckTexts) {
      if (t.name == c.name) text = &t;
    }
    CheckRow row;
    row.ok = c.ok;
    const char* pattern = text ? text->pattern : "0.000";
    const std::string unit = text ? text->unit : "";
    row.name = prefix + (text ? text->caption : c.name);
    if (c.pane && two_panes) row.name += *c.pane == 2 ? "(内片)" : "(外片)";
    row.value = FormatFixed(c.value, PrecisionHeld(c.value), pattern) + unit;
    row.limit = FormatFixed(c.limit, PrecisionHeld(c.limit), pattern) + unit;
    row.ratio = FormatFixed(c.ratio, Precision::Double, "0.00");
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace nq::exportdoc
