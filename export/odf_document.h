// The OpenDocument text file that carries the report into the word
// processor: one paragraph per report line, nothing changed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nq {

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

// The XML of one paragraph's content (UTF-8 in, escaped text out): every run
// of blanks becomes <text:s text:c="N"/>, a tab <text:tab/>; a character
// that XML 1.0 cannot carry becomes U+FFFD.
std::string ParagraphContentXml(std::string_view line);

// The parts of the package, as written.
std::string OdfContentXml(const std::vector<std::string>& paragraphs);
std::string OdfStylesXml();
std::string OdfMetaXml();
std::string OdfManifestXml(OdfKind kind);

// Writes the package to path (the "mimetype" entry first and stored,
// the rest deflated). libzip writes beside the target and renames, so an
// existing file is replaced whole or not at all. Returns false with a
// Chinese message.
bool WriteOdfDocument(const std::string& path, const std::vector<std::string>& paragraphs,
                      OdfKind kind, std::string* error);

}  // namespace nq
