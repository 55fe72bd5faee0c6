// norquill-calc wind-glass: the parameter window's "计 算" without the window.
#include <iostream>
#include <optional>
#include <set>
#include <string>

#include "calc/result_json.h"
#include "calc/wind_glass.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "export/report_records.h"
#include "project/type_fields.h"

namespace nq::cli {

int RunWindGlassCommand(const std::vector<std::string>& argv) {
  using project::kDesignFields, project::FieldKind;
  auto takes = [](const project::DesignField& f, unsigned use) {
    // GB 55001-2021's own options are read apart (Read55001Options).
    return (f.use & project::kWindGlassOption) && !(f.use & project::kOnly55001) &&
           (f.use & use) == use;
  };
  std::set<std::string> options = {"out"};
  for (const project::DesignField& f : kDesignFields) {
    if (takes(f, 0)) options.emplace(f.key);
  }
  options.insert(k55001Options.begin(), k55001Options.end());
  const Result<ParsedArgs> parsed = ParseArgs(argv, options, {"json"});
  if (!parsed) return UsageError(parsed.error);
  const ParsedArgs& args = *parsed.value;
  if (!args.Get("out")) return UsageError("缺少选项 --out");
  for (const project::DesignField& f : kDesignFields) {
    if (takes(f, project::kRequired) && !args.Get(std::string(f.key))) {
      return UsageError("缺少选项 --" + std::string(f.key));
    }
  }
  if (const Status empty = RejectEmpty(args, {"out"}); !empty) return UsageError(empty);

  // The check boxes, then the edition, then the texts of the boxes and
  // lists (an option left out keeps the window's initial value).
  calc::Design design;
  for (const project::DesignField& f : kDesignFields) {
    if (!takes(f, 0) || f.kind != FieldKind::kFlag) continue;
    const Result<bool> ticked = ReadCheckBox(args, std::string(f.key), *f.flag(design));
    if (!ticked) return UsageError(ticked.error);
    *f.flag(design) = *ticked.value;
  }
  const Result<calc::CodeEdition> read = ReadEdition(args);
  if (!read) return UsageError(read.error);
  const calc::CodeEdition edition = *read.value;
  if (const Status factors = Read55001Options(args, edition, true, &design); !factors) {
    return UsageError(factors);
  }
  if (edition == calc::CodeEdition::Gb2001) {
    for (const FieldKind kind : {FieldKind::kFlag, FieldKind::kText}) {
      for (const project::DesignField& f : kDesignFields) {
        if (f.kind == kind && takes(f, project::kOnly2012) && args.Has(std::string(f.key))) {
          return UsageError("选项 --" + std::string(f.key) + " 只用于 --edition 2012");
        }
      }
    }
  }
  for (const project::DesignField& f : kDesignFields) {
    if (takes(f, 0) && f.kind == FieldKind::kText) {
      *f.text(design) = args.GetOr(std::string(f.key), f.Text(design));
    }
  }
  design.edition = std::string(calc::EditionYear(edition));
  const calc::WindGlassInput in = *calc::WindGlassInputOf(design);

  Result<calc::WindGlassReport> result = calc::RunWindGlass(in);
  if (!result) {
    std::cerr << "norquill-calc: " << result.error << "\n";
    return kExitRefused;
  }
  const calc::WindGlassReport& report = *result.value;

  const std::string out = *args.Get("out");
  return SaveReportAndPrintBox(
      [&] { return exportdoc::SaveWindGlassRun(out, report); },
      args.flags.count("json") ? calc::WindGlassJson(report) : calc::BoxText(report.resultBox));
}

}  // namespace nq::cli
