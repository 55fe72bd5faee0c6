#include "core/report_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/gbk.h"

namespace nq {

struct ReportWriter::File {
  std::FILE* fp = nullptr;
  int write_errno = 0;  // errno of the first failed write
};

namespace {

// A short Chinese reason for a failed file operation.
std::string ReasonText(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
      return "没有写入权限";
    case EROFS:
      return "磁盘为只读";
    case ENOSPC:
    case EDQUOT:
      return "磁盘空间不足";
    case ENOENT:
      return "文件夹不存在";
    case ENOTDIR:
      return "路径中有同名的文件";
    case EISDIR:
      return "已有同名的文件夹";
    case ENAMETOOLONG:
      return "文件名太长";
    case EIO:
      return "磁盘读写错误";
    default:
      return "错误代码 " + std::to_string(err);
  }
}

std::string OpenErrorText(const std::string& path, int err) {
  return "无法创建计算书文件“" + path + "”：" + ReasonText(err);
}

std::string WriteErrorText(const std::string& path, int err) {
  return "无法写入计算书文件“" + path + "”：" + ReasonText(err);
}

}  // namespace

bool ReportWriter::OpenReport(const std::string& path, std::string* error) {
  if (file_ != nullptr) CloseReport();
  failed_ = false;
  path_.clear();
  if (path.empty()) {
    if (error) *error = OpenErrorText(path, ENOENT);
    return false;
  }

  // A missing folder is created.
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      if (error) *error = OpenErrorText(path, ec.value());
      return false;
    }
  }

  // The file starts anew: no byte of an earlier report survives.
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    if (error) *error = OpenErrorText(path, EISDIR);
    return false;
  }
  ::unlink(path.c_str());
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  if (fp == nullptr) {
    const int err = errno;
    if (error) *error = OpenErrorText(path, err);
    return false;
  }
  file_ = new File{fp};
  path_ = path;
  return true;
}

bool ReportWriter::WriteReportLine(std::string_view text) {
  if (file_ == nullptr) return false;
  if (failed_) return false;
  std::string bytes = Utf8ToGbk(text);
  bytes += "\r\n";
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_->fp) != bytes.size()) {
    failed_ = true;
    file_->write_errno = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

bool ReportWriter::CloseReport(std::string* error) {
  if (file_ == nullptr) return true;
  int err = 0;
  bool ok = !failed_;
  if (!ok) err = file_->write_errno;
  if (std::fflush(file_->fp) != 0) {
    if (ok) err = errno;
    ok = false;
  }
  if (std::fclose(file_->fp) != 0) {
    if (ok) err = errno;
    ok = false;
  }
  delete file_;
  file_ = nullptr;
  if (!ok) {
    // A report cut short is removed rather than left looking complete.
    ::unlink(path_.c_str());
    if (error) *error = WriteErrorText(path_, err);
  }
  failed_ = false;
  path_.clear();
  return ok;
}

bool ReportWriter::IsOpen() const { return file_ != nullptr; }

ReportWriter::~ReportWriter() {
  if (file_ != nullptr) CloseReport();
}

ReportWriter& SharedReportWriter() {
  static ReportWriter writer;
  return writer;
}

bool WriteReportFile(const std::string& path, const std::vector<std::string>& lines,
                     std::string* error) {
  ReportWriter& writer = SharedReportWriter();
  if (!writer.OpenReport(path, error)) return false;
  for (const std::string& line : lines) {
    if (!writer.WriteReportLine(line)) break;
  }
  return writer.CloseReport(error);
}

std::string ReportBytes(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += Utf8ToGbk(line);
    out += "\r\n";
  }
  return out;
}

}  // namespace nq
