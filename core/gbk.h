// GBK (code page 936) at the file boundary. Text inside the program is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace nq {

// UTF-8 to GBK; a character that GBK lacks (or a malformed UTF-8 byte)
// becomes "?".
std::string Utf8ToGbk(std::string_view utf8);
// The same conversion appended to out.
void AppendUtf8AsGbk(std::string& out, std::string_view utf8);
// The same conversion written at out, which has room for utf8.size()
// bytes (the GBK of a character is never longer than its UTF-8, as far as
// the converter goes); the end of what was written, or nullptr where the
// converter gave a character more bytes than that (out then holds nothing
// of use, and AppendUtf8AsGbk takes the text).
char* WriteUtf8AsGbk(char* out, std::string_view utf8);

// The conversion as the system's converter (iconv) makes it over the whole
// text, which Utf8ToGbk reproduces character by character from a table
// filled from that converter: for the tests that hold the two equal.
std::string Utf8ToGbkByConverter(std::string_view utf8);

// GBK to UTF-8; a byte sequence that is not valid GBK becomes U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

}  // namespace nq
