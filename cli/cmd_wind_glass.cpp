#include "cli/args.h"
#include "cli/commands.h"

namespace nq::cli {

int RunWindGlassCommand(const std::vector<std::string>&) { return UsageError("not built yet"); }

}  // namespace nq::cli
