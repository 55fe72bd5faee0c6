// Starting the word processor (and LibreOffice's converter) without a
// shell: a program and an argument vector.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace nq::exportdoc {

// Splits a command text into words the way a shell would split a simple
// command, and nothing more: blanks and tabs separate words; '...' keeps
// everything inside as it is; "..." keeps everything, except that a
// backslash before " or before a backslash stands for that character;
// outside quotes a backslash takes the next character as it is.
// No variables, globs, pipes or redirections. Fails with a Chinese message
// for an unterminated quote or a trailing backslash.
Result<std::vector<std::string>> SplitCommandLine(std::string_view text);

// The argument vector for opening `file`: every "{file}" inside a word is
// replaced by the path; when no word holds "{file}", the path is appended
// as the last argument.
std::vector<std::string> SubstituteFile(const std::vector<std::string>& words,
                                        const std::string& file);

// The full path of an executable program found on PATH (or the name itself
// when it contains a "/" and is executable); "" when there is none.
std::string FindProgram(const std::string& name);

// What became of a program started by StartDetached, for a caller that
// watches whether it keeps running: filled in, once, by the thread that
// collects the program when it ends.
struct ProgramExit {
  std::atomic<bool> ended{false};
  std::atomic<int> status{0};  // exit status, 128 + signal number when killed
};

// Starts argv[0] (searched on PATH) with the arguments, as a session of its
// own, with stdin, stdout and stderr on /dev/null and none of our other
// files open. Does not wait for it; it is reaped when it ends, so no zombie
// is left behind, and `exit` (if given) then says how it ended. Fails with
// a Chinese message when it could not be started.
Status StartDetached(const std::vector<std::string>& argv,
                     std::shared_ptr<ProgramExit> exit = nullptr);

// Runs argv[0] (searched on PATH), waits for it to end and gives its exit
// status (128 + signal number when killed by a signal; -1 when unknown). Its
// output goes to /dev/null. Fails with a Chinese message when it could not
// be started.
Result<int> RunAndWait(const std::vector<std::string>& argv);

}  // namespace nq::exportdoc
