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
