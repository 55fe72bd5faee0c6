// The one UTF-8 decoder: what it takes as a character and what it refuses,
// at the edges of each sequence length.
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace nq {
namespace {

TEST(Utf8, DecodesWellFormedSequencesAndRefusesTheRest) {
  const struct {
    std::string bytes;
    std::size_t length;  // 0: refused
    char32_t code_point;
  } cases[] = {
      {"A", 1, U'A'},
      {std::string("\0", 1), 1, 0},
      {"\x7F", 1, 0x7F},
      {"\xC2\x80", 2, 0x80},
      {"\xDF\xBF", 2, 0x7FF},
      {"\xE0\xA0\x80", 3, 0x800},
      {"风", 3, 0x98CE},
      {"\xED\x9F\xBF", 3, 0xD7FF},
      {"\xEE\x80\x80", 3, 0xE000},
      {"\xEF\xBF\xBD", 3, 0xFFFD},
      {"\xF0\x90\x80\x80", 4, 0x10000},
      {"\xF3\xA0\x80\x81", 4, 0xE0001},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      // A stray continuation byte, and lead bytes no character starts with.
      {"\x80", 0, 0},
      {"\xBF", 0, 0},
      {"\xC0\x80", 0, 0},  // overlong NUL
      {"\xC1\xBF", 0, 0},  // overlong U+007F
      {"\xF5\x80\x80\x80", 0, 0},
      {"\xFF", 0, 0},
      // Overlong forms of three and four bytes.
      {"\xE0\x9F\xBF", 0, 0},
      {"\xF0\x8F\xBF\xBF", 0, 0},
      // Surrogates, and beyond U+10FFFF.
      {"\xED\xA0\x80", 0, 0},
      {"\xED\xBF\xBF", 0, 0},
      {"\xF4\x90\x80\x80", 0, 0},
      // Cut short, or a continuation byte missing in the middle.
      {"\xE9\xA3", 0, 0},
      {"\xF0\x90\x80", 0, 0},
      {"\xE9" "A" "\xA3", 0, 0},
      {"\xF0\x90" "A" "\x80", 0, 0},
  };
  for (const auto& c : cases) {
    char32_t cp = 0xDEAD;
    EXPECT_EQ(DecodeUtf8(c.bytes, 0, &cp), c.length) << testing::PrintToString(c.bytes);
    if (c.length != 0) {
      EXPECT_EQ(cp, c.code_point) << testing::PrintToString(c.bytes);
    }
    EXPECT_EQ(IsValidUtf8(c.bytes), c.length == c.bytes.size()) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf8, DecodesAtAnOffsetAndNeverReadsPastTheEnd) {
  const std::string text = "a风\xF0\x9F\x98\x80";
  char32_t cp = 0;
  EXPECT_EQ(DecodeUtf8(text, 1, &cp), 3u);
  EXPECT_EQ(cp, 0x98CEu);
  EXPECT_EQ(DecodeUtf8(text, 4, &cp), 4u);
  EXPECT_EQ(cp, 0x1F600u);
  EXPECT_EQ(DecodeUtf8(text, 2, &cp), 0u);  // inside a character
  EXPECT_EQ(DecodeUtf8(text, text.size(), &cp), 0u);
  // A view that ends inside a character leaves it cut short.
  EXPECT_EQ(DecodeUtf8(std::string_view(text).substr(0, 3), 1, &cp), 0u);
  EXPECT_TRUE(IsValidUtf8(text));
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_FALSE(IsValidUtf8(text.substr(0, 6)));
  // Where the first bad byte stands: the start of the cut character.
  EXPECT_EQ(FirstInvalidUtf8(text), std::string_view::npos);
  EXPECT_EQ(FirstInvalidUtf8(text.substr(0, 6)), 4u);
  EXPECT_EQ(FirstInvalidUtf8("ab\xC0\x80" "c"), 2u);
  EXPECT_EQ(FirstInvalidUtf8(""), std::string_view::npos);
}

}  // namespace
}  // namespace nq
