// The report writer: one program-wide slot for the open report file.
// Lines are stored in GBK, each ended by CR LF, no byte-order mark.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nq {

class ReportWriter {
 public:
  // Deletes an existing file of that name, creates it empty and opens it.
  // A missing folder is created. A report still open is closed first. Returns false (with a Chinese message in
  // error) when the file cannot be created; the slot then stays closed.
  bool OpenReport(const std::string& path, std::string* error = nullptr);
  // Appends the UTF-8 text converted to GBK and CR LF. Returns false when
  // no report is open or after a write error.
  bool WriteReportLine(std::string_view text);
  // Flushes and closes the open file. Returns true when no file is open.
  // Returns false (with a Chinese message in error) when a write or the
  // flush failed since OpenReport; the incomplete file is then removed.
  bool CloseReport(std::string* error = nullptr);
  bool IsOpen() const;

  ReportWriter() = default;
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;
  ~ReportWriter();

 private:
  struct File;
  File* file_ = nullptr;
  bool failed_ = false;
  std::string path_;
};

// The single program-wide writer.
ReportWriter& SharedReportWriter();

// Whole-file convenience used by the calculation flows: OpenReport, every
// line, CloseReport. Returns false with a Chinese message on failure.
bool WriteReportFile(const std::string& path, const std::vector<std::string>& lines,
                     std::string* error = nullptr);

// The bytes that a report of these lines consists of (GBK, CR LF each).
std::string ReportBytes(const std::vector<std::string>& lines);

}  // namespace nq
