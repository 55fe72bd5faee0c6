// norquill-calc section rhs|ish|channel|chs: the section calculator of the
// profile editor without the window.
#include <iostream>
#include <set>
#include <string>

#include "calc/section_properties.h"
#include "cli/args.h"
#include "cli/commands.h"

namespace nq::cli {

int RunSectionCommand(const std::vector<std::string>& args) {
  if (args.empty()) return UsageError("缺少截面形状(rhs、ish、channel 或 chs)");
  const calc::SectionShape* shape = nullptr;
  for (const calc::SectionShape& s : calc::kSectionShapes) {
    if (args.front() == calc::SectionShapeWord(s)) shape = &s;
  }
  if (!shape) return UsageError("未知的截面形状: " + args.front());

  const std::vector<calc::SectionDimension>& dims = calc::SectionDimensions(*shape);
  std::set<std::string> options;
  for (const calc::SectionDimension& d : dims) options.insert(d.option);
  const Result<ParsedArgs> read = ParseArgs(std::vector<std::string>(args.begin() + 1, args.end()), options,
                                {"json"});
  if (!read) return UsageError(read.error);
  const ParsedArgs& parsed = *read.value;
  calc::SectionInput input{*shape, {}};
  for (const calc::SectionDimension& d : dims) {
    const auto value = parsed.Get(d.option);
    if (!value) return UsageError(std::string("缺少选项 --") + d.option);
    input.dimensions.push_back(*value);
  }

  const auto result = calc::ComputeSection(input);
  if (!result) {
    std::cerr << "norquill-calc: " << result.error << '\n';
    return kExitRefused;
  }
  const auto& p = *result.value;
  if (parsed.flags.count("json")) {
    std::cout << calc::SectionJson(p) << '\n';
  } else {
    const calc::SectionTexts t = calc::SectionPropertyTexts(p);
    std::cout << "Ix=" << t.Ix << " cm^4\nWx=" << t.Wx << " cm^3\nSs=" << t.Ss
              << " cm^3\nt=" << t.t << " mm\nA=" << t.A << " cm^2\n";
  }
  return FinishOutput();
}

}  // namespace nq::cli
