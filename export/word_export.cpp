#include "export/word_export.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/app_directory.h"
#include "core/errno_text.h"
#include "core/gbk.h"
#include "core/ini_file.h"
#include "export/launcher.h"
#include "export/odf_document.h"
#include "export/report_records.h"

namespace nq {

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kExportFolderLifetime = 24 * 60 * 60;

std::string TempDir(const std::string& appdir) { return TempFolderIn(appdir); }

std::string ReadFailure(const std::string& path, int err) {
  if (err == ENOENT) return "找不到计算书文件 " + path + ",请先完成计算";
  return "无法读取计算书文件 " + path + ": " + ErrnoReason(err, FileAction::Read);
}

// A new folder under Temp for one export, mode 0700, with a name that no
// earlier export has used.
bool MakeExportFolder(const std::string& appdir, std::string* folder, std::string* error) {
  std::string pattern = TempDir(appdir) + "/" + kExportFolderPrefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    if (error) {
      *error = "无法在 " + TempDir(appdir) + " 中建立导出文件夹: 错误代码 " + std::to_string(errno);
    }
    return false;
  }
  *folder = pattern;
  return true;
}

void RemoveFolder(const std::string& folder) {
  std::error_code ec;
  fs::remove_all(folder, ec);
}

std::string LowerExtension(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// file:// URL of an absolute path, every byte outside the unreserved set
// percent-encoded.
std::string FileUrl(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

// Moves `from` to `to`; across file systems the bytes are copied into a
// temporary file beside `to` that is then renamed over it.
bool MoveFile(const std::string& from, const std::string& to, std::string* error) {
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  if (errno != EXDEV) {
    if (error) *error = "无法写入文件 " + to + ": 错误代码 " + std::to_string(errno);
    return false;
  }
  std::string tmp = to + ".XXXXXX";
  const int fd = mkstemp(tmp.data());
  if (fd < 0) {
    if (error) *error = "无法写入文件 " + to + ": 错误代码 " + std::to_string(errno);
    return false;
  }
  close(fd);
  std::error_code ec;
  fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::permissions(tmp, fs::perms(0644), ec);
  if (ec || rename(tmp.c_str(), to.c_str()) != 0) {
    unlink(tmp.c_str());
    if (error) *error = "无法写入文件 " + to;
    return false;
  }
  unlink(from.c_str());
  return true;
}

// .docx and .pdf: LibreOffice converts an .odt written into a private
// folder, with a profile of its own so that it runs while the user's
// LibreOffice is open.
bool ConvertWithLibreOffice(const std::string& appdir, const ReportDocument& document,
                            const std::string& target, const std::string& format,
                            const std::string& filter, std::string* error) {
  const std::string soffice = FindProgram("soffice");
  if (soffice.empty()) {
    if (error) *error = "生成 " + format + " 文件需要 LibreOffice,但找不到程序 soffice";
    return false;
  }
  std::string folder;
  if (!MakeExportFolder(appdir, &folder, error)) return false;
  std::error_code ec;
  const std::string abs_folder = fs::absolute(folder, ec).string();
  const std::string source = abs_folder + "/report.odt";
  const std::string outdir = abs_folder + "/out";
  bool ok = WriteOdfDocument(source, document, OdfKind::kText, error);
  if (ok) {
    const std::vector<std::string> argv = {
        soffice,
        "-env:UserInstallation=" + FileUrl(abs_folder + "/profile"),
        "--headless",
        "--invisible",
        "--nologo",
        "--norestore",
        "--nodefault",
        "--convert-to",
        format + ":" + filter,
        "--outdir",
        outdir,
        source,
    };
    int status = 0;
    ok = RunAndWait(argv, &status, error);
    const std::string result = outdir + "/report." + format;
    struct stat st;
    if (ok && (stat(result.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)) {
      if (error) {
        *error = "LibreOffice 未能把计算书转换为 " + format + " 文件(退出状态 " +
                 std::to_string(status) + ")";
      }
      ok = false;
    }
    if (ok) ok = MoveFile(result, target, error);
  }
  RemoveFolder(folder);
  return ok;
}

}  // namespace

bool ReadReportLines(const std::string& path, std::vector<std::string>* lines,
                     std::string* error) {
  lines->clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = ReadFailure(path, errno);
    return false;
  }
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      close(fd);
      if (error) *error = ReadFailure(path, err);
      return false;
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
  close(fd);

  // CR and LF never occur inside a GBK double-byte character (its second
  // byte is 0x40 or above), so the lines can be cut on the bytes.
  size_t start = 0;
  size_t i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines->push_back(GbkToUtf8(std::string_view(bytes).substr(start, i - start)));
      i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < bytes.size()) lines->push_back(GbkToUtf8(std::string_view(bytes).substr(start)));
  return true;
}

namespace {

// The diagram of a member report that names its kind in its first line
// (a gj.qvr of a folder without records).
std::optional<Diagram> DiagramOfReport(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (line.find("竖向") != std::string::npos) return Diagram::kVertical;
    if (line.find("横向") != std::string::npos) return Diagram::kHorizontal;
    return std::nullopt;
  }
  return std::nullopt;
}

// The sections of the document in order, with their lines and checks.
bool ReadDocumentSections(const std::string& appdir, DocumentInput* input, std::string* error) {
  const std::string temp = TempDir(appdir);
  SectionInput wind;
  wind.name = "fy";
  if (!ReadReportLines(WindReportIn(temp), &wind.lines, error)) return false;
  const std::optional<WindRecord> wind_record = ReadWindRecord(temp);
  input->codes = CodesOfEdition(wind_record ? wind_record->edition : kDefaultEdition);
  if (wind_record) wind.checks = SummaryRows(wind_record->checks, "");
  input->sections.push_back(std::move(wind));

  const MemberInclusion inclusion = IncludedMemberChecks(temp);
  input->notes = InclusionNotes(inclusion);
  if (inclusion.legacy) {
    SectionInput member;
    member.name = "gj";
    if (!ReadReportLines(MemberReportIn(temp), &member.lines, error)) return false;
    if (const auto diagram = DiagramOfReport(member.lines)) {
      member.hasDiagram = true;
      member.diagram = *diagram;
    }
    input->sections.push_back(std::move(member));
    return true;
  }
  for (MemberKind kind : inclusion.current) {
    SectionInput member;
    member.name = MemberKindReportName(kind);
    member.name.resize(member.name.size() - 4);  // without ".qvr"
    if (!ReadReportLines(temp + "/" + MemberKindReportName(kind), &member.lines, error)) {
      return false;
    }
    if (const auto record = ReadMemberRecord(temp, kind)) {
      member.checks = SummaryRows(record->checks, MemberKindCaption(kind));
    }
    member.hasDiagram = true;
    member.diagram = kind == MemberKind::Vertical ? Diagram::kVertical : Diagram::kHorizontal;
    input->sections.push_back(std::move(member));
  }
  return true;
}

}  // namespace

bool BuildAppDirDocument(const std::string& appdir, const ProjectInfo& project,
                         ReportDocument* document, std::string* error) {
  DocumentInput input;
  input.project = project;
  if (!ReadDocumentSections(appdir, &input, error)) return false;
  *document = BuildReportDocument(input);
  return true;
}

ProjectInfo AppDirProject(const std::string& appdir) {
  return ReadProjectInfo(SettingsPathIn(appdir));
}

bool ReadReportParagraphs(const std::string& appdir, std::vector<std::string>* paragraphs,
                          std::string* error) {
  paragraphs->clear();
  DocumentInput input;
  if (!ReadDocumentSections(appdir, &input, error)) return false;
  for (SectionInput& s : input.sections) {
    paragraphs->insert(paragraphs->end(), std::make_move_iterator(s.lines.begin()),
                       std::make_move_iterator(s.lines.end()));
  }
  return true;
}

int RemoveOldExportFolders(const std::string& temp_dir, std::time_t now) {
  int removed = 0;
  std::error_code ec;
  fs::directory_iterator it(temp_dir, ec);
  if (ec) return 0;
  const std::string prefix = kExportFolderPrefix;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat st;
    if (lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    if (st.st_uid != geteuid()) continue;
    if (st.st_mtime > now - kExportFolderLifetime) continue;
    std::error_code rm;
    fs::remove_all(entry.path(), rm);
    if (!rm) ++removed;
  }
  return removed;
}

bool ExportReportToWordWithCommand(const std::string& appdir, const std::string& command,
                                   std::string* error, std::string* document,
                                   std::shared_ptr<ProgramExit> started) {
  return ExportReportToWordWithCommand(appdir, command, AppDirProject(appdir), error, document,
                                       std::move(started));
}

bool ExportReportToWordWithCommand(const std::string& appdir, const std::string& command,
                                   const ProjectInfo& project, std::string* error,
                                   std::string* document, std::shared_ptr<ProgramExit> started) {
  RemoveOldExportFolders(TempDir(appdir), std::time(nullptr));

  ReportDocument doc;
  if (!BuildAppDirDocument(appdir, project, &doc, error)) return false;

  std::vector<std::string> words;
  std::string split_error;
  if (!SplitCommandLine(command, &words, &split_error)) {
    if (error) *error = "设置文件中 [export] 的 command 有误: " + split_error;
    return false;
  }
  if (words.empty()) {
    if (!FindProgram("soffice").empty()) {
      words = {"soffice", "-n", "{file}"};
    } else if (!FindProgram("xdg-open").empty()) {
      words = {"xdg-open", "{file}"};
    } else {
      if (error) {
        *error =
            "找不到文字处理程序: 请安装 LibreOffice,或在设置文件 text.ini 的 [export] 节中"
            "用 command= 指定打开文档的命令";
      }
      return false;
    }
  }

  std::string folder;
  if (!MakeExportFolder(appdir, &folder, error)) return false;
  std::error_code ec;
  const std::string path = fs::absolute(folder, ec).string() + "/report.ott";
  if (!WriteOdfDocument(path, doc, OdfKind::kTemplate, error)) {
    RemoveFolder(folder);
    return false;
  }
  std::string start_error;
  if (!StartDetached(SubstituteFile(words, path), &start_error, std::move(started))) {
    RemoveFolder(folder);
    if (error) *error = "无法打开文字处理程序: " + start_error;
    return false;
  }
  if (document) *document = path;
  return true;
}

bool ExportReportToWord(const std::string& appdir, std::string* error) {
  return ExportReportToWord(appdir, error, nullptr);
}

bool ExportReportToWord(const std::string& appdir, std::string* error,
                        std::shared_ptr<ProgramExit> started) {
  const std::string command = ReadIniValue(SettingsPathIn(appdir), "export", "command");
  return ExportReportToWordWithCommand(appdir, command, error, nullptr, std::move(started));
}

bool ExportReportToWord(const std::string& appdir, const ProjectInfo& project, std::string* error) {
  const std::string command = ReadIniValue(appdir + "/text.ini", "export", "command");
  return ExportReportToWordWithCommand(appdir, command, project, error);
}

bool ExportReportToFile(const std::string& appdir, const std::string& target,
                        std::string* error) {
  return ExportReportToFile(appdir, target, AppDirProject(appdir), error);
}

bool ExportReportToFile(const std::string& appdir, const std::string& target,
                        const ProjectInfo& project, std::string* error) {
  RemoveOldExportFolders(TempDir(appdir), std::time(nullptr));

  const std::string ext = LowerExtension(target);
  if (ext != ".odt" && ext != ".ott" && ext != ".docx" && ext != ".pdf") {
    if (error) {
      *error = (ext.empty() ? std::string("文件名 ") + target + " 没有扩展名"
                            : "不支持的文件类型 \"" + ext + "\"") +
               ": 请用 .odt、.ott、.docx 或 .pdf";
    }
    return false;
  }
  ReportDocument doc;
  if (!BuildAppDirDocument(appdir, project, &doc, error)) return false;

  if (ext == ".odt") return WriteOdfDocument(target, doc, OdfKind::kText, error);
  if (ext == ".ott") return WriteOdfDocument(target, doc, OdfKind::kTemplate, error);
  if (ext == ".docx") {
    return ConvertWithLibreOffice(appdir, doc, target, "docx", "MS Word 2007 XML", error);
  }
  return ConvertWithLibreOffice(appdir, doc, target, "pdf", "writer_pdf_Export", error);
}

}  // namespace nq
