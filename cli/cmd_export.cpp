// norquill-calc export [--appdir DIR] [--to FILE] [--project-name T ...]
#include <ctime>
#include <iostream>
#include <iterator>
#include <set>

#include "cli/args.h"
#include "cli/commands.h"
#include "core/app_directory.h"
#include "export/word_export.h"

namespace nq::cli {

namespace {

}  // namespace

int RunExportCommand(const std::vector<std::string>& args) {
  std::set<std::string> options = {"appdir", "to"};
  for (const exportdoc::ProjectField& field : exportdoc::ProjectFields()) options.insert(field.option);
  options.insert(exportdoc::kStoreysKey);
  const Result<ParsedArgs> read = ParseArgs(args, options, {});
  if (!read) return UsageError(read.error);
  const ParsedArgs& parsed = *read.value;

  // The given directory is only read from: it is not created when missing,
  // so a mistyped path ends in "report file not found" instead of an empty
  // new application directory.
  std::string appdir = parsed.GetOr("appdir", "");
  if (appdir.empty() && parsed.Has("appdir")) return UsageError("选项 --appdir 的取值为空");
  if (appdir.empty()) appdir = AppDirectory();
  while (appdir.size() > 1 && appdir.back() == '/') appdir.pop_back();

  exportdoc::ProjectInfo project = exportdoc::AppDirProject(appdir);
  for (const exportdoc::ProjectField& field : exportdoc::ProjectFields()) {
    if (auto value = parsed.Get(field.option)) {
      project.*field.member = *value;
    }
  }
  if (auto value = parsed.Get(exportdoc::kStoreysKey)) project.storeys = *value;
  // An empty --date is today's, as an empty key is.
  if (project.date.empty()) project.date = exportdoc::CoverDate(std::time(nullptr));

  Status exported;
  // Records that do not match their report files are named here as well
  // as in the document.
  std::vector<std::string> warnings;
  if (auto target = parsed.Get("to")) {
    if (target->empty()) return UsageError("选项 --to 的取值为空");
    exported = exportdoc::ExportReportToFile(appdir, *target, project, &warnings);
  } else {
    // Another folder's reports, but never its command.
    std::string note;
    exported = exportdoc::ExportReportToWord(appdir, project, &note, &warnings);
    if (!note.empty()) std::cerr << "norquill-calc: " << note << "\n";
  }
  for (const std::string& warning : warnings) std::cerr << "norquill-calc: " << warning << "\n";
  if (!exported) {
    std::cerr << "norquill-calc: " << exported.error << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace nq::cli
