// Reading a whole file: the one way the program reads the files it is
// given (projects, schedules and profile tables, reports and their records,
// the settings file). Only a regular file is read, never a FIFO, device or
// folder (which could block or never end), and never more than the cap of
// its kind, so that a wrong path cannot hang the program or fill its memory.
#pragma once

#include <cstddef>
#include <string>

#include "core/errno_text.h"

namespace nq {

// The caps, one for each kind of file the program reads.
inline constexpr std::size_t kMebibyte = 1024u * 1024u;
// A project of a whole estate is a few megabytes.
inline constexpr std::size_t kMaxProjectFileBytes = 512u * kMebibyte;
// A window schedule or a profile table (a library of a million profiles is
// well below it).
inline constexpr std::size_t kMaxCsvFileBytes = 256u * kMebibyte;
// A calculation report (.qvr): a few kilobytes.
inline constexpr std::size_t kMaxReportFileBytes = 16u * kMebibyte;
// The record a calculation keeps beside its report (fy.json, gj-*.json).
inline constexpr std::size_t kMaxRecordFileBytes = 16u * kMebibyte;
// The settings file text.ini and the list of recent projects.
inline constexpr std::size_t kMaxSettingsFileBytes = 4u * kMebibyte;
// A document LibreOffice converted the 计算书 into, copied into place.
inline constexpr std::size_t kMaxConvertedDocumentBytes = 512u * kMebibyte;

// The bytes of a file, or why there are none.
struct FileBytes {
  std::string bytes;
  // 0, an errno (ENOENT: no such file; EISDIR: a folder), kErrNotRegularFile
  // or kErrFileTooLarge.
  int error = 0;
  std::size_t limit = 0;  // the cap the file was read with
  explicit operator bool() const { return error == 0; }
  // The reason in Chinese, worded for `action` (the cap named when the file
  // is too large).
  std::string Reason(FileAction action = FileAction::Read) const;
};

// The whole regular file at path (a symbolic link to one is followed), at
// most max_bytes of it. Opening never blocks.
[[nodiscard]] FileBytes ReadFileWithin(const std::string& path, std::size_t max_bytes);

// Everything that can be read from the open descriptor fd up to its end (a
// pipe such as standard input), at most max_bytes.
[[nodiscard]] FileBytes ReadDescriptorWithin(int fd, std::size_t max_bytes);

}  // namespace nq
