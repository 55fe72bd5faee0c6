// The OpenDocument text file of the 计算书: A4 pages with a cover, heading
// styles with outline levels, formula lines in a monospaced CJK face,
// bordered tables, the member diagrams, a header with the project name and
// the footer "第 N 页 共 M 页". Every report line is one paragraph or
// heading, its text unchanged.
#pragma once

#include <string>
#include <vector>

#include "core/result.h"
#include "export/report_document.h"

namespace nq::exportdoc {

enum class OdfKind {
  kText,      // .odt: a document of its own
  kTemplate,  // .ott: opened by the word processor as a new, untitled document
};

// The media type written into "mimetype" and the manifest.
const char* OdfMediaType(OdfKind kind);

// The fonts of the report text, in order of preference: CJK fonts whose Latin
// digits and blanks are half-width and of one width, so that the columns of
// the report stay aligned. The word processor takes the first one it has.
const std::vector<std::string>& ReportFontNames();
// The running text's fonts (宋体 first) and the headings' (黑体 first).
const std::vector<std::string>& BodyFontNames();
const std::vector<std::string>& HeadingFontNames();

// The parts of the package, as written: the fixed parts of each are the
// XML files of export/templates/, built into the program; the writer fills
// in the document's own text. In a paragraph every run of blanks becomes
// <text:s text:c="N"/> and a tab <text:tab/>, so that the word processor
// keeps them; a byte that is not UTF-8 and a character that XML 1.0 cannot
// carry become U+FFFD. Fails only when a template is damaged.
Result<std::string> OdfContentXml(const ReportDocument& document);
Result<std::string> OdfStylesXml(const ReportDocument& document);
Result<std::string> OdfMetaXml(const ReportDocument& document);
Result<std::string> OdfManifestXml(const ReportDocument& document, OdfKind kind);

// The style names a report line's block is written with: "Heading_20_1",
// "Heading_20_2", "Formula", "Text_20_body".
const char* OdfStyleName(const DocumentBlock& block);

// Writes the package to path (the "mimetype" entry first and stored,
// the rest deflated). The package is made in memory and written by the safe
// file replacement (core/file_replacement.h), so an existing file is
// replaced whole or not at all, a link's target is written, and a read-only
// file or anything but a regular file is refused. Fails with a Chinese
// message.
Status WriteOdfDocument(const std::string& path, const ReportDocument& document, OdfKind kind);

}  // namespace nq::exportdoc
