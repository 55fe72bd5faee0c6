// GBK at the file boundary: the report's symbols, replacement of what GBK
// lacks, and the way back.
#include "core/gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace nq {
namespace {

TEST(Gbk, ReportSymbolsAreDoubleByteCodes) {
  const struct {
    const char* utf8;
    const char* gbk;
  } cases[] = {
      {"×", "\xA1\xC1"}, {"≤", "\xA1\xDC"}, {"＞", "\xA3\xBE"}, {"σ", "\xA6\xD2"},
      {"ψ", "\xA6\xD7"}, {"β", "\xA6\xC2"}, {"μ", "\xA6\xCC"}, {"·", "\xA1\xA4"},
      {"；", "\xA3\xBB"}, {"：", "\xA3\xBA"}, {"τ", "\xA6\xD3"}, {"一", "\xD2\xBB"},
      {"计算书", "\xBC\xC6\xCB\xE3\xCA\xE9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.utf8;
  }
}

TEST(Gbk, AsciiPassesUnchanged) {
  static const char kText[] = "Wk=1.500 kN/m^2 \t~\0x";
  const std::string ascii(kText, sizeof kText - 1);  // the NUL included
  EXPECT_EQ(Utf8ToGbk(ascii), ascii);
  EXPECT_EQ(GbkToUtf8(ascii), ascii);
  EXPECT_EQ(Utf8ToGbk(""), "");
  EXPECT_EQ(GbkToUtf8(""), "");
}

TEST(Gbk, WhatGbkLacksBecomesAQuestionMark) {
  const struct {
    const char* utf8;
    const char* gbk;
  } cases[] = {
      {"a²b", "a?b"},                         // superscript two is not in GBK
      {"\xF0\x9F\x98\x80", "?"},              // one character outside the BMP
      {"x\xFFy", "x?y"},                      // a stray byte
      {"\xE4\xB8\x80\xFF\xE4\xB8\x80", "\xD2\xBB?\xD2\xBB"},
      {"σ²=1", "\xA6\xD2?=1"},
      // Tag characters, which the converter would drop without a word.
      {"a\xF3\xA0\x80\xA0" "b", "a?b"},
      {"\xF3\xA0\x81\xBF\xE4\xB8\x80\xF3\xA0\x80\x81", "?\xD2\xBB?"},
      {"\xF3\xA0\x82\x80", "?"},  // U+E0080, past the tags: GBK lacks it too
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
  }
}

// The table that Utf8ToGbk goes by gives what the converter gives over the
// whole text: every character (the supplementary planes by their first
// and last of each block of 256 and the tags), every two-byte sequence,
// and three- and four-byte sequences with each second byte, among ASCII
// and cut off at the end.
TEST(Gbk, TableGivesWhatTheConverterGives) {
  const auto utf8 = [](char32_t cp) {
    std::string s;
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
  };
  int differences = 0;
  const auto expectSame = [&](const std::string& text) {
    if (Utf8ToGbk(text) == Utf8ToGbkByConverter(text)) return;
    if (++differences <= 10) {
      std::string hex;
      for (unsigned char c : text) hex += "0123456789ABCDEF"[c >> 4], hex += "0123456789ABCDEF"[c & 15];
      ADD_FAILURE() << "table and converter differ on " << hex;
    }
  };
  // One text of many characters at a time, so that a difference in context
  // shows as well as one of a single character.
  std::string batch;
  for (char32_t cp = 1; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    expectSame(utf8(cp));
    batch += "a" + utf8(cp);
    if (batch.size() > 4000) {
      expectSame(batch);
      batch.clear();
    }
  }
  expectSame(batch);
  for (char32_t cp = 0x10000; cp <= 0x10FFFF; cp += 0x100) {
    expectSame(utf8(cp));
    expectSame(utf8(cp + 0xFF) + "x");
  }
  for (char32_t cp = 0xE0000; cp <= 0xE0080; ++cp) expectSame("x" + utf8(cp) + "y");
  for (int a = 0x80; a < 0x100; ++a) {
    for (int b = 0; b < 0x100; ++b) {
      const std::string two{static_cast<char>(a), static_cast<char>(b)};
      expectSame(two);
      expectSame("x" + two + "y");
      for (const char* third : {"\x80", "\xBF", "A", "\x80\x80", "\xBF\x41"}) {
        if (a >= 0xE0) expectSame(two + third);
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(Gbk, InvalidGbkBecomesReplacementCharacter) {
  const struct {
    std::string gbk;
    const char* utf8;
  } cases[] = {
      {"A\xFF" "B", "A\xEF\xBF\xBD" "B"},     // a byte that starts nothing
      {"\x81\x30", "\xEF\xBF\xBD" "0"},        // a lead byte before ASCII keeps the ASCII
      {"\xD2\xBB\xA1", "一\xEF\xBF\xBD"},      // a lead byte cut off at the end
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
  }
}

}  // namespace
}  // namespace nq
