#include "data/csv_file.h"

#include <csv.h>

#include <algorithm>
#include <cerrno>

#include "core/errno_text.h"
#include "core/file_read.h"
#include "core/gbk.h"
#include "core/utf8.h"

namespace nq::csv {
namespace {

// The delimiter of the first non-blank record: ';' when it holds more
// unquoted semicolons than commas.
char DetectDelimiter(std::string_view text) {
  int commas = 0, semicolons = 0;
  bool quoted = false, seen = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == '\n' || c == '\r')) {
      if (seen) break;
    } else if (!quoted) {
      if (c == ',') ++commas;
      if (c == ';') ++semicolons;
      if (c != ' ' && c != '\t') seen = true;
    } else {
      seen = true;
    }
  }
  return semicolons > commas ? ';' : ',';
}

// The collecting state of the parser's two callbacks.
struct Collector {
  std::vector<std::vector<std::string>>* rows;
  std::vector<std::string> fields;
  int lastEnd = -2;  // the character that ended the previous report
  bool fieldsSeen = false;
};

void OnField(void* s, size_t len, void* data) {
  auto* c = static_cast<Collector*>(data);
  c->fields.push_back(WithoutFormulaGuard(std::string(s ? static_cast<const char*>(s) : "", s ? len : 0)));
  c->fieldsSeen = true;
}

// Called at the end of every record, and (with CSV_REPALL_NL) for every
// line break outside a record: a blank line is then an empty record, while
// the LF of a CR LF pair only closes the line that the CR ended.
void OnRecordEnd(int ch, void* data) {
  auto* c = static_cast<Collector*>(data);
  const bool lfOfCrLf = !c->fieldsSeen && ch == '\n' && c->lastEnd == '\r';
  c->lastEnd = ch;
  if (lfOfCrLf) return;
  c->rows->push_back(std::move(c->fields));
  c->fields.clear();
  c->fieldsSeen = false;
}

// The 1-based line of byte offset `at`.
size_t LineOf(std::string_view text, size_t at) {
  at = std::min(at, text.size());
  return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + at, '\n'));
}

}  // namespace

namespace {

// The first characters by which a spreadsheet takes a cell for a formula
// (or, tab and CR, shifts it into one).
bool StartsFormula(char c) {
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// Whether a guard mark at the start of the cell is to be taken off: the
// mark followed by a formula start or by another mark.
bool Guarded(std::string_view cell) {
  return cell.size() > 1 && cell[0] == kFormulaGuard && (StartsFormula(cell[1]) || cell[1] == kFormulaGuard);
}

// A number as a spreadsheet reads it: "-1.4", "+5", "2.5e-3".
bool IsPlainNumber(std::string_view cell) {
  std::size_t i = 0;
  if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < cell.size() && cell[i] >= '0' && cell[i] <= '9') ++i, ++digits;
  if (i < cell.size() && cell[i] == '.') {
    ++i;
    while (i < cell.size() && cell[i] >= '0' && cell[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < cell.size() && (cell[i] == 'e' || cell[i] == 'E')) {
    ++i;
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) ++i;
    std::size_t exponent = 0;
    while (i < cell.size() && cell[i] >= '0' && cell[i] <= '9') ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == cell.size();
}

}  // namespace

std::string WithFormulaGuard(std::string cell) {
  const bool formula = !cell.empty() && StartsFormula(cell[0]) && !IsPlainNumber(cell);
  if (formula || Guarded(cell)) cell.insert(cell.begin(), kFormulaGuard);
  return cell;
}

std::string WithoutFormulaGuard(std::string cell) {
  if (Guarded(cell)) cell.erase(cell.begin());
  return cell;
}

Result<CsvDocument> ParseCsv(std::string_view bytes) {
  CsvDocument doc;
  if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                            (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
    return Result<CsvDocument>::Fail(ErrorKind::kFile, 
        "文件是 UTF-16 编码(Unicode 文本),请在表格软件中另存为 CSV 格式");
  }
  std::string converted;
  std::string_view text = bytes;
  if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
    doc.byteOrderMark = true;
    text.remove_prefix(kUtf8ByteOrderMark.size());
    // Marked as UTF-8 but not: damaged text, which would go into the
    // database as it stands.
    if (const size_t bad = FirstInvalidUtf8(text); bad != std::string_view::npos) {
      return Result<CsvDocument>::Fail(ErrorKind::kFile, "CSV 文件第 " + std::to_string(LineOf(text, bad)) +
                                       " 行不是有效的 UTF-8 文字(文件开头标明它是 UTF-8 编码),文件可能已损坏");
    }
  } else if (!IsValidUtf8(text)) {
    doc.encoding = TextEncoding::kGbk;
    converted = GbkToUtf8(text);
    text = converted;
  }
  doc.delimiter = DetectDelimiter(text);

  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0) {
    return Result<CsvDocument>::Fail(ErrorKind::kFile, "内存不足,无法读取 CSV 文件");
  }
  csv_set_delim(&parser, static_cast<unsigned char>(doc.delimiter));
  Collector collector{&doc.rows, {}, -2, false};
  const size_t parsed = csv_parse(&parser, text.data(), text.size(), OnField, OnRecordEnd,
                                  &collector);
  bool ok = parsed == text.size();
  if (ok) ok = csv_fini(&parser, OnField, OnRecordEnd, &collector) == 0;
  if (!ok) {
    const int code = csv_error(&parser);
    std::string message;
    if (code == CSV_ENOMEM || code == CSV_ETOOBIG) {
      message = "内存不足,无法读取 CSV 文件";
    } else {
      message = "CSV 文件第 " + std::to_string(LineOf(text, parsed)) +
                " 行的引号不成对(带引号的栏目须以引号结束,其中的引号须写成两个)";
    }
    csv_free(&parser);
    return Result<CsvDocument>::Fail(ErrorKind::kFile, std::move(message));
  }
  csv_free(&parser);
  // A file that ends without a line break: its last record is closed by
  // csv_fini; a final line break leaves no empty record behind.
  return Result<CsvDocument>::Ok(std::move(doc));
}

Result<CsvDocument> ReadCsvFile(const std::string& path) {
  const FileBytes read = ReadFileWithin(path, kMaxCsvFileBytes);
  if (!read) {
    if (read.error == EISDIR) return Result<CsvDocument>::Fail(ErrorKind::kFile, "路径是一个文件夹,不是文件: " + path);
    if (read.error == kErrFileTooLarge) {
      return Result<CsvDocument>::Fail(ErrorKind::kFile, "文件太大,无法导入(超过 " +
                                       std::to_string(kMaxCsvFileBytes / kMebibyte) +
                                       " MB): " + path);
    }
    return Result<CsvDocument>::Fail(ErrorKind::kFile, "无法打开文件 " + path + ": " +
                                     read.Reason(FileAction::Access));
  }
  Result<CsvDocument> parsed = ParseCsv(read.bytes);
  if (!parsed) parsed.error = path + ": " + parsed.error;
  return parsed;
}

std::string CsvLine(const std::vector<std::string>& fields, char delimiter) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += delimiter;
    const std::string f = WithFormulaGuard(fields[i]);
    // A record of one empty field is written "" (a blank line is a record
    // without fields).
    const bool quote =
        (fields.size() == 1 && f.empty()) ||
        f.find_first_of(std::string{delimiter, '"', '\r', '\n'}) != std::string::npos ||
        (!f.empty() && (f.front() == ' ' || f.front() == '\t' || f.back() == ' ' ||
                        f.back() == '\t'));
    if (!quote) {
      line += f;
      continue;
    }
    line += '"';
    for (char c : f) {
      line += c;
      if (c == '"') line += '"';
    }
    line += '"';
  }
  line += "\r\n";
  return line;
}

}  // namespace nq::csv
