#include "core/json_structure.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace nq {
namespace {

using Json = nlohmann::json;

// Walks the text's events (the library's event parser keeps its own state
// on the heap, not on the stack) and stops at the first fault.
class StructureCheck {
 public:
  explicit StructureCheck(int maxDepth) : maxDepth_(maxDepth) {}

  bool null() { return Value(); }
  bool boolean(bool) { return Value(); }
  bool number_integer(Json::number_integer_t) { return Value(); }
  bool number_unsigned(Json::number_unsigned_t) { return Value(); }
  bool number_float(Json::number_float_t, const Json::string_t&) { return Value(); }
  bool string(Json::string_t&) { return Value(); }
  bool binary(Json::binary_t&) { return Value(); }

  bool start_object(std::size_t) { return Open(true); }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(false); }
  bool end_array() { return Close(); }

  bool key(Json::string_t& key) {
    Frame& f = frames_.back();
    if (!f.keys.insert(key).second) {
      const std::string where = Where(frames_.size() - 1);
      fault_ = (where.empty() ? std::string("顶层对象中") : "在" + where + "中,") + "键“" + key +
               "”出现了两次(同一个对象中的键不能重复)";
      return false;
    }
    f.key = key;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;  // the grammar is the reading parser's to report
  }

  const std::string& fault() const { return fault_; }

 private:
  struct Frame {
    bool object = false;
    std::set<std::string> keys;
    std::string key;         // the key of the value being read (objects)
    std::size_t values = 0;  // values read so far (arrays)
  };

  // A value of the container in hand has been read (or begins, for a
  // nested container).
  bool Value() {
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().values;
    return true;
  }

  bool Open(bool object) {
    Value();
    if (static_cast<int>(frames_.size()) >= maxDepth_) {
      fault_ = "数据嵌套超过" + std::to_string(maxDepth_) + "层,不是本程序能读取的文件(文件可能已损坏)";
      return false;
    }
    frames_.push_back({object, {}, {}, 0});
    return true;
  }

  bool Close() {
    frames_.pop_back();
    return true;
  }

  // The place of the container at depth `depth` in words: “types”第2项的“vertical”.
  std::string Where(std::size_t depth) const {
    std::string out;
    for (std::size_t i = 0; i < depth; ++i) {
      const Frame& f = frames_[i];
      if (f.object) {
        if (!out.empty()) out += "的";
        out += "“" + f.key + "”";
      } else {
        out += "第" + std::to_string(f.values) + "项";
      }
    }
    return out;
  }

  int maxDepth_;
  std::vector<Frame> frames_;
  std::string fault_;
};

}  // namespace

Status CheckJsonStructure(std::string_view text, int maxDepth) {
  StructureCheck check(maxDepth);
  Json::sax_parse(text.begin(), text.end(), &check, Json::input_format_t::json, true);
  if (!check.fault().empty()) return Status::Fail(ErrorKind::kFile, check.fault());
  return Status::Ok();
}

}  // namespace nq
