// The --db option shared by the commands that read the database.
#pragma once

#include <string>

#include "cli/args.h"

namespace nq::cli {

// Opens the shared connection on --db FILE, or on the application
// directory's database (created and seeded on first use) without it.
// An empty --db is a usage error, a database that cannot be opened a
// database failure.
Status OpenDatabaseFromArgs(const ParsedArgs& args);

// The same for a command that needs nothing else first: an empty --db is a
// usage error (kExitUsage), a database that cannot be opened a failure
// (kExitFailure), each reported on stderr; kExitOk when it is open.
int OpenDatabaseForCommand(const ParsedArgs& args);

}  // namespace nq::cli
