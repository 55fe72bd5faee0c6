#include "export/odf_document.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "core/errno_text.h"
#include "core/file_replacement.h"
#include "core/utf8.h"
#include "export/odf_templates.h"
#include "export/zip_package.h"

namespace nq::exportdoc {

namespace {

using Part = Result<std::string>;

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsXmlChar(char32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The text as XML 1.0 can carry it: a byte that is not UTF-8 and a
// character that XML does not allow (the control characters) become
// U+FFFD. The escaping of '<', '&' and quotes is pugixml's.
std::string XmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(text, i, &cp);
    if (len == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    if (IsXmlChar(cp)) {
      out.append(text.substr(i, len));
    } else {
      out += kReplacement;
    }
    i += len;
  }
  return out;
}

// Appends one paragraph's text to the element: every run of blanks as
// <text:s text:c="N"/> (so that none of it is lost to the collapsing of
// white space in the document's text), a tab as <text:tab/>, a line feed
// (a long line's break) as <text:line-break/>; other control characters
// become U+FFFD.
void AppendText(pugi::xml_node parent, std::string_view line) {
  const std::string text = XmlText(line);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t special = text.find_first_of(" \t\r\n", i);
    const std::size_t end = special == std::string::npos ? text.size() : special;
    if (end > i) {
      parent.append_child(pugi::node_pcdata).set_value(text.substr(i, end - i).c_str());
    }
    if (end == text.size()) break;
    if (text[end] == ' ') {
      std::size_t n = 0;
      while (end + n < text.size() && text[end + n] == ' ') ++n;
      parent.append_child("text:s").append_attribute("text:c") = static_cast<unsigned>(n);
      i = end + n;
    } else if (text[end] == '\t') {
      parent.append_child("text:tab");
      i = end + 1;
    } else if (text[end] == '\n') {
      // A long line broken at an operator (BreakLongLine).
      parent.append_child("text:line-break");
      i = end + 1;
    } else {
      parent.append_child(pugi::node_pcdata).set_value(kReplacement);
      i = end + 1;
    }
  }
}

// The element with a line end after it, so that the part reads one block
// to a line (white space between blocks has no meaning in the document).
pugi::xml_node AppendBlock(pugi::xml_node parent, const char* name) {
  pugi::xml_node node = parent.append_child(name);
  parent.append_child(pugi::node_pcdata).set_value("\n");
  return node;
}

pugi::xml_node AppendParagraph(pugi::xml_node parent, const char* element, const std::string& style) {
  pugi::xml_node p = AppendBlock(parent, element);
  p.append_attribute("text:style-name") = style.c_str();
  return p;
}

std::string Cm(double cm) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2fcm", cm);
  return buf;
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
  return out;
}

// The document's text paragraphs: the style a block's paragraph or heading
// carries, and the page break that starts a new page before it (the name of
// the automatic style with the break, parented to the block's own style).
std::string BreakStyleName(const std::string& style) { return "Break_" + style; }

const char* BlockStyle(const DocumentBlock& block) {
  switch (block.kind) {
    case BlockKind::kTitle: return "Title";
    case BlockKind::kCoverField: return "Cover_20_Field";
    case BlockKind::kHeading:
      return block.level <= 1 ? "Heading_20_1" : block.level == 2 ? "Heading_20_2" : "Heading_20_3";
    case BlockKind::kFormula: return "Formula";
    case BlockKind::kImage: return "Figure";
    case BlockKind::kTable: return "Table";
    case BlockKind::kParagraph:
    case BlockKind::kContents:
    case BlockKind::kPageBreak: break;
  }
  return "Text_20_body";
}

// The style a block is written with: its own, or an automatic style parented
// to it that starts a new page (Break_…) or keeps the block on the page of
// the next one (Keep_…).
std::string WrittenStyle(const DocumentBlock& block, bool page_break) {
  const std::string style = BlockStyle(block);
  if (page_break) return BreakStyleName(style);
  if (block.keepWithNext && (block.kind == BlockKind::kFormula || block.kind == BlockKind::kParagraph)) {
    return "Keep_" + style;
  }
  return style;
}

// The bookmark a heading carries, for the page numbers of the contents.
std::string HeadingBookmark(std::size_t block) { return "_Toc_" + std::to_string(block); }

// A length in cm as a style name's part: 4.00 -> "400".
std::string CmKey(double cm) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", static_cast<int>(cm * 100 + 0.5));
  return buf;
}

// The widths of a table's columns: its own, else those of the summary.
std::vector<double> ColumnWidths(const DocumentBlock& block) {
  static const double kSummary[] = {4.00, 3.20, 3.20, 2.04, 2.20};
  const std::size_t columns = block.rows.empty() ? 0 : block.rows.front().size();
  std::vector<double> widths;
  for (std::size_t c = 0; c < columns; ++c) {
    widths.push_back(c < block.columnsCm.size() ? block.columnsCm[c] : kSummary[c % 5]);
  }
  return widths;
}

// The automatic styles the body's tables need: one per column width, one
// per table width (with and without a page break).
void AppendTableStyles(pugi::xml_node styles, const ReportDocument& document) {
  std::vector<std::string> done;
  const auto once = [&done](const std::string& name) {
    for (const std::string& d : done) {
      if (d == name) return false;
    }
    done.push_back(name);
    return true;
  };
  for (const DocumentBlock& b : document.blocks) {
    if (b.kind != BlockKind::kTable) continue;
    double total = 0;
    for (double w : ColumnWidths(b)) {
      total += w;
      const std::string name = "Column_" + CmKey(w);
      if (!once(name)) continue;
      pugi::xml_node style = AppendBlock(styles, "style:style");
      style.append_attribute("style:name") = name.c_str();
      style.append_attribute("style:family") = "table-column";
      style.append_child("style:table-column-properties").append_attribute("style:column-width") = Cm(w).c_str();
    }
    for (const bool page_break : {false, true}) {
      const std::string name = std::string(page_break ? "Break_" : "") + "Table_" + CmKey(total);
      if (!once(name)) continue;
      pugi::xml_node style = AppendBlock(styles, "style:style");
      style.append_attribute("style:name") = name.c_str();
      style.append_attribute("style:family") = "table";
      if (page_break) style.append_attribute("style:master-page-name") = "Standard";
      pugi::xml_node props = style.append_child("style:table-properties");
      props.append_attribute("style:width") = Cm(total).c_str();
      props.append_attribute("table:align") = "center";
      props.append_attribute("fo:margin-top") = "0.2cm";
      props.append_attribute("fo:margin-bottom") = "0.3cm";
    }
  }
}

void AppendTable(pugi::xml_node parent, const DocumentBlock& block, bool page_break, const std::string& name) {
  pugi::xml_node table = AppendBlock(parent, "table:table");
  table.append_child(pugi::node_pcdata).set_value("\n");
  table.append_attribute("table:name") = XmlText(name).c_str();
  const std::vector<double> widths = ColumnWidths(block);
  double total = 0;
  for (double w : widths) total += w;
  table.append_attribute("table:style-name") =
      (std::string(page_break ? "Break_" : "") + "Table_" + CmKey(total)).c_str();
  for (double w : widths) {
    AppendBlock(table, "table:table-column").append_attribute("table:style-name") =
        ("Column_" + CmKey(w)).c_str();
  }
  for (std::size_t r = 0; r < block.rows.size(); ++r) {
    pugi::xml_node rows = table;
    if (r == 0) {
      // The header row, repeated on every page the table runs over.
      rows = AppendBlock(table, "table:table-header-rows");
      rows.append_child(pugi::node_pcdata).set_value("\n");
    }
    pugi::xml_node row = AppendBlock(rows, "table:table-row");
    for (const TableCell& cell : block.rows[r]) {
      pugi::xml_node c = row.append_child("table:table-cell");
      c.append_attribute("table:style-name") = "Cell";
      c.append_attribute("office:value-type") = "string";
      pugi::xml_node p = c.append_child("text:p");
      p.append_attribute("text:style-name") = r == 0 ? "Table_20_Heading" : "Table_20_Contents";
      if (cell.alarm) {
        p = p.append_child("text:span");
        p.append_attribute("text:style-name") = "Fail";
      }
      AppendText(p, cell.text);
    }
  }
}

// The table of contents: the headings after it down to its level, each with
// the page of its bookmark (a reference field the word processor fills in
// as it lays the pages out; "Update index" rebuilds the whole list).
void AppendContents(pugi::xml_node parent, const ReportDocument& document, std::size_t at,
                    const std::string& style) {
  const DocumentBlock& block = document.blocks[at];
  pugi::xml_node toc = AppendBlock(parent, "text:table-of-content");
  toc.append_child(pugi::node_pcdata).set_value("\n");
  toc.append_attribute("text:protected") = "true";
  toc.append_attribute("text:name") = XmlText(block.text).c_str();
  pugi::xml_node source = AppendBlock(toc, "text:table-of-content-source");
  source.append_attribute("text:outline-level") = block.level;
  source.append_attribute("text:use-index-marks") = "false";
  pugi::xml_node title_template = source.append_child("text:index-title-template");
  title_template.append_attribute("text:style-name") = "Contents_20_Heading";
  AppendText(title_template, block.text);
  for (int level = 1; level <= block.level; ++level) {
    pugi::xml_node entry = source.append_child("text:table-of-content-entry-template");
    entry.append_attribute("text:outline-level") = level;
    entry.append_attribute("text:style-name") = ("Contents_20_" + std::to_string(level)).c_str();
    entry.append_child("text:index-entry-link-start").append_attribute("text:style-name") = "Index_20_Link";
    entry.append_child("text:index-entry-text");
    pugi::xml_node tab = entry.append_child("text:index-entry-tab-stop");
    tab.append_attribute("style:type") = "right";
    tab.append_attribute("style:leader-char") = ".";
    entry.append_child("text:index-entry-page-number");
    entry.append_child("text:index-entry-link-end");
  }
  pugi::xml_node body = AppendBlock(toc, "text:index-body");
  body.append_child(pugi::node_pcdata).set_value("\n");
  pugi::xml_node title = AppendBlock(body, "text:index-title");
  title.append_attribute("text:name") = (XmlText(block.text) + "_Head").c_str();
  AppendText(AppendParagraph(title, "text:p", style == "Break_Text_20_body" ? "Break_Contents_20_Heading"
                                                                            : "Contents_20_Heading"),
             block.text);
  for (std::size_t i = at + 1; i < document.blocks.size(); ++i) {
    const DocumentBlock& h = document.blocks[i];
    if (h.kind != BlockKind::kHeading || h.level > block.level) continue;
    pugi::xml_node p = AppendParagraph(body, "text:p", "Contents_20_" + std::to_string(std::max(1, h.level)));
    pugi::xml_node link = p.append_child("text:a");
    link.append_attribute("xlink:type") = "simple";
    link.append_attribute("xlink:href") = ("#" + HeadingBookmark(i)).c_str();
    AppendText(link, h.text);
    link.append_child("text:tab");
    pugi::xml_node page = link.append_child("text:bookmark-ref");
    page.append_attribute("text:reference-format") = "page";
    page.append_attribute("text:ref-name") = HeadingBookmark(i).c_str();
    page.text() = "1";
  }
}

void AppendImage(pugi::xml_node parent, const DocumentBlock& block, const std::string& style) {
  pugi::xml_node p = AppendParagraph(parent, "text:p", style);
  pugi::xml_node frame = p.append_child("draw:frame");
  frame.append_attribute("draw:style-name") = "Diagram";
  frame.append_attribute("draw:name") = ImageFileName(block);
  frame.append_attribute("text:anchor-type") = "as-char";
  frame.append_attribute("svg:width") = Cm(ImageWidthCm(block)).c_str();
  frame.append_attribute("svg:height") = Cm(ImageHeightCm(block)).c_str();
  frame.append_attribute("draw:z-index") = "0";
  pugi::xml_node image = frame.append_child("draw:image");
  image.append_attribute("xlink:href") = (std::string("Pictures/") + ImageFileName(block)).c_str();
  image.append_attribute("xlink:type") = "simple";
  image.append_attribute("xlink:show") = "embed";
  image.append_attribute("xlink:actuate") = "onLoad";
  image.append_attribute("draw:mime-type") = "image/svg+xml";
}

// The pictures the document shows, each once: an image block of each.
std::vector<const DocumentBlock*> UsedPictures(const ReportDocument& document) {
  std::vector<const DocumentBlock*> out;
  for (const DocumentBlock& b : document.blocks) {
    if (b.kind != BlockKind::kImage) continue;
    bool seen = false;
    for (const DocumentBlock* o : out) seen = seen || std::string_view(ImageFileName(*o)) == ImageFileName(b);
    if (!seen) out.push_back(&b);
  }
  return out;
}

std::string HeaderText(const ProjectInfo& project) {
  return project.name.empty() ? std::string(kDocumentTitle) : project.name;
}

// A part's template, parsed with its layout (the line ends between its
// elements) kept.
bool ParseTemplate(pugi::xml_document& doc, const char* text) {
  if (!doc.load_string(text, pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata)) {
    return false;
  }
  // The declaration on a line of its own, as in the template.
  const pugi::xml_node declaration = doc.first_child();
  if (declaration.type() == pugi::node_declaration) {
    doc.insert_child_after(pugi::node_pcdata, declaration).set_value("\n");
  }
  return true;
}

// The element that a path of the template leads to; an empty node when the
// template lacks it.
pugi::xml_node Find(const pugi::xml_document& doc, const char* xpath) {
  return doc.select_node(xpath).node();
}

std::string Serialized(const pugi::xml_document& doc) {
  struct Writer : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override {
      out.append(static_cast<const char*>(data), size);
    }
  } writer;
  doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
  writer.out += '\n';
  return std::move(writer.out);
}

Part DamagedTemplate(const char* part) {
  return Part::Fail(ErrorKind::kFile, std::string("文档模板 ") + part + " 有误");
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

Part OdfContentXml(const ReportDocument& document) {
  pugi::xml_document doc;
  if (!ParseTemplate(doc, kContentTemplate)) return DamagedTemplate("content.xml");
  pugi::xml_node body = Find(doc, "/office:document-content/office:body/office:text");
  if (!body) return DamagedTemplate("content.xml");
  body.append_child(pugi::node_pcdata).set_value("\n");

  pugi::xml_node automatic = Find(doc, "/office:document-content/office:automatic-styles");
  if (!automatic) return DamagedTemplate("content.xml");
  AppendTableStyles(automatic, document);

  bool page_break = true;  // the cover's title starts the first page
  int open_section = -1;
  int tables = 0;
  pugi::xml_node section;
  for (std::size_t index = 0; index < document.blocks.size(); ++index) {
    const DocumentBlock& b = document.blocks[index];
    if (b.kind == BlockKind::kPageBreak) {
      page_break = true;
      continue;
    }
    // The lines of one report file stay together in a section named after
    // the file, a member's diagram with them.
    const bool report_line = b.section >= 0;
    if (!report_line || b.section != open_section) open_section = -1;
    if (report_line && open_section < 0) {
      open_section = b.section;
      section = AppendBlock(body, "text:section");
      section.append_child(pugi::node_pcdata).set_value("\n");
      section.append_attribute("text:name") =
          XmlText(document.sections[static_cast<std::size_t>(b.section)].name).c_str();
    }
    pugi::xml_node parent = open_section >= 0 ? section : body;
    const std::string style = WrittenStyle(b, page_break);
    switch (b.kind) {
      case BlockKind::kTable: {
        // Table names are unique in a document.
        const std::string name = b.label.empty() ? std::string(kSummaryHeading) : b.label;
        AppendTable(parent, b, page_break, ++tables == 1 ? name : name + std::to_string(tables));
        break;
      }
      case BlockKind::kImage: AppendImage(parent, b, style); break;
      case BlockKind::kContents: AppendContents(parent, document, index, style); break;
      case BlockKind::kHeading: {
        pugi::xml_node h = AppendParagraph(parent, "text:h", style);
        h.append_attribute("text:outline-level") = b.level;
        pugi::xml_node mark = h.append_child("text:bookmark-start");
        mark.append_attribute("text:name") = HeadingBookmark(index).c_str();
        AppendText(h, b.text);
        h.append_child("text:bookmark-end").append_attribute("text:name") = HeadingBookmark(index).c_str();
        break;
      }
      case BlockKind::kCoverField: {
        pugi::xml_node p = AppendParagraph(parent, "text:p", style);
        AppendText(p, b.label);
        p.append_child(pugi::node_pcdata).set_value("：");
        pugi::xml_node value = p.append_child("text:span");
        value.append_attribute("text:style-name") = "Cover_20_Value";
        AppendText(value, b.text);
        if (b.signature) {
          // Room to sign, underlined.
          p.append_child("text:s").append_attribute("text:c") = 4u;
          AppendText(p, kSignatureLabel);
          pugi::xml_node room = p.append_child("text:span");
          room.append_attribute("text:style-name") = "Cover_20_Value";
          room.append_child("text:s").append_attribute("text:c") = 16u;
        }
        break;
      }
      default: AppendText(AppendParagraph(parent, "text:p", style), b.text); break;
    }
    page_break = false;
  }
  return Part::Ok(Serialized(doc));
}

Part OdfStylesXml(const ReportDocument& document) {
  pugi::xml_document doc;
  if (!ParseTemplate(doc, kStylesTemplate)) return DamagedTemplate("styles.xml");
  const struct {
    const char* face;
    const std::vector<std::string>& names;
  } fonts[] = {{"Report", ReportFontNames()}, {"Body", BodyFontNames()}, {"Heading", HeadingFontNames()}};
  for (const auto& font : fonts) {
    const std::string path = std::string("//office:font-face-decls/style:font-face[@style:name='") +
                             font.face + "']";
    pugi::xml_attribute family = Find(doc, path.c_str()).attribute("svg:font-family");
    if (!family) return DamagedTemplate("styles.xml");
    family = XmlText(FontFamilyList(font.names)).c_str();
  }
  const char* master = "//office:master-styles/style:master-page[@style:name='Standard']";
  pugi::xml_node header = Find(doc, (std::string(master) + "/style:header/text:p").c_str());
  pugi::xml_node footer = Find(doc, (std::string(master) + "/style:footer/text:p").c_str());
  pugi::xml_node page = footer.child("text:page-number");
  pugi::xml_node count = footer.child("text:page-count");
  if (!header || !page || !count) return DamagedTemplate("styles.xml");
  AppendText(header, HeaderText(document.project));
  // "第 N 页 共 M 页": the texts around the page number and the page count,
  // put in a paragraph of their own and moved in place.
  pugi::xml_document texts;
  pugi::xml_node before_page = texts.append_child("p");
  AppendText(before_page, kFooterBeforePage);
  pugi::xml_node before_count = texts.append_child("p");
  AppendText(before_count, kFooterBeforeCount);
  pugi::xml_node after_count = texts.append_child("p");
  AppendText(after_count, kFooterAfterCount);
  for (pugi::xml_node n : before_page.children()) footer.insert_copy_before(n, page);
  for (pugi::xml_node n : before_count.children()) footer.insert_copy_before(n, count);
  for (pugi::xml_node n : after_count.children()) footer.append_copy(n);
  return Part::Ok(Serialized(doc));
}

Part OdfMetaXml(const ReportDocument& document) {
  pugi::xml_document doc;
  if (!ParseTemplate(doc, kMetaTemplate)) return DamagedTemplate("meta.xml");
  pugi::xml_node title = Find(doc, "/office:document-meta/office:meta/dc:title");
  if (!title) return DamagedTemplate("meta.xml");
  // Plain text: the title of the document's properties has no blanks of
  // its own to count.
  const std::string text = document.project.name.empty()
                               ? std::string(kDocumentTitle)
                               : document.project.name + " " + kDocumentTitle;
  title.text() = XmlText(text).c_str();
  return Part::Ok(Serialized(doc));
}

Part OdfManifestXml(const ReportDocument& document, OdfKind kind) {
  pugi::xml_document doc;
  if (!ParseTemplate(doc, kManifestTemplate)) return DamagedTemplate("manifest.xml");
  pugi::xml_node manifest = doc.child("manifest:manifest");
  pugi::xml_attribute type =
      manifest.find_child_by_attribute("manifest:file-entry", "manifest:full-path", "/")
          .attribute("manifest:media-type");
  if (!type) return DamagedTemplate("manifest.xml");
  type = OdfMediaType(kind);
  for (const DocumentBlock* b : UsedPictures(document)) {
    pugi::xml_node entry = AppendBlock(manifest, "manifest:file-entry");
    entry.append_attribute("manifest:full-path") = (std::string("Pictures/") + ImageFileName(*b)).c_str();
    entry.append_attribute("manifest:media-type") = "image/svg+xml";
  }
  return Part::Ok(Serialized(doc));
}

Status WriteOdfDocument(const std::string& path, const ReportDocument& document, OdfKind kind) {
  const auto fail = [&path](const std::string& what) {
    return Status::Fail(ErrorKind::kFile, "无法写入文档 " + path + ": " + what);
  };
  const std::string media_type = OdfMediaType(kind);
  std::vector<Part> xml = {OdfManifestXml(document, kind), OdfContentXml(document),
                           OdfStylesXml(document), OdfMetaXml(document)};
  for (const Part& part : xml) {
    if (!part) return fail(part.error);
  }
  // "mimetype", the first entry, is stored, so that the type can be read
  // at a fixed place of the file; the rest is deflated.
  std::vector<PackageEntry> parts = {
      {"mimetype", media_type, true},
      {"META-INF/manifest.xml", *xml[0].value},
      {"content.xml", *xml[1].value},
      {"styles.xml", *xml[2].value},
      {"meta.xml", *xml[3].value},
  };
  for (const DocumentBlock* b : UsedPictures(document)) {
    parts.push_back({std::string("Pictures/") + ImageFileName(*b), ImageSvg(*b)});
  }
  const Result<std::string> package = ZipPackage(parts);
  if (!package) return fail(package.error);
  if (const int err = ReplaceFileContents(path, *package.value); err != 0) {
    return fail(FileErrorReason(err));
  }
  return Status::Ok();
}

}  // namespace nq::exportdoc
