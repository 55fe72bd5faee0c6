// The exported document: one paragraph per report line, in order, nothing
// changed but what the document states once for the whole (the codes) and
// the section numerals; the package as a word processor expects it.
#include <cstring>

#include "export/odf_document.h"
#include "export/word_export.h"
#include "export_test_support.h"

namespace nq::test {
namespace {

const std::vector<std::string> kMemberLines = {
    "三、杆件计算:",
    "   Du=2.345mm＞L/180",
    "   ψ=0.1234·β；μ：",
    "",
};

struct ParagraphCase {
  const char* name;
  std::string fy_bytes;
  std::string gj_bytes;
  std::vector<std::string> expected;
  // The lines as read, where they differ from the paragraphs.
  std::optional<std::vector<std::string>> read = std::nullopt;
};
void PrintTo(const ParagraphCase& c, std::ostream* os) { *os << c.name; }

std::vector<ParagraphCase> ParagraphCases() {
  return {
      {"WholeReport", ReportFileBytes(kWindLines), ReportFileBytes(kMemberLines),
       Concat(kWindLines, kMemberLines)},
      {"EmptyWindFile", "", ReportFileBytes(kMemberLines), kMemberLines},
      {"EmptyMemberFile", ReportFileBytes(kWindLines), "", kWindLines},
      {"BothEmpty", "", "", {}},
      {"OnlyEmptyLines", "\r\n\r\n", "\r\n", {"", "", ""}},
      // A lone LF or CR also ends a line; a last line without a line end
      // still counts.
      {"OtherLineEnds", "a\nb\rc\r\n\r\nlast", "x", {"a", "b", "c", "", "last", "x"}},
      {"XmlSpecials", ReportFileBytes({"<<建筑结构荷载规范>> & \"q\" 'a'"}), "",
       {"<<建筑结构荷载规范>> & \"q\" 'a'"}},
      {"TabKept", "a\tb\r\n", "", {"a\tb"}},
      // A control character cannot be carried by the document's XML.
      {"ControlCharacter", "a\x01" "b\r\n", "", {"a\xEF\xBF\xBD" "b"}, {{"a\x01" "b"}}},
      // The symbols' GBK codes written out by hand.
      {"GbkSymbols", "\xd2\xbb\xa1\xc1\xa1\xdc\xa3\xbe\xa6\xd2\xa6\xd7\xa6\xc2\xa6\xcc\xa1\xa4\xa3\xbb\xa3\xba\r\n",
       "\xb7\xe7\r\n", {"一×≤＞σψβμ·；：", "风"}},
  };
}

class ParagraphTest : public AppDirTest, public ::testing::WithParamInterface<ParagraphCase> {};

TEST_P(ParagraphTest, EveryLineIsOneParagraphInOrder) {
  const ParagraphCase& c = GetParam();
  WriteReports(c.fy_bytes, c.gj_bytes);

  const Result<std::vector<std::string>> read = exportdoc::ReadReportParagraphs(appdir_);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(*read.value, c.read.value_or(c.expected));

  for (const char* ext : {".odt", ".ott"}) {
    const std::string target = appdir_ + "/report" + ext;
    const Status exported = exportdoc::ExportReportToFile(appdir_, target);
    ASSERT_TRUE(exported) << exported.error;
    const auto content = ZipPart(target, "content.xml");
    ASSERT_TRUE(content) << ext;
    // The wind-glass file's lines come first.
    const std::size_t fy_lines = exportdoc::SplitReportText(c.fy_bytes).size();
    const std::vector<std::string> fy(c.expected.begin(), c.expected.begin() + static_cast<std::ptrdiff_t>(fy_lines));
    const std::vector<std::string> gj(c.expected.begin() + static_cast<std::ptrdiff_t>(fy_lines), c.expected.end());
    EXPECT_EQ(Unbroken(ParseParagraphs(*content, true)), AsInDocument({fy, gj}, true)) << ext;
  }
  // The report files are only read.
  EXPECT_EQ(ReadFile(TempDir() + "/fy.qvr"), c.fy_bytes);
  EXPECT_EQ(ReadFile(TempDir() + "/gj.qvr"), c.gj_bytes);
}

INSTANTIATE_TEST_SUITE_P(Reports, ParagraphTest, ::testing::ValuesIn(ParagraphCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// How a line's text is marked up: every run of blanks counted (one blank
// too, which the word processor would otherwise lose at a paragraph's end),
// a tab as a tab, XML's own characters as text, and what XML cannot carry
// (a byte that is not UTF-8, a control character) as U+FFFD. Read back node
// by node: "s:N" a run of N blanks, "tab", '"text"'.
std::vector<std::string> Markup(const XmlElement& paragraph) {
  std::vector<std::string> out;
  for (pugi::xml_node c = paragraph.node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata) {
      out.push_back('"' + std::string(c.value()) + '"');
      continue;
    }
    const XmlElement e = ReadElement(c, paragraph.namespaces);
    if (e.name == kTextNs + " s") {
      out.push_back("s:" + e.attributes.at(kTextNs + " c"));
    } else if (e.name == kTextNs + " tab") {
      out.push_back("tab");
    } else {
      out.push_back(e.name);
    }
  }
  return out;
}

TEST(OdfContentXml, BlanksTabsAndCharactersOfALine) {
  const struct {
    const char* line;
    std::vector<std::string> markup;
  } cases[] = {
      {"   Wk=1.0  kN", {"s:3", "\"Wk=1.0\"", "s:2", "\"kN\""}},
      {"a b ", {"\"a\"", "s:1", "\"b\"", "s:1"}},
      {"", {}},
      {"a\tb", {"\"a\"", "tab", "\"b\""}},
      {"<<规范>> & \"q\" 'a'", {"\"<<规范>>\"", "s:1", "\"&\"", "s:1", "\"\"q\"\"", "s:1", "\"'a'\""}},
      {"\xff" "a\x0b", {"\"\xEF\xBF\xBD" "a\xEF\xBF\xBD\""}},
      {"\xe4\xb8" "x", {"\"\xEF\xBF\xBD\xEF\xBF\xBD" "x\""}},
  };
  for (const auto& c : cases) {
    exportdoc::ReportDocument document;
    exportdoc::DocumentBlock block;
    block.text = c.line;
    document.blocks.push_back(block);
    const Result<std::string> xml = exportdoc::OdfContentXml(document);
    ASSERT_TRUE(xml) << xml.error;
    const XmlPart part(*xml.value);
    const XmlElement p = FindElement(part, kTextNs + " p");
    ASSERT_FALSE(p.name.empty()) << c.line;
    EXPECT_EQ(Markup(p), c.markup) << c.line;
  }
}

// The fixed parts come from the templates built into the program, each
// well-formed and with what the writer fills in.
TEST(OdfParts, EveryTemplateHoldsWhatTheWriterFillsIn) {
  exportdoc::ReportDocument document;
  document.project.name = "工程 A";
  for (const Result<std::string>& part :
       {exportdoc::OdfContentXml(document), exportdoc::OdfStylesXml(document),
        exportdoc::OdfMetaXml(document), exportdoc::OdfManifestXml(document, exportdoc::OdfKind::kText)}) {
    ASSERT_TRUE(part) << part.error;
    EXPECT_EQ(part.value->rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    ParseElements(*part.value);
  }
}

using PackageTest = AppDirTest;

// The first entry must be "mimetype", stored, with no extra field, so that
// the type stands in plain bytes at offset 38 of the file.
void ExpectPackage(const std::string& path, const std::string& media_type) {
  const std::vector<ZipEntry> entries = ReadZip(path);
  ASSERT_FALSE(entries.empty()) << path;
  EXPECT_EQ(entries[0].name, "mimetype");
  EXPECT_EQ(entries[0].method, ZIP_CM_STORE);
  EXPECT_EQ(entries[0].data, media_type);

  const std::string raw = ReadFile(path);
  ASSERT_GT(raw.size(), 38 + media_type.size());
  EXPECT_EQ(raw.substr(0, 4), std::string("PK\x03\x04", 4));
  EXPECT_EQ(raw.substr(30, 8), "mimetype");
  EXPECT_EQ(raw[28], 0);  // extra field length
  EXPECT_EQ(raw[29], 0);
  EXPECT_EQ(raw.substr(38, media_type.size()), media_type);

  // The manifest names the document's type and every part; every part is
  // well-formed XML.
  std::map<std::string, std::string> manifest;
  const auto manifest_xml = ZipPart(path, "META-INF/manifest.xml");
  ASSERT_TRUE(manifest_xml);
  for (const XmlElement& e : ParseElements(*manifest_xml)) {
    if (e.name != kManifestNs + " file-entry") continue;
    manifest[e.attributes.at(kManifestNs + " full-path")] =
        e.attributes.at(kManifestNs + " media-type");
  }
  EXPECT_EQ(manifest["/"], media_type);
  for (const char* part : {"content.xml", "styles.xml", "meta.xml"}) {
    EXPECT_EQ(manifest[part], "text/xml") << part;
    const auto xml = ZipPart(path, part);
    ASSERT_TRUE(xml) << part;
    ParseElements(*xml);
  }
}

TEST_F(PackageTest, TemplateAndTextPackages) {
  WriteReports(ReportFileBytes(kWindLines), ReportFileBytes(kMemberLines));
  Status exported = exportdoc::ExportReportToFile(appdir_, appdir_ + "/a.ott");
  ASSERT_TRUE(exported) << exported.error;
  ExpectPackage(appdir_ + "/a.ott", "application/vnd.oasis.opendocument.text-template");
  exported = exportdoc::ExportReportToFile(appdir_, appdir_ + "/b.odt");
  ASSERT_TRUE(exported) << exported.error;
  ExpectPackage(appdir_ + "/b.odt", "application/vnd.oasis.opendocument.text");
  // The extension is matched without regard to case.
  exported = exportdoc::ExportReportToFile(appdir_, appdir_ + "/C.ODT");
  ASSERT_TRUE(exported) << exported.error;
  ExpectPackage(appdir_ + "/C.ODT", "application/vnd.oasis.opendocument.text");
}

TEST_F(PackageTest, A4PageChineseLanguageAndFontList) {
  WriteReports(ReportFileBytes(kWindLines), "");
  const std::string target = appdir_ + "/a.ott";
  const Status exported = exportdoc::ExportReportToFile(appdir_, target);
  ASSERT_TRUE(exported) << exported.error;

  std::map<std::string, std::string> page, text, fonts;
  bool in_default_style = false;
  for (const XmlElement& e : ParseElements(*ZipPart(target, "styles.xml"))) {
    if (e.name == kStyleNs + " default-style") {
      in_default_style = e.attributes.at(kStyleNs + " family") == "paragraph";
    } else if (e.name == kStyleNs + " page-layout-properties") {
      page = e.attributes;
    } else if (e.name == kStyleNs + " text-properties" && in_default_style) {
      text = e.attributes;
    } else if (e.name == kStyleNs + " font-face") {
      fonts[e.attributes.at(kStyleNs + " name")] = e.attributes.at(kSvgNs + " font-family");
    }
  }
  EXPECT_EQ(page[kFoNs + " page-width"], "21cm");
  EXPECT_EQ(page[kFoNs + " page-height"], "29.7cm");
  EXPECT_EQ(text[kFoNs + " language"], "zh");
  EXPECT_EQ(text[kFoNs + " country"], "CN");
  EXPECT_EQ(text[kStyleNs + " language-asian"], "zh");
  EXPECT_EQ(text[kStyleNs + " country-asian"], "CN");
  // Latin and Chinese text both take the font list, in this order.
  const std::string font = text[kStyleNs + " font-name"];
  EXPECT_EQ(text[kStyleNs + " font-name-asian"], font);
  EXPECT_EQ(fonts[font], "SimSun, NSimSun, 'Noto Sans Mono CJK SC', 'WenQuanYi Micro Hei Mono'");

  const XmlPart meta(*ZipPart(target, "meta.xml"));
  const XmlElement language = FindElement(meta, kDcNs + " language");
  ASSERT_FALSE(language.name.empty());
  EXPECT_EQ(ParagraphText(language), "zh-CN");
}

// The title of the document's properties is plain text: the project's name
// and the document's title with their blanks as typed, XML's own characters
// as text.
TEST_F(PackageTest, TitleOfTheDocumentIsPlainText) {
  WriteReports(ReportFileBytes(kWindLines), "");
  const std::string target = appdir_ + "/a.odt";
  exportdoc::ProjectInfo project;
  project.name = "1#楼  <A&B>";
  const Status exported = exportdoc::ExportReportToFile(appdir_, target, project);
  ASSERT_TRUE(exported) << exported.error;
  const XmlPart meta(*ZipPart(target, "meta.xml"));
  const XmlElement title = FindElement(meta, kDcNs + " title");
  ASSERT_FALSE(title.name.empty());
  EXPECT_EQ(title.node.child_value(), std::string("1#楼  <A&B> 门窗抗风压计算书"));
  EXPECT_FALSE(title.node.first_child().next_sibling()) << "a title of one text";
  EXPECT_EQ(title.node.first_child().type(), pugi::node_pcdata);
}

TEST_F(PackageTest, ReplacesAnExistingTargetWhole) {
  const std::string target = appdir_ + "/out.odt";
  WriteFile(target, std::string(100000, 'x'));
  WriteReports(ReportFileBytes({"新"}), "");
  const Status exported = exportdoc::ExportReportToFile(appdir_, target);
  ASSERT_TRUE(exported) << exported.error;
  EXPECT_EQ(ParseParagraphs(*ZipPart(target, "content.xml"), true), std::vector<std::string>{"新"});
}

struct FailureCase {
  const char* name;
  bool write_fy;
  bool write_gj;
  const char* target;  // under appdir
  const char* message_part;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ExportFailureTest : public AppDirTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ExportFailureTest, FailsWithMessageAndWritesNothing) {
  const FailureCase& c = GetParam();
  if (c.write_fy) WriteFile(TempDir() + "/fy.qvr", ReportFileBytes({"一"}));
  if (c.write_gj) WriteFile(TempDir() + "/gj.qvr", ReportFileBytes({"三"}));
  const std::string target = appdir_ + "/" + c.target;
  const Status exported = exportdoc::ExportReportToFile(appdir_, target);
  EXPECT_FALSE(exported);
  EXPECT_NE(exported.error.find(c.message_part), std::string::npos) << exported.error;
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(ExportFolders().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ExportFailureTest,
    ::testing::Values(FailureCase{"NoWindReport", false, true, "a.odt", "fy.qvr"},
                      FailureCase{"NoMemberReport", true, false, "a.odt", "gj.qvr"},
                      FailureCase{"NoReports", false, false, "a.docx", "fy.qvr"},
                      FailureCase{"TextFile", true, true, "a.txt", ".txt"},
                      FailureCase{"WordDoc", true, true, "a.doc", ".doc"},
                      FailureCase{"NoExtension", true, true, "report", "没有扩展名"},
                      FailureCase{"MissingFolder", true, true, "no/such/a.odt", "a.odt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppDirTest, ReportFileThatIsAFolderFails) {
  fs::create_directory(TempDir() + "/fy.qvr");
  WriteFile(TempDir() + "/gj.qvr", "");
  const Result<std::vector<std::string>> lines = exportdoc::ReadReportParagraphs(appdir_);
  EXPECT_FALSE(lines);
  EXPECT_NE(lines.error.find("fy.qvr"), std::string::npos) << lines.error;
}

}  // namespace
}  // namespace nq::test
