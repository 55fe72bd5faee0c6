// Export of the 计算书 to the user's word processor or to a file.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/result.h"
#include "export/project_info.h"
#include "export/report_document.h"
#include "export/launcher.h"
#include "export/report_records.h"

namespace nq::exportdoc {

// The 计算书 of appdir: the cover with the project, 计算依据 of the edition
// used, the summary of every check, the wind-glass report Temp/fy.qvr and
// the last check of each member kind made after it (see
// export/report_records.h), each member section after its diagram. Fails
// with a Chinese message when a report file cannot be read. `warnings`
// (if given) gets the notes of records ignored because they do not match
// their report files (the document says so too).
Result<ReportDocument> BuildAppDirDocument(const std::string& appdir, const ProjectInfo& project,
                                           std::vector<std::string>* warnings = nullptr);

// The 计算书 of a design held in memory (the desktop's session): its
// wind-glass report and the member checks made after it, built from their
// lines and checks as the calculations returned them; the same document
// as BuildAppDirDocument of the folder they were saved to.
struct DesignReports {
  const calc::WindGlassReport* windGlass = nullptr;  // required
  const calc::MemberReport* vertical = nullptr;     // only when current
  const calc::MemberReport* horizontal = nullptr;
  MemberInclusion inclusion;  // for the notes under the summary
};
ReportDocument BuildDesignDocument(const DesignReports& reports, const ProjectInfo& project);

// The project as the settings file of appdir holds it.
ProjectInfo AppDirProject(const std::string& appdir);

// Builds the 计算书 of appdir, writes it as a new document and starts the
// word processor on it. Fails with a Chinese message saying what failed.
// `started` (if given) then follows the word processor that was started, so
// that the caller can tell whether it keeps running or ends with a failure.
Status ExportReportToWord(const std::string& appdir,
                          std::shared_ptr<ProgramExit> started = nullptr);
// With the project given instead of the settings file's, and the command
// of ExportCommandFor(appdir, FindAppDirectory(), note).
// `warnings` as for BuildAppDirDocument.
Status ExportReportToWord(const std::string& appdir, const ProjectInfo& project, std::string* note,
                          std::vector<std::string>* warnings = nullptr);

// ExportReportToWord for a document built already (the desktop's own).
Status ExportDocumentToWord(const std::string& appdir, const ReportDocument& document,
                            std::shared_ptr<ProgramExit> started = nullptr);

// The word-processor command for the 计算书 of appdir: the [export] command
// of the settings file of the user's own application directory ownAppdir,
// also when the reports come from another folder. A command in another
// folder's settings file is never taken (a folder received from someone
// else would run a program); *note (if given) then says so. "" where the
// own settings file has none (the default command); fails as
// ReadIniSetting does for the own settings file.
Result<std::string> ExportCommandFor(const std::string& appdir, const std::string& ownAppdir,
                                     std::string* note);

// Writes the document to `target` instead (.odt/.ott directly; .docx and
// .pdf through LibreOffice's headless conversion), with the project given
// or the one of the settings file.
Status ExportReportToFile(const std::string& appdir, const std::string& target);
Status ExportReportToFile(const std::string& appdir, const std::string& target,
                          const ProjectInfo& project, std::vector<std::string>* warnings = nullptr);

// Writes a document built already (the desktop's project 计算书) to
// `target`: .odt/.ott directly, .docx and .pdf through LibreOffice's
// headless conversion in a private folder under appdir's Temp.
Status WriteDocumentToFile(const std::string& appdir, const ReportDocument& document,
                           const std::string& target);

// ExportReportToWord with the word-processor command given instead of read
// from the settings file (section "export", key "command"): a program and
// its arguments, "{file}" where the document's path goes. A blank command
// means the default: "soffice -n {file}" when soffice is on PATH, else
// "xdg-open {file}". Gives the path of the document handed to the word
// processor.
Result<std::string> ExportReportToWordWithCommand(const std::string& appdir,
                                                  const std::string& command,
                                                  std::shared_ptr<ProgramExit> started = nullptr);
Result<std::string> ExportReportToWordWithCommand(const std::string& appdir,
                                                  const std::string& command,
                                                  const ProjectInfo& project,
                                                  std::shared_ptr<ProgramExit> started = nullptr,
                                                  std::vector<std::string>* warnings = nullptr);
// The same for a document built already (the desktop's, from the
// calculations in memory); appdir gives the folder it is written to.
Result<std::string> ExportDocumentToWordWithCommand(const std::string& appdir,
                                                    const std::string& command,
                                                    const ReportDocument& document,
                                                    std::shared_ptr<ProgramExit> started = nullptr);

// The lines of one report file (GBK, CR LF; a lone CR or LF also ends a
// line), as UTF-8 texts without their line ends. A file with no bytes has
// no lines. Fails with a Chinese message when the file cannot be read.
Result<std::vector<std::string>> ReadReportLines(const std::string& path);

// The report lines of the document in order: every line of Temp/fy.qvr,
// then every line of each member report it holds. Fails when a report file
// cannot be read.
Result<std::vector<std::string>> ReadReportParagraphs(const std::string& appdir);

// Each export writes its document into a folder of its own under Temp,
// named with this prefix and readable by the user alone.
inline constexpr const char* kExportFolderPrefix = "export-";

// Removes the export folders directly under temp_dir that were last changed
// more than a day before `now`. Other files and folders are left alone;
// symbolic links are never followed. Returns how many folders were removed.
int RemoveOldExportFolders(const std::string& temp_dir, std::time_t now);

}  // namespace nq::exportdoc
