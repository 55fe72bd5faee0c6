// The profile CSV reader (any file up to 1 MB) and the CSV writer.
// Properties: rows come only without problems, each with its names filled,
// every number cell a finite number above zero and the material empty or
// one of the list; a problem is valid
// UTF-8; and every record read, written again as a CSV line (with its
// formula guard) under a plain header, reads back as the same fields.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_text.h"
#include "data/csv_file.h"
#include "data/profile_csv.h"
#include "tests/fuzz/fuzz_support.h"

using nq::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const nq::Result<nq::csv::CsvDocument> doc = nq::csv::ParseCsv(bytes);
  if (!doc) {
    Require(nq::fuzz::IsUtf8(doc.error), "a refused file's reason is valid UTF-8", doc.error);
    return 0;
  }

  std::vector<std::string> problems;
  const std::vector<nq::db::ImportRow> rows = nq::db::ReadImportRows(*doc.value, &problems);
  Require(rows.empty() || problems.empty(), "rows come only without problems");
  for (const std::string& p : problems) Require(nq::fuzz::IsUtf8(p), "a problem is valid UTF-8", p);
  for (const nq::db::ImportRow& row : rows) {
    for (std::size_t c = nq::kFirstEditedColumn; c < nq::kFirstPropertyColumn; ++c) {
      Require(!row.profile[c].empty(), "an imported profile has its names");
    }
    for (std::size_t c = nq::kFirstPropertyColumn; c < nq::kEndPropertyColumn; ++c) {
      const std::optional<double> v = nq::ParseNumber(row.profile[c], nq::Precision::Double);
      Require(v && std::isfinite(*v) && *v > 0, "an imported number is finite and above zero", row.profile[c]);
    }
    Require(nq::IsMaterialChoice(row.profile.material), "an imported material is one of the list",
            row.profile.material);
  }

  // Written again under a header of plain names (which decides the
  // delimiter), the records read back as they were.
  const std::vector<std::string> header = {"类别", "系列", "代号", "E", "fa"};
  std::string written = nq::csv::CsvLine(header);
  for (const std::vector<std::string>& record : doc.value->rows) written += nq::csv::CsvLine(record);
  const nq::Result<nq::csv::CsvDocument> again = nq::csv::ParseCsv(written);
  Require(again.value.has_value(), "a written file reads again", again.error);
  std::vector<std::vector<std::string>> expected = {header};
  expected.insert(expected.end(), doc.value->rows.begin(), doc.value->rows.end());
  Require(again.value->rows == expected, "written records read back as the same fields", written);
  return 0;
}
