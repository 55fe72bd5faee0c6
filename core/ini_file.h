// The settings file (profile format: [section] lines, key=value lines),
// stored in GBK. Section and key names match without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace nq {

// The value of section/key as UTF-8; "" when the file, section or key is
// absent. Surrounding blanks and one pair of enclosing quotation marks are
// removed; at most 127 GBK bytes are returned, cut at a character boundary.
std::string ReadIniValue(const std::string& path, std::string_view section,
                         std::string_view key);

// Replaces the key in place or adds it (creating the section and the file
// as needed). The value is cut to its first 128 characters. The new file is
// written to a temporary file beside it and renamed over the old one.
// Returns false when the file could not be written.
bool WriteIniValue(const std::string& path, std::string_view section,
                   std::string_view key, std::string_view value);

}  // namespace nq
