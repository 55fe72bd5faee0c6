#include "export/odf_document.h"

#include "export/zip_api.h"


#include <cstdint>
#include <memory>

namespace nq {

namespace {

constexpr const char* kXmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

constexpr const char* kNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\""
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
    " office:version=\"1.2\"";

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Decodes the UTF-8 sequence at text[i]; returns its length, or 0 when the
// bytes there are not well-formed UTF-8 (overlong forms and surrogates
// included).
size_t DecodeUtf8(std::string_view text, size_t i, uint32_t* cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = b(i);
  size_t len;
  uint32_t v;
  if (c < 0x80) {
    *cp = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    v = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    v = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    v = c & 0x07;
  } else {
    return 0;
  }
  if (i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    v = (v << 6) | (b(i + k) & 0x3F);
  }
  if ((len == 3 && v < 0x800) || (len == 4 && (v < 0x10000 || v > 0x10FFFF))) return 0;
  if (v >= 0xD800 && v <= 0xDFFF) return 0;
  *cp = v;
  return len;
}

bool IsXmlChar(uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

std::string EscapeAttribute(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The font list as the value of a font-family attribute: comma-separated,
// names with blanks quoted.
std::string FontFamilyList() {
  std::string out;
  for (const std::string& name : ReportFontNames()) {
    if (!out.empty()) out += ", ";
    if (name.find(' ') != std::string::npos) {
      out += "'" + name + "'";
    } else {
      out += name;
    }
  }
  return out;
}

}  // namespace

const char* OdfMediaType(OdfKind kind) {
  return kind == OdfKind::kTemplate ? "application/vnd.oasis.opendocument.text-template"
                                    : "application/vnd.oasis.opendocument.text";
}

const std::vector<std::string>& ReportFontNames() {
  static const std::vector<std::string> names = {"SimSun", "NSimSun", "Noto Sans Mono CJK SC",
                                                 "WenQuanYi Micro Hei Mono"};
  return names;
}

std::string ParagraphContentXml(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 16);
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      // A run of blanks is written as a count, so that none of it is lost to
      // the collapsing of white space in the document's text.
      size_t n = 0;
      while (i < line.size() && line[i] == ' ') {
        ++n;
        ++i;
      }
      out += "<text:s text:c=\"" + std::to_string(n) + "\"/>";
      continue;
    }
    uint32_t cp = 0;
    const size_t len = DecodeUtf8(line, i, &cp);
    if (len == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    if (cp == '\t') {
      out += "<text:tab/>";
    } else if (cp == '&') {
      out += "&amp;";
    } else if (cp == '<') {
      out += "&lt;";
    } else if (cp == '>') {
      out += "&gt;";
    } else if (cp < 0x20 || !IsXmlChar(cp)) {
      // Line ends never reach here (they separate the paragraphs); other
      // control characters have no place in the document's text.
      out += kReplacement;
    } else {
      out.append(line.substr(i, len));
    }
    i += len;
  }
  return out;
}

std::string OdfContentXml(const std::vector<std::string>& paragraphs) {
  std::string out = kXmlHeader;
  out += "<office:document-content";
  out += kNamespaces;
  out += ">\n<office:body>\n<office:text>\n";
  for (const std::string& p : paragraphs) {
    out += "<text:p text:style-name=\"Standard\">";
    out += ParagraphContentXml(p);
    out += "</text:p>\n";
  }
  out += "</office:text>\n</office:body>\n</office:document-content>\n";
  return out;
}

std::string OdfStylesXml() {
  const std::string fonts = EscapeAttribute(FontFamilyList());
  std::string out = kXmlHeader;
  out += "<office:document-styles";
  out += kNamespaces;
  out += ">\n";
  out += "<office:font-face-decls>\n";
  out += "<style:font-face style:name=\"Report\" svg:font-family=\"" + fonts +
         "\" style:font-pitch=\"fixed\"/>\n";
  out += "</office:font-face-decls>\n";
  out += "<office:styles>\n";
  // Every paragraph of the report: no spacing between paragraphs, and no
  // extra room between Chinese and Latin characters, which would shift the
  // report's columns.
  out +=
      "<style:default-style style:family=\"paragraph\">\n"
      "<style:paragraph-properties fo:margin-top=\"0cm\" fo:margin-bottom=\"0cm\""
      " fo:line-height=\"100%\" style:text-autospace=\"none\""
      " style:punctuation-wrap=\"simple\" style:line-break=\"normal\"/>\n"
      "<style:text-properties style:font-name=\"Report\" style:font-name-asian=\"Report\""
      " style:font-name-complex=\"Report\" fo:font-size=\"10.5pt\""
      " style:font-size-asian=\"10.5pt\" style:font-size-complex=\"10.5pt\""
      " fo:language=\"zh\" fo:country=\"CN\" style:language-asian=\"zh\""
      " style:country-asian=\"CN\"/>\n"
      "</style:default-style>\n"
      "<style:style style:name=\"Standard\" style:family=\"paragraph\" style:class=\"text\"/>\n";
  out += "</office:styles>\n";
  out +=
      "<office:automatic-styles>\n"
      "<style:page-layout style:name=\"A4\">\n"
      "<style:page-layout-properties fo:page-width=\"21cm\" fo:page-height=\"29.7cm\""
      " style:print-orientation=\"portrait\" fo:margin-top=\"2.54cm\""
      " fo:margin-bottom=\"2.54cm\" fo:margin-left=\"3.18cm\" fo:margin-right=\"3.18cm\"/>\n"
      "</style:page-layout>\n"
      "</office:automatic-styles>\n"
      "<office:master-styles>\n"
      "<style:master-page style:name=\"Standard\" style:page-layout-name=\"A4\"/>\n"
      "</office:master-styles>\n";
  out += "</office:document-styles>\n";
  return out;
}

std::string OdfMetaXml() {
  std::string out = kXmlHeader;
  out += "<office:document-meta";
  out += kNamespaces;
  out +=
      ">\n<office:meta>\n"
      "<meta:generator>Norquill</meta:generator>\n"
      "<dc:language>zh-CN</dc:language>\n"
      "</office:meta>\n</office:document-meta>\n";
  return out;
}

std::string OdfManifestXml(OdfKind kind) {
  std::string out = kXmlHeader;
  out +=
      "<manifest:manifest"
      " xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
      " manifest:version=\"1.2\">\n";
  out += std::string("<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\"") +
         " manifest:media-type=\"" + OdfMediaType(kind) + "\"/>\n";
  for (const char* part : {"content.xml", "styles.xml", "meta.xml"}) {
    out += std::string("<manifest:file-entry manifest:full-path=\"") + part +
           "\" manifest:media-type=\"text/xml\"/>\n";
  }
  out += "</manifest:manifest>\n";
  return out;
}

bool WriteOdfDocument(const std::string& path, const std::vector<std::string>& paragraphs,
                      OdfKind kind, std::string* error) {
  const auto fail = [&](const std::string& what) {
    if (error) *error = "无法写入文档 " + path + ": " + what;
    return false;
  };
  struct Part {
    const char* name;
    std::string data;
    bool stored;
  };
  // "mimetype" must be the first entry and uncompressed, so that the type
  // can be read at a fixed place of the file.
  const Part parts[] = {
      {"mimetype", OdfMediaType(kind), true},
      {"META-INF/manifest.xml", OdfManifestXml(kind), false},
      {"content.xml", OdfContentXml(paragraphs), false},
      {"styles.xml", OdfStylesXml(), false},
      {"meta.xml", OdfMetaXml(), false},
  };

  std::string load_error;
  const ZipApi* zip = LoadZipApi(&load_error);
  if (!zip) return fail(load_error);
  const auto discard = [zip](zip_t* z) { zip->discard(z); };
  int zerr = 0;
  std::unique_ptr<zip_t, decltype(discard)> archive(
      zip->open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr), discard);
  if (!archive) {
    zip_error_t ze;
    zip->error_init_with_code(&ze, zerr);
    std::string what = zip->error_strerror(&ze);
    zip->error_fini(&ze);
    return fail(what);
  }
  for (const Part& part : parts) {
    zip_source_t* src = zip->source_buffer(archive.get(), part.data.data(), part.data.size(), 0);
    if (!src) return fail(zip->strerror(archive.get()));
    const zip_int64_t index = zip->file_add(archive.get(), part.name, src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip->source_free(src);
      return fail(zip->strerror(archive.get()));
    }
    const zip_int32_t method = part.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip->set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), method, 0) != 0) {
      return fail(zip->strerror(archive.get()));
    }
  }
  zip_t* z = archive.release();
  if (zip->close(z) != 0) {
    std::string what = zip->strerror(z);
    zip->discard(z);
    return fail(what);
  }
  return true;
}

}  // namespace nq
