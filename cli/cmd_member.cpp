// norquill-calc member: the member window's "计 算" without the window.
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "calc/member_check.h"
#include "calc/result_json.h"
#include "calc/wind_glass.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/db_option.h"
#include "core/number_text.h"
#include "data/database.h"
#include "export/report_records.h"
#include "project/type_fields.h"

namespace nq::cli {
namespace {

// The cells of the profile row the check takes: given cell by cell
// (the ID cell stays empty), or as the database row --profile-id names.
// Fails as a usage error, a database failure or (a row that does not
// exist) refused input, with its message.
Status ReadProfileCells(const ParsedArgs& args, SectionProfile* cells) {
  // The profile options: columns 1 to 11 of table xck, in column order.
  if (!args.Has("profile-id")) {
    if (args.Has("db")) return UsageProblem("选项 --db 须与 --profile-id 同用");
    cells->id.clear();
    for (size_t c = kFirstEditedColumn; c < kProfileColumnCount; ++c) {
      const std::string name(kProfileColumns[c].cliOption);
      const std::optional<std::string> text = args.Get(name);
      // --material may be left out: the category names it, or the
      // curtain-wall rule asks for it.
      if (!text && c == static_cast<size_t>(ProfileColumn::Material)) continue;
      if (!text) return UsageProblem("缺少选项 --" + name);
      (*cells)[c] = *text;
    }
    return Status::Ok();
  }
  for (size_t c = kFirstEditedColumn; c < kProfileColumnCount; ++c) {
    const std::string name(kProfileColumns[c].cliOption);
    if (args.Has(name)) return UsageProblem("选项 --" + name + " 不能与 --profile-id 同用");
  }
  // (An empty --db was refused before, with the other empty options.)
  if (const Status opened = OpenDatabaseFromArgs(args); !opened) {
    return Status::Fail(ErrorKind::kDatabase, opened.error);
  }
  const std::string id = *args.Get("profile-id");
  auto row = db::ProfileById(id);
  if (!row) return Status::Fail(ErrorKind::kDatabase, row.error);
  if (!*row.value) return Status::Refused("型材选择", "型材选择: 数据库中没有序号为" + id + "的型材");
  *cells = **row.value;
  return Status::Ok();
}

// The report of an accepted check; a refusal is printed and gives nullopt.
std::optional<calc::MemberReport> Accepted(const Result<calc::MemberReport>& result,
                                           const std::string& message) {
  if (!result) {
    std::cerr << "norquill-calc: " << message << "\n";
    return std::nullopt;
  }
  return *result.value;
}

std::optional<calc::MemberReport> Run2001Check(const calc::Design& design, calc::MemberKind kind,
                                               const ParsedArgs& args) {
  // A wind load that is not a number goes in as NaN: the check refuses the
  // dimensions first and then the wind load, in the window's order.
  const std::optional<double> wk = ParseNumber(*args.Get("wk"), Precision::Single);
  const float designWk = wk ? static_cast<float>(*wk) : std::numeric_limits<float>::quiet_NaN();
  Result<calc::MemberReport> result = calc::RunMemberCheck(design, kind, {designWk, std::nullopt});
  // Here Wk is typed: its refusals speak of the option, not of a wind-load
  // calculation still to be run in the windows.
  std::string message = result.error;
  if (!result && result.field == "Wk") {
    if (!wk) message = calc::NotANumber("Wk").message;
    else if (!(designWk > 0.0f)) message = calc::NotPositive("Wk").message;
  }
  return Accepted(result, message);
}

// The wind boxes are refused before the member's own boxes, as the
// parameter window comes before the member window.
std::optional<calc::MemberReport> Run2012Check(const calc::Design& design, calc::MemberKind kind) {
  const Result<calc::MemberWind2012> wind = calc::RunMemberWind2012(*calc::WindGlassInputOf(design));
  if (!wind) {
    std::cerr << "norquill-calc: " << wind.error << "\n";
    return std::nullopt;
  }
  const Result<calc::MemberReport> result =
      calc::RunMemberCheck(design, kind, {0.0f, *wind.value});
  return Accepted(result, result.error);
}

// The dimension options of a member kind into its dimensions.
template <class Dimensions, std::size_t N>
Dimensions DimensionsOf(const ParsedArgs& args, const project::DimensionField<Dimensions> (&fields)[N]) {
  Dimensions dims;
  for (const auto& f : fields) dims.*f.member = args.GetOr(std::string(f.key), "");
  return dims;
}

template <class Dimensions, std::size_t N>
void AddKeys(std::set<std::string>& options, const project::DimensionField<Dimensions> (&fields)[N]) {
  for (const auto& f : fields) options.emplace(f.key);
}

}  // namespace

int RunMemberCommand(const std::vector<std::string>& argv) {
  using project::kDesignFields, project::FieldKind;
  auto windOption = [](const project::DesignField& f, unsigned use) {
    // GB 55001-2021's own options are read apart (Read55001Options).
    return (f.use & project::kMemberWindOption) && !(f.use & project::kOnly55001) &&
           (f.use & use) == use;
  };
  std::set<std::string> options = {"out", "wk", "db", "profile-id", "edition", std::string(project::kDeflectionKey)};
  AddKeys(options, project::kVerticalDimensions);
  AddKeys(options, project::kHorizontalDimensions);
  for (const project::DesignField& f : kDesignFields) {
    if (windOption(f, 0)) options.emplace(f.key);
  }
  options.insert(k55001Options.begin(), k55001Options.end());
  for (size_t c = kFirstEditedColumn; c < kProfileColumnCount; ++c) {
    options.emplace(kProfileColumns[c].cliOption);
  }
  const Result<ParsedArgs> parsed = ParseArgs(argv, options, {"vertical", "horizontal", "json"});
  if (!parsed) return UsageError(parsed.error);
  const ParsedArgs& args = *parsed.value;
  const Result<calc::CodeEdition> read = ReadEdition(args);
  if (!read) return UsageError(read.error);
  const calc::CodeEdition edition = *read.value;
  const bool is2012 = calc::LoadsBy2012(edition);
  // 2001 takes the design wind load, 2012 the wind options of wind-glass.
  std::vector<std::string> required = {"out"};
  std::vector<std::string> windOptions;
  for (const FieldKind kind : {FieldKind::kText, FieldKind::kFlag}) {
    for (const project::DesignField& f : kDesignFields) {
      if (f.kind == kind && windOption(f, 0)) windOptions.emplace_back(f.key);
      if (f.kind == kind && windOption(f, project::kRequired) && is2012) required.emplace_back(f.key);
    }
  }
  if (!is2012) required.emplace_back("wk");
  windOptions.emplace_back(project::kDeflectionKey);
  for (const std::string& name : required) {
    if (!args.Get(name)) return UsageError("缺少选项 --" + name);
  }
  if (const Status empty = RejectEmpty(args, {"out", "profile-id", "db"}); !empty) return UsageError(empty);
  if (is2012 && args.Has("wk")) {
    return UsageError("选项 --wk 不能与 --edition " + std::string(calc::EditionYear(edition)) + " 同用");
  }
  if (!is2012) {
    for (const std::string& name : windOptions) {
      if (args.Has(name)) return UsageError("选项 --" + name + " 不能与 --edition 2001 同用");
    }
  }
  calc::Design design;
  design.edition = std::string(calc::EditionYear(edition));
  if (const Status factors = Read55001Options(args, edition, false, &design); !factors) {
    return UsageError(factors);
  }
  if (is2012) {
    for (const project::DesignField& f : kDesignFields) {
      if (!windOption(f, 0) || f.kind != FieldKind::kFlag) continue;
      const Result<bool> ticked = ReadCheckBox(args, std::string(f.key), *f.flag(design));
      if (!ticked) return UsageError(ticked.error);
      *f.flag(design) = *ticked.value;
    }
    if (!calc::DeflectionRuleOf(args.GetOr(std::string(project::kDeflectionKey), "jgj214"))) {
      return UsageError("选项 --limit 只能取 jgj214 或 jgj102: " + *args.Get("limit"));
    }
    for (const project::DesignField& f : kDesignFields) {
      if (windOption(f, 0) && f.kind == FieldKind::kText) {
        *f.text(design) = args.GetOr(std::string(f.key), f.Text(design));
      }
    }
  }
  const bool vertical = args.flags.count("vertical") > 0;
  const bool horizontal = args.flags.count("horizontal") > 0;
  if (vertical == horizontal) return UsageError("须指定 --vertical 或 --horizontal 之一");
  auto requireKind = [&](auto& fields, auto& others, const char* kind) -> Status {
    for (const auto& f : fields) {
      if (!args.Get(std::string(f.key))) return UsageProblem("缺少选项 --" + std::string(f.key));
    }
    for (const auto& f : others) {
      if (std::string_view(f.key) != "hsk" && args.Has(std::string(f.key))) {
        return UsageProblem("选项 --" + std::string(f.key) + " 不能与 --" + kind + " 同用");
      }
    }
    return Status::Ok();
  };
  if (const Status dims = vertical ? requireKind(project::kVerticalDimensions, project::kHorizontalDimensions, "vertical")
                                   : requireKind(project::kHorizontalDimensions, project::kVerticalDimensions, "horizontal");
      !dims) {
    return UsageError(dims);
  }
  SectionProfile cells;
  if (const Status read = ReadProfileCells(args, &cells); !read) {
    if (read.kind == ErrorKind::kUsage) return UsageError(read);
    std::cerr << "norquill-calc: " << read.error << "\n";
    return ExitStatusOf(read.kind);
  }
  const std::string limit = args.GetOr(std::string(project::kDeflectionKey), "");
  const calc::MemberKind kind = vertical ? calc::MemberKind::Vertical : calc::MemberKind::Horizontal;
  if (vertical) {
    design.vertical = calc::VerticalDesign{DimensionsOf(args, project::kVerticalDimensions), limit, cells};
  } else {
    design.horizontal = calc::HorizontalDesign{DimensionsOf(args, project::kHorizontalDimensions), limit, cells};
  }

  const std::optional<calc::MemberReport> report = is2012 ? Run2012Check(design, kind)
                                                          : Run2001Check(design, kind, args);
  if (!report) return kExitRefused;
  const std::string out = *args.Get("out");
  return SaveReportAndPrintBox(
      [&] { return exportdoc::SaveMemberRun(out, kind, *report); },
      args.flags.count("json") ? calc::MemberJson(*report) : calc::BoxText(report->resultBox));
}

}  // namespace nq::cli
