// norquill-calc export [--appdir DIR] [--to FILE]
#include <iostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "core/app_directory.h"
#include "export/word_export.h"

namespace nq::cli {

int RunExportCommand(const std::vector<std::string>& args) {
  const ParsedArgs parsed = ParseArgs(args, {"appdir", "to"}, {});
  if (!parsed.error.empty()) return UsageError(parsed.error);

  // The given directory is only read from: it is not created when missing,
  // so a mistyped path ends in "report file not found" instead of an empty
  // new application directory.
  std::string appdir = parsed.GetOr("appdir", "");
  if (appdir.empty() && parsed.Has("appdir")) return UsageError("选项 --appdir 的取值为空");
  if (appdir.empty()) appdir = AppDirectory();
  while (appdir.size() > 1 && appdir.back() == '/') appdir.pop_back();

  std::string error;
  bool ok;
  if (auto target = parsed.Get("to")) {
    if (target->empty()) return UsageError("选项 --to 的取值为空");
    ok = ExportReportToFile(appdir, *target, &error);
  } else {
    ok = ExportReportToWord(appdir, &error);
  }
  if (!ok) {
    std::cerr << "norquill-calc: " << error << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace nq::cli
