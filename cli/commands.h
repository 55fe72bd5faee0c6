// The subcommands of norquill-calc. Each takes the words after its name
// and returns the exit status.
#pragma once

#include <string>
#include <vector>

namespace nq::cli {

int RunWindGlassCommand(const std::vector<std::string>& args);
int RunMemberCommand(const std::vector<std::string>& args);
int RunProfilesCommand(const std::vector<std::string>& args);
int RunExportCommand(const std::vector<std::string>& args);
int RunRegionsCommand(const std::vector<std::string>& args);
int RunSectionCommand(const std::vector<std::string>& args);
int RunBatchCommand(const std::vector<std::string>& args);
int RunProjectCommand(const std::vector<std::string>& args);
int RunWindowCommand(const std::vector<std::string>& args);

}  // namespace nq::cli
