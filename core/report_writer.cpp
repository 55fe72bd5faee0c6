/*
 * Writes a report as GBK text with CRLF line ends, replacing the old file only at the close.
 * OpenReport starts a FileReplacement, the write methods append to it, and CloseReport commits it;
 * AbandonReport drops it instead. A non-null file_ marks an open report, and failed_ blocks
 * further writes after the first failure. The free functions run this sequence for a whole report
 * in one call.
 */
#include "core/report_writer.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/file_replacement.h"
#include "core/gbk.h"

namespace nq {

struct ReportWriter::File {
  FileReplacement replacement;
};

namespace {

std::string OpenErrorText(const std::string& path, int err) {
  return "无法创建计算书文件“" + path + "”：" + FileErrorReason(err);
}

std::string WriteErrorText(const std::string& path, int err) {
  return "无法写入计算书文件“" + path + "”：" + FileErrorReason(err);
}

}  // namespace

void ReportWriter::AbandonReport() {
  if (file_ == nullptr) return;
  file_->replacement.Abandon();
  delete file_;
  file_ = nullptr;
  failed_ = false;
  path_.clear();
}

Status ReportWriter::OpenReport(const std::string& path) {
  if (file_ != nullptr) {
    // A report still open is committed first; if that fails, the new one is not started.
    if (Status closed = CloseReport(); !closed) return closed;
  }
  failed_ = false;
  path_.clear();
  if (path.empty()) {
    return Status::Fail(ErrorKind::kFile, OpenErrorText(path, ENOENT));
  }

  // A missing folder is created.
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      return Status::Fail(ErrorKind::kFile, OpenErrorText(path, ec.value()));
    }
  }

  // The new report goes to a temporary file beside the old one, which
  // stays whole until the new one is complete.
  auto file = std::make_unique<File>();
  if (const int err = file->replacement.Begin(path); err != 0) {
    return Status::Fail(ErrorKind::kFile, OpenErrorText(path, err));
  }
  // Ownership passes to file_ only once Begin has succeeded, so an earlier return frees the object
  // and leaves the writer closed. CloseReport and AbandonReport delete it.
  file_ = file.release();
  path_ = path;
  return Status::Ok();
}

bool ReportWriter::WriteReportLine(std::string_view text) {
  std::string bytes = Utf8ToGbk(text);
  bytes += "\r\n";
  return WriteReportBytes(bytes);
}

bool ReportWriter::WriteReportBytes(std::string_view bytes) {
  if (file_ == nullptr) return false;
  if (failed_) return false;
  if (!file_->replacement.Write(bytes)) {
    // Stays set until the report is closed or abandoned, so no later line can follow a gap.
    failed_ = true;
    return false;
  }
  return true;
}

Status ReportWriter::CloseReport() {
  if (file_ == nullptr) return Status::Ok();
  const int err = file_->replacement.Commit();
  delete file_;
  file_ = nullptr;
  // On failure the old report is left as it was.
  Status closed =
      err == 0 ? Status::Ok() : Status::Fail(ErrorKind::kFile, WriteErrorText(path_, err));
  failed_ = false;
  // Cleared only now because the error text above still needs the path.
  path_.clear();
  return closed;
}

bool ReportWriter::IsOpen() const { return file_ != nullptr; }

// A report not closed explicitly is abandoned, never committed.
ReportWriter::~ReportWriter() { AbandonReport(); }

Status WriteReportFile(const std::string& path, const std::vector<std::string>& lines) {
  ReportWriter writer;
  if (Status opened = writer.OpenReport(path); !opened) return opened;
  for (const std::string& line : lines) {
    if (!writer.WriteReportLine(line)) break;
  }
  return writer.CloseReport();
}

Status WriteReportBytes(const std::string& path, std::string_view bytes) {
  ReportWriter writer;
  if (Status opened = writer.OpenReport(path); !opened) return opened;
  writer.WriteReportBytes(bytes);
  return writer.CloseReport();
}

// Builds the bytes WriteReportLine would write, in memory: "A" and "" give "A\r\n\r\n", and no
// lines give an empty string.
std::string ReportBytes(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += Utf8ToGbk(line);
    out += "\r\n";
  }
  return out;
}

}  // namespace nq
