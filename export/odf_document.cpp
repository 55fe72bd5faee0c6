#include "export/odf_document.h"

#include "export/zip_api.h"


#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>

namespace nq::exportdoc {

namespace {

constexpr const char* kXmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

constexpr const char* kNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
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

// A font list as the value of a font-family attribute: comma-separated,
// names with blanks quoted.
std::string FontFamilyList(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) {
    if (!out.empty()) out += ", ";
    if (name.find(' ') != std::string::npos) {
      out += "'" + name + "'";
    } else {
      out += name;
    }
  }
  return EscapeAttribute(out);
}

std::string Cm(double cm) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2fcm", cm);
  return buf;
}

// The summary table's column widths; together the width of the text area
// (21 cm less both side margins).
constexpr double kColumnCm[] = {4.0, 3.2, 3.2, 2.04, 2.2};

// The document's text paragraphs: the style a block's paragraph or heading
// carries, and the page break that starts a new page before it (the name of
// the automatic style with the break, parented to the block's own style).
std::string BreakStyleName(const std::string& style) { return "Break_" + style; }

void AppendParagraph(std::string& out, const char* element, const std::string& style,
                     std::string_view text, int level) {
  out += '<';
  out += element;
  out += " text:style-name=\"";
  out += style;
  out += '"';
  if (level > 0) {
    out += " text:outline-level=\"";
    out += std::to_string(level);
    out += '"';
  }
  out += '>';
  out += ParagraphContentXml(text);
  out += "</";
  out += element;
  out += ">\n";
}

const char* BlockStyle(const DocumentBlock& block) {
  switch (block.kind) {
    case BlockKind::kTitle: return "Title";
    case BlockKind::kCoverField: return "Cover_20_Field";
    case BlockKind::kHeading: return block.level <= 1 ? "Heading_20_1" : "Heading_20_2";
    case BlockKind::kFormula: return "Formula";
    case BlockKind::kImage: return "Figure";
    case BlockKind::kTable: return "Table";
    case BlockKind::kParagraph:
    case BlockKind::kPageBreak: break;
  }
  return "Text_20_body";
}

void AppendTable(std::string& out, const DocumentBlock& block, bool page_break) {
  out += "<table:table table:name=\"";
  out += kSummaryHeading;
  out += "\" table:style-name=\"";
  out += page_break ? "Break_Summary" : "Summary";
  out += "\">\n";
  const size_t columns = block.rows.empty() ? 0 : block.rows.front().size();
  for (size_t c = 0; c < columns; ++c) {
    out += "<table:table-column table:style-name=\"Column" + std::to_string(c % 5) + "\"/>\n";
  }
  for (size_t r = 0; r < block.rows.size(); ++r) {
    if (r == 0) out += "<table:table-header-rows>\n";
    out += "<table:table-row>";
    for (const TableCell& cell : block.rows[r]) {
      out += "<table:table-cell table:style-name=\"Cell\" office:value-type=\"string\">";
      out += "<text:p text:style-name=\"";
      out += r == 0 ? "Table_20_Heading" : "Table_20_Contents";
      out += "\">";
      if (cell.alarm) out += "<text:span text:style-name=\"Fail\">";
      out += ParagraphContentXml(cell.text);
      if (cell.alarm) out += "</text:span>";
      out += "</text:p></table:table-cell>";
    }
    out += "</table:table-row>\n";
    if (r == 0) out += "</table:table-header-rows>\n";
  }
  out += "</table:table>\n";
}

void AppendImage(std::string& out, const DocumentBlock& block, const std::string& style) {
  const Diagram d = block.diagram;
  out += "<text:p text:style-name=\"" + style + "\">";
  out += "<draw:frame draw:style-name=\"Diagram\" draw:name=\"";
  out += DiagramFileName(d);
  out += "\" text:anchor-type=\"as-char\" svg:width=\"" + Cm(DiagramWidthCm(d)) +
         "\" svg:height=\"" + Cm(DiagramHeightCm(d)) + "\" draw:z-index=\"0\">";
  out += "<draw:image xlink:href=\"Pictures/";
  out += DiagramFileName(d);
  out += "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\""
         " draw:mime-type=\"image/svg+xml\"/>";
  out += "</draw:frame></text:p>\n";
}

// The diagrams the document shows, each once.
std::vector<Diagram> UsedDiagrams(const ReportDocument& document) {
  std::vector<Diagram> out;
  for (const DocumentBlock& b : document.blocks) {
    if (b.kind != BlockKind::kImage) continue;
    bool seen = false;
    for (Diagram d : out) seen = seen || d == b.diagram;
    if (!seen) out.push_back(b.diagram);
  }
  return out;
}

std::string HeaderText(const ProjectInfo& project) {
  return project.name.empty() ? std::string(kDocumentTitle) : project.name;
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

const std::vector<std::string>& BodyFontNames() {
  static const std::vector<std::string> names = {"SimSun", "Noto Serif CJK SC", "Noto Sans CJK SC",
                                                 "WenQuanYi Micro Hei"};
  return names;
}

const std::vector<std::string>& HeadingFontNames() {
  static const std::vector<std::string> names = {"SimHei", "Noto Sans CJK SC",
                                                 "WenQuanYi Micro Hei"};
  return names;
}

const char* OdfStyleName(const DocumentBlock& block) { return BlockStyle(block); }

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
      out += "<text:s text:c=\"";
      out += std::to_string(n);
      out += "\"/>";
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

std::string OdfContentXml(const ReportDocument& document) {
  std::string out = kXmlHeader;
  out.reserve(document.blocks.size() * 120 + 4096);
  out += "<office:document-content";
  out += kNamespaces;
  out += ">\n";

  // Automatic styles: the page breaks, the summary table, the red verdict
  // and the diagrams' frame.
  out += "<office:automatic-styles>\n";
  for (const char* style : {"Title", "Cover_20_Field", "Heading_20_1", "Heading_20_2", "Formula",
                            "Text_20_body", "Figure"}) {
    // The cover's title opens the cover page; every other break opens a
    // page of the body, with its header and footer.
    const char* master = std::string_view(style) == "Title" ? "Cover" : "Standard";
    out += "<style:style style:name=\"" + BreakStyleName(style) +
           "\" style:family=\"paragraph\" style:parent-style-name=\"" + style +
           "\" style:master-page-name=\"" + master + "\"/>\n";
  }
  for (const char* name : {"Summary", "Break_Summary"}) {
    out += std::string("<style:style style:name=\"") + name + "\" style:family=\"table\"";
    if (std::string_view(name) == "Break_Summary") out += " style:master-page-name=\"Standard\"";
    out += "><style:table-properties style:width=\"14.64cm\" table:align=\"center\""
           " fo:margin-top=\"0.2cm\" fo:margin-bottom=\"0.3cm\"/></style:style>\n";
  }
  for (size_t c = 0; c < std::size(kColumnCm); ++c) {
    out += "<style:style style:name=\"Column" + std::to_string(c) +
           "\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"" +
           Cm(kColumnCm[c]) + "\"/></style:style>\n";
  }
  out +=
      "<style:style style:name=\"Cell\" style:family=\"table-cell\">"
      "<style:table-cell-properties fo:border=\"0.5pt solid #000000\" fo:padding=\"0.08cm\""
      " style:vertical-align=\"middle\"/></style:style>\n"
      "<style:style style:name=\"Fail\" style:family=\"text\">"
      "<style:text-properties fo:color=\"#ff0000\"/></style:style>\n"
      "<style:style style:name=\"Diagram\" style:family=\"graphic\">"
      "<style:graphic-properties style:vertical-pos=\"top\" style:vertical-rel=\"baseline\""
      " fo:border=\"none\" fo:padding=\"0cm\"/></style:style>\n";
  out += "</office:automatic-styles>\n";

  out += "<office:body>\n<office:text>\n";
  bool page_break = true;  // the cover's title starts the first page
  int open_section = -1;
  auto close_section = [&] {
    if (open_section >= 0) out += "</text:section>\n";
    open_section = -1;
  };
  for (const DocumentBlock& b : document.blocks) {
    if (b.kind == BlockKind::kPageBreak) {
      page_break = true;
      continue;
    }
    // The lines of one report file stay together in a section named after
    // the file; the diagram stands before it.
    const bool report_line = b.section >= 0 && b.kind != BlockKind::kImage;
    if (!report_line || b.section != open_section) close_section();
    if (report_line && open_section < 0) {
      open_section = b.section;
      out += "<text:section text:name=\"" +
             EscapeAttribute(document.sections[static_cast<size_t>(b.section)].name) + "\">\n";
    }
    const std::string style = page_break ? BreakStyleName(BlockStyle(b)) : BlockStyle(b);
    switch (b.kind) {
      case BlockKind::kTable: AppendTable(out, b, page_break); break;
      case BlockKind::kImage: AppendImage(out, b, style); break;
      case BlockKind::kHeading: AppendParagraph(out, "text:h", style, b.text, b.level); break;
      case BlockKind::kCoverField: {
        out += "<text:p text:style-name=\"" + style + "\">";
        out += ParagraphContentXml(b.label);
        out += "：<text:span text:style-name=\"Cover_20_Value\">";
        out += ParagraphContentXml(b.text);
        out += "</text:span></text:p>\n";
        break;
      }
      default: AppendParagraph(out, "text:p", style, b.text, 0); break;
    }
    page_break = false;
  }
  close_section();
  out += "</office:text>\n</office:body>\n</office:document-content>\n";
  return out;
}

std::string OdfStylesXml(const ReportDocument& document) {
  std::string out = kXmlHeader;
  out += "<office:document-styles";
  out += kNamespaces;
  out += ">\n";
  out += "<office:font-face-decls>\n";
  out += "<style:font-face style:name=\"Report\" svg:font-family=\"" +
         FontFamilyList(ReportFontNames()) + "\" style:font-pitch=\"fixed\"/>\n";
  out += "<style:font-face style:name=\"Body\" svg:font-family=\"" +
         FontFamilyList(BodyFontNames()) + "\" style:font-family-generic=\"roman\"/>\n";
  out += "<style:font-face style:name=\"Heading\" svg:font-family=\"" +
         FontFamilyList(HeadingFontNames()) + "\" style:font-family-generic=\"swiss\"/>\n";
  out += "</office:font-face-decls>\n";
  out += "<office:styles>\n";
  // Every paragraph: no spacing between paragraphs, and no extra room
  // between Chinese and Latin characters, which would shift the report's
  // columns.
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
      "<style:default-style style:family=\"table\"><style:table-properties"
      " table:border-model=\"collapsing\"/></style:default-style>\n"
      "<style:style style:name=\"Standard\" style:family=\"paragraph\" style:class=\"text\"/>\n";
  // The named styles a user restyles the whole document by.
  const auto text_props = [](const char* font, const char* size, bool bold) {
    std::string p = std::string("<style:text-properties style:font-name=\"") + font +
                    "\" style:font-name-asian=\"" + font + "\" style:font-name-complex=\"" + font +
                    "\" fo:font-size=\"" + size + "\" style:font-size-asian=\"" + size +
                    "\" style:font-size-complex=\"" + size + "\"";
    if (bold) {
      p += " fo:font-weight=\"bold\" style:font-weight-asian=\"bold\""
           " style:font-weight-complex=\"bold\"";
    }
    return p + "/>";
  };
  const auto style = [&](const char* name, const char* display, const char* parent,
                         const char* extra, const std::string& paragraph, const char* font,
                         const char* size, bool bold) {
    out += std::string("<style:style style:name=\"") + name + "\" style:display-name=\"" + display +
           "\" style:family=\"paragraph\" style:parent-style-name=\"" + parent + "\"" + extra + ">";
    if (!paragraph.empty()) out += "<style:paragraph-properties " + paragraph + "/>";
    out += text_props(font, size, bold);
    out += "</style:style>\n";
  };
  style("Text_20_body", "Text body", "Standard", " style:class=\"text\"",
        "fo:line-height=\"130%\"", "Body", "10.5pt", false);
  style("Formula", "Formula", "Standard", " style:class=\"text\"", "fo:line-height=\"130%\"",
        "Report", "10.5pt", false);
  style("Title", "Title", "Standard", " style:class=\"chapter\"",
        "fo:text-align=\"center\" fo:margin-top=\"5cm\" fo:margin-bottom=\"3cm\"", "Heading",
        "26pt", true);
  style("Cover_20_Field", "Cover Field", "Standard", " style:class=\"text\"",
        "fo:margin-left=\"3cm\" fo:margin-bottom=\"0.5cm\" fo:line-height=\"150%\"", "Body", "14pt",
        false);
  style("Heading", "Heading", "Standard", " style:class=\"text\"",
        "fo:keep-with-next=\"always\"", "Heading", "14pt", true);
  style("Heading_20_1", "Heading 1", "Heading",
        " style:default-outline-level=\"1\" style:class=\"text\"",
        "fo:margin-top=\"0.4cm\" fo:margin-bottom=\"0.2cm\"", "Heading", "14pt", true);
  style("Heading_20_2", "Heading 2", "Heading",
        " style:default-outline-level=\"2\" style:class=\"text\"",
        "fo:margin-top=\"0.2cm\" fo:margin-bottom=\"0.1cm\"", "Heading", "12pt", true);
  style("Table_20_Contents", "Table Contents", "Standard", " style:class=\"extra\"",
        "fo:text-align=\"center\"", "Body", "10.5pt", false);
  style("Table_20_Heading", "Table Heading", "Table_20_Contents", " style:class=\"extra\"",
        "fo:text-align=\"center\"", "Heading", "10.5pt", true);
  style("Figure", "Figure", "Standard", " style:class=\"extra\"",
        "fo:text-align=\"center\" fo:margin-top=\"0.2cm\" fo:margin-bottom=\"0.3cm\"", "Body",
        "10.5pt", false);
  style("Header", "Header", "Standard", " style:class=\"extra\"",
        "fo:text-align=\"center\" fo:border-bottom=\"0.5pt solid #000000\" fo:padding-bottom=\"0.1cm\"",
        "Body", "9pt", false);
  style("Footer", "Footer", "Standard", " style:class=\"extra\"", "fo:text-align=\"center\"",
        "Body", "9pt", false);
  out +=
      "<style:style style:name=\"Cover_20_Value\" style:display-name=\"Cover Value\""
      " style:family=\"text\"><style:text-properties style:text-underline-style=\"solid\""
      " style:text-underline-width=\"auto\" style:text-underline-color=\"font-color\"/>"
      "</style:style>\n";
  // The headings carry their numbers in their text: the outline numbers
  // nothing.
  out += "<text:outline-style style:name=\"Outline\">\n";
  for (int level = 1; level <= 10; ++level) {
    out += "<text:outline-level-style text:level=\"" + std::to_string(level) +
           "\" style:num-format=\"\"><style:list-level-properties"
           " text:list-level-position-and-space-mode=\"label-alignment\">"
           "<style:list-level-label-alignment text:label-followed-by=\"nothing\""
           " fo:text-indent=\"0cm\" fo:margin-left=\"0cm\"/></style:list-level-properties>"
           "</text:outline-level-style>\n";
  }
  out += "</text:outline-style>\n";
  out += "</office:styles>\n";

  const std::string page =
      "<style:page-layout-properties fo:page-width=\"21cm\" fo:page-height=\"29.7cm\""
      " style:print-orientation=\"portrait\" fo:margin-top=\"2.54cm\""
      " fo:margin-bottom=\"2.54cm\" fo:margin-left=\"3.18cm\" fo:margin-right=\"3.18cm\"/>\n";
  out += "<office:automatic-styles>\n";
  out += "<style:page-layout style:name=\"A4\">\n" + page +
         "<style:header-style><style:header-footer-properties fo:min-height=\"0cm\""
         " fo:margin-bottom=\"0.4cm\"/></style:header-style>\n"
         "<style:footer-style><style:header-footer-properties fo:min-height=\"0cm\""
         " fo:margin-top=\"0.4cm\"/></style:footer-style>\n"
         "</style:page-layout>\n";
  out += "<style:page-layout style:name=\"CoverPage\">\n" + page + "</style:page-layout>\n";
  out += "</office:automatic-styles>\n";
  out += "<office:master-styles>\n";
  out += "<style:master-page style:name=\"Standard\" style:page-layout-name=\"A4\">\n";
  out += "<style:header><text:p text:style-name=\"Header\">" +
         ParagraphContentXml(HeaderText(document.project)) + "</text:p></style:header>\n";
  out += std::string("<style:footer><text:p text:style-name=\"Footer\">") +
         ParagraphContentXml(kFooterBeforePage) +
         "<text:page-number text:select-page=\"current\">1</text:page-number>" +
         ParagraphContentXml(kFooterBeforeCount) + "<text:page-count>1</text:page-count>" +
         ParagraphContentXml(kFooterAfterCount) + "</text:p></style:footer>\n";
  out += "</style:master-page>\n";
  out += "<style:master-page style:name=\"Cover\" style:page-layout-name=\"CoverPage\""
         " style:next-style-name=\"Standard\"/>\n";
  out += "</office:master-styles>\n";
  out += "</office:document-styles>\n";
  return out;
}

std::string OdfMetaXml(const ReportDocument& document) {
  std::string out = kXmlHeader;
  out += "<office:document-meta";
  out += kNamespaces;
  out += ">\n<office:meta>\n<meta:generator>Norquill</meta:generator>\n<dc:title>";
  out += ParagraphContentXml(document.project.name.empty()
                                 ? std::string(kDocumentTitle)
                                 : document.project.name + " " + kDocumentTitle);
  out += "</dc:title>\n<dc:language>zh-CN</dc:language>\n</office:meta>\n</office:document-meta>\n";
  return out;
}

std::string OdfManifestXml(const ReportDocument& document, OdfKind kind) {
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
  for (Diagram d : UsedDiagrams(document)) {
    out += std::string("<manifest:file-entry manifest:full-path=\"Pictures/") +
           DiagramFileName(d) + "\" manifest:media-type=\"image/svg+xml\"/>\n";
  }
  out += "</manifest:manifest>\n";
  return out;
}

Status WriteOdfDocument(const std::string& path, const ReportDocument& document, OdfKind kind) {
  const auto fail = [&path](const std::string& what) {
    return Status::Fail("无法写入文档 " + path + ": " + what);
  };
  struct Part {
    std::string name;
    std::string data;
    bool stored;
  };
  // "mimetype" must be the first entry and uncompressed, so that the type
  // can be read at a fixed place of the file.
  std::vector<Part> parts = {
      {"mimetype", OdfMediaType(kind), true},
      {"META-INF/manifest.xml", OdfManifestXml(document, kind), false},
      {"content.xml", OdfContentXml(document), false},
      {"styles.xml", OdfStylesXml(document), false},
      {"meta.xml", OdfMetaXml(document), false},
  };
  for (Diagram d : UsedDiagrams(document)) {
    parts.push_back({std::string("Pictures/") + DiagramFileName(d), DiagramSvg(d), false});
  }

  const Result<const ZipApi*> loaded = LoadZipApi();
  if (!loaded) return fail(loaded.error);
  const ZipApi* zip = *loaded.value;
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
    const zip_int64_t index =
        zip->file_add(archive.get(), part.name.c_str(), src, ZIP_FL_ENC_UTF_8);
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
  return Status::Ok();
}

}  // namespace nq::exportdoc
