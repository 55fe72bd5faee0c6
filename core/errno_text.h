// The one table of system error numbers in Chinese: the reason a file,
// folder or program could not be used, worded for what was being done.
#pragma once

#include <string>

namespace nq {

// Reasons of the program's own, beside the system's error numbers (and
// far above them): a file that is not replaced or read as it stands.
inline constexpr int kErrReadOnlyFile = 100001;    // nobody may write it
inline constexpr int kErrNotRegularFile = 100002;  // a device, FIFO or socket
inline constexpr int kErrFileTooLarge = 100003;    // above the cap of its kind

enum class FileAction {
  Write,   // creating or writing a file (report, settings, project, summary)
  Access,  // opening or creating a database or a folder, reading a CSV file
  Read,    // reading a report file for the export
  Start,   // starting a program
};

// The reason for errno `err`; an error number the table does not know is
// given by its number (by the system's own text for Access).
std::string ErrnoReason(int err, FileAction action);

// The reason a file could not be written: ErrnoReason(err, FileAction::Write).
std::string FileErrorReason(int err);

}  // namespace nq
