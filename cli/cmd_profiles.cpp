// norquill-calc profiles list [--db FILE]: table xck as tab-separated text.
#include <iostream>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/db_option.h"
#include "data/database.h"

namespace nq::cli {
namespace {

void PrintLine(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) line += '\t';
    line += cells[i];
  }
  line += '\n';
  std::cout << line;
}

int ListProfiles(const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {"db"}, {});
  if (!parsed.error.empty()) return UsageError(parsed.error);

  std::string error;
  if (!RejectEmpty(parsed, {"db"}, &error)) return UsageError(error);
  if (!OpenDatabaseFromArgs(parsed, &error)) {
    std::cerr << "norquill-calc: " << error << '\n';
    return kExitFailure;
  }
  auto table = db::SelectAllProfiles();
  if (!table) {
    std::cerr << "norquill-calc: " << table.error << '\n';
    return kExitFailure;
  }
  PrintLine(table.value->columns);
  for (const auto& row : table.value->rows) PrintLine(row);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "norquill-calc: 无法输出型材表\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

int RunProfilesCommand(const std::vector<std::string>& args) {
  if (args.empty()) return UsageError("缺少 profiles 的子命令(list)");
  if (args.front() != "list") return UsageError("未知的 profiles 子命令: " + args.front());
  return ListProfiles(std::vector<std::string>(args.begin() + 1, args.end()));
}

}  // namespace nq::cli
