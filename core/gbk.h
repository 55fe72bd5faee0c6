// GBK (code page 936) at the file boundary. Text inside the program is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace nq {

// UTF-8 to GBK; a character that GBK lacks (or a malformed UTF-8 byte)
// becomes "?".
std::string Utf8ToGbk(std::string_view utf8);

// GBK to UTF-8; a byte sequence that is not valid GBK becomes U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

}  // namespace nq
