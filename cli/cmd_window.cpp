// norquill-calc window: a whole window checked by its elevation (分格):
// every bar and pane, the governing ones and the verdict.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <system_error>
#include <tuple>

#include "calc/elevation.h"
#include "calc/result_json.h"
#include "calc/window_check.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/db_option.h"
#include "core/errno_text.h"
#include "core/file_read.h"
#include "core/file_replacement.h"
#include "data/database.h"
#include "project/type_fields.h"

namespace nq::cli {
namespace {

// An elevation file is small; a cap keeps a wrong path from filling memory.
constexpr std::size_t kMaxElevationFileBytes = 16u * kMebibyte;
constexpr const char* kResultName = "window.json";

// The wind and glass options of wind-glass, but the glass size: the panes
// have their own.
bool TakesField(const project::DesignField& f) {
  return (f.use & project::kWindGlassOption) && !(f.use & project::kOnly55001) && f.key != "width" &&
         f.key != "glass-height";
}

std::string SizeText(double x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

std::string RatioText(double ratio) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", ratio);
  return buf;
}

std::string_view Verdict(bool ok) { return ok ? "满足" : "不满足"; }

// The text after --elevation: the file of that name where one exists, else
// the text itself.
Result<std::string> ElevationText(const std::string& given) {
  std::error_code ec;
  if (!std::filesystem::exists(given, ec)) return Result<std::string>::Ok(given);
  FileBytes read = ReadFileWithin(given, kMaxElevationFileBytes);
  if (!read) {
    return Result<std::string>::Fail(ErrorKind::kFile, "无法读取分格文件“" + given + "”:" + read.Reason());
  }
  return Result<std::string>::Ok(std::move(read.bytes));
}

Result<calc::Elevation> ParseElevation(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && text[first] == '{') return calc::ReadElevationJson(text);
  // A text form in a file ends with its line break.
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  return calc::ReadElevationText(text);
}

// Fills in the profiles named by their database number.
Status ReadDatabaseProfiles(const ParsedArgs& args, calc::Elevation& e) {
  std::vector<std::pair<std::string, calc::BarSection*>> sections;
  if (e.mullion) sections.emplace_back("竖梃", &*e.mullion);
  if (e.transom) sections.emplace_back("横梃", &*e.transom);
  for (auto& [id, s] : e.barProfiles) sections.emplace_back(id, &s);
  bool any = false;
  for (const auto& [name, s] : sections) {
    for (const calc::BarProfile& p : *s) any = any || p.id.has_value();
  }
  if (!any) {
    if (args.Has("db")) {
      return UsageProblem(
          "选项 --db 只用于数据库中的型材(分格中的 {\"id\": N}、--mullion-profile-id 或 --transom-profile-id)");
    }
    return Status::Ok();
  }
  if (const Status opened = OpenDatabaseFromArgs(args); !opened) {
    return Status::Fail(ErrorKind::kDatabase, opened.error);
  }
  for (const auto& [name, s] : sections) {
    for (calc::BarProfile& p : *s) {
      if (!p.id) continue;
      const std::string id = std::to_string(*p.id);
      auto row = db::ProfileById(id);
      if (!row) return Status::Fail(ErrorKind::kDatabase, row.error);
      if (!*row.value) {
        return Status::Refused(name + "的型材", name + "的型材: 数据库中没有序号为" + id + "的型材");
      }
      p.cells = **row.value;
    }
  }
  return Status::Ok();
}

// --mullion-profile-id / --transom-profile-id where the file names no
// profile of that kind.
Status ReadProfileIdOption(const ParsedArgs& args, const char* option, const char* kind,
                           std::optional<calc::BarSection>& section) {
  const std::optional<std::string> text = args.Get(option);
  if (!text) return Status::Ok();
  if (section) return UsageProblem(std::string("分格已给出") + kind + "的型材,不能再用 --" + option);
  long long id = 0;
  const auto r = std::from_chars(text->data(), text->data() + text->size(), id);
  if (r.ec != std::errc() || r.ptr != text->data() + text->size() || id < 1) {
    return UsageProblem(std::string("选项 --") + option + " 须为型材的序号(正整数): " + *text);
  }
  section = calc::BarSection{{id, SectionProfile{}}};
  return Status::Ok();
}

std::string ResultLines(const calc::WindowResult& r) {
  std::string out;
  for (const calc::WindowBarResult& b : r.bars) {
    out += b.bar.id + (b.bar.kind == calc::MemberKind::Vertical ? " 竖梃 " : " 横梃 ") + "L=" +
           SizeText(b.bar.span()) + "mm 比值" + RatioText(b.ratio) + " " + std::string(Verdict(b.ok)) + "\n";
  }
  for (const calc::WindowPaneResult& p : r.panes) {
    out += p.pane.id + " 玻璃 " + SizeText(p.check.in.width) + "×" + SizeText(p.check.in.height) + "mm 比值" +
           RatioText(p.ratio) + " " + std::string(Verdict(p.ok)) + "\n";
  }
  const auto id = [](const std::string& s) { return s.empty() ? std::string("无") : s; };
  out += "控制杆件: 竖梃 " + id(r.governingMullion < 0 ? "" : r.bars[r.governingMullion].bar.id) + ", 横梃 " +
         id(r.governingTransom < 0 ? "" : r.bars[r.governingTransom].bar.id) + "; 控制玻璃: " +
         id(r.governingPane < 0 ? "" : r.panes[r.governingPane].pane.id) + "\n";
  out += "窗型校核: " + std::string(Verdict(r.ok)) + "\n";
  return out;
}

}  // namespace

int RunWindowCommand(const std::vector<std::string>& argv) {
  std::set<std::string> options = {"out", "elevation", "limit", "db", "mullion-profile-id",
                                    "transom-profile-id"};
  for (const project::DesignField& f : project::kDesignFields) {
    if (TakesField(f)) options.emplace(f.key);
  }
  options.insert(k55001Options.begin(), k55001Options.end());
  const Result<ParsedArgs> parsedArgs = ParseArgs(argv, options, {"json"});
  if (!parsedArgs) return UsageError(parsedArgs.error);
  const ParsedArgs& args = *parsedArgs.value;
  for (const char* required : {"out", "elevation", "edition"}) {
    if (!args.Get(required)) {
      return UsageError(std::string("缺少选项 --") + required +
                        (std::string(required) == "edition" ? " (2012 或 55001)" : ""));
    }
  }
  for (const project::DesignField& f : project::kDesignFields) {
    if (TakesField(f) && (f.use & project::kRequired) && !args.Get(std::string(f.key))) {
      return UsageError("缺少选项 --" + std::string(f.key));
    }
  }
  if (const Status empty = RejectEmpty(args, {"out", "elevation", "db"}); !empty) return UsageError(empty);
  const Result<calc::CodeEdition> read = ReadEdition(args);
  if (!read) return UsageError(read.error);
  const calc::CodeEdition edition = *read.value;
  if (!calc::LoadsBy2012(edition)) return UsageError("window 只用于 --edition 2012 或 55001");

  calc::Design design;
  design.edition = std::string(calc::EditionYear(edition));
  for (const project::DesignField& f : project::kDesignFields) {
    if (!TakesField(f) || f.kind != project::FieldKind::kFlag) continue;
    const Result<bool> ticked = ReadCheckBox(args, std::string(f.key), *f.flag(design));
    if (!ticked) return UsageError(ticked.error);
    *f.flag(design) = *ticked.value;
  }
  // GB 55001-2021: the safety class, topography and η as wind-glass takes
  // them; the storeys and the sill (of the outline) required, the opening
  // the panes' default.
  ParsedArgs windOnly = args;
  for (const char* glass : {"storeys", "opening", "sill"}) windOnly.values.erase(glass);
  if (const Status factors =
          Read55001Options(edition == calc::CodeEdition::Gb55001 ? windOnly : args, edition, false, &design);
      !factors) {
    return UsageError(factors);
  }
  if (edition == calc::CodeEdition::Gb55001) {
    for (const char* required : {"storeys", "sill"}) {
      if (!args.Get(required)) {
        return UsageError(std::string("缺少选项 --") + required + " (--edition 55001 的安全玻璃校核)");
      }
    }
    design.storeys = *args.Get("storeys");
    design.glass.sill = *args.Get("sill");
    design.glass.opening = args.GetOr("opening", "");
  }
  for (const project::DesignField& f : project::kDesignFields) {
    if (TakesField(f) && f.kind == project::FieldKind::kText && f.key != "edition") {
      *f.text(design) = args.GetOr(std::string(f.key), f.Text(design));
    }
  }
  const std::optional<calc::DeflectionRule> rule = calc::DeflectionRuleOf(args.GetOr("limit", "jgj214"));
  if (!rule) return UsageError("选项 --limit 只能取 jgj214 或 jgj102: " + *args.Get("limit"));

  Result<std::string> text = ElevationText(*args.Get("elevation"));
  if (!text) {
    std::cerr << "norquill-calc: " << text.error << "\n";
    return ExitStatusOf(text.kind);
  }
  Result<calc::Elevation> parsed = ParseElevation(std::move(*text.value));
  if (!parsed) {
    std::cerr << "norquill-calc: " << parsed.error << "\n";
    return kExitRefused;
  }
  calc::Elevation elevation = std::move(*parsed.value);
  for (const auto& [option, kind, section] :
       {std::tuple{"mullion-profile-id", "竖梃", &elevation.mullion},
        std::tuple{"transom-profile-id", "横梃", &elevation.transom}}) {
    if (const Status given = ReadProfileIdOption(args, option, kind, *section); !given) return UsageError(given);
  }
  // The wind and glass boxes are refused before the elevation's own
  // contents, as the parameter window comes first.
  Result<calc::WindowCheckInput> input = calc::WindowInputOf(design, *rule);
  if (!input) {
    std::cerr << "norquill-calc: " << input.error << "\n";
    return kExitRefused;
  }
  if (const Status profiles = ReadDatabaseProfiles(args, elevation); !profiles) {
    if (profiles.kind == ErrorKind::kUsage) return UsageError(profiles);
    std::cerr << "norquill-calc: " << profiles.error << "\n";
    return ExitStatusOf(profiles.kind);
  }
  Result<calc::WindowResult> result = calc::CheckWindow(elevation, *input.value);
  if (!result) {
    std::cerr << "norquill-calc: " << result.error << "\n";
    return kExitRefused;
  }
  const calc::WindowResult& r = *result.value;
  const std::string json = calc::WindowJson(r);

  const std::string out = *args.Get("out");
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  const std::string path = out + "/" + kResultName;
  if (const int err = ReplaceFileContents(path, json + "\n"); err != 0) {
    std::cerr << "norquill-calc: 无法写入“" << path << "”:" << FileErrorReason(err) << "\n";
    return kExitFailure;
  }
  std::cout << (args.flags.count("json") ? json + "\n" : ResultLines(r));
  return FinishOutput();
}

}  // namespace nq::cli
