// norquill-calc member: the member window's "计 算" without the window.
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "calc/member_check.h"
#include "calc/result_json.h"
#include "calc/wind_glass.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/db_option.h"
#include "core/number_text.h"
#include "data/database.h"
#include "export/report_records.h"

namespace nq::cli {
namespace {

// The cells of the profile row the check takes: given cell by cell
// (the ID cell stays empty), or as the database row --profile-id names.
// A usage error returns kExitUsage, a database failure kExitFailure and a
// row that does not exist kExitRefused, each with its message in error;
// success returns kExitOk.
int ReadProfileCells(const ParsedArgs& args, SectionProfile* cells, std::string* error) {
  // The profile options: columns 1 to 11 of table xck, in column order.
  if (!args.Has("profile-id")) {
    if (args.Has("db")) {
      *error = "选项 --db 须与 --profile-id 同用";
      return kExitUsage;
    }
    cells->id.clear();
    for (size_t c = kFirstEditedColumn; c < kProfileColumnCount; ++c) {
      const std::string name(kProfileColumns[c].cliOption);
      const std::optional<std::string> text = args.Get(name);
      // --material may be left out: the category names it, or the
      // curtain-wall rule asks for it.
      if (!text && c == static_cast<size_t>(ProfileColumn::Material)) continue;
      if (!text) {
        *error = "缺少选项 --" + name;
        return kExitUsage;
      }
      (*cells)[c] = *text;
    }
    return kExitOk;
  }
  for (size_t c = kFirstEditedColumn; c < kProfileColumnCount; ++c) {
    const std::string name(kProfileColumns[c].cliOption);
    if (args.Has(name)) {
      *error = "选项 --" + name + " 不能与 --profile-id 同用";
      return kExitUsage;
    }
  }
  if (!OpenDatabaseFromArgs(args, error)) return kExitFailure;
  const std::string id = *args.Get("profile-id");
  auto row = db::ProfileById(id);
  if (!row) {
    *error = row.error;
    return kExitFailure;
  }
  if (!*row.value) {
    *error = "型材选择: 数据库中没有序号为" + id + "的型材";
    return kExitRefused;
  }
  *cells = **row.value;
  return kExitOk;
}

bool RequireAll(const ParsedArgs& args, std::initializer_list<const char*> names, std::string* error) {
  for (const char* name : names) {
    if (!args.Get(name)) {
      *error = std::string("缺少选项 --") + name;
      return false;
    }
  }
  return true;
}

bool RejectAny(const ParsedArgs& args, std::initializer_list<const char*> names, const char* kind,
               std::string* error) {
  for (const char* name : names) {
    if (args.Has(name)) {
      *error = std::string("选项 --") + name + " 不能与 --" + kind + " 同用";
      return false;
    }
  }
  return true;
}

// The report of an accepted check; a refusal is printed and gives nullopt.
std::optional<calc::MemberReport> Accepted(const calc::Checked<calc::MemberReport>& result,
                                     const std::string& message) {
  if (std::holds_alternative<calc::Refusal>(result)) {
    std::cerr << "norquill-calc: " << message << "\n";
    return std::nullopt;
  }
  return std::get<calc::MemberReport>(result);
}

std::optional<calc::MemberReport> Run2001Check(bool vertical, const ParsedArgs& args,
                                         const SectionProfile& cells) {
  // A wind load that is not a number goes in as NaN: the check refuses the
  // dimensions first and then the wind load, in the window's order.
  const std::optional<double> wk = ParseNumber(*args.Get("wk"), Precision::Single);
  const float designWk = wk ? static_cast<float>(*wk) : std::numeric_limits<float>::quiet_NaN();
  calc::Checked<calc::MemberReport> result =
      vertical ? calc::RunVerticalMemberCheck(designWk,
                                        {*args.Get("wsk1"), *args.Get("wsk2"), *args.Get("hsk")},
                                        cells)
               : calc::RunHorizontalMemberCheck(designWk,
                                          {*args.Get("wsk"), *args.Get("hsk"), *args.Get("hsk1")},
                                          cells);
  // Here Wk is typed: its refusals speak of the option, not of a wind-load
  // calculation still to be run in the windows.
  const calc::Refusal* refusal = std::get_if<calc::Refusal>(&result);
  std::string message = refusal ? refusal->message : std::string();
  if (refusal && refusal->field == "Wk") {
    if (!wk) message = calc::NotANumber("Wk").message;
    else if (!(designWk > 0.0f)) message = calc::NotPositive("Wk").message;
  }
  return Accepted(result, message);
}

// The wind boxes are refused before the member's own boxes, as the
// parameter window comes before the member window.
std::optional<calc::MemberReport> Run2012Check(const calc::WindGlassInput& windInput, calc::DeflectionRule rule,
                                         bool vertical, const ParsedArgs& args,
                                         const SectionProfile& cells) {
  const calc::Checked<calc::MemberWind2012> wind = calc::RunMemberWind2012(windInput);
  if (const calc::Refusal* refusal = std::get_if<calc::Refusal>(&wind)) {
    std::cerr << "norquill-calc: " << refusal->message << "\n";
    return std::nullopt;
  }
  const calc::MemberWind2012& w = std::get<calc::MemberWind2012>(wind);
  calc::Checked<calc::MemberReport> result =
      vertical ? calc::RunVerticalMemberCheck2012(
                     w, rule, {*args.Get("wsk1"), *args.Get("wsk2"), *args.Get("hsk")}, cells)
               : calc::RunHorizontalMemberCheck2012(
                     w, rule, {*args.Get("wsk"), *args.Get("hsk"), *args.Get("hsk1")}, cells);
  const calc::Refusal* refusal = std::get_if<calc::Refusal>(&result);
  return Accepted(result, refusal ? refusal->message : std::string());
}

}  // namespace

int RunMemberCommand(const std::vector<std::string>& argv) {
  std::set<std::string> options = {"out",      "wk",     "wsk1",    "wsk2",   "hsk",
                                    "wsk",      "hsk1",   "db",      "profile-id",
                                    "edition",  "pressure", "terrain", "shape", "height",
                                    "internal", "min075", "min100",  "glass",  "limit",
                                    "safety-class", "topography", "eta", "storeys", "opening", "sill"};
  for (size_t c = kFirstEditedColumn; c < kProfileColumnCount; ++c) {
    options.emplace(kProfileColumns[c].cliOption);
  }
  const ParsedArgs args = ParseArgs(argv, options, {"vertical", "horizontal", "json"});
  if (!args.error.empty()) return UsageError(args.error);
  std::string error;
  calc::CodeEdition edition = calc::CodeEdition::Gb2001;
  if (!ReadEdition(args, &edition, &error)) return UsageError(error);
  const bool is2012 = calc::LoadsBy2012(edition);
  // 2001 takes the design wind load, 2012 the wind options of wind-glass.
  if (!RequireAll(args, is2012 ? std::initializer_list<const char*>{"out", "pressure", "shape", "height"}
                               : std::initializer_list<const char*>{"out", "wk"},
                  &error) ||
      !RejectEmpty(args, {"out", "profile-id", "db"}, &error) ||
      !(is2012 ? RejectAny(args, {"wk"}, edition == calc::CodeEdition::Gb55001 ? "edition 55001" : "edition 2012", &error)
               : RejectAny(args, {"pressure", "terrain", "shape", "height", "internal", "min075",
                                  "min100", "glass", "limit"},
                           "edition 2001", &error))) {
    return UsageError(error);
  }
  calc::WindGlassInput wind;
  wind.Edition = edition;
  if (!Read55001Options(args, false, &wind, &error)) return UsageError(error);
  std::optional<calc::DeflectionRule> rule = calc::DeflectionRule::Jgj214Windows;
  if (is2012) {
    if (!ReadCheckBox(args, "min075", true, &wind.Clamp075, &error) ||
        !ReadCheckBox(args, "min100", false, &wind.Clamp100, &error) ||
        !ReadCheckBox(args, "internal", true, &wind.InternalPressure, &error)) {
      return UsageError(error);
    }
    rule = calc::DeflectionRuleOf(args.GetOr("limit", "jgj214"));
    if (!rule) return UsageError("选项 --limit 只能取 jgj214 或 jgj102: " + *args.Get("limit"));
    wind.BasicPressure = *args.Get("pressure");
    wind.TerrainClass = args.GetOr("terrain", wind.TerrainClass);
    wind.ShapeCoefficient = *args.Get("shape");
    wind.Height = *args.Get("height");
    wind.GlassCategory = args.GetOr("glass", wind.GlassCategory);
  }
  const bool vertical = args.flags.count("vertical") > 0;
  const bool horizontal = args.flags.count("horizontal") > 0;
  if (vertical == horizontal) return UsageError("须指定 --vertical 或 --horizontal 之一");
  if (vertical) {
    if (!RequireAll(args, {"wsk1", "wsk2", "hsk"}, &error) ||
        !RejectAny(args, {"wsk", "hsk1"}, "vertical", &error)) {
      return UsageError(error);
    }
  } else if (!RequireAll(args, {"wsk", "hsk", "hsk1"}, &error) ||
             !RejectAny(args, {"wsk1", "wsk2"}, "horizontal", &error)) {
    return UsageError(error);
  }
  SectionProfile cells;
  if (const int status = ReadProfileCells(args, &cells, &error); status != kExitOk) {
    if (status == kExitUsage) return UsageError(error);
    std::cerr << "norquill-calc: " << error << "\n";
    return status;
  }

  const std::optional<calc::MemberReport> report = is2012 ? Run2012Check(wind, *rule, vertical, args, cells)
                                                    : Run2001Check(vertical, args, cells);
  if (!report) return kExitRefused;
  const std::string out = *args.Get("out");
  const calc::MemberKind kind = vertical ? calc::MemberKind::Vertical : calc::MemberKind::Horizontal;
  return SaveReportAndPrintBox(
      [&] { return exportdoc::SaveMemberRun(out, kind, *report); },
      args.flags.count("json") ? calc::MemberJson(*report) : calc::BoxText(report->resultBox));
}

}  // namespace nq::cli
