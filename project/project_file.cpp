#include "project/project_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <unordered_map>
#include <nlohmann/json.hpp>
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "core/file_read.h"
#include "core/file_replacement.h"
#include "core/json_structure.h"
#include "core/report_writer.h"
#include "core/utf8.h"
#include "project/type_fields.h"
#include "project/type_result.h"

namespace nq::project {

namespace {

using Json = nlohmann::ordered_json;

// Where a value is in the file, in words: "第3个窗型的竖向杆件".
struct Place {
  std::string words;
  Place Sub(std::string_view more) const { return {words + std::string(more)}; }
};

void Keep(UnknownKeys& unknown, const std::string& key, const Json& value) {
  unknown.emplace_back(key, value.dump());
}

// A kept result as the file holds it; nullopt for one that is damaged or
// of another kind (it is then not shown, and not written back).
std::optional<PartVerdict> ReadVerdict(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  PartVerdict v;
  bool okSeen = false, ratioSeen = false;
  for (const auto& [key, item] : value.items()) {
    if (key == "item" && item.is_string()) {
      v.item = item.get<std::string>();
    } else if (key == "ok" && item.is_boolean()) {
      v.ok = item.get<bool>();
      okSeen = true;
    } else if (key == "ratio" && item.is_number() && std::isfinite(item.get<double>()) && item.get<double>() >= 0) {
      v.ratio = item.get<double>();
      ratioSeen = true;
    } else if (key == "safetyGlass" && item.is_boolean()) {
      v.safetyGlassFails = item.get<bool>();
    } else {
      return std::nullopt;
    }
  }
  if (!okSeen || !ratioSeen) return std::nullopt;
  return v;
}

std::optional<TypeResult> ReadResult(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  TypeResult r;
  for (const auto& [key, item] : value.items()) {
    if (key == kResultStampKey && item.is_string()) {
      r.stamp = item.get<std::string>();
    } else if (key == "edition" && item.is_string()) {
      r.edition = item.get<std::string>();
    } else if (key == "refusal" && item.is_string()) {
      r.refusal = item.get<std::string>();
    } else if (key == "wk" && item.is_string()) {
      r.wk = item.get<std::string>();
    } else if (key == "glass" || key == "vertical" || key == "horizontal") {
      std::optional<PartVerdict> v = ReadVerdict(item);
      if (!v) return std::nullopt;
      (key == "glass" ? r.glass : key == "vertical" ? r.vertical : r.horizontal) = std::move(*v);
    } else {
      return std::nullopt;
    }
  }
  // A stamp of another form cannot be of these inputs.
  if (r.stamp.size() != 32 || r.stamp.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
  // A computed result has its glass verdict; a refused one only its reason.
  if (r.refusal ? (r.glass || r.vertical || r.horizontal) : !r.glass) return std::nullopt;
  return r;
}

Json VerdictObject(const PartVerdict& v) {
  Json object = Json::object();
  if (!v.item.empty()) object["item"] = v.item;
  object["ok"] = v.ok;
  object["ratio"] = v.ratio;
  if (v.safetyGlassFails) object["safetyGlass"] = true;
  return object;
}

Json ResultObject(const TypeResult& r) {
  Json object = Json::object();
  object[kResultStampKey] = r.stamp;
  object["edition"] = r.edition;
  if (r.refusal) object["refusal"] = *r.refusal;
  if (!r.refusal) object["wk"] = r.wk;
  for (const auto& [key, v] : {std::pair{"glass", &r.glass}, std::pair{"vertical", &r.vertical},
                               std::pair{"horizontal", &r.horizontal}}) {
    if (*v) object[key] = VerdictObject(**v);
  }
  return object;
}

// Reads a project object; a damaged file leaves its reason in `damage`.
struct ProjectReader {
  // The first damage found: a value of the wrong kind, with the place it was
  // found at. The reading goes on over the values it could take (so that it
  // needs no way out of every nesting) and the file is then refused.
  std::string damage;

  void Damaged(std::string message) {
    if (damage.empty()) damage = std::move(message);
  }

  void Fail(const Place& place, std::string_view key, std::string_view wanted) {
    Damaged(place.words + "的“" + std::string(key) + "”" + std::string(wanted));
  }

  const Json& ObjectAt(const Json& value, const Place& place) {
    static const Json kNoObject = Json::object();
    if (!value.is_object()) {
      Damaged(place.words + "应为一个对象({…})");
      return kNoObject;
    }
    return value;
  }

  // A text input: a string as it stands, a number as its JSON text (a hand
  // edited file may write 650 for "650"), null as empty.
  std::string TextOf(const Json& value, const Place& place, std::string_view key) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return value.dump();
    if (value.is_null()) return "";
    Fail(place, key, "应为文字");
    return "";
  }

  bool FlagOf(const Json& value, const Place& place, std::string_view key) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer() && (value.get<long long>() == 0 || value.get<long long>() == 1)) {
      return value.get<long long>() == 1;
    }
    Fail(place, key, "应为 true 或 false");
    return false;
  }

  int CountOf(const Json& value, const Place& place, std::string_view key) {
    if (value.is_number_unsigned() &&
        value.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
      return static_cast<int>(value.get<unsigned long long>());
    }
    if (value.is_number_integer() && value.get<long long>() >= 0 &&
        value.get<long long>() <= std::numeric_limits<int>::max()) {
      return static_cast<int>(value.get<long long>());
    }
    Fail(place, key, "应为不小于0的整数");
    return 0;
  }

  SectionProfile ReadProfileObject(const Json& value, const Place& place, UnknownKeys& unknown) {
    const Json& object = ObjectAt(value, place);
    SectionProfile cells;
    for (const auto& [key, item] : object.items()) {
      bool known = false;
      for (std::size_t i = 0; i < kProfileColumnCount; ++i) {
        if (key == kProfileColumns[i].dbColumn) {
          cells[i] = TextOf(item, place, key);
          known = true;
          break;
        }
      }
      if (!known) Keep(unknown, key, item);
    }
    // A copy of an earlier version has no material: it takes what its
    // category names beyond doubt, as the database's profiles did when the
    // column was added, so that it still matches the database's row.
    if (!object.contains(std::string(Column(ProfileColumn::Material).dbColumn))) {
      cells.material = std::string(MaterialOfCategory(cells.category));
    }
    return cells;
  }

  template <class Dimensions, std::size_t N>
  calc::MemberDesign<Dimensions> ReadMember(const Json& value, const Place& place,
                                            const DimensionField<Dimensions> (&fields)[N],
                                            MemberUnknownKeys& unknown) {
    const Json& object = ObjectAt(value, place);
    calc::MemberDesign<Dimensions> check;
    for (const auto& [key, item] : object.items()) {
      bool known = false;
      for (const auto& f : fields) {
        if (key == f.key) {
          check.dims.*f.member = TextOf(item, place, key);
          known = true;
          break;
        }
      }
      if (known) continue;
      if (key == kDeflectionKey) {
        check.limit = TextOf(item, place, key);
      } else if (key == "profile") {
        check.profile = ReadProfileObject(item, place.Sub("的型材"), unknown.profile);
      } else {
        Keep(unknown.member, key, item);
      }
    }
    return check;
  }

  WindowType ReadType(const Json& value, const Place& place) {
    const Json& object = ObjectAt(value, place);
    WindowType type;
    for (const auto& [key, item] : object.items()) {
      bool known = false;
      for (const TypeTextField& f : kTypeTextFields) {
        if (key == f.key) {
          type.*f.member = TextOf(item, place, key);
          known = true;
          break;
        }
      }
      if (known) continue;
      if (const DesignField* f = FindDesignField(key); f && !(f->use & kNotPerType)) {
        if (f->kind == FieldKind::kText) {
          *f->text(type.design) = TextOf(item, place, key);
        } else {
          *f->flag(type.design) = FlagOf(item, place, key);
        }
      } else if (key == kCountKey) {
        type.count = CountOf(item, place, key);
      } else if (key == kVerticalNames.key) {
        if (!item.is_null()) {
          type.design.vertical =
              ReadMember(item, place.Sub("的竖向杆件"), kVerticalDimensions, type.verticalUnknown);
        }
      } else if (key == kHorizontalNames.key) {
        if (!item.is_null()) {
          type.design.horizontal =
              ReadMember(item, place.Sub("的横向杆件"), kHorizontalDimensions, type.horizontalUnknown);
        }
      } else if (key == kElevationKey) {
        if (!item.is_null()) {
          Result<calc::Elevation> e = calc::ReadElevationJson(item.dump());
          if (!e) {
            Damaged(place.words + "的“elevation”:" + e.error);
          } else {
            type.elevation = std::move(*e.value);
          }
        }
      } else if (key == kResultKey) {
        // Never trusted beyond what it says of itself: a result that is
        // damaged or of another kind is left out (the type reads 未校核).
        type.result = ReadResult(item);
      } else {
        Keep(type.unknown, key, item);
      }
    }
    return type;
  }

  Project ReadProjectObject(const Json& root) {
    if (!root.is_object()) {
      Damaged("文件内容不是一个项目(应为 JSON 对象)");
      return {};
    }
    const auto format = root.find("format");
    if (format == root.end() || !format->is_string() || format->get<std::string>() != kFileFormat) {
      Damaged("文件不是 Norquill 项目文件(缺少“format”: \"" + std::string(kFileFormat) + "\")");
      return {};
    }
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || version->get<long long>() < 1) {
      Damaged("文件的“version”应为不小于1的整数");
      return {};
    }
    if (version->get<long long>() > kFileVersion) {
      Damaged("文件由较新版本的程序保存(文件格式版本 " + std::to_string(version->get<long long>()) +
              "),本程序只能打开版本 " + std::to_string(kFileVersion) + " 的项目文件,请升级程序后再打开");
      return {};
    }

    Project project;
    project.edition.clear();
    for (const auto& [key, item] : root.items()) {
      if (key == "format" || key == "version") continue;
      if (key == "project") {
        const Place place{"工程信息"};
        for (const auto& [infoKey, infoItem] : ObjectAt(item, place).items()) {
          bool known = false;
          for (const exportdoc::ProjectField& f : exportdoc::ProjectFields()) {
            if (infoKey == f.key) {
              project.info.*f.member = TextOf(infoItem, place, infoKey);
              known = true;
              break;
            }
          }
          if (known) continue;
          if (infoKey == exportdoc::kStoreysKey) {
            project.info.storeys = TextOf(infoItem, place, infoKey);
          } else if (infoKey == kProjectEditionKey) {
            project.edition = TextOf(infoItem, place, infoKey);
            if (!calc::EditionOf(project.edition)) Fail(place, infoKey, "应为2001、2012或55001");
          } else {
            Keep(project.infoUnknown, infoKey, infoItem);
          }
        }
      } else if (key == "types") {
        if (!item.is_array()) {
          Damaged("文件的“types”应为窗型的列表([…])");
          continue;
        }
        project.types.reserve(item.size());
        for (std::size_t i = 0; i < item.size(); ++i) {
          project.types.push_back(ReadType(item[i], {"第" + std::to_string(i + 1) + "个窗型"}));
        }
      } else {
        Keep(project.unknown, key, item);
      }
    }
    // A file without a default edition was saved before projects had one:
    // its types without an edition were of 2001 then.
    if (project.edition.empty()) project.edition = calc::EditionYear(calc::CodeEdition::Gb2001);
    for (WindowType& type : project.types) {
      if (type.design.edition.empty()) type.design.edition = project.edition;
    }
    ShareStoreys(project);
    // A result kept of other inputs (a type changed by another program)
    // is not this type's.
    DropStaleResults(project);
    return project;
  }
};

// The quick reading of a project file: one pass over the text that fills
// the project in place, without a document of the whole file. It takes
// only what it can read exactly as the reading through the document
// (ProjectReader above) reads it: on anything else (a syntax error, a key
// given twice, a deep nesting, a value of an unexpected kind, a number
// where a text goes, an escape \u, a byte-order mark) it gives up and the
// file is read through the document, which names the fault. A value this
// program does not know, and an elevation, is read by the JSON library
// from its own text, so that it is kept exactly as the document keeps it.
class QuickReader {
 public:
  explicit QuickReader(std::string_view text) : text_(text), p_(text.data()), end_(text.data() + text.size()) {}

  std::optional<Project> Read() {
    Project project;
    project.edition.clear();
    if (!Root(project)) return std::nullopt;
    if (project.edition.empty()) project.edition = calc::EditionYear(calc::CodeEdition::Gb2001);
    for (WindowType& type : project.types) {
      if (type.design.edition.empty()) type.design.edition = project.edition;
    }
    ShareStoreys(project);
    // A result kept of other inputs (a type changed by another program)
    // is not this type's.
    DropStaleResults(project);
    return project;
  }

 private:
  // The keys of an object seen so far: the known ones by their slot, any
  // other one by its text (a key given twice makes the reading give up).
  class Keys {
   public:
    bool First(int slot) {
      if (slot >= 64) return false;
      const std::uint64_t bit = std::uint64_t{1} << slot;
      if (known_ & bit) return false;
      known_ |= bit;
      return true;
    }
    bool First(const std::string& key) {
      if (std::find(other_.begin(), other_.end(), key) != other_.end()) return false;
      other_.push_back(key);
      return true;
    }
    bool Seen(int slot) const { return slot < 64 && (known_ >> slot) & 1; }

   private:
    std::uint64_t known_ = 0;
    std::vector<std::string> other_;
  };

  void Blanks() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool Take(char c) {
    Blanks();
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  bool Word(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  // A string (after blanks), decoded.
  bool String(std::string& out) {
    out.clear();
    if (!Take('"')) return false;
    for (;;) {
      const char* run = p_;
      while (p_ < end_) {
        const unsigned char c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20) break;
        if (c < 0x80) {
          ++p_;
          continue;
        }
        char32_t code = 0;
        const std::size_t n = DecodeUtf8(text_, static_cast<std::size_t>(p_ - text_.data()), &code);
        if (n == 0) return false;
        p_ += n;
      }
      out.append(run, static_cast<std::size_t>(p_ - run));
      if (p_ == end_ || static_cast<unsigned char>(*p_) < 0x20) return false;
      if (*p_++ == '"') return true;
      if (p_ == end_) return false;
      switch (*p_++) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: return false;  // \u and anything else: through the document
      }
    }
  }

  // A number's text by the JSON grammar.
  bool Number() {
    if (p_ < end_ && *p_ == '-') ++p_;
    auto digits = [&] {
      const char* from = p_;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      return p_ > from;
    };
    if (p_ < end_ && *p_ == '0') {
      ++p_;
    } else if (!digits()) {
      return false;
    }
    if (p_ < end_ && *p_ == '.') {
      ++p_;
      if (!digits()) return false;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digits()) return false;
    }
    return true;
  }

  // Any value, checked as the structure check checks it (keys given once,
  // containers nested at most kMaxJsonDepth deep); depth: the containers
  // it is in.
  bool Value(int depth) {
    Blanks();
    if (p_ == end_) return false;
    std::string scratch;
    switch (*p_) {
      case '"':
        return String(scratch);
      case '{': {
        if (depth >= kMaxJsonDepth) return false;
        ++p_;
        Keys keys;
        if (Take('}')) return true;
        do {
          if (!String(scratch) || !keys.First(scratch) || !Take(':') || !Value(depth + 1)) return false;
        } while (Take(','));
        return Take('}');
      }
      case '[': {
        if (depth >= kMaxJsonDepth) return false;
        ++p_;
        if (Take(']')) return true;
        do {
          if (!Value(depth + 1)) return false;
        } while (Take(','));
        return Take(']');
      }
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      default:
        return Number();
    }
  }

  // Any value, as the JSON text the document would give it.
  bool Dumped(int depth, std::string& text) {
    Blanks();
    const char* from = p_;
    if (!Value(depth)) return false;
    try {
      text = Json::parse(from, p_).dump();
    } catch (const Json::exception&) {
      return false;
    }
    return true;
  }
  bool Kept(int depth, const std::string& key, UnknownKeys& unknown) {
    std::string text;
    if (!Dumped(depth, text)) return false;
    unknown.emplace_back(key, std::move(text));
    return true;
  }

  // A text input: a string, or null as empty (a number goes through the
  // document, which writes its JSON text).
  bool Text(std::string& out) {
    Blanks();
    if (p_ < end_ && *p_ == 'n') {
      out.clear();
      return Word("null");
    }
    return String(out);
  }
  bool Flag(bool& out) {
    Blanks();
    if (Word("true")) {
      out = true;
    } else if (Word("false")) {
      out = false;
    } else if (Word("1")) {
      out = true;
    } else if (Word("0")) {
      out = false;
    } else {
      return false;
    }
    return p_ == end_ || (!(*p_ >= '0' && *p_ <= '9') && *p_ != '.' && *p_ != 'e' && *p_ != 'E');
  }
  // A whole number from 0 to the largest int, written plainly.
  bool Whole(long long& out, long long most) {
    Blanks();
    const char* from = p_;
    if (!Number()) return false;
    const std::string_view text(from, static_cast<std::size_t>(p_ - from));
    if (text.size() > 10 || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    out = std::stoll(std::string(text));
    return out <= most;
  }

  // The members of an object (after blanks: its "{"): key(key) reads the
  // value of each.
  template <class OnKey>
  bool Members(OnKey key) {
    if (!Take('{')) return false;
    if (Take('}')) return true;
    std::string name;
    do {
      if (!String(name) || !Take(':') || !key(name)) return false;
    } while (Take(','));
    return Take('}');
  }

  // The slot of a key in a table of names, or -1.
  template <class Table, class Name>
  static int SlotIn(const Table& table, const std::string& key, Name name) {
    int i = 0;
    for (const auto& entry : table) {
      if (name(entry) == key) return i;
      ++i;
    }
    return -1;
  }

  bool Profile(SectionProfile& cells, UnknownKeys& unknown) {
    Keys keys;
    const bool read = Members([&](const std::string& key) {
      const int slot = SlotIn(kProfileColumns, key, [](const ProfileColumnSpec& c) { return c.dbColumn; });
      if (slot < 0) return keys.First(key) && Kept(5, key, unknown);
      return keys.First(slot) && Text(cells[static_cast<std::size_t>(slot)]);
    });
    if (!read) return false;
    if (!keys.Seen(static_cast<int>(ProfileColumn::Material))) {
      cells.material = std::string(MaterialOfCategory(cells.category));
    }
    return true;
  }

  template <class Dimensions, std::size_t N>
  bool Member(std::optional<calc::MemberDesign<Dimensions>>& out, const DimensionField<Dimensions> (&fields)[N],
              MemberUnknownKeys& unknown) {
    Blanks();
    if (p_ < end_ && *p_ == 'n') return Word("null");
    calc::MemberDesign<Dimensions>& check = out.emplace();
    Keys keys;
    constexpr int kLimit = static_cast<int>(N), kProfile = kLimit + 1;
    return Members([&](const std::string& key) {
      int slot = SlotIn(fields, key, [](const DimensionField<Dimensions>& f) { return f.key; });
      if (slot < 0 && key == kDeflectionKey) slot = kLimit;
      if (slot < 0 && key == "profile") slot = kProfile;
      if (slot < 0) return keys.First(key) && Kept(4, key, unknown.member);
      if (!keys.First(slot)) return false;
      if (slot == kLimit) return Text(check.limit);
      if (slot == kProfile) {
        Blanks();
        return Profile(check.profile, unknown.profile);
      }
      return Text(check.dims.*fields[slot].member);
    });
  }

  // The slots of a type's keys: its text fields, the design fields, then
  // count, vertical, horizontal and elevation.
  static constexpr int kDesignSlot = static_cast<int>(std::size(kTypeTextFields));
  static constexpr int kCountSlot = kDesignSlot + static_cast<int>(std::size(kDesignFields));
  static constexpr int kVerticalSlot = kCountSlot + 1;
  static constexpr int kHorizontalSlot = kCountSlot + 2;
  static constexpr int kElevationSlot = kCountSlot + 3;
  static constexpr int kResultSlot = kCountSlot + 4;
  static_assert(kResultSlot < 64);

  static int TypeSlot(const std::string& key) {
    static const std::unordered_map<std::string_view, int> slots = [] {
      std::unordered_map<std::string_view, int> m;
      int i = 0;
      for (const TypeTextField& f : kTypeTextFields) m.emplace(f.key, i++);
      for (const DesignField& f : kDesignFields) {
        if (!(f.use & kNotPerType)) m.emplace(f.key, kDesignSlot + static_cast<int>(&f - kDesignFields));
      }
      m.emplace(kCountKey, kCountSlot);
      m.emplace(kVerticalNames.key, kVerticalSlot);
      m.emplace(kHorizontalNames.key, kHorizontalSlot);
      m.emplace(kElevationKey, kElevationSlot);
      m.emplace(kResultKey, kResultSlot);
      return m;
    }();
    const auto found = slots.find(key);
    return found == slots.end() ? -1 : found->second;
  }

  bool Type(WindowType& type) {
    Blanks();
    Keys keys;
    return Members([&](const std::string& key) {
      const int slot = TypeSlot(key);
      if (slot < 0) return keys.First(key) && Kept(3, key, type.unknown);
      if (!keys.First(slot)) return false;
      if (slot < kDesignSlot) return Text(type.*kTypeTextFields[slot].member);
      if (slot < kCountSlot) {
        const DesignField& f = kDesignFields[slot - kDesignSlot];
        return f.kind == FieldKind::kText ? Text(*f.text(type.design)) : Flag(*f.flag(type.design));
      }
      if (slot == kCountSlot) {
        long long count = 0;
        if (!Whole(count, std::numeric_limits<int>::max())) return false;
        type.count = static_cast<int>(count);
        return true;
      }
      if (slot == kVerticalSlot) return Member(type.design.vertical, kVerticalDimensions, type.verticalUnknown);
      if (slot == kHorizontalSlot) {
        return Member(type.design.horizontal, kHorizontalDimensions, type.horizontalUnknown);
      }
      if (slot == kResultSlot) {
        // Taken as the document takes it: a result that is damaged or of
        // another kind is left out.
        Blanks();
        const char* from = p_;
        if (!Value(3)) return false;
        try {
          type.result = ReadResult(Json::parse(from, p_));
        } catch (const Json::exception&) {
          return false;
        }
        return true;
      }
      Blanks();
      if (p_ < end_ && *p_ == 'n') return Word("null");
      std::string text;
      if (!Dumped(3, text)) return false;
      Result<calc::Elevation> e = calc::ReadElevationJson(text);
      if (!e) return false;
      type.elevation = std::move(*e.value);
      return true;
    });
  }

  bool Info(Project& project) {
    Blanks();
    const std::vector<exportdoc::ProjectField>& fields = exportdoc::ProjectFields();
    const int storeys = static_cast<int>(fields.size()), edition = storeys + 1;
    Keys keys;
    return Members([&](const std::string& key) {
      int slot = SlotIn(fields, key, [](const exportdoc::ProjectField& f) { return std::string_view(f.key); });
      if (slot < 0 && key == exportdoc::kStoreysKey) slot = storeys;
      if (slot < 0 && key == kProjectEditionKey) slot = edition;
      if (slot < 0) return keys.First(key) && Kept(2, key, project.infoUnknown);
      if (!keys.First(slot)) return false;
      if (slot == storeys) return Text(project.info.storeys);
      if (slot == edition) return Text(project.edition) && calc::EditionOf(project.edition).has_value();
      return Text(project.info.*fields[static_cast<std::size_t>(slot)].member);
    });
  }

  bool Types(Project& project) {
    if (!Take('[')) return false;
    if (Take(']')) return true;
    do {
      if (!Type(project.types.emplace_back())) return false;
    } while (Take(','));
    return Take(']');
  }

  bool Root(Project& project) {
    enum { kFormat, kVersion, kInfo, kTypes };
    Keys keys;
    std::string format;
    long long version = 0;
    Blanks();
    const bool read = Members([&](const std::string& key) {
      const int slot = key == "format" ? kFormat : key == "version" ? kVersion : key == "project" ? kInfo
                       : key == "types" ? kTypes : -1;
      if (slot < 0) return keys.First(key) && Kept(1, key, project.unknown);
      if (!keys.First(slot)) return false;
      switch (slot) {
        case kFormat: return String(format);
        case kVersion: return Whole(version, kFileVersion) && version >= 1;
        case kInfo: return Info(project);
        default: return Types(project);
      }
    });
    Blanks();
    return read && p_ == end_ && keys.Seen(kFormat) && format == kFileFormat && keys.Seen(kVersion);
  }

  std::string_view text_;
  const char* p_;
  const char* end_;
};

// The project's JSON text as the JSON library writes a document with an
// indent of two (ProjectText once built one), written straight into one
// string: the same keys in the same order, strings escaped alike, and a
// key kept from the file (or an elevation) as the library writes it.
class TextWriter {
 public:
  explicit TextWriter(std::string& out) : out_(out) {}

  // A string as the library writes it (invalid UTF-8 as U+FFFD): plain
  // text as it stands, anything else through the library.
  void String(std::string_view s) {
    if (Plain(s)) {
      out_ += '"';
      out_ += s;
      out_ += '"';
    } else {
      out_ += Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
  }

  // A value given as JSON text, written at the indent of level.
  void Dumped(const Json& value, int level) {
    const std::string text = value.dump(2, ' ', false, Json::error_handler_t::replace);
    for (const char c : text) {
      out_ += c;
      // A line break only ever comes between values (one in a string is
      // written \n).
      if (c == '\n') out_.append(static_cast<std::size_t>(2 * level), ' ');
    }
  }

  std::string& out_;

 private:
  // Printable ASCII without '"' and '\\', and well-formed UTF-8.
  static bool Plain(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
      const unsigned char c = static_cast<unsigned char>(s[i]);
      if (c < 0x80) {
        if (c < 0x20 || c == '"' || c == '\\') return false;
        ++i;
        continue;
      }
      char32_t code = 0;
      const std::size_t n = DecodeUtf8(s, i, &code);
      if (n == 0) return false;
      i += n;
    }
    return true;
  }
};

// One object of the text at an indent level: its members one by one.
class ObjectWriter {
 public:
  ObjectWriter(TextWriter& w, int level) : w_(w), level_(level) {}

  // The member's key; its value comes next.
  void Key(std::string_view key) {
    w_.out_ += keys_.empty() ? "{\n" : ",\n";
    keys_.emplace_back(key);
    w_.out_.append(static_cast<std::size_t>(2 * (level_ + 1)), ' ');
    w_.String(key);
    w_.out_ += ": ";
  }
  void Text(std::string_view key, std::string_view value) {
    Key(key);
    w_.String(value);
  }
  void Number(std::string_view key, long long value) {
    Key(key);
    w_.out_ += std::to_string(value);
  }
  void Flag(std::string_view key, bool value) {
    Key(key);
    w_.out_ += value ? "true" : "false";
  }
  void Value(std::string_view key, const Json& value) {
    Key(key);
    w_.Dumped(value, level_ + 1);
  }
  // The keys kept from the file, but none the object has already.
  void Unknown(const UnknownKeys& unknown) {
    for (const auto& [key, text] : unknown) {
      if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) continue;
      Value(key, Json::parse(text));
    }
  }
  void End() {
    if (keys_.empty()) {
      w_.out_ += "{}";
      return;
    }
    w_.out_ += '\n';
    w_.out_.append(static_cast<std::size_t>(2 * level_), ' ');
    w_.out_ += '}';
  }
  TextWriter& Writer() { return w_; }
  int Level() const { return level_; }

 private:
  TextWriter& w_;
  int level_;
  std::vector<std::string_view> keys_;  // the keys written (tables' and the kept ones')
};

template <class Dimensions, std::size_t N>
void WriteMember(ObjectWriter& parent, std::string_view key, const calc::MemberDesign<Dimensions>& check,
                 const DimensionField<Dimensions> (&fields)[N], const MemberUnknownKeys& unknown) {
  parent.Key(key);
  ObjectWriter member(parent.Writer(), parent.Level() + 1);
  for (const auto& f : fields) member.Text(f.key, check.dims.*f.member);
  member.Text(kDeflectionKey, check.limit);
  member.Key("profile");
  ObjectWriter profile(parent.Writer(), parent.Level() + 2);
  for (std::size_t i = 0; i < kProfileColumnCount; ++i) {
    // A profile without a material, whose category names none either, is
    // written as before profiles had one (read back, it stays without).
    if (i == static_cast<std::size_t>(ProfileColumn::Material) && check.profile[i].empty() &&
        MaterialOfCategory(check.profile.category).empty()) {
      continue;
    }
    profile.Text(kProfileColumns[i].dbColumn, check.profile[i]);
  }
  profile.Unknown(unknown.profile);
  profile.End();
  member.Unknown(unknown.member);
  member.End();
}

void WriteType(TextWriter& w, const WindowType& type, int level, const std::string* stamp) {
  ObjectWriter object(w, level);
  // The type's own fields first, then its design in window order.
  for (const TypeTextField& f : kTypeTextFields) {
    object.Text(f.key, type.*f.member);
    if (f.key == "name") object.Number(kCountKey, type.count);
  }
  const bool gb55001 = type.design.edition == calc::EditionYear(calc::CodeEdition::Gb55001);
  for (const DesignField& f : kDesignFields) {
    // The building's storeys are the project's; the inputs of GB 55001-2021
    // are written only for a type of that edition (a type of 2001 or 2012
    // is written as before they existed).
    if ((f.use & kNotPerType) || ((f.use & kOnly55001) && !gb55001)) continue;
    if (f.kind == FieldKind::kText) {
      object.Text(f.key, f.Text(type.design));
    } else {
      object.Flag(f.key, f.Flag(type.design));
    }
  }
  const calc::Design& d = type.design;
  if (d.vertical) WriteMember(object, kVerticalNames.key, *d.vertical, kVerticalDimensions, type.verticalUnknown);
  if (d.horizontal) {
    WriteMember(object, kHorizontalNames.key, *d.horizontal, kHorizontalDimensions, type.horizontalUnknown);
  }
  if (type.elevation) object.Value(kElevationKey, Json::parse(calc::ElevationJson(*type.elevation)));
  if (stamp) {
    if (const TypeResult* result = HeldResult(type, *stamp)) object.Value(kResultKey, ResultObject(*result));
  }
  object.Unknown(type.unknown);
  object.End();
}

// Line and column (from 1) of a byte offset into text.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  // A character is a column; a byte that starts none counts as one.
  for (std::size_t i = 0; i < offset && i < text.size();) {
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(text, i, &c);
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    i += length == 0 ? 1 : length;
  }
  return "第" + std::to_string(line) + "行第" + std::to_string(column) + "列";
}

bool ReadWholeFile(const std::string& path, std::string* bytes, FileBytes* failure) {
  FileBytes read = ReadFileWithin(path, kMaxProjectFileBytes);
  if (!read) {
    *failure = std::move(read);
    return false;
  }
  *bytes = std::move(read.bytes);
  return true;
}

std::string ReadReason(const FileBytes& read) {
  switch (read.error) {
    case ENOENT:
      return "文件不存在";
    case EACCES:
    case EPERM:
      return "没有读取权限";
    case kErrNotRegularFile:
    case kErrFileTooLarge:
      return read.Reason(FileAction::Read);
    default:
      return FileErrorReason(read.error);
  }
}

}  // namespace

std::string ProjectText(const Project& project) {
  std::string out;
  out.reserve(2048 + 1536 * project.types.size());
  TextWriter w(out);
  ObjectWriter root(w, 0);
  root.Text("format", kFileFormat);
  bool elevations = false, results = false;
  for (const WindowType& type : project.types) {
    elevations = elevations || type.elevation.has_value();
    results = results || type.result.has_value();
  }
  // Only the results that still belong to their type's inputs are written.
  std::vector<std::string> stamps;
  if (results) {
    stamps = InputStamps(project);
    results = false;
    for (std::size_t i = 0; i < project.types.size(); ++i) {
      results = results || HeldResult(project.types[i], stamps[i]);
    }
  }
  root.Number("version", results ? kResultsFileVersion : elevations ? kElevationFileVersion : 1);
  root.Key("project");
  {
    ObjectWriter info(w, 1);
    // The fields of the first version always, the later ones (工程编号,
    // 设计单位, 审定) when given: a file without them reads as before.
    for (const exportdoc::ProjectField& f : exportdoc::ProjectFields()) {
      const std::string_view key = f.key;
      const bool later = key == "number" || key == "design" || key == "authorizer";
      if (!later || !(project.info.*f.member).empty()) info.Text(f.key, project.info.*f.member);
    }
    info.Text(exportdoc::kStoreysKey, project.info.storeys);
    info.Text(kProjectEditionKey, project.edition);
    info.Unknown(project.infoUnknown);
    info.End();
  }
  root.Key("types");
  if (project.types.empty()) {
    out += "[]";
  } else {
    out += "[\n";
    for (std::size_t i = 0; i < project.types.size(); ++i) {
      if (i > 0) out += ",\n";
      out += "    ";
      WriteType(w, project.types[i], 2, results ? &stamps[i] : nullptr);
    }
    out += "\n  ]";
  }
  root.Unknown(project.unknown);
  root.End();
  out += '\n';
  return out;
}

Result<Project> ParseProject(std::string_view text) {
  if (std::optional<Project> quick = QuickReader(text).Read()) return Result<Project>::Ok(std::move(*quick));
  return ParseProjectDocument(text);
}

Result<Project> ParseProjectDocument(std::string_view text) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return Result<Project>::Fail(ErrorKind::kFile, "文件是空的");
  }
  // A key given twice would lose the first one's contents at the next save.
  if (Status shape = CheckJsonStructure(text); !shape) return Result<Project>::Fail(shape);
  try {
    const Json root = Json::parse(text.begin(), text.end());
    ProjectReader reader;
    Project project = reader.ReadProjectObject(root);
    if (!reader.damage.empty()) return Result<Project>::Fail(ErrorKind::kFile, reader.damage);
    return Result<Project>::Ok(std::move(project));
  } catch (const Json::parse_error& e) {
    return Result<Project>::Fail(ErrorKind::kFile, LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1) +
                                 "不是有效的 JSON,文件可能已损坏");
  } catch (const Json::exception& e) {
    return Result<Project>::Fail(ErrorKind::kFile, std::string("文件内容无法识别: ") + e.what());
  }
}

ProjectFileStamp StampOfBytes(std::string_view bytes) {
  return {true, bytes.size(), XXH3_64bits(bytes.data(), bytes.size())};
}

Result<ProjectFileStamp> CurrentStamp(const std::string& path) {
  std::string bytes;
  FileBytes failure;
  if (!ReadWholeFile(path, &bytes, &failure)) {
    if (failure.error == ENOENT) return Result<ProjectFileStamp>::Ok(ProjectFileStamp{});
    return Result<ProjectFileStamp>::Fail(ErrorKind::kFile,
                                          "无法读取项目文件“" + path + "”:" + ReadReason(failure));
  }
  return Result<ProjectFileStamp>::Ok(StampOfBytes(bytes));
}

Result<Project> ReadProject(const std::string& path, ProjectFileStamp* stamp) {
  std::string bytes;
  FileBytes failure;
  if (!ReadWholeFile(path, &bytes, &failure)) {
    return Result<Project>::Fail(ErrorKind::kFile, "无法打开项目文件“" + path + "”:" + ReadReason(failure));
  }
  if (stamp) *stamp = StampOfBytes(bytes);
  Result<Project> parsed = ParseProject(bytes);
  if (!parsed) parsed.error = "无法打开项目文件“" + path + "”:" + parsed.error + "。";
  return parsed;
}

Status WriteProject(const std::string& path, const Project& project, ProjectFileStamp* written) {
  // A file there that is not a project of ours stays as it is.
  struct stat st;
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) {
      return Status::Fail(ErrorKind::kFile, "无法保存项目文件“" + path + "”:已有同名的文件夹");
    }
    std::string bytes;
    FileBytes failure;
    std::string reason;
    if (!ReadWholeFile(path, &bytes, &failure)) {
      reason = ReadReason(failure);
    } else if (const Result<Project> existing = ParseProject(bytes); !existing) {
      reason = "原文件无法识别(" + existing.error + "),为免丢失其中的数据,不予覆盖";
    }
    if (!reason.empty()) return Status::Fail(ErrorKind::kFile, "无法保存项目文件“" + path + "”:" + reason + "。");
  }
  const std::string text = ProjectText(project);
  if (const int err = ReplaceFileContents(path, text); err != 0) {
    return Status::Fail(ErrorKind::kFile, "无法保存项目文件“" + path + "”:" + FileErrorReason(err));
  }
  if (written) *written = StampOfBytes(text);
  return Status::Ok();
}

}  // namespace nq::project
