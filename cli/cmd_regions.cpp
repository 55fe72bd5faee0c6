// norquill-calc regions list [--db FILE] [--province P]: table wind as
// tab-separated text, one region a line in database order.
#include <charconv>
#include <cmath>
#include <iostream>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/db_option.h"
#include "data/database.h"

namespace nq::cli {
namespace {

// A stored pressure as a whole number of N/m^2; "" for an empty cell, the
// text itself where it is no number.
std::string WholeNumber(const std::string& text) {
  double value = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size() ||
      !std::isfinite(value)) {
    return text;
  }
  return std::to_string(std::llround(value));
}

int ListRegions(const std::vector<std::string>& args) {
  const Result<ParsedArgs> read = ParseArgs(args, {"db", "province"}, {});
  if (!read) return UsageError(read.error);
  const ParsedArgs& parsed = *read.value;

  if (const int status = OpenDatabaseForCommand(parsed); status != kExitOk) return status;
  const auto province = parsed.Get("province");
  auto rows = db::ListRegionRows(province ? std::optional<std::string_view>(*province)
                                          : std::nullopt);
  if (!rows) {
    std::cerr << "norquill-calc: " << rows.error << '\n';
    return kExitFailure;
  }
  std::string out = "地区\t省份\tR10\tR50\tR100\n";
  for (const db::RegionRow& r : *rows.value) {
    out += r.region + '\t' + r.province + '\t' + WholeNumber(r.w10) + '\t' + WholeNumber(r.w50) +
           '\t' + WholeNumber(r.w100) + '\n';
  }
  std::cout << out;
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "norquill-calc: 无法输出地区表\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

int RunRegionsCommand(const std::vector<std::string>& args) {
  if (args.empty()) return UsageError("缺少 regions 的子命令(list)");
  if (args.front() != "list") return UsageError("未知的 regions 子命令: " + args.front());
  return ListRegions(std::vector<std::string>(args.begin() + 1, args.end()));
}

}  // namespace nq::cli
