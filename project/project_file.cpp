#include "project/project_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <iterator>
#include <limits>
#include <variant>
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

void PutUnknown(Json& object, const UnknownKeys& unknown) {
  for (const auto& [key, text] : unknown) {
    if (object.contains(key)) continue;
    object[key] = Json::parse(text);
  }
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
          calc::Checked<calc::Elevation> e = calc::ReadElevationJson(item.dump());
          if (const calc::Refusal* r = std::get_if<calc::Refusal>(&e)) {
            Damaged(place.words + "的“elevation”:" + r->message);
          } else {
            type.elevation = std::move(std::get<calc::Elevation>(e));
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

template <class Dimensions, std::size_t N>
Json MemberObject(const calc::MemberDesign<Dimensions>& check,
                  const DimensionField<Dimensions> (&fields)[N], const MemberUnknownKeys& unknown) {
  Json member = Json::object();
  for (const auto& f : fields) member[std::string(f.key)] = check.dims.*f.member;
  member[std::string(kDeflectionKey)] = check.limit;
  Json profile = Json::object();
  for (std::size_t i = 0; i < kProfileColumnCount; ++i) {
    // A profile without a material, whose category names none either, is
    // written as before profiles had one (read back, it stays without).
    if (i == static_cast<std::size_t>(ProfileColumn::Material) && check.profile[i].empty() &&
        MaterialOfCategory(check.profile.category).empty()) {
      continue;
    }
    profile[std::string(kProfileColumns[i].dbColumn)] = check.profile[i];
  }
  PutUnknown(profile, unknown.profile);
  member["profile"] = std::move(profile);
  PutUnknown(member, unknown.member);
  return member;
}

Json TypeObject(const WindowType& type, const std::string* stamp) {
  Json object = Json::object();
  // The type's own fields first, then its design in window order.
  for (const TypeTextField& f : kTypeTextFields) {
    object[std::string(f.key)] = type.*f.member;
    if (f.key == "name") object[std::string(kCountKey)] = type.count;
  }
  const bool gb55001 = type.design.edition == calc::EditionYear(calc::CodeEdition::Gb55001);
  for (const DesignField& f : kDesignFields) {
    // The building's storeys are the project's; the inputs of GB 55001-2021
    // are written only for a type of that edition (a type of 2001 or 2012
    // is written as before they existed).
    if ((f.use & kNotPerType) || ((f.use & kOnly55001) && !gb55001)) continue;
    if (f.kind == FieldKind::kText) {
      object[std::string(f.key)] = f.Text(type.design);
    } else {
      object[std::string(f.key)] = f.Flag(type.design);
    }
  }
  const calc::Design& d = type.design;
  if (d.vertical) {
    object[std::string(kVerticalNames.key)] = MemberObject(*d.vertical, kVerticalDimensions, type.verticalUnknown);
  }
  if (d.horizontal) {
    object[std::string(kHorizontalNames.key)] =
        MemberObject(*d.horizontal, kHorizontalDimensions, type.horizontalUnknown);
  }
  if (type.elevation) object[kElevationKey] = Json::parse(calc::ElevationJson(*type.elevation));
  if (stamp) {
    if (const TypeResult* result = HeldResult(type, *stamp)) object[kResultKey] = ResultObject(*result);
  }
  PutUnknown(object, type.unknown);
  return object;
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
  Json root = Json::object();
  root["format"] = kFileFormat;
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
  root["version"] = results ? kResultsFileVersion : elevations ? kElevationFileVersion : 1;
  Json info = Json::object();
  // The fields of the first version always, the later ones (工程编号,
  // 设计单位, 审定) when given: a file without them reads as before.
  for (const exportdoc::ProjectField& f : exportdoc::ProjectFields()) {
    const std::string_view key = f.key;
    const bool later = key == "number" || key == "design" || key == "authorizer";
    if (!later || !(project.info.*f.member).empty()) info[f.key] = project.info.*f.member;
  }
  info[exportdoc::kStoreysKey] = project.info.storeys;
  info[kProjectEditionKey] = project.edition;
  PutUnknown(info, project.infoUnknown);
  root["project"] = std::move(info);
  Json types = Json::array();
  for (std::size_t i = 0; i < project.types.size(); ++i) {
    types.push_back(TypeObject(project.types[i], results ? &stamps[i] : nullptr));
  }
  root["types"] = std::move(types);
  PutUnknown(root, project.unknown);
  // A stray byte that is not UTF-8 is written as U+FFFD rather than failing.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Result<Project> ParseProject(std::string_view text) {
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
