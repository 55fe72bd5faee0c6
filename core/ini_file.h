// The settings file (profile format: [section] lines, key=value lines),
// stored in GBK. Section and key names match without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace nq {

// The value of section/key as UTF-8; "" when the file, section or key is
// absent (or the file cannot be read). Surrounding blanks and one pair of
// enclosing quotation marks (both " or both ') are removed; at most 127 GBK
// bytes are returned, cut at a character boundary. Lines may end in CR LF
// or LF. The first section and the first key of the name count.
std::string ReadIniValue(const std::string& path, std::string_view section,
                         std::string_view key);

// Replaces the key in place or adds it at the end of its section (creating
// the section and the file as needed); every other line stays as it was,
// in order. The file is written in GBK with CR LF line ends. The value is
// cut at its first line break and then to its first 128 characters. The
// new file is written to a temporary file beside it and renamed over the
// old one. Returns false when the file could not be read or written (the
// old file is then unchanged) or when section or key is a name the file
// cannot hold: empty, with "[", "]", "=", CR, LF or NUL in it, with a blank
// or tab at either end, or with a character GBK lacks; nothing is written
// then.
bool WriteIniValue(const std::string& path, std::string_view section,
                   std::string_view key, std::string_view value);

}  // namespace nq
