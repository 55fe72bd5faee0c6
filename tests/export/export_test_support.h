// Helpers of the export tests: a fresh application directory, report files
// in GBK, and the exported package read back with libzip and pugixml.
#pragma once

#include <algorithm>

#include <gtest/gtest.h>
#include <iconv.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <pugixml.hpp>

#include "tests/support/document_lines.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"

namespace nq::test {

namespace fs = std::filesystem;

// UTF-8 to GBK with the system's iconv, independent of the program's own
// conversion, so that the files are what the report writer is meant to
// produce.
inline std::string Gbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string out(utf8.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size();
  char* o = out.data();
  size_t out_left = out.size();
  const size_t r = iconv(cd, &in, &in_left, &o, &out_left);
  EXPECT_NE(r, static_cast<size_t>(-1)) << "not representable in GBK: " << utf8;
  iconv_close(cd);
  out.resize(out.size() - out_left);
  return out;
}

// The bytes of a report file: every line in GBK followed by CR LF.
inline std::string ReportFileBytes(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += Gbk(l) + "\r\n";
  return out;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  ASSERT_TRUE(f) << path;
  f << bytes;
}

inline std::string ReadFile(const std::string& path) { return ReadBytes(path); }

// A wind report as the calculations write it: leading blanks, runs of
// blanks inside the formulas, trailing blanks, empty lines, the report's
// symbols.
inline const std::vector<std::string> kWindLines = {
    "基本参数: 基本风压",
    "",
    "设计依据：",
    "1.GB/T 7106-2002  建筑外窗抗风压性能分级及检测方法；",
    "一、门窗承受荷载计算:",
    "   本设计按50年一遇风压计算",
    "       Wk=βz×μz×μs×Wo                           (GB50009-2001)",
    "         =1.532×1.000×0.800×0.45",
    "   σ=6×ψ×Wk×a^2/t^2=12.345≤fg=28.000",
    "末尾有空格   ",
    " ",
};

// Both files of a report, one after the other.
inline std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A fresh application directory with its Temp folder, removed afterwards.
class AppDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    appdir_ = MakeTempDir("export");
    ASSERT_FALSE(appdir_.empty());
    fs::create_directory(TempDir());
  }
  void TearDown() override { RemoveTree(appdir_); }

  std::string TempDir() const { return appdir_ + "/Temp"; }
  void WriteReports(const std::string& fy_bytes, const std::string& gj_bytes) {
    WriteFile(TempDir() + "/fy.qvr", fy_bytes);
    WriteFile(TempDir() + "/gj.qvr", gj_bytes);
  }
  // The export folders now under Temp.
  std::vector<std::string> ExportFolders() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(TempDir())) {
      if (e.path().filename().string().rfind("export-", 0) == 0) out.push_back(e.path().string());
    }
    return out;
  }

  std::string appdir_;
};

// One entry of a zip file as found in it.
struct ZipEntry {
  std::string name;
  zip_uint16_t method = 0;
  std::string data;
};

// Every entry of the zip file in its stored order; empty when it cannot be
// opened.
inline std::vector<ZipEntry> ReadZip(const std::string& path) {
  std::vector<ZipEntry> out;
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!z) return out;
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    ZipEntry e;
    e.name = st.name;
    e.method = st.comp_method;
    e.data.resize(st.size);
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    if (f) {
      const zip_int64_t got = zip_fread(f, e.data.data(), st.size);
      e.data.resize(got < 0 ? 0 : static_cast<size_t>(got));
      zip_fclose(f);
    }
    out.push_back(std::move(e));
  }
  zip_discard(z);
  return out;
}

inline std::optional<std::string> ZipPart(const std::string& path, const std::string& name) {
  for (ZipEntry& e : ReadZip(path)) {
    if (e.name == name) return std::move(e.data);
  }
  return std::nullopt;
}

// Namespace URIs; element and attribute names below are "uri local", read
// by the namespaces the document declares, not by its prefixes.
inline const std::string kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
inline const std::string kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
inline const std::string kStyleNs = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
inline const std::string kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
inline const std::string kDrawNs = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
inline const std::string kFoNs = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
inline const std::string kSvgNs = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";
inline const std::string kMetaNs = "urn:oasis:names:tc:opendocument:xmlns:meta:1.0";
inline const std::string kDcNs = "http://purl.org/dc/elements/1.1/";
inline const std::string kXlinkNs = "http://www.w3.org/1999/xlink";
inline const std::string kManifestNs = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";

// A part of the package parsed with pugixml, its white space kept as
// written; fails the test when the text is not well-formed XML.
class XmlPart {
 public:
  explicit XmlPart(const std::string& xml) {
    const pugi::xml_parse_result r =
        doc_.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    EXPECT_TRUE(r) << "XML error: " << r.description() << " at offset " << r.offset;
  }
  pugi::xml_node Root() const { return doc_.document_element(); }

 private:
  pugi::xml_document doc_;
};

// The namespaces in scope at an element: prefix to URI ("" the default).
using XmlNamespaces = std::map<std::string, std::string>;

inline XmlNamespaces NamespacesAt(pugi::xml_node node, XmlNamespaces outer) {
  for (const pugi::xml_attribute a : node.attributes()) {
    const std::string name = a.name();
    if (name == "xmlns") outer[""] = a.value();
    if (name.rfind("xmlns:", 0) == 0) outer[name.substr(6)] = a.value();
  }
  return outer;
}

// "uri local" of a qualified name; an attribute without a prefix has no
// namespace and keeps its name.
inline std::string ExpandedName(const std::string& qualified, const XmlNamespaces& ns, bool attribute) {
  const std::size_t colon = qualified.find(':');
  const std::string prefix = colon == std::string::npos ? "" : qualified.substr(0, colon);
  const std::string local = colon == std::string::npos ? qualified : qualified.substr(colon + 1);
  if (attribute && prefix.empty()) return local;
  const auto it = ns.find(prefix);
  EXPECT_TRUE(it != ns.end() || prefix.empty()) << "undeclared prefix " << prefix;
  return it == ns.end() ? local : it->second + " " + local;
}

// An element as read: its expanded name and attributes (the namespace
// declarations left out), and the pugixml node for what lies below.
struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;
  pugi::xml_node node;
  XmlNamespaces namespaces;
};

inline XmlElement ReadElement(pugi::xml_node node, const XmlNamespaces& outer) {
  XmlElement e;
  e.node = node;
  e.namespaces = NamespacesAt(node, outer);
  e.name = ExpandedName(node.name(), e.namespaces, false);
  for (const pugi::xml_attribute a : node.attributes()) {
    const std::string name = a.name();
    if (name == "xmlns" || name.rfind("xmlns:", 0) == 0) continue;
    e.attributes[ExpandedName(name, e.namespaces, true)] = a.value();
  }
  return e;
}

// Calls visit(element) for the element and everything below it in document
// order.
template <class Visit>
void VisitElements(pugi::xml_node node, const XmlNamespaces& outer, Visit&& visit) {
  const XmlElement e = ReadElement(node, outer);
  visit(e);
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) VisitElements(c, e.namespaces, visit);
  }
}

// Every element of an XML text in document order.
inline std::vector<XmlElement> ParseElements(const XmlPart& part) {
  std::vector<XmlElement> out;
  VisitElements(part.Root(), {}, [&](const XmlElement& e) { out.push_back(e); });
  return out;
}

// The same, from the text, by names and attributes only (the nodes do not
// outlive the parse).
inline std::vector<XmlElement> ParseElements(const std::string& xml) {
  const XmlPart part(xml);
  std::vector<XmlElement> out = ParseElements(part);
  for (XmlElement& e : out) e.node = pugi::xml_node();
  return out;
}

// The first element of that expanded name whose attribute `key` (if
// given) has that value; an element with an empty name when there is none.
inline XmlElement FindElement(const XmlPart& part, const std::string& name, const std::string& key = "",
                              const std::string& value = "") {
  XmlElement found;
  VisitElements(part.Root(), {}, [&](const XmlElement& e) {
    if (!found.name.empty() || e.name != name) return;
    if (!key.empty() && (!e.attributes.count(key) || e.attributes.at(key) != value)) return;
    found = e;
  });
  return found;
}

// A paragraph's text as a word processor reads it: <text:s text:c="N"/> is
// N blanks, <text:tab/> a tab, <text:line-break/> a line feed (where a long
// report line breaks at an operator; Unbroken takes them out), the page
// number and count fields "{N}" and "{M}"; literal white space collapses to
// one blank and is dropped at the start and end of the paragraph (the
// document format's white-space rule).
inline std::string ParagraphText(const XmlElement& paragraph) {
  std::string text;
  bool pending_space = false;  // literal white space seen, not yet written
  const auto flush = [&] {
    if (pending_space && !text.empty()) text += ' ';
    pending_space = false;
  };
  const auto walk = [&](auto&& self, pugi::xml_node node, const XmlNamespaces& ns) -> void {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
        for (const char* p = c.value(); *p; ++p) {
          if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') {
            pending_space = true;
          } else {
            flush();
            text += *p;
          }
        }
        continue;
      }
      if (c.type() != pugi::node_element) continue;
      const XmlElement e = ReadElement(c, ns);
      if (e.name == kTextNs + " s") {
        flush();
        const auto count = e.attributes.find(kTextNs + " c");
        text.append(count == e.attributes.end() ? 1u : std::stoul(count->second), ' ');
      } else if (e.name == kTextNs + " tab") {
        flush();
        text += '\t';
      } else if (e.name == kTextNs + " line-break") {
        flush();
        text += '\n';
      } else if (e.name == kTextNs + " page-number") {
        flush();
        text += "{N}";
      } else if (e.name == kTextNs + " page-count") {
        flush();
        text += "{M}";
      } else {
        self(self, c, e.namespaces);
      }
    }
  };
  walk(walk, paragraph.node, paragraph.namespaces);
  return text;  // trailing literal white space dropped
}

// A paragraph or heading of office:text: its element ("text:p" or "text:h"
// by their expanded names), style, outline level (0 for a paragraph) and
// text, and whether it stands in a text:section (a report line).
struct Paragraph {
  std::string element;
  std::string style;
  int level = 0;
  std::string text;
  bool inSection = false;
};

inline std::vector<Paragraph> ParseStyledParagraphs(const std::string& xml) {
  const XmlPart part(xml);
  std::vector<Paragraph> out;
  const auto walk = [&](auto&& self, const XmlElement& e, bool in_text, bool in_section,
                        bool in_paragraph) -> void {
    const bool paragraph = e.name == kTextNs + " p" || e.name == kTextNs + " h";
    if (in_text && paragraph && !in_paragraph) {
      Paragraph p;
      p.element = e.name;
      p.style = e.attributes.count(kTextNs + " style-name") ? e.attributes.at(kTextNs + " style-name") : "";
      if (e.attributes.count(kTextNs + " outline-level")) p.level = std::stoi(e.attributes.at(kTextNs + " outline-level"));
      p.text = ParagraphText(e);
      p.inSection = in_section;
      out.push_back(std::move(p));
    }
    for (pugi::xml_node c = e.node.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      self(self, ReadElement(c, e.namespaces), in_text || e.name == kOfficeNs + " text",
           in_section || e.name == kTextNs + " section", in_paragraph || (in_text && paragraph));
    }
  };
  walk(walk, ReadElement(part.Root(), {}), false, false, false);
  return out;
}

// The texts of the paragraphs of office:text in content.xml. With
// sections_only, only the paragraphs inside a text:section count: the
// report lines, without the cover, the summary and the diagrams.
inline std::vector<std::string> ParseParagraphs(const std::string& xml, bool sections_only = false) {
  std::vector<std::string> out;
  for (Paragraph& p : ParseStyledParagraphs(xml)) {
    const bool diagram = p.style == "Figure" || p.style == "Break_Figure";
    if (!sections_only || (p.inSection && !diagram)) out.push_back(std::move(p.text));
  }
  return out;
}

// Waits for a file that another process writes, up to a generous bound
// (this is not a speed check: the bound only keeps a broken start from
// hanging the test).
inline bool WaitForFile(const std::string& path, std::chrono::seconds bound = std::chrono::seconds(60)) {
  const auto until = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < until) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return fs::exists(path);
}

// Lines of a text, split at LF (a CR before it removed).
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    start = end + 1;
  }
  return out;
}

// Writes an executable shell script.
inline void WriteScript(const std::string& path, const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body);
  chmod(path.c_str(), 0755);
}

}  // namespace nq::test
