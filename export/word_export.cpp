/*
 * Gathers report lines and checks, either from the files of a Temp folder or from reports held in
 * memory, into a DocumentInput whose first section is the wind-glass report, and has
 * BuildReportDocument turn it into one document. That document is then either opened in a word
 * processor or written to a target file. Opening writes a template into a fresh folder under Temp
 * that must outlive the call, because the started program still reads from it. Conversion to .docx
 * or .pdf uses the same kind of folder but deletes it before returning. Folders left by opened
 * documents are swept at the start of later exports.
 */
#include "export/word_export.h"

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
#include "core/file_read.h"
#include "core/file_replacement.h"
#include "core/gbk.h"
#include "core/ini_file.h"
#include "export/launcher.h"
#include "export/odf_document.h"
#include "export/report_records.h"

namespace nq::exportdoc {

namespace fs = std::filesystem;

namespace {

// In seconds, 86400, to match the time_t values it is subtracted from in RemoveOldExportFolders.
constexpr std::time_t kExportFolderLifetime = 24 * 60 * 60;

std::string TempDir(const std::string& appdir) { return TempFolderIn(appdir); }

// A new folder under Temp for one export, mode 0700, with a name that no
// earlier export has used.
Result<std::string> MakeExportFolder(const std::string& appdir) {
  // mkdtemp needs the name to end in six X characters and overwrites them in place, so after the
  // call this string is the folder's real name. Only the last path component is created; Temp
  // itself must exist already. RemoveOldExportFolders recognises the folder later by the same
  // prefix.
  std::string pattern = TempDir(appdir) + "/" + kExportFolderPrefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    return Result<std::string>::Fail(ErrorKind::kFile, "无法在 " + TempDir(appdir) + " 中建立导出文件夹: 错误代码 " +
                                     std::to_string(errno));
  }
  return Result<std::string>::Ok(std::move(pattern));
}

// Errors go into a local code and are dropped, so a failed cleanup does not replace the result of
// the export that called it.
void RemoveFolder(const std::string& folder) {
  std::error_code ec;
  fs::remove_all(folder, ec);
}

// Takes the part from the last dot of the file name, so "a/Report.PDF" gives ".pdf" and
// "a.b/report" gives "". A name that is only a leading dot and letters, such as ".odt", has no
// extension either and also gives "".
std::string LowerExtension(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  // The lambda takes unsigned char because tolower is undefined for negative values, which the
  // bytes of Chinese file names would be where char is signed.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// file:// URL of an absolute path, every byte outside the unreserved set
// percent-encoded.
std::string FileUrl(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string url = "file://";
  // Unsigned here keeps c >> 4 within 0 to 15, a valid index into kHex. A space (0x20) becomes
  // "%20"; the byte 0xE8 splits into 14 and 8 and becomes "%E8".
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

// Puts the converted document `from` in the place of `to`, through the safe
// replacement (`to` replaced whole or not at all, and only where a document
// may be written).
Status MoveFile(const std::string& from, const std::string& to) {
  // The contents are read and written anew instead of renamed, so the target may lie on another
  // file system than Temp. The size limit makes an oversized conversion result fail here, before
  // the target is touched.
  const FileBytes read = ReadFileWithin(from, kMaxConvertedDocumentBytes);
  if (!read) return Status::Fail(ErrorKind::kFile, "无法读取转换后的文件 " + from + ": " + read.Reason());
  // Zero means success. On failure the converted copy stays where it is, and the caller removes it
  // with its folder; for the same reason the result of the unlink below does not matter.
  if (const int err = ReplaceFileContents(to, read.bytes); err != 0) {
    return Status::Fail(ErrorKind::kFile, "无法写入文件 " + to + ": " + FileErrorReason(err));
  }
  ::unlink(from.c_str());
  return Status::Ok();
}

// .docx and .pdf: LibreOffice converts an .odt written into a private
// folder, with a profile of its own so that it runs while the user's
// LibreOffice is open.
Status ConvertWithLibreOffice(const std::string& appdir, const ReportDocument& document,
                              const std::string& target, const std::string& format,
                              const std::string& filter) {
  // Looked up before any folder is made, so a machine without LibreOffice gets the message and
  // nothing has to be cleaned up.
  const std::string soffice = FindProgram("soffice");
  if (soffice.empty()) {
    return Status::Fail(ErrorKind::kFile, "生成 " + format + " 文件需要 LibreOffice,但找不到程序 soffice");
  }
  const Result<std::string> made = MakeExportFolder(appdir);
  if (!made) return Status::Fail(made);
  const std::string& folder = *made.value;
  std::error_code ec;
  // The profile URL needs an absolute path, and the source and output arguments are built on the
  // same base.
  const std::string abs_folder = fs::absolute(folder, ec).string();
  const std::string source = abs_folder + "/report.odt";
  const std::string outdir = abs_folder + "/out";
  // From here on a failure is kept in `converted` instead of returned at once, so that every
  // outcome passes the folder removal at the end.
  Status converted = WriteOdfDocument(source, document, OdfKind::kText);
  if (converted) {
    // Each element is one argument, so the spaces in a filter name such as "MS Word 2007 XML" need
    // no quoting. The format and filter are joined with a colon, as in "pdf:writer_pdf_Export".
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
    const Result<int> status = RunAndWait(argv);
    // LibreOffice names its output after the source file: report.odt converted to docx appears as
    // out/report.docx. Renaming the source means changing this path too.
    const std::string result = outdir + "/report." + format;
    struct stat st;
    // A failed status means the run itself failed. Otherwise the exit status does not decide: the
    // conversion counts as done only if the output is a regular file with some bytes in it, and
    // the status is merely quoted in the message.
    if (!status) {
      converted = Status::Fail(status);
    } else if (stat(result.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
      converted = Status::Fail(ErrorKind::kFile, "LibreOffice 未能把计算书转换为 " + format + " 文件(退出状态 " +
                               std::to_string(*status.value) + ")");
    } else {
      converted = MoveFile(result, target);
    }
  }
  // Must come after MoveFile, since the converted file lies inside this folder. It also takes away
  // the private profile.
  RemoveFolder(folder);
  return converted;
}

}  // namespace

Result<std::vector<std::string>> ReadReportLines(const std::string& path) {
  Result<std::string> bytes = ReadReportFileBytes(path);
  if (!bytes) return Result<std::vector<std::string>>::Fail(bytes);
  return Result<std::vector<std::string>>::Ok(SplitReportText(*bytes.value));
}

namespace {

// Every kind other than Vertical gets the horizontal diagram, so a further member kind would need
// its own case here.
Diagram DiagramOf(calc::MemberKind kind) {
  return kind == calc::MemberKind::Vertical ? Diagram::kVertical : Diagram::kHorizontal;
}

// The sections of the document in order, with their lines and checks, and
// the notes of records that were ignored.
Status ReadDocumentSections(const std::string& appdir, DocumentInput* input,
                            std::vector<std::string>* warnings) {
  // All report files are read before `input` or `warnings` is changed, so a failed read leaves
  // both as the caller passed them.
  Result<TempFolderReports> read = ReadTempFolderReports(TempDir(appdir));
  if (!read) return Status::Fail(read);
  TempFolderReports& reports = *read.value;
  input->edition = reports.edition;
  ReportSectionInput wind;
  wind.name = "fy";
  wind.lines = std::move(reports.wind.lines);
  // Without a matching record the section keeps its text but adds no rows to the summary.
  if (reports.wind.hasRecord) wind.checks = SummaryRows(reports.wind.checks, "");
  input->sections.push_back(std::move(wind));
  // The document's notes also tell which member checks are in or stale; `warnings` receives the
  // mismatch notes alone and replaces whatever the caller's vector held.
  input->notes = InclusionNotes(reports.inclusion);
  if (warnings) *warnings = MismatchNotes(reports.inclusion);
  for (TempFolderReports::Member& m : reports.members) {
    ReportSectionInput member;
    member.name = m.name;
    member.lines = std::move(m.report.lines);
    // The kind is needed as well as the record, because it supplies the prefix of the summary
    // rows. A gj.qvr of unknown kind therefore appears as text, with neither rows nor a diagram.
    if (m.report.hasRecord && m.kind) member.checks = SummaryRows(m.report.checks, MemberKindCaption(*m.kind));
    if (m.kind) {
      member.hasDiagram = true;
      member.diagram = DiagramOf(*m.kind);
    }
    input->sections.push_back(std::move(member));
  }
  // These pointers refer to elements of input->sections, so they may be taken only after the last
  // push_back: a growing vector moves its elements. Index 0 is the wind-glass section, which is
  // passed separately, hence the start at 1.
  std::vector<const calc::ReportLines*> members;
  for (std::size_t i = 1; i < input->sections.size(); ++i) members.push_back(&input->sections[i].lines);
  input->codes = DocumentCodes(input->edition, input->sections.front().lines, members);
  return Status::Ok();
}

}  // namespace

Result<ReportDocument> BuildAppDirDocument(const std::string& appdir, const ProjectInfo& project,
                                           std::vector<std::string>* warnings) {
  DocumentInput input;
  input.project = project;
  if (Status read = ReadDocumentSections(appdir, &input, warnings); !read) {
    return Result<ReportDocument>::Fail(read);
  }
  return Result<ReportDocument>::Ok(BuildReportDocument(input));
}

// Reads no file and so has no failure to report. reports.windGlass must not be null, as it is
// dereferenced at once; the two member pointers may be. The section order, names and captions have
// to stay in step with ReadDocumentSections for both routes to give the same document.
ReportDocument BuildDesignDocument(const DesignReports& reports, const ProjectInfo& project) {
  DocumentInput input;
  input.project = project;
  const calc::WindGlassReport& windGlass = *reports.windGlass;
  input.edition = std::string(calc::EditionYear(windGlass.edition));
  ReportSectionInput wind;
  wind.name = "fy";
  // Copied, not moved as in ReadDocumentSections, because the reports still belong to the caller.
  wind.lines = windGlass.lines;
  wind.checks = SummaryRows(windGlass.checks, "");
  input.sections.push_back(std::move(wind));
  input.notes = InclusionNotes(reports.inclusion);
  // The array fixes the order of the member sections: vertical before horizontal.
  const struct {
    calc::MemberKind kind;
    const calc::MemberReport* report;
  } members[] = {{calc::MemberKind::Vertical, reports.vertical},
                 {calc::MemberKind::Horizontal, reports.horizontal}};
  for (const auto& m : members) {
    if (!m.report) continue;
    ReportSectionInput member;
    member.name = MemberKindReportName(m.kind);
    // Cuts the four characters of the suffix: "gj-vertical.qvr" has 15 and becomes "gj-vertical"
    // with 11, the name a section read from the folder carries.
    member.name.resize(member.name.size() - 4);  // without ".qvr"
    member.lines = m.report->lines;
    member.checks = SummaryRows(m.report->checks, MemberKindCaption(m.kind));
    member.hasDiagram = true;
    member.diagram = DiagramOf(m.kind);
    input.sections.push_back(std::move(member));
  }
  // Collected after the loop for the same reason as in ReadDocumentSections: adding sections could
  // move the lines pointed to.
  std::vector<const calc::ReportLines*> memberLines;
  for (std::size_t i = 1; i < input.sections.size(); ++i) memberLines.push_back(&input.sections[i].lines);
  input.codes = DocumentCodes(input.edition, input.sections.front().lines, memberLines);
  return BuildReportDocument(input);
}

ProjectInfo AppDirProject(const std::string& appdir) {
  return ReadProjectInfo(SettingsPathIn(appdir));
}

// Goes through the same section reading as the document, so stale or mismatched member reports are
// left out here too; the notes about them are dropped.
Result<std::vector<std::string>> ReadReportParagraphs(const std::string& appdir) {
  DocumentInput input;
  if (Status read = ReadDocumentSections(appdir, &input, nullptr); !read) {
    return Result<std::vector<std::string>>::Fail(read);
  }
  std::vector<std::string> paragraphs;
  for (ReportSectionInput& s : input.sections) {
    // The texts can be moved out because `input` is local and not used afterwards.
    for (calc::ReportLine& line : s.lines) paragraphs.push_back(std::move(line.text));
  }
  return Result<std::vector<std::string>>::Ok(std::move(paragraphs));
}

int RemoveOldExportFolders(const std::string& temp_dir, std::time_t now) {
  int removed = 0;
  std::error_code ec;
  fs::directory_iterator it(temp_dir, ec);
  // A Temp folder that is missing or cannot be opened counts as having nothing to remove.
  if (ec) return 0;
  const std::string prefix = kExportFolderPrefix;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat st;
    // lstat describes a symbolic link itself, not what it points to, so a link to a folder fails
    // the directory test and is skipped.
    if (lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    // Folders owned by another user are left alone, even when their names match.
    if (st.st_uid != geteuid()) continue;
    // With now = 200000 the limit is 113600: a folder changed at 113601 is kept, one changed at
    // 113600 is removed. A folder's time moves when entries in it are created, removed or renamed,
    // not when a file in it is rewritten in place.
    if (st.st_mtime > now - kExportFolderLifetime) continue;
    std::error_code rm;
    fs::remove_all(entry.path(), rm);
    // Counts only folders removed completely; an error on one does not stop the others from being
    // tried.
    if (!rm) ++removed;
  }
  return removed;
}

Result<std::string> ExportReportToWordWithCommand(const std::string& appdir,
                                                  const std::string& command,
                                                  std::shared_ptr<ProgramExit> started) {
  return ExportReportToWordWithCommand(appdir, command, AppDirProject(appdir), std::move(started));
}

Result<std::string> ExportReportToWordWithCommand(const std::string& appdir,
                                                  const std::string& command,
                                                  const ProjectInfo& project,
                                                  std::shared_ptr<ProgramExit> started,
                                                  std::vector<std::string>* warnings) {
  // `warnings` is filled while the document is built, so the caller has the notes even if starting
  // the word processor fails afterwards.
  const Result<ReportDocument> doc = BuildAppDirDocument(appdir, project, warnings);
  if (!doc) return Result<std::string>::Fail(doc);
  return ExportDocumentToWordWithCommand(appdir, command, *doc.value, std::move(started));
}

Result<std::string> ExportDocumentToWordWithCommand(const std::string& appdir,
                                                    const std::string& command,
                                                    const ReportDocument& document,
                                                    std::shared_ptr<ProgramExit> started) {
  using Exported = Result<std::string>;
  // Sweeping before the new folder is made keeps Temp from growing with every export, while
  // documents opened within the last day keep their files.
  RemoveOldExportFolders(TempDir(appdir), std::time(nullptr));

  const Result<std::vector<std::string>> split = SplitCommandLine(command);
  if (!split) return Exported::Fail(ErrorKind::kFile, "设置文件中 [export] 的 command 有误: " + split.error);
  std::vector<std::string> words = *split.value;
  // A blank command splits into no words and selects the default. Only then are programs looked up
  // here; a command that was given is used as it stands, and one that cannot be started fails at
  // StartDetached.
  if (words.empty()) {
    if (!FindProgram("soffice").empty()) {
      words = {"soffice", "-n", "{file}"};
    } else if (!FindProgram("xdg-open").empty()) {
      words = {"xdg-open", "{file}"};
    } else {
      return Exported::Fail(ErrorKind::kFile, 
          "找不到文字处理程序: 请安装 LibreOffice,或在设置文件 text.ini 的 [export] 节中"
          "用 command= 指定打开文档的命令");
    }
  }

  // Made only once the command is settled, so the failures above leave no folder behind.
  const Result<std::string> folder = MakeExportFolder(appdir);
  if (!folder) return Exported::Fail(folder);
  std::error_code ec;
  // Absolute, because the path goes both to another program and back to the caller.
  const std::string path = fs::absolute(*folder.value, ec).string() + "/report.ott";
  if (const Status written = WriteOdfDocument(path, document, OdfKind::kTemplate); !written) {
    RemoveFolder(*folder.value);
    return Exported::Fail(written);
  }
  // The folder is removed only when the start fails. After a successful start the program may not
  // have opened the file yet, so the folder stays until a later sweep.
  if (const Status start = StartDetached(SubstituteFile(words, path), std::move(started)); !start) {
    RemoveFolder(*folder.value);
    return Exported::Fail(ErrorKind::kFile, "无法打开文字处理程序: " + start.error);
  }
  return Exported::Ok(path);
}

Status ExportReportToWord(const std::string& appdir, std::shared_ptr<ProgramExit> started) {
  const Result<std::string> command = ReadIniSetting(SettingsPathIn(appdir), "export", "command");
  if (!command) return Status::Fail(command);
  const Result<std::string> exported =
      ExportReportToWordWithCommand(appdir, *command.value, std::move(started));
  return exported ? Status::Ok() : Status::Fail(exported);
}

Status ExportDocumentToWord(const std::string& appdir, const ReportDocument& document,
                            std::shared_ptr<ProgramExit> started) {
  const Result<std::string> command = ReadIniSetting(SettingsPathIn(appdir), "export", "command");
  if (!command) return Status::Fail(command);
  const Result<std::string> exported =
      ExportDocumentToWordWithCommand(appdir, *command.value, document, std::move(started));
  return exported ? Status::Ok() : Status::Fail(exported);
}

Result<std::string> ExportCommandFor(const std::string& appdir, const std::string& ownAppdir,
                                     std::string* note) {
  // With no application directory of the user's own there is no file to read, and the empty
  // command leads to the default word processor.
  Result<std::string> own = ownAppdir.empty()
                                ? Result<std::string>::Ok("")
                                : ReadIniSetting(SettingsPathIn(ownAppdir), "export", "command");
  // The reports come from the user's own folder, so no command was passed over and *note stays
  // untouched.
  if (SameFolder(appdir, ownAppdir)) return own;
  const Result<std::string> theirs = ReadIniSetting(SettingsPathIn(appdir), "export", "command");
  // The other folder's settings serve the note alone: it is written when they hold a command or
  // cannot be read, and such a read failure does not fail the call. If they hold a command and the
  // user's own hold none, the result is "" with a note.
  if (note && (!theirs || !theirs.value->empty())) {
    *note = "未采用“" + SettingsPathIn(appdir) + "”中 [export] 的命令" +
            (theirs ? "“" + *theirs.value + "”" : std::string()) +
            ":打开文档的命令只取自本用户自己的应用程序目录“" + ownAppdir + "”的设置";
  }
  return own;
}

Status ExportReportToWord(const std::string& appdir, const ProjectInfo& project, std::string* note,
                          std::vector<std::string>* warnings) {
  // The command and the reports may come from different folders: the command from the user's own
  // application directory, the reports from appdir.
  const Result<std::string> command = ExportCommandFor(appdir, FindAppDirectory(), note);
  if (!command) return Status::Fail(command);
  const Result<std::string> exported =
      ExportReportToWordWithCommand(appdir, *command.value, project, nullptr, warnings);
  return exported ? Status::Ok() : Status::Fail(exported);
}

Status ExportReportToFile(const std::string& appdir, const std::string& target) {
  return ExportReportToFile(appdir, target, AppDirProject(appdir));
}

Status ExportReportToFile(const std::string& appdir, const std::string& target,
                          const ProjectInfo& project, std::vector<std::string>* warnings) {
  RemoveOldExportFolders(TempDir(appdir), std::time(nullptr));

  const std::string ext = LowerExtension(target);
  // Checked before the reports are read, so a wrong file name fails quickly. WriteDocumentToFile
  // repeats the check because it is also called directly; a new format has to be added in both
  // places.
  if (ext != ".odt" && ext != ".ott" && ext != ".docx" && ext != ".pdf") {
    return Status::Fail(ErrorKind::kFile, (ext.empty() ? std::string("文件名 ") + target + " 没有扩展名"
                                     : "不支持的文件类型 \"" + ext + "\"") +
                        ": 请用 .odt、.ott、.docx 或 .pdf");
  }
  const Result<ReportDocument> doc = BuildAppDirDocument(appdir, project, warnings);
  if (!doc) return Status::Fail(doc);
  return WriteDocumentToFile(appdir, *doc.value, target);
}

Status WriteDocumentToFile(const std::string& appdir, const ReportDocument& document,
                           const std::string& target) {
  const std::string ext = LowerExtension(target);
  if (ext == ".odt") return WriteOdfDocument(target, document, OdfKind::kText);
  if (ext == ".ott") return WriteOdfDocument(target, document, OdfKind::kTemplate);
  // "docx" serves as the conversion format, the extension of the intermediate result and the word
  // in the messages; the last argument is LibreOffice's name for the export filter.
  if (ext == ".docx") return ConvertWithLibreOffice(appdir, document, target, "docx", "MS Word 2007 XML");
  if (ext == ".pdf") return ConvertWithLibreOffice(appdir, document, target, "pdf", "writer_pdf_Export");
  return Status::Fail(ErrorKind::kFile, (ext.empty() ? std::string("文件名 ") + target + " 没有扩展名"
                                                     : "不支持的文件类型 \"" + ext + "\"") +
                                            ": 请用 .odt、.ott、.docx 或 .pdf");
}

}  // namespace nq::exportdoc
