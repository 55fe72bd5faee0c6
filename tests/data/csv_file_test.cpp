// The CSV reader on the shapes of file that spreadsheets write, and the
// writer's quoting read back by the reader.
#include "data/csv_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gbk.h"
#include "test_support.h"

namespace nq::csv {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Feeds bytes to ParseCsv and compares the records, the detected encoding, mark and delimiter, or
// the error text. The parameterised cases state the expected outcome for one file shape each, and
// fields they leave out expect plain UTF-8, no mark and a comma. The later tests build their input
// with CsvLine, so the writer and the reader must agree on quoting and on the mark for formula
// cells. The last test goes through ReadCsvFile and real files.
struct ParseCase {
  const char* name;
  std::string bytes;
  Rows rows;
  TextEncoding encoding = TextEncoding::kUtf8;
  bool byteOrderMark = false;
  char delimiter = ',';
};

class CsvParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CsvParseTest, GivesTheRecordsAsUtf8) {
  const ParseCase& c = GetParam();
  const Result<CsvDocument> parsed = ParseCsv(c.bytes);
  // Must be an assert: a failed parse leaves value empty, and the next line dereferences it.
  ASSERT_TRUE(parsed) << parsed.error;
  const CsvDocument& doc = *parsed.value;
  EXPECT_EQ(doc.rows, c.rows);
  EXPECT_EQ(doc.encoding, c.encoding);
  EXPECT_EQ(doc.byteOrderMark, c.byteOrderMark);
  EXPECT_EQ(doc.delimiter, c.delimiter);
}

// The last argument makes each case's name part of the test name, so names must be unique and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CsvParseTest,
    ::testing::Values(
        ParseCase{.name = "Utf8LfNoMark",
                  .bytes = "类别,系列\n铝合金型材,6063-T5\n",
                  .rows = {{"类别", "系列"}, {"铝合金型材", "6063-T5"}}},
        ParseCase{.name = "Utf8WithMarkCrLf",
                  .bytes = "\xEF\xBB\xBF类别,代号\r\n钢型材,60×40×3\r\n",
                  .rows = {{"类别", "代号"}, {"钢型材", "60×40×3"}},
                  .byteOrderMark = true},
        // Excel's "CSV" on a Chinese Windows.
        ParseCase{.name = "Gbk",
                  .bytes = Utf8ToGbk("类别,系列\r\n铝合金型材,6063-T6 矩形管\r\n"),
                  .rows = {{"类别", "系列"}, {"铝合金型材", "6063-T6 矩形管"}},
                  .encoding = TextEncoding::kGbk},
        // Excel where the decimal sign is a comma.
        ParseCase{.name = "Semicolons",
                  .bytes = "lb;fa\r\nA;\"85,5\"\r\n",
                  .rows = {{"lb", "fa"}, {"A", "85,5"}},
                  .delimiter = ';'},
        ParseCase{.name = "QuotedDelimiterQuoteAndLineBreak",
                  .bytes = "a,b,c\n\"x,y\",\"say \"\"hi\"\"\",\"two\nlines\"\n",
                  .rows = {{"a", "b", "c"}, {"x,y", "say \"hi\"", "two\nlines"}}},
        ParseCase{.name = "BlankLinesKeepTheRowNumbers",
                  .bytes = "a,b\r\n\r\n1,2\r\n",
                  .rows = {{"a", "b"}, {}, {"1", "2"}}},
        ParseCase{.name = "NoFinalLineBreakAndEmptyFields",
                  .bytes = "a,,c\n1, 2 ,",
                  .rows = {{"a", "", "c"}, {"1", "2", ""}}},
        ParseCase{.name = "Empty", .bytes = "", .rows = {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvFileTest, BrokenQuotesAndUtf16AreRefusedWithTheLine) {
  const Result<CsvDocument> open = ParseCsv("a,b\n1,\"open\n2,3\n");
  EXPECT_FALSE(open);
  EXPECT_NE(open.error.find("引号"), std::string::npos) << open.error;
  EXPECT_FALSE(open.value.has_value());

  const Result<CsvDocument> stray = ParseCsv("a,b\n\"x\"y,2\n");
  EXPECT_FALSE(stray);
  EXPECT_NE(stray.error.find("第 2 行"), std::string::npos) << stray.error;

  // The length 6 is given because the text contains NUL bytes, which would otherwise end it early.
  // FF FE is the little-endian UTF-16 mark.
  const Result<CsvDocument> utf16 = ParseCsv(std::string("\xFF\xFE" "a\0,\0", 6));
  EXPECT_FALSE(utf16);
  EXPECT_NE(utf16.error.find("UTF-16"), std::string::npos) << utf16.error;

  // Marked as UTF-8, with a damaged character on line 3: its bytes would go
  // into the table as they stand.
  const Result<CsvDocument> damaged = ParseCsv("\xEF\xBB\xBF" "a,b\r\n1,2\r\n\xE9\x93x,3\r\n");
  EXPECT_FALSE(damaged);
  EXPECT_NE(damaged.error.find("第 3 行不是有效的 UTF-8 文字"), std::string::npos) << damaged.error;
}

TEST(CsvFileTest, WrittenLinesReadBackAsTheSameFields) {
  // These rows would change if written bare. The reader trims unquoted blanks (" 2 " became "2"
  // above), so " lead" needs quotes, and a record with one empty field must stay distinct from a
  // record with none.
  const Rows rows = {{"类别", "系列", "代号"},
                     {""},
                     {},
                     {"铝合金型材", "6063-T5 \"矩形管\"", "50×30×1.4"},
                     {"a,b", " lead", "two\r\nlines"},
                     {"", "x;y", "7.42"}};
  std::string bytes(kUtf8ByteOrderMark);
  // CsvLine ends each record with \r\n itself, so the lines are simply joined.
  for (const auto& r : rows) bytes += CsvLine(r);
  EXPECT_EQ(CsvLine({"a,b", "c"}), "\"a,b\",c\r\n");
  const Result<CsvDocument> parsed = ParseCsv(bytes);
  ASSERT_TRUE(parsed) << parsed.error;
  EXPECT_EQ(parsed.value->rows, rows);
}

// A cell that a spreadsheet could take for a formula gets a leading apostrophe, which the reader
// removes. A cell that already looks marked gets a second one: "'=x" is written as "''=x", loses
// one apostrophe on reading and is "'=x" again.
TEST(CsvFileTest, AFormulaCellIsWrittenAsTextAndReadBackAsItWas) {
  const struct {
    std::string cell;
    std::string written;  // the field as CsvLine writes it
  } cases[] = {
      {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
      {"+1+cmd", "'+1+cmd"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\t=1", "'\t=1"},
      {"\r=1", "\"'\r=1\""},
      {"-", "'-"},
      // Numbers stay numbers.
      {"-1.4", "-1.4"},
      {"+5", "+5"},
      {"-2.5e-3", "-2.5e-3"},
      {"1.5", "1.5"},
      // A text that begins with the mark keeps it; one that the reader
      // would take off is marked once more.
      {"'plain", "'plain"},
      {"'=x", "''=x"},
      {"''", "'''"},
      {"'", "'"},
      {"a=b", "a=b"},
      {"", ""},
  };
  Rows rows = {{"名称", "E"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    // The mark comes before the quoting: "\r=1" first gains its apostrophe, then quotes around the
    // whole field because of the line break.
    EXPECT_EQ(CsvLine({c.cell, "1"}), c.written + ",1\r\n");
    rows.push_back({c.cell, "1"});
  }
  std::string bytes;
  for (const auto& r : rows) bytes += CsvLine(r);
  const Result<CsvDocument> parsed = ParseCsv(bytes);
  ASSERT_TRUE(parsed) << parsed.error;
  // Comparing after the round trip shows that "'plain" keeps its apostrophe while "'=cmd..." loses
  // the one that was added.
  EXPECT_EQ(parsed.value->rows, rows);
}

TEST(CsvFileTest, ReadFileNamesTheFileItCannotRead) {
  test::TempDir dir("csv");
  const Result<CsvDocument> missing = ReadCsvFile(dir.File("missing.csv"));
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("missing.csv"), std::string::npos) << missing.error;
  EXPECT_EQ(missing.kind, ErrorKind::kFile);
  // On Linux a folder can be opened for reading although reading it fails, so an open that
  // succeeds is not enough.
  EXPECT_FALSE(ReadCsvFile(dir.path()));

  test::WriteBytes(dir.File("ok.csv"), "a;b;c\n1;2;3\n");
  const Result<CsvDocument> ok = ReadCsvFile(dir.File("ok.csv"));
  ASSERT_TRUE(ok) << ok.error;
  EXPECT_EQ(ok.value->rows, (Rows{{"a", "b", "c"}, {"1", "2", "3"}}));
}

}  // namespace
}  // namespace nq::csv
