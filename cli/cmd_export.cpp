#include "cli/args.h"
#include "cli/commands.h"

namespace nq::cli {

int RunExportCommand(const std::vector<std::string>&) { return UsageError("not built yet"); }

}  // namespace nq::cli
