#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "core/build_info.h"

int main(int argc, char** argv) {
  using namespace nq::cli;
  // A reader that went away (a closed pipe) is a failed write to report,
  // not a silent end of the program.
  ::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return UsageError("缺少子命令");
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << UsageText();
    return FinishOutput();
  }
  if (command == "--version") {
    std::cout << "norquill-calc (Norquill) " << nq::ProgramVersion() << "\n"
              << "构建日期: " << nq::BuildDate() << "\n";
    return FinishOutput();
  }
  if (command == "wind-glass") return RunWindGlassCommand(args);
  if (command == "member") return RunMemberCommand(args);
  if (command == "profiles") return RunProfilesCommand(args);
  if (command == "export") return RunExportCommand(args);
  if (command == "regions") return RunRegionsCommand(args);
  if (command == "section") return RunSectionCommand(args);
  if (command == "batch") return RunBatchCommand(args);
  if (command == "project") return RunProjectCommand(args);
  if (command == "window") return RunWindowCommand(args);
  return UsageError("未知子命令: " + command);
}
