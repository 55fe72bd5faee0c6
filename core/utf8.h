// The one UTF-8 decoder of the program: text inside is UTF-8, and every
// place that must tell characters apart (the GBK conversion, the choice of a
// CSV file's encoding, the document's XML) reads it through these.
#pragma once

#include <cstddef>
#include <string_view>

namespace nq {

// Decodes the character at text[at]: gives the length of its well-formed
// UTF-8 sequence (1 to 4) and its code point in *code_point, or 0 when the
// bytes there are not one (a stray continuation byte, a sequence cut short,
// an overlong form, a surrogate, anything above U+10FFFF, or at the end of
// the text).
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t* code_point);

// The offset of the first byte of the text that does not start a
// well-formed character, or std::string_view::npos when there is none.
std::size_t FirstInvalidUtf8(std::string_view text);

// Whether the whole text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace nq
