// A small option parser for norquill-calc: "--name value", "--name=value"
// and plain flags. Values may start with "-" (a negative wind load).
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "calc/code_edition.h"
#include "calc/wind_glass.h"
#include "core/result.h"

namespace nq::cli {

struct ParsedArgs {
  std::map<std::string, std::string> values;  // option name without "--"
  std::set<std::string> flags;

  bool Has(const std::string& name) const { return values.count(name) || flags.count(name); }
  std::optional<std::string> Get(const std::string& name) const;
  std::string GetOr(const std::string& name, const std::string& fallback) const;
};

// Parses args (after the subcommand words) against the known value options
// and flags; an unknown option, a missing value or a stray word is a usage
// error (ErrorKind::kUsage, the message in Chinese).
Result<ParsedArgs> ParseArgs(const std::vector<std::string>& args,
                             const std::set<std::string>& value_options,
                             const std::set<std::string>& flag_options);

// Exit statuses of norquill-calc.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a file or the database failed
inline constexpr int kExitRefused = 2;  // unusable input, nothing written
inline constexpr int kExitUsage = 64;   // unknown or missing option

// Prints the error and the usage text on stderr; returns kExitUsage.
int UsageError(const std::string& error);
int UsageError(const Status& problem);
// A usage error with its message.
Status UsageProblem(std::string message);
// The exit status of a failure by its kind: usage 64, refused input 2, a
// file or the database 1.
int ExitStatusOf(ErrorKind kind);
// A check box option: "0" clear, "1" ticked, absent the fallback; any
// other text is a usage error.
Result<bool> ReadCheckBox(const ParsedArgs& args, const std::string& name, bool fallback);
// The edition option: absent 2001; a usage error on other text.
Result<calc::CodeEdition> ReadEdition(const ParsedArgs& args);
// The options of GB 55001-2021 (--safety-class, --topography, --eta, and
// with glass also --storeys, --opening, --sill) into the design: usage
// errors when given with another edition, --eta with 平坦 or missing with
// another topography, a glass option missing by GB 55001-2021.
Status Read55001Options(const ParsedArgs& args, calc::CodeEdition edition, bool withGlass,
                        calc::Design* design);
// The value options of Read55001Options.
inline const std::set<std::string> k55001Options = {"safety-class", "topography", "eta",
                                                    "storeys", "opening", "sill"};

// The options that name a folder, a file or a row must not be given empty
// ("--out ''" would write into the root folder): a usage error.
Status RejectEmpty(const ParsedArgs& args, std::initializer_list<const char*> names);

// Flushes standard output; when it could not be written (a closed pipe, a
// full disk) says so on stderr and returns kExitFailure, else kExitOk.
int FinishOutput();

// The full usage text (--help).
const char* UsageText();

// The result box as the command prints it: each CR LF as LF, one final LF.
std::string BoxForTerminal(const std::string& box);

// The end of a calculation command: save writes the report file and its
// record (false with a Chinese message), then the result box is printed;
// returns the exit status.
int SaveReportAndPrintBox(const std::function<Status()>& save, const std::string& box);

}  // namespace nq::cli
