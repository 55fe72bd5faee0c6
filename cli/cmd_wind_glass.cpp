// norquill-calc wind-glass: the parameter window's "计 算" without the window.
#include <iostream>
#include <optional>
#include <string>
#include <variant>

#include "calc/wind_glass.h"
#include "cli/args.h"
#include "cli/commands.h"

namespace nq::cli {
namespace {

// A check box option: "0" clear, "1" ticked; anything else is a usage error.
bool ReadCheckBox(const ParsedArgs& args, const std::string& name, bool fallback, bool* value,
                  std::string* error) {
  const std::optional<std::string> text = args.Get(name);
  if (!text) {
    *value = fallback;
    return true;
  }
  if (*text == "0" || *text == "1") {
    *value = *text == "1";
    return true;
  }
  *error = "选项 --" + name + " 只能取 0 或 1: " + *text;
  return false;
}

}  // namespace

int RunWindGlassCommand(const std::vector<std::string>& argv) {
  const ParsedArgs args = ParseArgs(argv,
                                    {"out", "pressure", "terrain", "shape", "height", "min075", "min100",
                                     "glass", "width", "glass-height", "outer-type", "outer-thickness",
                                     "inner-thickness"},
                                    {});
  if (!args.error.empty()) return UsageError(args.error);
  for (const char* required : {"out", "pressure", "shape", "height", "width", "glass-height"}) {
    if (!args.Get(required)) return UsageError(std::string("缺少选项 --") + required);
  }

  WindGlassInput in;
  std::string error;
  if (!ReadCheckBox(args, "min075", true, &in.Clamp075, &error) ||
      !ReadCheckBox(args, "min100", false, &in.Clamp100, &error)) {
    return UsageError(error);
  }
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

  Checked<WindGlassReport> result = RunWindGlass(in);
  if (const Refusal* refusal = std::get_if<Refusal>(&result)) {
    std::cerr << "norquill-calc: " << refusal->message << "\n";
    return kExitRefused;
  }
  const WindGlassReport& report = std::get<WindGlassReport>(result);

  return WriteReportAndPrintBox(*args.Get("out") + "/fy.qvr", report.lines, report.resultBox);
}

}  // namespace nq::cli
