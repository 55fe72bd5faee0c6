// norquill-calc wind-glass: the parameter window's "计 算" without the window.
#include <iostream>
#include <optional>
#include <string>
#include <variant>

#include "calc/result_json.h"
#include "calc/wind_glass.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "export/report_records.h"

namespace nq::cli {

int RunWindGlassCommand(const std::vector<std::string>& argv) {
  const ParsedArgs args = ParseArgs(argv,
                                    {"out", "pressure", "terrain", "shape", "height", "min075", "min100",
                                     "glass", "width", "glass-height", "outer-type", "outer-thickness",
                                     "inner-thickness", "edition", "internal", "inner-type",
                                     "return-period", "safety-class", "topography", "eta",
                                     "storeys", "opening", "sill"},
                                    {"json"});
  if (!args.error.empty()) return UsageError(args.error);
  for (const char* required : {"out", "pressure", "shape", "height", "width", "glass-height"}) {
    if (!args.Get(required)) return UsageError(std::string("缺少选项 --") + required);
  }
  std::string empty;
  if (!RejectEmpty(args, {"out"}, &empty)) return UsageError(empty);

  calc::WindGlassInput in;
  std::string error;
  if (!ReadCheckBox(args, "min075", true, &in.Clamp075, &error) ||
      !ReadCheckBox(args, "min100", false, &in.Clamp100, &error) ||
      !ReadCheckBox(args, "internal", true, &in.InternalPressure, &error) ||
      !ReadEdition(args, &in.Edition, &error)) {
    return UsageError(error);
  }
  if (!Read55001Options(args, true, &in, &error)) return UsageError(error);
  if (in.Edition == calc::CodeEdition::Gb2001) {
    for (const char* only2012 : {"internal", "inner-type", "return-period"}) {
      if (args.Has(only2012)) {
        return UsageError(std::string("选项 --") + only2012 + " 只用于 --edition 2012");
      }
    }
  }
  in.InnerGlassType = args.GetOr("inner-type", in.InnerGlassType);
  in.ReturnPeriod = args.GetOr("return-period", in.ReturnPeriod);
  in.BasicPressure = *args.Get("pressure");
  in.TerrainClass = args.GetOr("terrain", in.TerrainClass);
  in.ShapeCoefficient = *args.Get("shape");
  in.Height = *args.Get("height");
  in.GlassCategory = args.GetOr("glass", in.GlassCategory);
  in.GlassWidth = *args.Get("width");
  in.GlassHeight = *args.Get("glass-height");
  in.OuterGlassType = args.GetOr("outer-type", in.OuterGlassType);
  in.OuterThickness = args.GetOr("outer-thickness", in.OuterThickness);
  in.InnerThickness = args.GetOr("inner-thickness", in.InnerThickness);

  calc::Checked<calc::WindGlassReport> result = calc::RunWindGlass(in);
  if (const calc::Refusal* refusal = std::get_if<calc::Refusal>(&result)) {
    std::cerr << "norquill-calc: " << refusal->message << "\n";
    return kExitRefused;
  }
  const calc::WindGlassReport& report = std::get<calc::WindGlassReport>(result);

  const std::string out = *args.Get("out");
  return SaveReportAndPrintBox(
      [&] { return exportdoc::SaveWindGlassRun(out, report); },
      args.flags.count("json") ? calc::WindGlassJson(report) : calc::BoxText(report.resultBox));
}

}  // namespace nq::cli
