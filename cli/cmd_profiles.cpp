// norquill-calc profiles list [--db FILE]: table xck as tab-separated text;
// profiles import FILE [--db FILE] [--update | --skip-existing] and profiles export FILE
// [--db FILE]: the table from and to a CSV file.
#include <iostream>
#include <set>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/db_option.h"
#include "data/database.h"
#include "data/profile_csv.h"

namespace nq::cli {
namespace {

// A tab goes before every cell but the first, so an empty cell still keeps its column: {"1", "",
// "x"} prints as 1, two tabs, x.
void PrintLine(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) line += '\t';
    line += cells[i];
  }
  line += '\n';
  std::cout << line;
}

// Prints the column names as the first line, then one line per row in the order the query returned
// them.
int ListProfiles(const std::vector<std::string>& args) {
  const Result<ParsedArgs> read = ParseArgs(args, {"db"}, {});
  if (!read) return UsageError(read.error);
  const ParsedArgs& parsed = *read.value;

  if (const int status = OpenDatabaseForCommand(parsed); status != kExitOk) return status;
  auto table = db::SelectAllProfiles();
  if (!table) {
    std::cerr << "norquill-calc: " << table.error << '\n';
    return kExitFailure;
  }
  PrintLine(table.value->columns);
  for (const auto& row : table.value->rows) PrintLine(row);
  // Output is buffered, so a closed pipe or full disk may show only at the flush; testing the
  // stream before it could report success for a lost table.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "norquill-calc: 无法输出型材表\n";
    return kExitFailure;
  }
  return kExitOk;
}

// The options after the file word; a usage error when it is missing.
Result<ParsedArgs> SplitFileArgument(const std::vector<std::string>& args, const std::set<std::string>& flags,
                                     std::string* file) {
  // Only a leading "--" marks an option, so a file name starting with a single "-" is accepted. On
  // this failure *file is left unchanged.
  if (args.empty() || args.front().rfind("--", 0) == 0) {
    return Result<ParsedArgs>::Fail(ErrorKind::kUsage, "缺少 CSV 文件名");
  }
  *file = args.front();
  return ParseArgs(std::vector<std::string>(args.begin() + 1, args.end()), {"db"}, flags);
}

// Exit statuses tell the outcomes apart: 64 for bad options, 2 when the file's rows are refused, 1
// when the import itself or the final message fails.
int ImportProfiles(const std::vector<std::string>& args) {
  std::string file;
  const Result<ParsedArgs> read = SplitFileArgument(args, {"update", "skip-existing"}, &file);
  if (!read) return UsageError(read.error);
  const ParsedArgs& parsed = *read.value;
  const bool update = parsed.flags.count("update") > 0;
  const bool skip = parsed.flags.count("skip-existing") > 0;
  // Checked before the database is opened, so a contradictory command line never reaches it.
  if (update && skip) return UsageError("--update 与 --skip-existing 只能选一个");
  if (const int status = OpenDatabaseForCommand(parsed); status != kExitOk) return status;
  // With neither flag, kConflict is passed, and the rows it reports in outcome.conflicts refuse
  // the import below.
  const db::ImportOutcome outcome = db::ImportProfiles(
      file, update ? db::ExistingProfiles::kUpdate
                   : skip ? db::ExistingProfiles::kSkip : db::ExistingProfiles::kConflict);
  // Problems hide conflicts: with 2 problems and 5 conflicts, only the 2 are printed and counted.
  const auto& refused = outcome.problems.empty() ? outcome.conflicts : outcome.problems;
  // Tested before outcome.ok, so a refusal with listed rows exits with 2 rather than 1.
  if (!refused.empty()) {
    std::string text;
    for (const std::string& problem : refused) text += problem + '\n';
    std::cerr << text << "norquill-calc: 文件中有 " << refused.size()
              << " 处问题,没有导入任何型材\n";
    return kExitRefused;
  }
  if (!outcome.ok) {
    std::cerr << "norquill-calc: " << outcome.error << "; 没有导入任何型材\n";
    return kExitFailure;
  }
  // Skipped rows stay out of the total: 3 added, 2 updated and 4 skipped reads as 5 imported.
  std::cout << "已导入 " << outcome.added + outcome.updated << " 个型材(新增 " << outcome.added
            << " 个,更新 " << outcome.updated << " 个";
  if (skip) std::cout << ",跳过已有 " << outcome.skipped << " 个";
  std::cout << ")\n";
  std::cout.flush();
  // The import has already succeeded here; a failure status means only that this summary could not
  // be written.
  return std::cout ? kExitOk : kExitFailure;
}

int ExportProfiles(const std::vector<std::string>& args) {
  std::string file;
  const Result<ParsedArgs> read = SplitFileArgument(args, {}, &file);
  if (!read) return UsageError(read.error);
  const ParsedArgs& parsed = *read.value;
  if (const int status = OpenDatabaseForCommand(parsed); status != kExitOk) return status;
  if (const Status exported = db::ExportProfiles(file); !exported) {
    std::cerr << "norquill-calc: " << exported.error << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

// The empty check must come first, since both front() and begin() + 1 need at least one argument.
int RunProfilesCommand(const std::vector<std::string>& args) {
  if (args.empty()) return UsageError("缺少 profiles 的子命令(list、import 或 export)");
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args.front() == "list") return ListProfiles(rest);
  if (args.front() == "import") return ImportProfiles(rest);
  if (args.front() == "export") return ExportProfiles(rest);
  return UsageError("未知的 profiles 子命令: " + args.front());
}

}  // namespace nq::cli
