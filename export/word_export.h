// Export of the two report files to the user's word processor.
#pragma once

#include <string>
#include <vector>

namespace nq {

// Reads Temp/fy.qvr then Temp/gj.qvr of appdir, writes them as one new
// document (one paragraph per line) and starts the word processor on it.
// Returns false with a Chinese message saying what failed.
bool ExportReportToWord(const std::string& appdir, std::string* error);

// Writes the document to `target` instead (.odt/.ott directly; .docx and
// .pdf through LibreOffice's headless conversion).
bool ExportReportToFile(const std::string& appdir, const std::string& target,
                        std::string* error);

}  // namespace nq
