// The report writer: the open report file of the one who holds it. Lines
// are stored in GBK, each ended by CR LF, no byte-order mark.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/errno_text.h"
#include "core/result.h"


namespace nq {

class ReportWriter {
 public:
  // Starts the new report of that name: its lines go to a temporary file
  // in the same folder, and an existing report stays whole until
  // CloseReport puts the new one in its place. A missing folder is
  // created. A report still open is closed first; when that fails, its
  // failure is the result and no new report is started. Fails with a
  // Chinese message when the file cannot be created; the slot then stays
  // closed.
  Status OpenReport(const std::string& path);
  // Appends the UTF-8 text converted to GBK and CR LF. Returns false when
  // no report is open or after a write error.
  bool WriteReportLine(std::string_view text);
  // Appends bytes as they are (GBK with their line ends). Returns false as
  // WriteReportLine does.
  bool WriteReportBytes(std::string_view bytes);
  // Writes out, syncs and closes the new report and renames it over the
  // old one. Succeeds when no file is open. Fails with a Chinese message
  // when a write, the sync or the rename failed; the old report is then
  // left as it was and no temporary file remains.
  Status CloseReport();
  // Drops the new report: the old one stays as it was, no temporary file
  // remains. Nothing happens when no report is open.
  void AbandonReport();
  bool IsOpen() const;

  ReportWriter() = default;
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;
  // A report still open is abandoned: one never closed is unfinished and
  // does not replace the old one.
  ~ReportWriter();

 private:
  struct File;
  File* file_ = nullptr;
  bool failed_ = false;
  std::string path_;
};

// Whole-file convenience with a writer of its own: OpenReport, every line,
// CloseReport. Fails with a Chinese message.
Status WriteReportFile(const std::string& path, const std::vector<std::string>& lines);
// The same for a report whose bytes (GBK, CR LF) are made already: exactly
// these bytes are put in place.
Status WriteReportBytes(const std::string& path, std::string_view bytes);

// The bytes that a report of these lines consists of (GBK, CR LF each).
std::string ReportBytes(const std::vector<std::string>& lines);

}  // namespace nq
