#include "project/schedule_import.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <map>
#include <set>
#include <thread>
#include <unordered_map>

#include "core/number_text.h"
#include "project/batch.h"
#include "project/type_fields.h"

namespace nq::project {

namespace {

// What a column fills in.
enum class Target { kText, kDesign, kCount, kDimension, kDeflection, kProfile, kElevation };

struct ColumnTarget {
  Target target = Target::kText;
  std::size_t index = 0;  // into the field table of the target
  int member = 0;         // 0 the type itself, 1 vertical, 2 horizontal
  bool operator<(const ColumnTarget& o) const {
    return std::tie(target, index, member) < std::tie(o.target, o.index, o.member);
  }
};

std::string Folded(std::string_view name) {
  std::string out;
  const std::size_t first = name.find_first_not_of(" \t");
  if (first == std::string_view::npos) return out;
  const std::size_t last = name.find_last_not_of(" \t");
  for (char c : name.substr(first, last - first + 1)) {
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

// The column of a text input of the type or of its design, by its key.
ColumnTarget TextTarget(std::string_view key) {
  for (std::size_t i = 0; i < std::size(kTypeTextFields); ++i) {
    if (kTypeTextFields[i].key == key) return {Target::kText, i, 0};
  }
  for (std::size_t i = 0; i < std::size(kDesignFields); ++i) {
    if (kDesignFields[i].key == key) return {Target::kDesign, i, 0};
  }
  return {};
}

const MemberKindNames& NamesOf(int member) {
  return member == 1 ? kVerticalNames : kHorizontalNames;
}

// Every header name a schedule may use, folded, with what it fills in and
// the name the messages use for it when the file used another.
struct NameTable {
  std::map<std::string, ColumnTarget> targets;
  std::map<ColumnTarget, std::string> keys;

  void Add(std::string_view name, const ColumnTarget& t) {
    if (!name.empty()) targets.emplace(Folded(name), t);
  }
  void AddKey(std::string key, const ColumnTarget& t) {
    Add(key, t);
    keys.emplace(t, std::move(key));
  }

  template <class Fields>
  void AddMember(int member, const Fields& dimensions) {
    const MemberKindNames& names = NamesOf(member);
    const std::string prefix(names.prefix);
    auto addLabels = [&](std::string_view label, const ColumnTarget& t) {
      for (std::string_view p : names.labelPrefixes) {
        if (!p.empty()) Add(std::string(p) + std::string(label), t);
      }
    };
    for (std::size_t i = 0; i < std::size(dimensions); ++i) {
      const ColumnTarget t{Target::kDimension, i, member};
      AddKey(prefix + std::string(dimensions[i].key), t);
      addLabels(dimensions[i].label, t);
    }
    const ColumnTarget deflection{Target::kDeflection, 0, member};
    AddKey(prefix + std::string(kDeflectionKey), deflection);
    addLabels(kDeflectionLabel, deflection);
    for (std::size_t i = 0; i < kProfileColumnCount; ++i) {
      const ColumnTarget t{Target::kProfile, i, member};
      AddKey(prefix + std::string(ProfileOption(i)), t);
      addLabels(kProfileColumns[i].gridCaption, t);
    }
  }

  NameTable() {
    for (std::size_t i = 0; i < std::size(kTypeTextFields); ++i) {
      const ColumnTarget t{Target::kText, i, 0};
      AddKey(std::string(kTypeTextFields[i].key), t);
      for (std::string_view label : kTypeTextFields[i].labels) Add(label, t);
    }
    for (std::size_t i = 0; i < std::size(kDesignFields); ++i) {
      // The building's storeys are the project's, no type's own column.
      if (kDesignFields[i].use & kNotPerType) continue;
      const ColumnTarget t{Target::kDesign, i, 0};
      AddKey(std::string(kDesignFields[i].key), t);
      for (std::string_view label : kDesignFields[i].labels) Add(label, t);
    }
    const ColumnTarget count{Target::kCount, 0, 0};
    AddKey(std::string(kCountKey), count);
    for (std::string_view label : kCountLabels) Add(label, count);
    AddMember(1, kVerticalDimensions);
    AddMember(2, kHorizontalDimensions);
    const ColumnTarget elevation{Target::kElevation, 0, 0};
    AddKey(std::string(kElevationColumn), elevation);
    for (std::string_view label : kElevationLabels) Add(label, elevation);
  }
};

const NameTable& Names() {
  static const NameTable table;
  return table;
}

bool OneOf(std::string_view text, std::initializer_list<std::string_view> choices) {
  return std::find(choices.begin(), choices.end(), text) != choices.end();
}

std::string Choices(std::initializer_list<std::string_view> choices) {
  std::string out;
  for (std::string_view c : choices) {
    if (!out.empty()) out += "、";
    out += c;
  }
  return "应为" + out + "之一";
}

// A choice list of the parameter window; "" when the text is usable (the
// terrain may be written without its "类").
std::string ChoiceProblem(std::string_view key, std::string& text) {
  if (key == "terrain") {
    if (text.size() == 1 && text[0] >= 'a' && text[0] <= 'd') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'D') text += "类";
    const std::initializer_list<std::string_view> kTerrains = {"A类", "B类", "C类", "D类"};
    return OneOf(text, kTerrains) ? "" : Choices(kTerrains);
  }
  if (key == "glass") {
    const std::initializer_list<std::string_view> kGlass = {"单片玻璃", "中空玻璃", "夹层玻璃"};
    return OneOf(text, kGlass) ? "" : Choices(kGlass);
  }
  if (key == "outer-type" || key == "inner-type") {
    // 半钢化玻璃 is for 2012 and 55001: the row check refuses it by 2001.
    const std::initializer_list<std::string_view> kTypes = {"浮法玻璃", "半钢化玻璃", "钢化玻璃"};
    return OneOf(text, kTypes) ? "" : Choices(kTypes);
  }
  if (key == "edition") {
    const std::optional<calc::CodeEdition> edition = calc::EditionOf(text);
    if (!edition) return "应为2001、2012或55001";
    text = calc::EditionYear(*edition);
    return "";
  }
  if (key == "id") return IdProblem(text);
  return "";
}

// Whether a column holds a number the calculation reads (a comma in it is
// then a decimal comma or a group separator).
bool IsNumberColumn(const ColumnTarget& t) {
  switch (t.target) {
    case Target::kDimension:
      return true;
    case Target::kProfile:
      return t.index >= kFirstPropertyColumn;
    case Target::kDesign:
      return OneOf(kDesignFields[t.index].key, {"pressure", "shape", "height", "width", "glass-height",
                                                "outer-thickness", "inner-thickness", "return-period"});
    default:
      return false;
  }
}

// The schedule as the reading goes: the header's columns, and the problems.
// Why the calculation refuses a row's type, if it does: the message and
// the refused box, as the type's check names them.
struct RowRefusal {
  std::optional<std::string> refusal;
  std::string refusedField;
  const MemberKindNames* refusedMember = nullptr;
};

// Each type as the calculation would take it (its reports are not needed:
// nothing is rendered), on every core: the checks are pure functions.
std::vector<RowRefusal> CheckRows(const std::vector<WindowType>& types) {
  std::vector<RowRefusal> refusals(types.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < types.size();) {
      TypeCheck check = CheckWindowType(types[i], calc::ReportParts{.lines = false, .box = false});
      if (!check.refusal) continue;
      refusals[i] = {std::move(check.refusal), std::move(check.refusedField), check.refusedMember};
    }
  };
  // A small schedule is checked at once; a large one is shared out.
  const unsigned threads =
      types.size() < 256 ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, 64u);
  if (threads == 1) {
    work();
  } else {
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  }
  return refusals;
}

class ScheduleReader {
 public:
  ScheduleReader(const csv::CsvDocument& doc, const ScheduleLookups& lookups,
                 const ScheduleDefaults& defaults)
      : doc_(doc), lookups_(lookups), defaults_(defaults) {}

  ScheduleResult Read() {
    std::size_t headerRow = 0;
    while (headerRow < doc_.rows.size() && Blank(doc_.rows[headerRow])) ++headerRow;
    if (headerRow == doc_.rows.size()) {
      Problem(1, "", "文件中没有表头行");
      return Finish();
    }
    if (!ReadHeader(doc_.rows[headerRow], static_cast<int>(headerRow) + 1)) return Finish();
    // The rows whose cells read, then each as the calculation would take it.
    std::vector<WindowType> types;
    std::vector<int> rowNumbers;
    types.reserve(doc_.rows.size() - headerRow);
    rowNumbers.reserve(doc_.rows.size() - headerRow);
    for (std::size_t r = headerRow + 1; r < doc_.rows.size() && result_.databaseError.empty(); ++r) {
      if (Blank(doc_.rows[r])) continue;
      const int rowNumber = static_cast<int>(r) + 1;
      std::optional<WindowType> type = ReadRow(doc_.rows[r], rowNumber);
      if (!type) continue;
      types.push_back(std::move(*type));
      rowNumbers.push_back(rowNumber);
    }
    const std::vector<RowRefusal> refusals = CheckRows(types);
    std::unordered_map<std::string, int> rowOfId;
    rowOfId.reserve(types.size());
    std::size_t kept = 0;  // the types taken stay in place, moved up over those left out
    for (std::size_t i = 0; i < types.size(); ++i) {
      const int rowNumber = rowNumbers[i];
      if (refusals[i].refusal) {
        Problem(rowNumber, RefusedColumn(refusals[i]), *refusals[i].refusal);
        continue;
      }
      const auto [it, fresh] = rowOfId.emplace(types[i].id, rowNumber);
      if (!fresh) {
        Problem(rowNumber, HeaderOf(TextTarget("id")),
                "编号“" + types[i].id + "”与第" + std::to_string(it->second) + "行重复");
        continue;
      }
      if (kept != i) types[kept] = std::move(types[i]);
      ++kept;
    }
    types.resize(kept);
    result_.types = std::move(types);
    // In row order, as a row's cells and then its check found them.
    std::stable_sort(result_.problems.begin(), result_.problems.end(),
                     [](const ScheduleProblem& a, const ScheduleProblem& b) { return a.row < b.row; });
    if (result_.types.empty() && result_.problems.empty() && result_.databaseError.empty()) {
      Problem(static_cast<int>(headerRow) + 1, "", "表头下没有窗型");
    }
    return Finish();
  }

 private:
  static bool Blank(const std::vector<std::string>& row) {
    return std::all_of(row.begin(), row.end(), [](const std::string& f) { return f.empty(); });
  }

  void Problem(int row, std::string column, std::string reason) {
    result_.problems.push_back({row, std::move(column), std::move(reason)});
  }

  ScheduleResult Finish() {
    if (!result_.problems.empty() || !result_.databaseError.empty()) result_.types.clear();
    return std::move(result_);
  }

  bool ReadHeader(const std::vector<std::string>& header, int row) {
    const NameTable& names = Names();
    std::set<ColumnTarget> seen;
    bool ok = true;
    for (const std::string& name : header) {
      const auto it = names.targets.find(Folded(name));
      if (name.empty() || it == names.targets.end()) {
        Problem(row, name, name.empty() ? "表头有空的列名" : "无法识别的列名");
        ok = false;
        continue;
      }
      if (!seen.insert(it->second).second) {
        Problem(row, name, "与前面的列重复");
        ok = false;
      }
      columns_.push_back(it->second);
      headers_.emplace(it->second, name);
    }
    if (ok && !seen.count(TextTarget("id"))) {
      Problem(row, "", "表头缺少“id”(编号)列");
      ok = false;
    }
    return ok;
  }

  // The header the file gave the column, or its key when it has none.
  std::string HeaderOf(const ColumnTarget& t) const {
    if (auto it = headers_.find(t); it != headers_.end()) return it->second;
    return Names().keys.at(t);
  }

  std::optional<WindowType> ReadRow(const std::vector<std::string>& cells, int row) {
    const std::size_t problemsBefore = result_.problems.size();
    WindowType type;
    type.design.edition = defaults_.edition;
    type.design.storeys = defaults_.storeys;
    std::optional<calc::VerticalDesign> vertical;
    std::optional<calc::HorizontalDesign> horizontal;
    std::array<std::array<bool, kProfileColumnCount>, 3> given{};
    std::optional<ColumnTarget> only2012Column;   // a 2012 box given in this row
    std::optional<ColumnTarget> only55001Column;  // a box of GB 55001-2021 given in this row
    for (std::size_t c = 0; c < cells.size(); ++c) {
      std::string text = cells[c];
      if (c >= columns_.size()) {
        if (!text.empty()) Problem(row, "", "第" + std::to_string(c + 1) + "列没有表头");
        continue;
      }
      const ColumnTarget& t = columns_[c];
      if (text.empty()) continue;
      if (doc_.delimiter == ';' && IsNumberColumn(t) && CommaIsAmbiguous(text)) {
        Problem(row, HeaderOf(t), "“" + text + "”不能确定逗号是小数点还是千位分隔符,请去掉千位分隔符或改用小数点");
        continue;
      }
      switch (t.target) {
        case Target::kText: {
          const TypeTextField& f = kTypeTextFields[t.index];
          if (std::string problem = ChoiceProblem(f.key, text); !problem.empty()) {
            Problem(row, HeaderOf(t), "“" + cells[c] + "”" + problem);
          }
          type.*f.member = text;
          break;
        }
        case Target::kDesign: {
          const DesignField& f = kDesignFields[t.index];
          if (f.key == "return-period" || f.key == "inner-type" || f.key == "internal") only2012Column = t;
          if (f.use & kOnly55001) only55001Column = t;
          if (f.kind == FieldKind::kText) {
            if (std::string problem = ChoiceProblem(f.key, text); !problem.empty()) {
              Problem(row, HeaderOf(t), "“" + cells[c] + "”" + problem);
            }
            *f.text(type.design) = text;
          } else if (OneOf(text, {"1", "是"})) {
            *f.flag(type.design) = true;
          } else if (OneOf(text, {"0", "否"})) {
            *f.flag(type.design) = false;
          } else {
            Problem(row, HeaderOf(t), "“" + text + "”应为0或1");
          }
          break;
        }
        case Target::kCount:
          text = NarrowNumberText(text);
          if (text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
            Problem(row, HeaderOf(t), "“" + text + "”应为不小于0的整数");
          } else {
            type.count = std::stoi(text);
          }
          break;
        case Target::kDimension:
          if (t.member == 1) {
            if (!vertical) vertical.emplace();
            vertical->dims.*kVerticalDimensions[t.index].member = text;
          } else {
            if (!horizontal) horizontal.emplace();
            horizontal->dims.*kHorizontalDimensions[t.index].member = text;
          }
          break;
        case Target::kDeflection:
          if (t.member == 1) {
            if (!vertical) vertical.emplace();
            vertical->limit = text;
          } else {
            if (!horizontal) horizontal.emplace();
            horizontal->limit = text;
          }
          break;
        case Target::kElevation: {
          Result<calc::Elevation> e = calc::ReadElevationText(text);
          if (!e) {
            Problem(row, HeaderOf(t), e.error);
          } else {
            type.elevation = std::move(*e.value);
          }
          break;
        }
        case Target::kProfile:
          given[static_cast<std::size_t>(t.member)][t.index] = true;
          if (t.member == 1) {
            if (!vertical) vertical.emplace();
            vertical->profile[t.index] = text;
          } else {
            if (!horizontal) horizontal.emplace();
            horizontal->profile[t.index] = text;
          }
          break;
      }
    }
    if (type.id.empty()) Problem(row, HeaderOf(TextTarget("id")), "编号不能为空");
    // The 2001 edition has no return period, internal pressure or inner
    // pane type: a value given for it would be silently left out of the
    // calculation (norquill-calc refuses these options without 2012).
    if (only2012Column && type.design.edition == calc::EditionYear(calc::CodeEdition::Gb2001)) {
      Problem(row, HeaderOf(*only2012Column), "“" + HeaderOf(*only2012Column) + "”只用于2012版规范,2001版不适用");
    }
    if (only55001Column && type.design.edition != calc::EditionYear(calc::CodeEdition::Gb55001)) {
      Problem(row, HeaderOf(*only55001Column),
              "“" + HeaderOf(*only55001Column) + "”只用于GB 55001-2021,本行的规范版本为" + type.design.edition);
    }

    // The pressure of the named region, as the parameter window fills it in.
    calc::WindInputs& wind = type.design.wind;
    if (wind.pressure.empty() && !wind.region.empty() && lookups_.regionPressure) {
      auto pressure = lookups_.regionPressure(wind.region);
      if (!pressure) {
        result_.databaseError = pressure.error;
        return std::nullopt;
      }
      if (*pressure.value) {
        wind.pressure = **pressure.value;
      } else {
        Problem(row, HeaderOf(TextTarget("region")), "数据库中没有地区“" + wind.region + "”");
      }
    }
    if (vertical && !TakeProfile(vertical->profile, given[1], 1, row)) return std::nullopt;
    if (horizontal && !TakeProfile(horizontal->profile, given[2], 2, row)) return std::nullopt;
    type.design.vertical = std::move(vertical);
    type.design.horizontal = std::move(horizontal);
    if (result_.problems.size() != problemsBefore) return std::nullopt;
    return type;
  }

  // A profile named by its record number, or by category, series and code
  // alone, comes from the database; otherwise the cells stand as given.
  // false when a lookup failed (the import stops).
  bool TakeProfile(SectionProfile& cells, const std::array<bool, kProfileColumnCount>& given, int member,
                   int row) {
    const bool byId = given[0];
    const bool anyValue = std::any_of(given.begin() + kFirstPropertyColumn, given.begin() + kEndPropertyColumn,
                                      [](bool g) { return g; });
    const bool byCode = !byId && !anyValue && given[1] && given[2] && given[3];
    // A material given beside a category, series and code is the row's own.
    const std::size_t material = static_cast<std::size_t>(ProfileColumn::Material);
    const std::optional<std::string> givenMaterial =
        given[material] ? std::optional<std::string>(cells[material]) : std::nullopt;
    if (byId && std::any_of(given.begin() + 1, given.end(), [](bool g) { return g; })) {
      Problem(row, HeaderOf({Target::kProfile, 0, member}), "填写了型材序号时,型材的其他各列须留空");
      return true;
    }
    if (!byId && !byCode) return true;
    db::Result<std::optional<SectionProfile>> found;
    if (byId && lookups_.profileById) found = lookups_.profileById(cells[0]);
    if (byCode && lookups_.profileByCode) found = lookups_.profileByCode(cells[1], cells[2], cells[3]);
    if (!found) {
      result_.databaseError = found.error.empty() ? "无法读取型材数据库" : found.error;
      return false;
    }
    if (!*found.value) {
      Problem(row, HeaderOf({Target::kProfile, byId ? 0u : 3u, member}),
              byId ? "数据库中没有序号为" + cells[0] + "的型材"
                   : "数据库中没有型材“" + cells[1] + " " + cells[2] + " " + cells[3] + "”");
      return true;
    }
    cells = **found.value;
    if (byCode && givenMaterial) cells[material] = *givenMaterial;
    return true;
  }

  // The column of the box a calculation refused.
  std::string RefusedColumn(const RowRefusal& check) const {
    const std::string& field = check.refusedField;
    const int member = check.refusedMember == &kVerticalNames     ? 1
                       : check.refusedMember == &kHorizontalNames ? 2
                                                                  : 0;
    if (member == 0) {
      for (std::size_t i = 0; i < std::size(kTypeTextFields); ++i) {
        if (kTypeTextFields[i].labels[0] == field) return HeaderOf({Target::kText, i, 0});
      }
      for (std::size_t i = 0; i < std::size(kDesignFields); ++i) {
        // The storeys are no column: the refusal names the project's box.
        if (kDesignFields[i].use & kNotPerType) continue;
        if (kDesignFields[i].labels[0] == field) return HeaderOf({Target::kDesign, i, 0});
      }
      if (field == calc::kElevationField) return HeaderOf({Target::kElevation, 0, 0});
      return field;
    }
    // The checks name the two Hsk boxes with their kind ("竖向Hsk") and a
    // profile cell by the grid's header.
    const std::string_view kind = NamesOf(member).labelPrefixes[0];
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string_view label =
          member == 1 ? kVerticalDimensions[i].label : kHorizontalDimensions[i].label;
      if (label == field || std::string(kind) + std::string(label) == field) {
        return HeaderOf({Target::kDimension, i, member});
      }
    }
    for (std::size_t i = 0; i < kProfileColumnCount; ++i) {
      if (kProfileColumns[i].gridCaption == field) return HeaderOf({Target::kProfile, i, member});
    }
    return std::string(NamesOf(member).prefix) + field;
  }

  const csv::CsvDocument& doc_;
  const ScheduleLookups& lookups_;
  const ScheduleDefaults& defaults_;
  std::vector<ColumnTarget> columns_;
  std::map<ColumnTarget, std::string> headers_;
  ScheduleResult result_;
};

}  // namespace

std::string ScheduleProblem::Text() const {
  std::string out = "第" + std::to_string(row) + "行";
  if (!column.empty()) out += "“" + column + "”";
  return out + ": " + reason;
}

ScheduleLookups DatabaseLookups() {
  ScheduleLookups l;
  l.profileById = [](std::string_view id) { return db::ProfileById(id); };
  l.profileByCode = [](std::string_view category, std::string_view series, std::string_view code) {
    return db::FindProfile(category, series, code);
  };
  l.regionPressure = [](std::string_view region) { return db::RegionPressure(region); };
  return l;
}

ScheduleResult ReadSchedule(const csv::CsvDocument& schedule, const ScheduleLookups& lookups,
                            const ScheduleDefaults& defaults) {
  return ScheduleReader(schedule, lookups, defaults).Read();
}

int MergeTypes(Project& project, std::vector<WindowType> types) {
  // The project's ids, each at its first type (as FindType finds it), and
  // the new types' as they are added: one look-up per type.
  std::unordered_map<std::string, std::size_t> index;
  index.reserve(project.types.size() + types.size());
  for (std::size_t i = 0; i < project.types.size(); ++i) index.emplace(project.types[i].id, i);
  // Into an empty project, types of ids each given once come as they are.
  if (project.types.empty()) {
    for (std::size_t i = 0; i < types.size() && index.size() == i; ++i) index.emplace(types[i].id, i);
    if (index.size() == types.size()) {
      project.types = std::move(types);
      ShareStoreys(project);
      return 0;
    }
    index.clear();
  }
  project.types.reserve(project.types.size() + types.size());
  int replaced = 0;
  for (WindowType& type : types) {
    const auto found = index.find(type.id);
    if (found == index.end()) {
      index.emplace(type.id, project.types.size());
      project.types.push_back(std::move(type));
      continue;
    }
    const std::size_t at = found->second;
    WindowType& old = project.types[static_cast<std::size_t>(at)];
    type.unknown = std::move(old.unknown);
    // The last check stays where the inputs are the same (its stamp says
    // whether they are; project/type_result.h).
    if (!type.result) type.result = std::move(old.result);
    old = std::move(type);
    ++replaced;
  }
  ShareStoreys(project);
  return replaced;
}

}  // namespace nq::project
