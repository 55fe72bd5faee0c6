#include "project/batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#include "calc/report_text.h"
#include "calc/result_json.h"
#include "calc/window_report.h"
#include "core/errno_text.h"
#include "core/file_replacement.h"
#include "core/folder_replacement.h"
#include "core/number_text.h"
#include "core/report_writer.h"
#include "data/csv_file.h"
#include "export/report_records.h"
#include "project/project_lock.h"
#include "project/type_result.h"
#include "project/type_fields.h"

namespace nq::project {

namespace {

// A refusal of one check of the type, named by the check.
std::string RefusalOf(std::string_view check, const Error& refusal) {
  return std::string(check) + ":" + refusal.message;
}

// One member check of the type on the wind record of its wind-glass run.
void CheckMember(const WindowType& type, calc::MemberKind kind, const MemberKindNames& names,
                 std::optional<calc::MemberReport>& out, TypeCheck& c, calc::ReportParts parts) {
  const bool has = kind == calc::MemberKind::Vertical ? type.design.vertical.has_value()
                                                      : type.design.horizontal.has_value();
  if (!has || c.refusal) return;
  Result<calc::MemberReport> result =
      calc::RunMemberCheck(type.design, kind, calc::MemberWindRecordOf(c.windGlass), parts);
  if (!result) {
    c.refusal = RefusalOf(names.caption, result.Failure());
    c.refusedField = result.field;
    c.refusedMember = &names;
    return;
  }
  out = std::move(*result.value);
}

// The report file of a bar of a window checked by its elevation, and
// whether a name is one ("gj-" + V or H + digits + ".qvr").
std::string BarReportFile(const std::string& id) { return "gj-" + id + ".qvr"; }
bool IsBarReportFile(const std::string& name) {
  if (name.size() < 9 || name.rfind("gj-", 0) != 0 || name.compare(name.size() - 4, 4, ".qvr") != 0) return false;
  if (name[3] != 'V' && name[3] != 'H') return false;
  const std::string digits = name.substr(4, name.size() - 8);
  return !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
}

// Syncs the file system that holds the folder (best effort).
void SyncFolderTree(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

// A type's folder in the output folder, opened and listed once before the
// type is checked; every report file of the type is written and removed
// through it. error: why it could not be opened (ENOENT: it is not there).
struct TypeFolder {
  FolderReplacements files;
  int error = 0;
};

// Why the batch cannot write into the type's folder: the folder, or a
// report file in it, is a symbolic link (writing or removing through it
// would change files outside the output folder); "" otherwise. What is
// not a folder or a regular file is left to the writing, which names it.
std::string LinkProblem(int outFd, const std::string& id, TypeFolder& folder) {
  folder.error = folder.files.Open(outFd, id, false);
  if (folder.error == ELOOP) return "输出文件夹中的“" + id + "”是符号链接,批量校核不经它写入或删除文件";
  if (folder.error != 0) return "";
  for (const char* name : {kWindGlassFile, kVerticalFile, kHorizontalFile, kWindowFile}) {
    if (folder.files.EntryOf(name) == FolderReplacements::Entry::kLink) {
      return "输出文件夹中的“" + id + "/" + name + "”是符号链接,批量校核不经它写入或删除文件";
    }
  }
  return "";
}

// Writes the reports of a computed type into its folder (made now where it
// is not there) and removes those of an earlier run that this one does not
// write; a refused type keeps no report at all. Where the folder could not
// be opened, each file fails as its own writing would have.
void WriteTypeFiles(int outFd, const std::string& id, const std::string& folderPath, TypeFolder& folder,
                    TypeOutcome& outcome) {
  const TypeCheck& c = outcome.check;
  const bool computed = !c.refusal;
  if (computed && folder.error == ENOENT) folder.error = folder.files.Open(outFd, id, true);
  FolderReplacements& files = folder.files;
  const bool open = files.IsOpen();
  const bool made = files.Made();
  auto note = [&outcome](std::string problem) {
    if (outcome.fileError.empty()) outcome.fileError = std::move(problem);
  };
  auto write = [&](const std::string& name, std::string_view bytes) {
    return open ? files.Replace(name, bytes) : folder.error;
  };
  // A file that is not there, or a folder that is not, needs no removal.
  auto remove = [&](const std::string& name) {
    const int err = open ? files.Remove(name) : folder.error;
    return err == ENOENT || err == ENOTDIR ? 0 : err;
  };
  const struct {
    const char* name;
    const std::string* bytes;
  } reports[] = {
      {kWindGlassFile, computed ? &c.windGlass.fileBytes : nullptr},
      {kVerticalFile, computed && c.vertical ? &c.vertical->fileBytes : nullptr},
      {kHorizontalFile, computed && c.horizontal ? &c.horizontal->fileBytes : nullptr},
  };
  const std::string windowPath = folderPath + "/" + kWindowFile;
  if (computed && c.window) {
    if (const int err = write(kWindowFile, calc::WindowJson(*c.window) + "\n"); err != 0) {
      note("无法写入“" + windowPath + "”:" + FileErrorReason(err));
    }
  } else if (!made) {
    if (const int err = remove(kWindowFile); err != 0) {
      note("无法删除旧的结果文件“" + windowPath + "”:" + FileErrorReason(err));
    }
  }
  // The governing bars' reports; those of an earlier run that this one does
  // not write go. A link in their place is neither written through nor
  // followed.
  std::set<std::string> barFiles;
  for (const auto& [name, lines] : computed ? c.barReports : decltype(c.barReports){}) {
    const std::string path = folderPath + "/" + name;
    barFiles.insert(name);
    if (open && files.EntryOf(name) == FolderReplacements::Entry::kLink) {
      note("“" + path + "”是符号链接,批量校核不经它写入文件");
      continue;
    }
    if (const int err = write(name, calc::ReportBytes(lines)); err != 0) {
      note("无法写入计算书文件“" + path + "”:" + FileErrorReason(err));
    }
  }
  if (open) {
    for (const std::string& name : files.Names()) {
      if (!IsBarReportFile(name) || barFiles.count(name)) continue;
      if (const int err = remove(name); err != 0) {
        note("无法删除旧的计算书文件“" + folderPath + "/" + name + "”:" + FileErrorReason(err));
      }
    }
  }
  for (const auto& f : reports) {
    const std::string path = folderPath + "/" + f.name;
    if (made && !f.bytes) continue;
    if (f.bytes) {
      if (const int err = write(f.name, *f.bytes); err != 0) {
        note("无法写入计算书文件“" + path + "”:" + FileErrorReason(err));
      }
    } else if (const int err = remove(f.name); err != 0) {
      note("无法删除旧的计算书文件“" + path + "”:" + FileErrorReason(err));
    }
  }
}

// What the batch renders of a type's reports when it writes them: the
// files' bytes and the result boxes, not the line records.
constexpr calc::ReportParts kFileParts{.lines = false, .box = false, .fileBytes = true};

// The output folder while the batch runs: opened, locked, the summary of
// the previous run removed (and that removal synced, so that no crash can
// leave it beside the new reports).
struct OutputFolder {
  int fd = -1;
  ProjectLock lock;
  std::string error;

  explicit OutputFolder(const std::string& path) {
    fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      error = "无法打开输出文件夹“" + path + "”:" + ErrnoReason(errno, FileAction::Access);
      return;
    }
    Result<ProjectLock> locked = ProjectLock::AcquireOutputFolder(path);
    if (!locked) {
      error = std::move(locked.error);
      return;
    }
    lock = std::move(*locked.value);
    if (::unlinkat(fd, kSummaryFile, 0) != 0 && errno != ENOENT) {
      error = "无法删除旧的汇总表“" + path + "/" + kSummaryFile + "”:" + FileErrorReason(errno);
      return;
    }
    ::fsync(fd);
  }
  ~OutputFolder() {
    if (fd >= 0) ::close(fd);
  }
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;
};

// The lines went to the files; what stays is the record of the checks.
void DropLines(TypeCheck& c) {
  c.windGlass.lines = {};
  c.windGlass.fileBytes = {};
  if (c.vertical) c.vertical->lines = {}, c.vertical->fileBytes = {};
  if (c.horizontal) c.horizontal->lines = {}, c.horizontal->fileBytes = {};
  c.barReports.clear();
}

// The reason a type's id cannot be used for its folder: not a usable name,
// or the id of an earlier type.
std::vector<std::string> IdRefusals(const Project& project) {
  std::vector<std::string> refusals(project.types.size());
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < project.types.size(); ++i) {
    const std::string& id = project.types[i].id;
    if (std::string problem = IdProblem(id); !problem.empty()) {
      refusals[i] = "编号: " + problem;
    } else if (!seen.insert(id).second) {
      refusals[i] = "编号: 与前面的窗型重复";
    }
  }
  return refusals;
}

}  // namespace

namespace {

std::string NumberText(double x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

}  // namespace

calc::Elevation CheckedElevation(const WindowType& type) {
  calc::Elevation e = type.elevation ? *type.elevation : calc::Elevation{};
  const calc::Design& d = type.design;
  if (!e.mullion && d.vertical) e.mullion = calc::BarSection{{std::nullopt, d.vertical->profile}};
  if (!e.transom && d.horizontal) e.transom = calc::BarSection{{std::nullopt, d.horizontal->profile}};
  return e;
}

namespace {

// A type checked by its elevation: the whole window, then the wind-glass
// check of its governing pane as wind-glass would check that pane alone.
void CheckByElevation(const WindowType& type, TypeCheck& c, calc::ReportParts parts) {
  constexpr std::string_view kCheck = "窗型分格";
  const calc::Elevation e = CheckedElevation(type);
  const calc::Design& d = type.design;
  std::string limit = d.vertical ? d.vertical->limit : d.horizontal ? d.horizontal->limit : "";
  const std::optional<calc::DeflectionRule> rule = calc::DeflectionRuleOf(limit.empty() ? "jgj214" : limit);
  if (!rule) {
    c.refusal = std::string(kCheck) + ":“挠度限值”只能是 jgj214 或 jgj102,请重新输入!";
    c.refusedField = "挠度限值";
    return;
  }
  Result<calc::WindowCheckInput> input = calc::WindowInputOf(d, *rule);
  Result<calc::WindowResult> window =
      !input
          ? Result<calc::WindowResult>(input.Failure())
          : calc::CheckWindow(e, *input.value);
  if (!window) {
    c.refusal = RefusalOf(kCheck, window.Failure());
    c.refusedField = window.field;
    return;
  }
  c.window = std::move(*window.value);
  for (const int g : {c.window->governingMullion, c.window->governingTransom}) {
    if (g < 0) continue;
    calc::ReportLines lines;
    calc::RenderWindowBar(e, *c.window, static_cast<std::size_t>(g), lines);
    calc::Blank(lines);
    calc::RenderWindowScope(lines);
    c.barReports.emplace_back(BarReportFile(c.window->bars[static_cast<std::size_t>(g)].bar.id), std::move(lines));
  }
  const calc::WindowPaneResult& pane = c.window->panes[c.window->governingPane];
  calc::Design paneDesign = d;
  paneDesign.glass.width = NumberText(pane.check.in.width);
  paneDesign.glass.height = NumberText(pane.check.in.height);
  paneDesign.glass.category = pane.glass.category;
  paneDesign.glass.outerType = pane.glass.outerType;
  paneDesign.glass.outerThickness = NumberText(pane.glass.outerThickness);
  paneDesign.glass.innerType = pane.glass.innerType;
  paneDesign.glass.innerThickness = NumberText(pane.glass.innerThickness);
  if (pane.safetyGlass) {
    paneDesign.glass.opening = std::string(calc::OpeningKindName(pane.opening));
    paneDesign.glass.sill = NumberText(pane.safetyGlass->in.sill);
  }
  Result<calc::WindGlassReport> wind = calc::RunWindGlass(*calc::WindGlassInputOf(paneDesign), parts);
  if (!wind) {
    c.refusal = RefusalOf(kCheck, wind.Failure());
    c.refusedField = wind.field;
    c.window.reset();
    return;
  }
  c.windGlass = std::move(*wind.value);
}

}  // namespace

TypeCheck CheckWindowType(const WindowType& type, calc::ReportParts parts) {
  TypeCheck c;
  if (type.elevation) {
    CheckByElevation(type, c, parts);
    return c;
  }
  const std::optional<calc::WindGlassInput> input = calc::WindGlassInputOf(type.design);
  if (!input) {
    c.refusal = "规范版本:“" + type.design.edition + "”无法识别,请填写 2001、2012 或 55001";
    c.refusedField = "规范版本";
    return c;
  }
  Result<calc::WindGlassReport> wind = calc::RunWindGlass(*input, parts);
  if (!wind) {
    c.refusal = RefusalOf("参数设定与玻璃校核", wind.Failure());
    c.refusedField = wind.field;
    return c;
  }
  c.windGlass = std::move(*wind.value);
  CheckMember(type, calc::MemberKind::Vertical, kVerticalNames, c.vertical, c, parts);
  CheckMember(type, calc::MemberKind::Horizontal, kHorizontalNames, c.horizontal, c, parts);
  return c;
}

namespace {

// A type done, waiting until those before it are handed on.
struct DoneType {
  TypeOutcome outcome;
  std::string json;
  SummaryTable::Row row;
};

// Hands the types on in project order as the workers finish them, in any
// order: to the summary, the caller's onType and the kept outcomes.
class InOrder {
 public:
  InOrder(const BatchOptions& options, BatchResult& result) : options_(options), result_(result) {}

  void Done(std::size_t index, DoneType&& type) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index != next_) {
      waiting_.emplace(index, std::move(type));
      return;
    }
    HandOn(type);
    for (auto it = waiting_.begin(); it != waiting_.end() && it->first == next_; it = waiting_.erase(it)) {
      HandOn(it->second);
    }
  }

 private:
  void HandOn(DoneType& type) {
    ++next_;
    ++result_.typesDone;
    if (type.outcome.check.refusal) ++result_.typesRefused;
    if (!type.outcome.fileError.empty()) ++result_.typesWithFileError;
    result_.summary.Add(type.row);
    if (options_.onType) options_.onType(type.outcome, type.json);
    if (options_.keepTypes) result_.types.push_back(std::move(type.outcome));
  }

  const BatchOptions& options_;
  BatchResult& result_;
  std::mutex mutex_;
  std::size_t next_ = 0;
  std::map<std::size_t, DoneType> waiting_;
};

}  // namespace

BatchResult RunBatch(const Project& project, const BatchOptions& options) {
  std::optional<OutputFolder> folder;
  if (!options.outDir.empty()) {
    folder.emplace(options.outDir);
    if (!folder->error.empty()) {
      BatchResult refused;
      refused.folderError = std::move(folder->error);
      return refused;
    }
  }
  const std::size_t total = project.types.size();
  const std::vector<std::string> idRefusals = IdRefusals(project);
  std::atomic<std::size_t> next{0};
  BatchResult result;
  if (options.keepTypes) result.types.reserve(total);
  InOrder inOrder(options, result);

  // Each type's files are written through its folder's descriptor, not
  // synced one by one: the file system is synced once at the end (syncfs).
  auto work = [&] {
    for (;;) {
      if (options.cancel && options.cancel->load(std::memory_order_relaxed)) return;
      const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= total) return;
      const WindowType& type = project.types[i];
      DoneType done;
      TypeOutcome& out = done.outcome;
      out.id = type.id;
      out.name = type.name;
      out.count = type.count;
      out.edition = type.design.edition;
      std::string refusal = idRefusals[i];
      TypeFolder typeFolder;
      if (refusal.empty() && folder) {
        if (std::string problem = LinkProblem(folder->fd, type.id, typeFolder); !problem.empty()) {
          refusal = "编号: " + problem;
        }
      }
      if (!refusal.empty()) {
        out.check.refusal = std::move(refusal);
        out.check.refusedField = "编号";
      } else {
        // With files, the reports are rendered straight to their bytes.
        out.check = CheckWindowType(type, folder ? kFileParts : calc::ReportParts{});
        if (folder) WriteTypeFiles(folder->fd, type.id, options.outDir + "/" + type.id, typeFolder, out);
      }
      if (folder) DropLines(out.check);
      if (options.done) options.done->fetch_add(1, std::memory_order_relaxed);
      if (options.json) done.json = TypeJson(out);
      done.row = SummaryTable::RowOf(out);
      inOrder.Done(i, std::move(done));
    }
  };

  unsigned threads = options.threads;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(total, 1)));
  if (threads <= 1) {
    work();
  } else {
    std::vector<std::jthread> pool;
    pool.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  }

  if (folder) SyncFolderTree(options.outDir);

  result.cancelled = result.typesDone < total;
  if (folder) {
    result.summaryPath = options.outDir + "/" + kSummaryFile;
    if (const int err = ReplaceFileContents(result.summaryPath, result.summary.Csv()); err != 0) {
      result.summaryError = "无法写入“" + result.summaryPath + "”:" + FileErrorReason(err);
    }
  }
  return result;
}

namespace {

using Column = SummaryTable::Column;

const calc::CheckList* PartChecks(const TypeCheck& c, int part) {
  if (c.refusal) return nullptr;
  if (part == 0) return &c.windGlass.checks;
  // A type checked by its elevation: the governing mullion and transom.
  if (c.window) {
    const int g = part == 1 ? c.window->governingMullion : c.window->governingTransom;
    return g < 0 ? nullptr : &c.window->bars[g].checks;
  }
  if (part == 1) return c.vertical ? &c.vertical->checks : nullptr;
  return c.horizontal ? &c.horizontal->checks : nullptr;
}

// Cells as CSV text, each as the whole line would hold it.
std::string CsvCells(const std::vector<std::string>& cells) {
  std::string line = csv::CsvLine(cells);
  line.resize(line.size() - 2);  // the CR LF
  return line;
}

// The encoding of a row: each piece its length in 4 bytes, then its bytes;
// a check's piece is preceded by its column's number in 2 bytes.
void PutLength(std::string& out, std::size_t n) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
}
std::size_t GetLength(std::string_view in, std::size_t& at, int bytes) {
  std::size_t n = 0;
  for (int i = 0; i < bytes; ++i) n |= static_cast<std::size_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  at += static_cast<std::size_t>(bytes);
  return n;
}
std::string_view GetPiece(std::string_view in, std::size_t& at) {
  const std::size_t n = GetLength(in, at, 4);
  const std::string_view piece = in.substr(at, n);
  at += n;
  return piece;
}

}  // namespace

std::string TypeJson(const TypeOutcome& t) {
  using Json = nlohmann::json;
  auto text = [](const std::string& s) { return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace); };
  const TypeCheck& c = t.check;
  const bool computed = !c.refusal;
  return "{\"id\":" + text(t.id) + ",\"name\":" + text(t.name) + ",\"count\":" + std::to_string(t.count) +
         ",\"edition\":" + text(t.edition) + ",\"refusal\":" + (computed ? "null" : text(*c.refusal)) +
         ",\"wind-glass\":" + (computed ? calc::WindGlassJson(c.windGlass) : "null") +
         ",\"vertical\":" + (computed && c.vertical ? calc::MemberJson(*c.vertical) : "null") +
         ",\"horizontal\":" + (computed && c.horizontal ? calc::MemberJson(*c.horizontal) : "null") +
         (computed && c.window ? ",\"window\":" + calc::WindowJson(*c.window) : std::string()) + "}";
}

std::string BatchJson(const BatchResult& result) {
  std::string out = "[";
  for (const TypeOutcome& t : result.types) {
    if (out.size() > 1) out += ",";
    out += TypeJson(t);
  }
  return out + "]";
}

SummaryTable::Row SummaryTable::RowOf(const TypeOutcome& t) {
  Row row;
  row.head = CsvCells({t.id, t.name, std::to_string(t.count),
                       t.check.refusal ? "" : WkAsReported(t.check.windGlass)});
  for (int part = 0; part < 3; ++part) {
    const calc::CheckList* checks = PartChecks(t.check, part);
    if (!checks) continue;
    for (const calc::CheckRecord& r : *checks) {
      row.checks.push_back({{part, r.name, r.pane.value_or(0)},
                            // As the report states the check (a record
                            // without its texts in the shortest text of its
                            // precision).
                            CsvCells({r.valueText.empty() ? FormatShortest(r.value, r.valuePrecision) : r.valueText,
                                      r.limitText.empty() ? FormatShortest(r.limit, r.limitPrecision) : r.limitText,
                                      FormatFixed(r.ratio, Precision::Double, "0.000"),
                                      r.ok ? "满足" : "不满足"})});
    }
  }
  const std::string note = t.check.refusal ? "拒绝计算:" + *t.check.refusal : t.fileError;
  // One field alone would be quoted when empty; in the row it is not.
  if (!note.empty()) row.note = CsvCells({note});
  return row;
}

void SummaryTable::Add(const Row& row) {
  std::string encoded;
  PutLength(encoded, row.head.size());
  encoded += row.head;
  PutLength(encoded, row.note.size());
  encoded += row.note;
  for (const CheckCells& check : row.checks) {
    std::size_t id = 0;
    while (id < columns_.size() && !(columns_[id] == check.column)) ++id;
    if (id == columns_.size()) columns_.push_back(check.column);
    if (check.column.pane == 2 &&
        std::find(twoPanes_.begin(), twoPanes_.end(), check.column.name) == twoPanes_.end()) {
      twoPanes_.push_back(check.column.name);
    }
    encoded += static_cast<char>(id & 0xFF);
    encoded += static_cast<char>((id >> 8) & 0xFF);
    PutLength(encoded, check.cells.size());
    encoded += check.cells;
  }
  encoded.shrink_to_fit();
  rows_.push_back(std::move(encoded));
}

std::string SummaryTable::Csv() const {
  // The check columns in the order the calculations list them: by part,
  // then as the types first show them.
  std::vector<std::size_t> order(columns_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return columns_[a].part < columns_[b].part; });

  std::vector<std::string> header = {"编号", "名称", "数量", "Wk(kN/m^2)"};
  for (const std::size_t id : order) {
    const Column& c = columns_[id];
    std::string caption = c.part == 1 ? "竖向杆件" : c.part == 2 ? "横向杆件" : "";
    caption += exportdoc::CheckCaption(c.name);
    if (c.pane == 2) {
      caption += "(内片)";
    } else if (c.pane == 1 && std::find(twoPanes_.begin(), twoPanes_.end(), c.name) != twoPanes_.end()) {
      caption += "(外片)";
    }
    for (const char* what : {"计算值", "限值", "比值", "结论"}) header.push_back(caption + what);
  }
  header.push_back("说明");

  std::string out(csv::kUtf8ByteOrderMark);
  out += csv::CsvLine(header);
  // A type's cells under each column (the last of its checks in a column).
  std::vector<std::string_view> cells(columns_.size());
  std::vector<char> found(columns_.size());
  for (const std::string& encoded : rows_) {
    std::size_t at = 0;
    const std::string_view in = encoded;
    const std::string_view head = GetPiece(in, at);
    const std::string_view note = GetPiece(in, at);
    std::fill(found.begin(), found.end(), 0);
    while (at < in.size()) {
      const std::size_t id = GetLength(in, at, 2);
      cells[id] = GetPiece(in, at);
      found[id] = 1;
    }
    out += head;
    for (const std::size_t id : order) {
      if (found[id]) {
        out += ',';
        out += cells[id];
      } else {
        out += ",,,,";
      }
    }
    out += ',';
    out += note;
    out += "\r\n";
  }
  return out;
}

std::string SummaryCsv(const BatchResult& result) { return result.summary.Csv(); }

}  // namespace nq::project
