// Helpers of the export tests: a fresh application directory, report files
// in GBK, and the exported package read back with libzip and expat.
#pragma once

#include <expat.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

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

// Namespace URIs as expat reports them ("uri name" with the separator ' ').
inline const std::string kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
inline const std::string kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
inline const std::string kStyleNs = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
inline const std::string kFoNs = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
inline const std::string kSvgNs = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";
inline const std::string kManifestNs = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";

// An element as read by expat: qualified name "uri local" and attributes.
struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;
};

// Every element of an XML text in document order; fails the test when the
// text is not well-formed XML.
inline std::vector<XmlElement> ParseElements(const std::string& xml) {
  std::vector<XmlElement> out;
  XML_Parser p = XML_ParserCreateNS("UTF-8", ' ');
  XML_SetUserData(p, &out);
  XML_SetStartElementHandler(p, [](void* data, const XML_Char* name, const XML_Char** atts) {
    XmlElement e;
    e.name = name;
    for (int i = 0; atts[i]; i += 2) e.attributes[atts[i]] = atts[i + 1];
    static_cast<std::vector<XmlElement>*>(data)->push_back(std::move(e));
  });
  const bool ok = XML_Parse(p, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
  EXPECT_TRUE(ok) << "XML error: " << XML_ErrorString(XML_GetErrorCode(p)) << " at line "
                  << XML_GetCurrentLineNumber(p);
  XML_ParserFree(p);
  return out;
}

// The paragraphs of office:text in content.xml as a word processor reads
// them: <text:s text:c="N"/> is N blanks, <text:tab/> a tab,
// <text:line-break/> a line feed; literal white space collapses to one blank
// and is dropped at the start and end of a paragraph (the document format's
// white-space rule). With sections_only, only the paragraphs inside a
// text:section count: the report lines, without the cover, the summary and
// the diagrams. Fails the test on malformed XML.
inline std::vector<std::string> ParseParagraphs(const std::string& xml, bool sections_only = false) {
  struct State {
    std::vector<std::string> paragraphs;
    bool sections_only = false;
    int section_depth = 0;       // > 0 inside text:section
    int depth_in_body_text = 0;  // > 0 inside office:text
    int paragraph_depth = 0;     // > 0 inside text:p or text:h
    std::string current;
    bool pending_space = false;  // literal white space seen, not yet written
  } st;
  st.sections_only = sections_only;

  XML_Parser p = XML_ParserCreateNS("UTF-8", ' ');
  XML_SetUserData(p, &st);
  XML_SetElementHandler(
      p,
      [](void* data, const XML_Char* name, const XML_Char** atts) {
        auto* s = static_cast<State*>(data);
        const std::string n = name;
        if (n == kOfficeNs + " text") {
          ++s->depth_in_body_text;
          return;
        }
        if (s->depth_in_body_text == 0) return;
        if (n == kTextNs + " section") ++s->section_depth;
        if (s->sections_only && s->section_depth == 0) return;
        if (n == kTextNs + " p" || n == kTextNs + " h") {
          if (s->paragraph_depth++ == 0) {
            s->current.clear();
            s->pending_space = false;
          }
          return;
        }
        if (s->paragraph_depth == 0) return;
        auto flush = [s] {
          if (s->pending_space && !s->current.empty()) s->current += ' ';
          s->pending_space = false;
        };
        if (n == kTextNs + " s") {
          flush();
          int c = 1;
          for (int i = 0; atts[i]; i += 2) {
            if (std::string(atts[i]) == kTextNs + " c") c = std::stoi(atts[i + 1]);
          }
          s->current.append(static_cast<size_t>(c), ' ');
        } else if (n == kTextNs + " tab") {
          flush();
          s->current += '\t';
        } else if (n == kTextNs + " line-break") {
          flush();
          s->current += '\n';
        }
      },
      [](void* data, const XML_Char* name) {
        auto* s = static_cast<State*>(data);
        const std::string n = name;
        if (n == kOfficeNs + " text") {
          --s->depth_in_body_text;
        } else if (n == kTextNs + " section") {
          --s->section_depth;
        } else if (s->sections_only && s->section_depth == 0) {
          return;
        } else if (s->depth_in_body_text > 0 && (n == kTextNs + " p" || n == kTextNs + " h")) {
          if (--s->paragraph_depth == 0) {
            s->paragraphs.push_back(s->current);  // trailing literal white space dropped
          }
        }
      });
  XML_SetCharacterDataHandler(p, [](void* data, const XML_Char* text, int len) {
    auto* s = static_cast<State*>(data);
    if (s->paragraph_depth == 0) return;
    for (int i = 0; i < len; ++i) {
      const char c = text[i];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        s->pending_space = true;
      } else {
        if (s->pending_space && !s->current.empty()) s->current += ' ';
        s->pending_space = false;
        s->current += c;
      }
    }
  });
  const bool ok = XML_Parse(p, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
  EXPECT_TRUE(ok) << "XML error: " << XML_ErrorString(XML_GetErrorCode(p)) << " at line "
                  << XML_GetCurrentLineNumber(p);
  XML_ParserFree(p);
  return st.paragraphs;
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
