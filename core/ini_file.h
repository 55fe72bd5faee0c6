// The settings file (profile format: [section] lines, key=value lines),
// stored in GBK. Section and key names match without regard to case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/result.h"

namespace nq {

// The most a value may hold: 127 GBK bytes (what the settings functions
// of the first version kept).
inline constexpr std::size_t kIniValueMaxBytes = 127;

// The value of section/key as UTF-8; "" when the file, section or key is
// absent (or the file cannot be read). Surrounding blanks and one pair of
// enclosing quotation marks (both " or both ') are removed. A value longer
// than kIniValueMaxBytes GBK bytes is refused with a message naming the
// file, section and key, never cut (a cut command would run another
// program). Lines may end in CR LF or LF. The first section and the first
// key of the name count.
Result<std::string> ReadIniSetting(const std::string& path, std::string_view section,
                                   std::string_view key);

// As ReadIniSetting, with "" for a refused value as for an absent one.
std::string ReadIniValue(const std::string& path, std::string_view section,
                         std::string_view key);

// Whether a UTF-8 value fits the file: at most kIniValueMaxBytes in GBK.
bool IniValueFits(std::string_view value);

// Replaces the key in place or adds it at the end of its section (creating
// the section and the file as needed); every other line stays as it was,
// in order. The file is written in GBK with CR LF line ends. The value is
// cut at its first line break; a value that then does not fit (IniValueFits)
// is refused and nothing is written. The
// new file is written to a temporary file beside it and renamed over the
// old one. Returns false when the file could not be read or written (the
// old file is then unchanged) or when section or key is a name the file
// cannot hold, or the value too long: section or key empty, with "[", "]", "=", CR, LF or NUL in it, with a blank
// or tab at either end, or with a character GBK lacks; nothing is written
// then.
bool WriteIniValue(const std::string& path, std::string_view section,
                   std::string_view key, std::string_view value);

}  // namespace nq
