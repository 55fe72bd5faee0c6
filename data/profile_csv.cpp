#include "data/profile_csv.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "core/errno_text.h"
#include "core/file_replacement.h"
#include "core/number_text.h"
#include "data/database.h"

namespace nq::db {
namespace {

constexpr size_t kFirst = kFirstEditedColumn;
constexpr size_t kFirstNumber = kFirstPropertyColumn;
constexpr size_t kMaterial = static_cast<size_t>(ProfileColumn::Material);

bool IsBlank(const std::vector<std::string>& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& f) { return f.empty(); });
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The column of table xck that a header caption names, or 0 for none.
size_t ColumnOfCaption(const std::string& caption) {
  const std::string key = Lower(caption);
  for (size_t c = kFirst; c < kProfileColumnCount; ++c) {
    const ProfileColumnSpec& col = kProfileColumns[c];
    const std::string_view editor = col.editorCaption;
    // "弹性模量(N/mm^2)" also as "弹性模量", "材料类别" also as "类别".
    std::string_view bare = editor.substr(0, editor.find('('));
    const std::string_view material = "材料";
    const std::string_view shortName =
        bare.starts_with(material) ? bare.substr(material.size()) : std::string_view();
    if (key == Lower(editor) || key == Lower(bare) || key == shortName ||
        key == Lower(col.gridCaption) || key == Lower(col.dbColumn)) {
      return c;
    }
  }
  return 0;
}

std::string RowColumn(size_t row, size_t column) {
  return "第 " + std::to_string(row) + " 行“" + std::string(kProfileColumns[column].editorCaption) +
         "”: ";
}

// A number cell in the form the database stores, or the reason it is none.
Result<std::string> NumberText(std::string text, char delimiter) {
  // Full-width digits and signs read as the ones they show.
  text = NarrowNumberText(text);
  // Where the list separator is the semicolon, the decimal sign is the
  // comma; a comma before three digits may also be a group separator
  // there ("70,000": 70 or 70000) and is refused rather than guessed.
  if (delimiter == ';' && CommaIsAmbiguous(text)) {
    return Result<std::string>::Fail(ErrorKind::kRefused, "“" + text +
                                                              "”不能确定逗号是小数点还是千位分隔符,"
                                                              "请去掉千位分隔符或改用小数点");
  }
  if (delimiter == ';' && text.find('.') == std::string::npos &&
      std::count(text.begin(), text.end(), ',') == 1) {
    std::replace(text.begin(), text.end(), ',', '.');
  }
  const std::optional<double> value = ParseNumber(text, Precision::Double);
  if (text.empty()) return Result<std::string>::Fail(ErrorKind::kRefused, "没有填写");
  if (!value || !std::isfinite(*value)) {
    return Result<std::string>::Fail(ErrorKind::kRefused, "“" + text + "”不是数字");
  }
  if (*value <= 0) return Result<std::string>::Fail(ErrorKind::kRefused, "必须大于0");
  return Result<std::string>::Ok(RealText(*value));
}

// Why the file at path must not be replaced by an export: it is not a
// regular file (a folder, a device, a pipe), or it is the database in use
// or one of the files SQLite keeps beside it (by device and inode, so also
// through a link); "" when it may.
std::string ExportTargetProblem(const std::string& path) {
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) return "";  // a new file (or the write names the failure)
  if (!S_ISREG(target.st_mode)) {
    return S_ISDIR(target.st_mode) ? "这是一个文件夹" : "这不是一个普通文件";
  }
  const std::string database = ConnectionPath();
  if (database.empty()) return "";
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    struct stat used {};
    if (::stat((database + suffix).c_str(), &used) == 0 && used.st_dev == target.st_dev &&
        used.st_ino == target.st_ino) {
      return *suffix ? "这是正在使用的型材数据库“" + database + "”的日志文件,导出会损坏数据库"
                     : "这是正在使用的型材数据库文件,导出会用表格文字覆盖数据库";
    }
  }
  return "";
}

}  // namespace

Status ExportProfiles(const std::string& path) {
  if (const std::string problem = ExportTargetProblem(path); !problem.empty()) {
    return Status::Fail(ErrorKind::kFile,
                        "不能导出到“" + path + "”:" + problem + ",请另选一个 CSV 文件名");
  }
  auto table = SelectAllProfiles();
  if (!table) return Status::Fail(table);
  std::string bytes(csv::kUtf8ByteOrderMark);
  std::vector<std::string> fields;
  for (size_t c = kFirst; c < kProfileColumnCount; ++c) {
    fields.emplace_back(kProfileColumns[c].editorCaption);
  }
  bytes += csv::CsvLine(fields);
  for (const auto& row : table.value->rows) {
    // A table of an older layout has no material column: written empty.
    fields.assign(kProfileColumnCount - kFirst, std::string());
    for (size_t c = kFirst; c < kProfileColumnCount && c < row.size(); ++c) fields[c - kFirst] = row[c];
    bytes += csv::CsvLine(fields);
  }
  if (const int err = ReplaceFileContents(path, bytes); err != 0) {
    return Status::Fail(ErrorKind::kFile, "无法写入文件 " + path + ": " + FileErrorReason(err));
  }
  return Status::Ok();
}

std::vector<ImportRow> ReadImportRows(const csv::CsvDocument& doc,
                                      std::vector<std::string>* problems) {
  problems->clear();
  size_t header = 0;
  while (header < doc.rows.size() && IsBlank(doc.rows[header])) ++header;
  if (header == doc.rows.size()) {
    problems->push_back("文件中没有标题行和型材数据");
    return {};
  }

  // Where each column of the table is in the file.
  std::array<size_t, kProfileColumnCount> field{};
  field.fill(SIZE_MAX);
  const auto& captions = doc.rows[header];
  for (size_t f = 0; f < captions.size(); ++f) {
    const size_t c = ColumnOfCaption(captions[f]);
    if (c == 0) continue;
    if (field[c] != SIZE_MAX) {
      problems->push_back("第 " + std::to_string(header + 1) + " 行: 列“" +
                          std::string(kProfileColumns[c].editorCaption) + "”出现了两次");
    }
    field[c] = f;
  }
  for (size_t c = kFirst; c < kProfileColumnCount; ++c) {
    // A file of an earlier version has no material column.
    if (c == kMaterial) continue;
    if (field[c] == SIZE_MAX) {
      problems->push_back("第 " + std::to_string(header + 1) + " 行: 缺少列“" +
                          std::string(kProfileColumns[c].editorCaption) + "”");
    }
  }
  if (!problems->empty()) return {};

  std::vector<ImportRow> rows;
  std::map<std::tuple<std::string, std::string, std::string>, size_t> firstRowOfName;
  for (size_t r = header + 1; r < doc.rows.size(); ++r) {
    const auto& cells = doc.rows[r];
    if (IsBlank(cells)) continue;
    ImportRow row{r + 1, {}};
    bool good = true;
    for (size_t c = kFirst; c < kProfileColumnCount; ++c) {
      std::string text = field[c] < cells.size() ? cells[field[c]] : std::string();
      if (c == kMaterial) {
        if (!IsMaterialChoice(text)) {
          problems->push_back(RowColumn(row.rowNumber, c) + "“" + text + "”应为铝合金、钢或其他");
          good = false;
        }
        row.profile[c] = std::move(text);
        continue;
      }
      if (c < kFirstNumber) {
        if (text.empty()) {
          problems->push_back(RowColumn(row.rowNumber, c) + "没有填写");
          good = false;
        }
        row.profile[c] = std::move(text);
        continue;
      }
      if (Result<std::string> number = NumberText(std::move(text), doc.delimiter)) {
        row.profile[c] = std::move(*number.value);
      } else {
        problems->push_back(RowColumn(row.rowNumber, c) + number.error);
        good = false;
      }
    }
    const SectionProfile& p = row.profile;
    if (good) {
      auto [it, fresh] = firstRowOfName.emplace(std::tuple{p.category, p.series, p.code},
                                                row.rowNumber);
      if (!fresh) {
        problems->push_back("第 " + std::to_string(row.rowNumber) + " 行: 型材“" + p.category +
                            " / " + p.series + " / " + p.code + "”与第 " +
                            std::to_string(it->second) + " 行重复");
        good = false;
      }
    }
    if (good) rows.push_back(std::move(row));
  }
  if (!problems->empty()) return {};
  return rows;
}

ImportOutcome ImportProfiles(const std::string& path, bool updateExisting) {
  return ImportProfiles(path, updateExisting ? ExistingProfiles::kUpdate : ExistingProfiles::kConflict);
}

ImportOutcome ImportProfiles(const std::string& path, ExistingProfiles existing) {
  ImportOutcome outcome;
  const Result<csv::CsvDocument> doc = csv::ReadCsvFile(path);
  if (!doc) {
    outcome.error = doc.error;
    return outcome;
  }
  const std::vector<ImportRow> rows = ReadImportRows(*doc.value, &outcome.problems);
  if (!outcome.problems.empty()) return outcome;
  Result<ImportWrite> written = WriteImportedProfiles(rows, existing);
  if (!written) {
    outcome.error = written.error;
    return outcome;
  }
  outcome.conflicts = std::move(written.value->conflicts);
  outcome.ok = outcome.conflicts.empty();
  if (outcome.ok) {
    outcome.added = written.value->added;
    outcome.updated = written.value->updated;
    outcome.skipped = written.value->skipped;
  }
  return outcome;
}

}  // namespace nq::db
