// The --db option shared by the commands that read the database.
#pragma once

#include <string>

#include "cli/args.h"

namespace nq::cli {

// Opens the shared connection on --db FILE, or on the application
// directory's database (created and seeded on first use) without it.
// Returns false with a Chinese message.
bool OpenDatabaseFromArgs(const ParsedArgs& args, std::string* error);

}  // namespace nq::cli
