// The profile table (xck) to and from CSV files that a spreadsheet opens
// and writes: the header row holds the profile editor's captions, one
// profile a row after it.
#pragma once

#include <string>
#include <vector>

#include "core/section_profile.h"
#include "data/csv_file.h"
#include "data/database.h"

namespace nq::db {

// Writes columns 1..11 of every profile (the material last), in database
// order, to path: UTF-8
// with a byte-order mark (so that Excel reads it as such), comma
// separated, CR LF, the editor's captions as the header row. The file is
// replaced safely. Fails with a Chinese message.
Status ExportProfiles(const std::string& path);

// The profiles of a parsed file. The header row (the first that is not
// blank) names the columns: by the editor's caption ("弹性模量(N/mm^2)"),
// the same without its unit ("弹性模量") or without "材料" ("类别"), the
// member grid's caption or the database column ("E"), in any order; other columns are ignored. Each row
// is checked: a name column (category, series, code) must not be empty, a
// number column must hold a number above zero, the material (材质; a file
// may lack the column) must be empty or 铝合金, 钢 or 其他, and no two rows
// may name the same category, series and code. An empty material does not
// clear a stored one when a profile is updated. Blank rows are skipped. Numbers are
// handed on in their plain form ("1,500" as "1500"; in a semicolon file a
// decimal comma "85,5" as "85.5", while "70,000" is refused as 70 or 70000).
// Every problem is one message in
// *problems ("第 3 行“弹性模量(N/mm^2)”: 不是数字"); rows come back only
// when there is none.
std::vector<ImportRow> ReadImportRows(const csv::CsvDocument& doc,
                                      std::vector<std::string>* problems);

struct ImportOutcome {
  bool ok = false;
  size_t added = 0;
  size_t updated = 0;
  size_t skipped = 0;  // ExistingProfiles::kSkip: the table's profiles left as they are
  // The rows that cannot be imported, each with its row number, column
  // and reason; with any of them nothing was imported (and the table was
  // not looked at).
  std::vector<std::string> problems;
  // Without updateExisting: the rows that name a profile of the table, one
  // message each; with any of them nothing was imported either.
  std::vector<std::string> conflicts;
  // A file or database failure (nothing was imported either).
  std::string error;
};

// Reads and checks the file, then imports it in one transaction: a
// profile whose category, series and code are not in the table is
// appended; one that is updates the first row of that name when
// updateExisting is set and is otherwise reported as a conflict.
ImportOutcome ImportProfiles(const std::string& path, bool updateExisting);
// The same with the choice for profiles the table holds already.
ImportOutcome ImportProfiles(const std::string& path, ExistingProfiles existing);

}  // namespace nq::db
