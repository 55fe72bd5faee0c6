#include "core/ini_file.h"

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "core/file_read.h"
#include "core/file_replacement.h"
#include "core/gbk.h"

namespace nq {
namespace {

// The file is GBK: a byte 0x81..0xFE starts a double-byte character whose
// second byte may look like ASCII ("[", "]", letters). Every scan below
// steps over whole characters.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

std::size_t CharLength(std::string_view s, std::size_t i) {
  return (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

// Position of the ASCII character c in s, never inside a double-byte
// character; npos when absent.
std::size_t FindAscii(std::string_view s, char c, std::size_t from = 0) {
  for (std::size_t i = from; i < s.size(); i += CharLength(s, i)) {
    if (s[i] == c) return i;
  }
  return std::string_view::npos;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string_view TrimSpaces(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names match without regard to the case of ASCII letters; double-byte
// characters must be equal.
bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  while (i < a.size()) {
    const std::size_t len = CharLength(a, i);
    if (len != CharLength(b, i)) return false;
    if (len == 1) {
      if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    } else if (a.substr(i, 2) != b.substr(i, 2)) {
      return false;
    }
    i += len;
  }
  return true;
}

// Whether the line is a section header "[name]"; its name goes to *name.
bool SectionName(std::string_view line, std::string_view* name) {
  std::string_view t = TrimBlanks(line);
  if (t.empty() || t[0] != '[') return false;
  std::size_t close = FindAscii(t, ']', 1);
  std::string_view inner = t.substr(1, close == std::string_view::npos ? std::string_view::npos
                                                                        : close - 1);
  *name = TrimBlanks(inner);
  return true;
}

// Whether the line is a "key=value" line; the key (trimmed) and the raw
// value go to *key and *value.
bool KeyLine(std::string_view line, std::string_view* key, std::string_view* value) {
  std::size_t eq = FindAscii(line, '=');
  if (eq == std::string_view::npos) return false;
  *key = TrimBlanks(line.substr(0, eq));
  *value = line.substr(eq + 1);
  return true;
}

// Splits the file into lines without their ends; CR LF and LF both end a
// line.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t nl = bytes.find('\n', start);
    std::size_t end = nl == std::string::npos ? bytes.size() : nl;
    std::size_t stop = end;
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    lines.emplace_back(bytes, start, stop - start);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

enum class ReadResult { kOk, kMissing, kFailed };

ReadResult ReadWholeFile(const std::string& path, std::string* bytes) {
  FileBytes read = ReadFileWithin(path, kMaxSettingsFileBytes);
  bytes->clear();
  if (!read) return read.error == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
  *bytes = std::move(read.bytes);
  return ReadResult::kOk;
}

// Whether a section or key name can stand in the file and read back as
// itself: not empty, no "[", "]" or "=" (they end a header or a key), no
// CR, LF or NUL, no blank at either end (reading trims it away), and only
// characters that GBK holds (any other would be stored as "?").
bool UsableName(std::string_view name) {
  if (name.empty() || IsBlank(name.front()) || IsBlank(name.back())) return false;
  for (char c : name) {
    if (c == '[' || c == ']' || c == '=' || c == '\r' || c == '\n' || c == '\0') return false;
  }
  return GbkToUtf8(Utf8ToGbk(name)) == name;
}

}  // namespace

Result<std::string> ReadIniSetting(const std::string& path, std::string_view section,
                                   std::string_view key) {
  using R = Result<std::string>;
  std::string bytes;
  if (ReadWholeFile(path, &bytes) != ReadResult::kOk) return R::Ok("");
  const std::string want_section = Utf8ToGbk(TrimBlanks(section));
  const std::string want_key = Utf8ToGbk(TrimBlanks(key));

  // The first section of that name, and the first key of that name in it.
  bool in_section = false;
  bool seen_section = false;
  std::string_view raw;
  bool found = false;
  const std::vector<std::string> lines = SplitLines(bytes);
  for (const std::string& line : lines) {
    std::string_view name;
    if (SectionName(line, &name)) {
      if (seen_section) break;
      in_section = NamesEqual(name, want_section);
      seen_section = in_section;
      continue;
    }
    if (!in_section) continue;
    std::string_view k, v;
    if (KeyLine(line, &k, &v) && NamesEqual(k, want_key)) {
      raw = v;
      found = true;
      break;
    }
  }
  if (!found) return R::Ok("");

  std::string_view value = TrimBlanks(raw);
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
    value = value.substr(1, value.size() - 2);
  }
  value = TrimSpaces(value);
  if (value.size() > kIniValueMaxBytes) {
    return R::Fail(ErrorKind::kFile,
                   "设置文件 " + path + " 中[" + std::string(TrimBlanks(section)) + "]" +
                       std::string(TrimBlanks(key)) + "的值长于" +
                       std::to_string(kIniValueMaxBytes) + "字节,程序不能完整读取,请改短");
  }
  return R::Ok(GbkToUtf8(value));
}

std::string ReadIniValue(const std::string& path, std::string_view section, std::string_view key) {
  Result<std::string> value = ReadIniSetting(path, section, key);
  return value ? std::move(*value.value) : std::string();
}

bool IniValueFits(std::string_view value) { return Utf8ToGbk(value).size() <= kIniValueMaxBytes; }

bool WriteIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value) {
  if (!UsableName(section) || !UsableName(key)) return false;

  // A single-line value: anything from the first line break (or NUL) on
  // would otherwise become lines of its own in the file.
  std::size_t stop = value.find_first_of(std::string_view("\r\n\0", 3));
  if (stop != std::string_view::npos) value = value.substr(0, stop);
  if (!IniValueFits(value)) return false;

  const std::string gbk_section = Utf8ToGbk(section);
  const std::string gbk_key = Utf8ToGbk(key);
  const std::string key_line = gbk_key + "=" + Utf8ToGbk(value);

  std::string bytes;
  const ReadResult read = ReadWholeFile(path, &bytes);
  if (read == ReadResult::kFailed) return false;  // never overwrite what could not be read
  std::vector<std::string> lines = SplitLines(bytes);

  // Locate the first section of that name and, inside it, the key.
  std::size_t section_line = lines.size();
  std::size_t section_end = lines.size();
  std::size_t key_at = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view name;
    if (SectionName(lines[i], &name)) {
      if (section_line != lines.size()) {
        section_end = i;
        break;
      }
      if (NamesEqual(name, gbk_section)) section_line = i;
      continue;
    }
    if (section_line == lines.size()) continue;
    std::string_view k, v;
    if (key_at == lines.size() && KeyLine(lines[i], &k, &v) && NamesEqual(k, gbk_key)) key_at = i;
  }

  if (key_at != lines.size()) {
    lines[key_at] = key_line;
  } else if (section_line != lines.size()) {
    // A new key goes after the section's last non-blank line.
    std::size_t at = section_line + 1;
    for (std::size_t i = section_line + 1; i < section_end; ++i) {
      if (!TrimBlanks(lines[i]).empty()) at = i + 1;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), key_line);
  } else {
    lines.push_back("[" + gbk_section + "]");
    lines.push_back(key_line);
  }

  std::string out;
  out.reserve(bytes.size() + key_line.size() + 16);
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  // The old file stays whole until the new one is complete.
  return ReplaceFileContents(path, out) == 0;
}

}  // namespace nq
