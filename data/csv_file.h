// CSV files as spreadsheets write them (parsed by libcsv): UTF-8 with or
// without a byte-order mark, or GBK as Excel saves "CSV" on a Chinese
// Windows; comma or semicolon separated; fields quoted with '"' (a doubled
// quote inside stands for one), which may span lines. Text comes out UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace nq::csv {

enum class TextEncoding { kUtf8, kGbk };

struct CsvDocument {
  // Every record in file order: rows[i] is the spreadsheet's row i + 1. A
  // blank line is kept as a record without fields, so that the numbers
  // stay those the user sees. Blanks around an unquoted field are dropped.
  std::vector<std::vector<std::string>> rows;
  TextEncoding encoding = TextEncoding::kUtf8;
  bool byteOrderMark = false;
  char delimiter = ',';
};

// A cell that begins with "=", "+", "-", "@", a tab or a CR is a formula to
// a spreadsheet (a project's or a profile's name "=cmd|' /C calc'!A0" would
// run a program): written, it takes the usual guard, a leading "'", which
// the spreadsheet shows as text. A number ("-1.4") stays as it is. So that
// every text comes back as it was, a cell that begins with the mark and
// then a formula start or another mark takes the guard too.
inline constexpr char kFormulaGuard = '\'';
std::string WithFormulaGuard(std::string cell);
// The cell without the guard WithFormulaGuard gave it.
std::string WithoutFormulaGuard(std::string cell);

// Parses the bytes of a whole file. The encoding is UTF-8 when the bytes
// start with its byte-order mark or are valid UTF-8, otherwise GBK. The
// delimiter is the semicolon when the first non-blank record holds more
// unquoted semicolons than commas, otherwise the comma. Fails with a
// Chinese message (naming the line) for a quote that is not closed or
// stray text after a closing quote, for UTF-16 text, and for a file marked
// as UTF-8 whose text is not (naming the line). Every field comes
// without the formula guard (WithoutFormulaGuard).
Result<CsvDocument> ParseCsv(std::string_view bytes);

// Reads and parses the file at path; a file that cannot be read, is not a
// regular file or is larger than kMaxCsvFileBytes (core/file_read.h) is
// refused with a message naming it.
Result<CsvDocument> ReadCsvFile(const std::string& path);

// One record as a line of a CSV file: each field with the formula guard
// (WithFormulaGuard), joined by the delimiter, quoted when it holds the
// delimiter, a quote, a line break or leading or trailing blanks (and a
// record of one empty field as ""); the line ends in CR LF.
std::string CsvLine(const std::vector<std::string>& fields, char delimiter = ',');

// The UTF-8 byte-order mark that makes Excel read a file as UTF-8.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace nq::csv
