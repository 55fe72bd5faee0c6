/*
 * Reads a window elevation, a tree of panes divided into columns and rows, from JSON or a one-line
 * text, writes it back in either form, and lays it out as bars and panes with coordinates. Both
 * readers build the same ElevationNode tree and check its form; whether the sizes are positive and
 * add up is left to LayOutElevation. Helpers report bad input by throwing Bad through Fail. The
 * functions returning a Result run them inside Guarded, which turns Bad into a refusal, so code
 * that can reach Fail belongs inside Guarded.
 */
#include "calc/elevation.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "core/json_structure.h"

namespace nq::calc {

namespace {

using Json = nlohmann::ordered_json;

// A refusal met deep in a reader, carried out to its entry point.
struct Bad {
  // Not derived from std::exception, so the handlers for JSON exceptions in this code do not catch
  // it on its way out.
  std::string message;
};

// Because this never returns, callers can use an optional straight after the test that fails on
// its absence.
[[noreturn]] void Fail(std::string message) { throw Bad{std::move(message)}; }

// The shortest fixed-point spelling that reads back to the same double:
// 800, 800.5, 0.125.
std::string SizeText(double x) {
  // Fixed notation has no exponent, so a double can need 309 digits before the point or over 320
  // places after it; 400 bytes hold either.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  if (r.ec != std::errc()) return "?";
  return std::string(buf, r.ptr);
}

std::string Quoted(std::string_view s) { return "“" + std::string(s) + "”"; }

// ---------------------------------------------------------------- JSON form

constexpr const char* kFileName = "分格";

[[noreturn]] void FailAt(const std::string& where, const std::string& what) {
  Fail(std::string(kFileName) + "中" + Quoted(where) + what + ",请检查分格!");
}

// Zero and negative numbers pass here. For the outline and the part sizes LayOutElevation refuses
// them later.
double NumberAt(const Json& j, const std::string& where) {
  if (!j.is_number()) FailAt(where, "须为数字");
  const double v = j.get<double>();
  if (!std::isfinite(v)) FailAt(where, "超出数值范围");
  return v;
}

std::string StringAt(const Json& j, const std::string& where) {
  if (!j.is_string()) FailAt(where, "须为文字");
  return j.get<std::string>();
}

// A number cell of a profile as the member options take it: a JSON number
// in its shortest spelling, or a text as it stands.
std::string CellAt(const Json& j, const std::string& where) {
  if (j.is_string()) return j.get<std::string>();
  if (!j.is_number()) FailAt(where, "须为数字");
  return j.dump();
}

const Json& ObjectAt(const Json& j, const std::string& where) {
  if (!j.is_object()) FailAt(where, "须为对象({…})");
  return j;
}

// One row ties a JSON key to a profile cell through a member pointer. Reading and writing both go
// through this table, and its order is the order in which the keys are written. A new row also
// needs its key in the message of ReadOneProfile, which lists them by hand.
struct CellKey {
  const char* key;
  std::string SectionProfile::*cell;
  // True for cells that may be a JSON number or a text; false for cells that must be a text.
  bool number;
};
constexpr CellKey kCellKeys[] = {
    {"lb", &SectionProfile::category, false}, {"xl", &SectionProfile::series, false},
    {"dh", &SectionProfile::code, false},     {"E", &SectionProfile::E, true},
    {"fa", &SectionProfile::fa, true},        {"Ix", &SectionProfile::Ix, true},
    {"Wx", &SectionProfile::Wx, true},        {"tau", &SectionProfile::tau, true},
    {"t", &SectionProfile::t, true},          {"Ss", &SectionProfile::Ss, true},
    {"material", &SectionProfile::material, false},
};

// A profile is given either by a database id alone or by its cells. Mixing the two is refused, so
// there is no question of which one wins.
BarProfile ReadOneProfile(const Json& j, const std::string& where) {
  ObjectAt(j, where);
  BarProfile p;
  if (j.contains("id")) {
    if (j.size() != 1) FailAt(where, "给出数据库序号“id”时不能再给出型材参数");
    const Json& id = j["id"];
    // A number written as 1.0 is not an integer to the JSON library and is refused. An unsigned
    // value too large for long long turns negative in the conversion and fails the same test.
    if (!id.is_number_integer() || id.get<long long>() < 1) FailAt(where + ".id", "须为正整数");
    p.id = id.get<long long>();
    return p;
  }
  for (const auto& [key, value] : j.items()) {
    const CellKey* found = nullptr;
    for (const CellKey& k : kCellKeys) {
      if (key == k.key) found = &k;
    }
    if (!found) FailAt(where + "." + key, "不是型材参数(lb、xl、dh、E、fa、Ix、Wx、tau、t、Ss、material)");
    const std::string at = where + "." + key;
    // The arrow binds tighter than the member-pointer operator, so this selects the cell of
    // p.cells that the found row names.
    p.cells.*found->cell = found->number ? CellAt(value, at) : StringAt(value, at);
  }
  return p;
}

// A single object is a simple bar and an array is a composite bar of exactly two profiles. The
// paths in messages count from 1.
BarSection ReadSection(const Json& j, const std::string& where) {
  if (j.is_array()) {
    if (j.size() != 2) FailAt(where, "作为组合杆件须为两个型材");
    return {ReadOneProfile(j[0], where + "[1]"), ReadOneProfile(j[1], where + "[2]")};
  }
  return {ReadOneProfile(j, where)};
}

// Options that are not given stay unset instead of taking a default here, so NodeJson can write
// back just what was given. An unknown key is refused, which keeps a misspelt option from being
// dropped silently.
PaneOptions ReadPane(const Json& j, const std::string& where) {
  ObjectAt(j, where);
  PaneOptions s;
  for (const auto& [key, value] : j.items()) {
    const std::string at = where + "." + key;
    if (key == "glass") {
      s.category = StringAt(value, at);
    } else if (key == "outer-type") {
      s.outerType = StringAt(value, at);
    } else if (key == "outer-thickness") {
      s.outerThickness = NumberAt(value, at);
    } else if (key == "inner-type") {
      s.innerType = StringAt(value, at);
    } else if (key == "inner-thickness") {
      s.innerThickness = NumberAt(value, at);
    } else if (key == "opening") {
      const std::optional<OpeningKind> k = OpeningKindOf(StringAt(value, at));
      if (!k) FailAt(at, "须为固定、内平开、外平开、推拉、上悬或内倒");
      s.opening = *k;
    } else {
      FailAt(at, "不是玻璃的选项(glass、outer-type、outer-thickness、inner-type、inner-thickness、opening)");
    }
  }
  return s;
}

ElevationNode ReadNode(const Json& j, const std::string& where, int depth) {
  ObjectAt(j, where);
  // Tested before any child is read, so the recursion ends at the depth limit.
  if (depth > kMaxElevationDepth) FailAt(where, "超过" + std::to_string(kMaxElevationDepth) + "层");
  ElevationNode n;
  if (j.contains("pane")) {
    if (j.size() != 1) FailAt(where, "是玻璃(pane)时不能再有其他键");
    n.kind = NodeKind::Pane;
    n.pane = ReadPane(j["pane"], where + ".pane");
    return n;
  }
  const bool columns = j.contains("columns");
  const bool rows = j.contains("rows");
  // The equality covers both wrong cases at once, neither key and both keys. With "parts" present,
  // a size of 2 then rules out any further key.
  if (columns == rows || !j.contains("parts") || j.size() != 2) {
    FailAt(where, "须为{\"pane\": …}、{\"columns\": […], \"parts\": […]}或{\"rows\": […], \"parts\": […]}");
  }
  n.kind = columns ? NodeKind::Columns : NodeKind::Rows;
  const std::string sizesKey = columns ? "columns" : "rows";
  const Json& sizes = j[sizesKey];
  if (!sizes.is_array()) FailAt(where + "." + sizesKey, "须为尺寸的数组");
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    n.sizes.push_back(NumberAt(sizes[i], where + "." + sizesKey + "[" + std::to_string(i + 1) + "]"));
  }
  const Json& parts = j["parts"];
  if (!parts.is_array()) FailAt(where + ".parts", "须为分格的数组");
  // This bounds the parts of one node only; the total number of panes is checked by the layout. A
  // count of parts that differs from the count of sizes is also left to it.
  if (parts.size() > static_cast<std::size_t>(kMaxElevationPanes)) {
    FailAt(where + ".parts", "超过" + std::to_string(kMaxElevationPanes) + "格");
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    n.parts.push_back(ReadNode(parts[i], where + ".parts[" + std::to_string(i + 1) + "]", depth + 1));
  }
  return n;
}

Elevation ReadElevationObject(const Json& root) {
  ObjectAt(root, "{}");
  Elevation e;
  // Flags record which required keys were met, since a value of 0 would not tell a missing width
  // from one given as 0.
  bool width = false, height = false, tree = false;
  for (const auto& [key, value] : root.items()) {
    if (key == "width") {
      e.width = NumberAt(value, key);
      width = true;
    } else if (key == "height") {
      e.height = NumberAt(value, key);
      height = true;
    } else if (key == "root") {
      e.root = ReadNode(value, key, 1);
      tree = true;
    } else if (key == "profiles") {
      ObjectAt(value, key);
      for (const auto& [kind, p] : value.items()) {
        if (kind == "mullion") {
          e.mullion = ReadSection(p, "profiles.mullion");
        } else if (kind == "transom") {
          e.transom = ReadSection(p, "profiles.transom");
        } else {
          FailAt("profiles." + kind, "须为mullion或transom");
        }
      }
    } else if (key == "barProfiles") {
      ObjectAt(value, key);
      for (const auto& [id, p] : value.items()) {
        // The id is taken as it stands, because bars get their names only in the layout;
        // LayOutElevation checks the ids against them.
        e.barProfiles.emplace_back(id, ReadSection(p, "barProfiles." + id));
      }
    } else if (key == "glassInset") {
      e.glassInset = NumberAt(value, key);
    } else {
      FailAt(key, "不是分格的键(width、height、root、profiles、barProfiles、glassInset)");
    }
  }
  if (!width) FailAt("width", "缺少");
  if (!height) FailAt("height", "缺少");
  if (!tree) FailAt("root", "缺少");
  return e;
}

Json NumberJson(double x) {
  // Whole numbers are written without a fraction, 800 rather than 800.0. The bound lies below
  // 2^53, about 9.007e15, so the cast to long long is exact and in range.
  if (x == std::floor(x) && std::fabs(x) < 9.0e15) return Json(static_cast<long long>(x));
  return Json(x);
}

// A profile cell as a JSON number where the text is that number's own
// spelling, else as the text.
Json CellJson(const std::string& text) {
  try {
    if (!text.empty() && Json::accept(text)) {
      const Json j = Json::parse(text);
      // The comparison keeps the typed spelling: "70000" becomes a number, while "1.50" would be
      // written as 1.5 and therefore stays a text.
      if (j.is_number() && j.dump() == text) return j;
    }
  } catch (const Json::exception&) {
    // Beyond the range of a double: kept as the text.
  }
  return Json(text);
}

// An id is written alone even if cells are filled too, as ReadOneProfile refuses the two together.
// Empty cells are left out.
Json ProfileJson(const BarProfile& p) {
  Json j = Json::object();
  if (p.id) {
    j["id"] = *p.id;
    return j;
  }
  for (const CellKey& k : kCellKeys) {
    const std::string& v = p.cells.*k.cell;
    if (v.empty()) continue;
    j[k.key] = k.number ? CellJson(v) : Json(v);
  }
  return j;
}

Json SectionJson(const BarSection& s) {
  // A single profile is written as a bare object because ReadSection accepts an array only with
  // two entries.
  if (s.size() == 1) return ProfileJson(s[0]);
  Json a = Json::array();
  for (const BarProfile& p : s) a.push_back(ProfileJson(p));
  return a;
}

Json NodeJson(const ElevationNode& n) {
  Json j = Json::object();
  if (n.kind == NodeKind::Pane) {
    Json p = Json::object();
    const PaneOptions& s = n.pane;
    if (s.category) p["glass"] = *s.category;
    if (s.outerType) p["outer-type"] = *s.outerType;
    if (s.outerThickness) p["outer-thickness"] = NumberJson(*s.outerThickness);
    if (s.innerType) p["inner-type"] = *s.innerType;
    if (s.innerThickness) p["inner-thickness"] = NumberJson(*s.innerThickness);
    if (s.opening) p["opening"] = std::string(OpeningKindName(*s.opening));
    // Written even when it is empty, since the key "pane" is what marks the node as a pane for
    // ReadNode.
    j["pane"] = std::move(p);
    return j;
  }
  Json sizes = Json::array();
  for (double s : n.sizes) sizes.push_back(NumberJson(s));
  j[n.kind == NodeKind::Columns ? "columns" : "rows"] = std::move(sizes);
  Json parts = Json::array();
  for (const ElevationNode& p : n.parts) parts.push_back(NodeJson(p));
  j["parts"] = std::move(parts);
  return j;
}

// ---------------------------------------------------------------- text form

class TextReader {
 public:
  explicit TextReader(std::string_view text) : s_(text) {}

  // Parses by recursive descent with at_ as the cursor: width, x, height, then one node. Anything
  // left after that node is refused, so a stray ")" cannot pass unnoticed.
  Elevation Read() {
    Elevation e;
    Skip();
    e.width = Number("宽");
    Skip();
    if (!Eat("x") && !Eat("X") && !Eat("×")) Expected("“x”或“×”");
    Skip();
    e.height = Number("高");
    Skip();
    e.root = Node(1);
    Skip();
    if (at_ != s_.size()) Expected("结尾");
    return e;
  }

 private:
  std::string_view s_;
  std::size_t at_ = 0;
  int panes_ = 0;

  void Skip() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t')) ++at_;
  }
  // The cursor moves only on a full match, so it never passes the end of the text and substr stays
  // in range. Comparing whole tokens also handles "×", which takes several bytes.
  bool Eat(std::string_view token) {
    if (s_.substr(at_, token.size()) != token) return false;
    at_ += token.size();
    return true;
  }
  [[noreturn]] void Expected(const std::string& what) {
    Fail(std::string("分格文字的第") + std::to_string(at_ + 1) + "个字节处应为" + what +
         "(例:2400x2100 R600/1500(G;C800/800/800(G;G;G))),请检查分格!");
  }
  // Collects digits and points first, then requires the conversion to use up exactly that stretch:
  // "1.2.3" stops at the second point and is refused. Signs and exponents are not collected.
  double Number(const char* what) {
    const std::size_t start = at_;
    while (at_ < s_.size() && ((s_[at_] >= '0' && s_[at_] <= '9') || s_[at_] == '.')) ++at_;
    double v = 0;
    const char* first = s_.data() + start;
    const char* last = s_.data() + at_;
    const auto r = std::from_chars(first, last, v, std::chars_format::fixed);
    if (start == at_ || r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) {
      // Moves back so that the message gives the byte where the number starts, not where it ends.
      at_ = start;
      Expected(std::string(what) + "(mm)");
    }
    return v;
  }
  ElevationNode Node(int depth) {
    if (depth > kMaxElevationDepth) {
      Fail(std::string("分格文字超过") + std::to_string(kMaxElevationDepth) + "层,请检查分格!");
    }
    ElevationNode n;
    Skip();
    if (Eat("G")) {
      // Counted over the whole text rather than per node, so the limit holds however the panes are
      // nested.
      if (++panes_ > kMaxElevationPanes) {
        Fail(std::string("分格文字超过") + std::to_string(kMaxElevationPanes) + "格玻璃,请检查分格!");
      }
      return n;
    }
    if (Eat("C")) {
      n.kind = NodeKind::Columns;
    } else if (Eat("R")) {
      n.kind = NodeKind::Rows;
    } else {
      Expected("“G”、“C”或“R”");
    }
    Skip();
    // Sizes and parts are read independently. "C800/800(G)" gets through with two sizes and one
    // part, and the walk of the layout refuses it.
    n.sizes.push_back(Number("尺寸"));
    Skip();
    while (Eat("/")) {
      Skip();
      n.sizes.push_back(Number("尺寸"));
      Skip();
    }
    if (!Eat("(")) Expected("“(”");
    n.parts.push_back(Node(depth + 1));
    Skip();
    while (Eat(";")) {
      n.parts.push_back(Node(depth + 1));
      Skip();
    }
    if (!Eat(")")) Expected("“;”或“)”");
    return n;
  }
};

// The inverse of TextReader::Node. Pane options have no place in this form and are dropped;
// HasFileOnlyParts tells a caller beforehand whether that would lose anything.
void NodeText(const ElevationNode& n, std::string& out) {
  if (n.kind == NodeKind::Pane) {
    out += 'G';
    return;
  }
  out += n.kind == NodeKind::Columns ? 'C' : 'R';
  for (std::size_t i = 0; i < n.sizes.size(); ++i) {
    if (i) out += '/';
    out += SizeText(n.sizes[i]);
  }
  out += '(';
  for (std::size_t i = 0; i < n.parts.size(); ++i) {
    if (i) out += ';';
    NodeText(n.parts[i], out);
  }
  out += ')';
}

bool NodeHasOptions(const ElevationNode& n) {
  if (n.kind == NodeKind::Pane) return n.pane != PaneOptions{};
  for (const ElevationNode& p : n.parts) {
    if (NodeHasOptions(p)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- layout

struct Rect {
  // In mm from the top left corner of the outline, with y growing downwards: y0 is the top edge
  // and y1 the bottom.
  double x0, y0, x1, y1;
};

// The bars and panes of a tree, as far down as the walk goes, at most a
// few more than the limits.
void CountNodes(const ElevationNode& n, std::size_t& bars, std::size_t& panes, int depth) {
  // The result only sizes the reserved memory, so the count may stop early. Stopping keeps an
  // oversized tree from being walked in full before it is refused.
  if (depth > kMaxElevationDepth || panes > kMaxElevationPanes) return;
  if (n.kind == NodeKind::Pane) {
    ++panes;
    return;
  }
  // Parts lying side by side have one bar fewer than their number. The guard keeps 0 - 1 from
  // wrapping round to a huge unsigned count.
  if (!n.parts.empty()) bars += n.parts.size() - 1;
  for (const ElevationNode& p : n.parts) CountNodes(p, bars, panes, depth + 1);
}

class Walker {
 public:
  ElevationLayout out;

  // Places node n in rectangle r. edges holds, for each side, the index in out.bars of the bar
  // lying there, or -1 for the outer frame. path describes the way down from the root for
  // messages. Bars and panes are numbered in the order of the walk, a node's own bars before those
  // of its parts.
  void Walk(const ElevationNode& n, const Rect& r, const int (&edges)[4], const std::string& path,
            int depth) {
    if (depth > kMaxElevationDepth) {
      Refuse(path, "超过" + std::to_string(kMaxElevationDepth) + "层");
    }
    if (n.kind == NodeKind::Pane) {
      ElevationPane p;
      p.id = "G" + std::to_string(++panes_);
      if (panes_ > kMaxElevationPanes) {
        Fail(std::string("分格超过") + std::to_string(kMaxElevationPanes) + "格玻璃,请检查分格!");
      }
      p.x0 = r.x0;
      p.y0 = r.y0;
      p.x1 = r.x1;
      p.y1 = r.y1;
      for (int i = 0; i < 4; ++i) p.edge[i] = edges[i];
      p.options = n.pane;
      p.path = path;
      // Written as a negated comparison so that a NaN, which compares false with everything, is
      // refused too.
      if (!(p.width() >= kMinPaneSize) || !(p.height() >= kMinPaneSize)) {
        Refuse(path, "(玻璃" + p.id + ")的尺寸" + SizeText(p.width()) + "×" + SizeText(p.height()) +
                         "mm小于" + SizeText(kMinPaneSize) + "mm");
      }
      out.panes.push_back(std::move(p));
      return;
    }
    const bool columns = n.kind == NodeKind::Columns;
    const char* unit = columns ? "列" : "行";
    // A node with a single part would have no bar and divide nothing.
    if (n.parts.size() < 2) Refuse(path, std::string("至少须分为两") + unit);
    if (n.sizes.size() != n.parts.size()) {
      Refuse(path, "有" + std::to_string(n.sizes.size()) + "个尺寸但有" + std::to_string(n.parts.size()) +
                       "个部分");
    }
    const double start = columns ? r.x0 : r.y0;
    const double end = columns ? r.x1 : r.y1;
    double sum = 0.0;
    for (std::size_t i = 0; i < n.sizes.size(); ++i) {
      if (!(n.sizes[i] > 0.0) || !std::isfinite(n.sizes[i])) {
        Refuse(path, "的第" + std::to_string(i + 1) + unit + (columns ? "宽" : "高") + "须大于0");
      }
      sum += n.sizes[i];
    }
    // The tolerance admits rounded sizes: three columns of 666.7 in a width of 2000 sum to 2000.1
    // and pass, being 0.1 off. The last part takes up the difference, running from 1333.4 to 2000.
    if (!(std::fabs(sum - (end - start)) <= kSizeTolerance)) {
      Refuse(path, std::string("的各") + unit + (columns ? "宽" : "高") + "之和" + SizeText(sum) + "mm与其" +
                       (columns ? "宽" : "高") + SizeText(end - start) + "mm不符(相差超过0.5mm)");
    }
    // The bars at the running sums of the sizes, the last part up to the
    // node's edge.
    std::vector<double> at;
    std::vector<int> bars;
    at.reserve(n.sizes.size());
    bars.reserve(n.sizes.size());
    double pos = start;
    // The last size makes no bar, since its far side is the node's own edge.
    for (std::size_t j = 0; j + 1 < n.sizes.size(); ++j) {
      pos += n.sizes[j];
      at.push_back(pos);
      ElevationBar b;
      b.kind = columns ? MemberKind::Vertical : MemberKind::Horizontal;
      b.id = columns ? "V" + std::to_string(++mullions_) : "H" + std::to_string(++transoms_);
      b.at = pos;
      b.from = columns ? r.y0 : r.x0;
      b.to = columns ? r.y1 : r.x1;
      // A bar spans its node from side to side, so it rests on whatever lies at the two sides it
      // runs into: another bar or the frame.
      b.support[0] = columns ? edges[kTopEdge] : edges[kLeftEdge];
      b.support[1] = columns ? edges[kBottomEdge] : edges[kRightEdge];
      // Taken before the push, so it is the index the new bar is about to get. Indices stay valid
      // when the vector grows, where pointers would not.
      bars.push_back(static_cast<int>(out.bars.size()));
      out.bars.push_back(std::move(b));
    }
    const int lowEdge = columns ? kLeftEdge : kTopEdge;
    const int highEdge = columns ? kRightEdge : kBottomEdge;
    // Every bar of this node is in place before its parts are walked, so they can refer to the
    // bars on both sides. For 2400x2100 R600/1500(G;C800/800/800(G;G;G)), H1 lies at 600 and G1
    // above it; V1 and V2 then stand at 800 and 1600, from 600 to 2100, supported by H1 (index 0)
    // at the top and the frame (-1) at the bottom.
    for (std::size_t i = 0; i < n.parts.size(); ++i) {
      Rect part = r;
      int partEdges[4] = {edges[0], edges[1], edges[2], edges[3]};
      const double lo = i == 0 ? start : at[i - 1];
      const double hi = i + 1 == n.parts.size() ? end : at[i];
      if (columns) {
        part.x0 = lo;
        part.x1 = hi;
      } else {
        part.y0 = lo;
        part.y1 = hi;
      }
      // A part inherits the node's four edges and replaces those where it meets a neighbour. The
      // first part keeps the low edge, the last part the high edge, and a part between them gets a
      // bar on both.
      if (i > 0) partEdges[lowEdge] = bars[i - 1];
      if (i + 1 < n.parts.size()) partEdges[highEdge] = bars[i];
      std::string partPath;
      partPath.reserve(path.size() + 16);
      partPath.append(path).append("→第").append(std::to_string(i + 1)).append(unit);
      Walk(n.parts[i], part, partEdges, partPath, depth + 1);
    }
  }

 private:
  int mullions_ = 0, transoms_ = 0, panes_ = 0;

  [[noreturn]] static void Refuse(const std::string& path, const std::string& what) {
    Fail(std::string(kFileName) + Quoted(path) + what + ",请检查分格!");
  }
};

// Runs f and wraps its value in a Result of the same type. Only Bad is turned into a refusal;
// other exceptions, such as a failed allocation, pass through.
template <class F>
auto Guarded(F f) -> Result<decltype(f())> {
  try {
    return f();
  } catch (const Bad& b) {
    return Refused(kElevationField, b.message);
  }
}

}  // namespace

Result<Elevation> ReadElevationJson(std::string_view text) {
  if (Status shape = CheckJsonStructure(text); !shape) {
    return Refused(kElevationField, "分格文件不能读取:" + shape.error);
  }
  return Guarded([&]() -> Elevation {
    Json root;
    // Just the parse is covered here. parse_error derives from the library's general exception, so
    // its handler has to come first for the byte position to be reported.
    try {
      root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
      Fail("分格文件不是有效的 JSON(第" + std::to_string(e.byte) + "个字节处),请检查分格!");
    } catch (const Json::exception&) {
      // A number beyond the range of a double.
      Fail("分格文件中有超出数值范围的数字,请检查分格!");
    }
    return ReadElevationObject(root);
  });
}

std::string ElevationJson(const Elevation& e) {
  Json root = Json::object();
  root["width"] = NumberJson(e.width);
  root["height"] = NumberJson(e.height);
  root["root"] = NodeJson(e.root);
  if (e.mullion || e.transom) {
    Json profiles = Json::object();
    if (e.mullion) profiles["mullion"] = SectionJson(*e.mullion);
    if (e.transom) profiles["transom"] = SectionJson(*e.transom);
    root["profiles"] = std::move(profiles);
  }
  if (!e.barProfiles.empty()) {
    Json bars = Json::object();
    for (const auto& [id, s] : e.barProfiles) bars[id] = SectionJson(s);
    root["barProfiles"] = std::move(bars);
  }
  if (e.glassInset) root["glassInset"] = NumberJson(*e.glassInset);
  // Invalid UTF-8 in a text is written as the replacement character; the default handler would
  // throw instead.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Result<Elevation> ReadElevationText(std::string_view text) {
  constexpr std::size_t kMaxText = 64 * 1024;
  // Bounds the input before parsing, since the parser's own limits count panes and depth but not,
  // for example, the sizes of one node.
  if (text.size() > kMaxText) {
    return Refused(kElevationField, "分格文字超过64KB,请检查分格!");
  }
  return Guarded([&] { return TextReader(text).Read(); });
}

std::string ElevationText(const Elevation& e) {
  std::string out = SizeText(e.width) + "x" + SizeText(e.height) + " ";
  NodeText(e.root, out);
  return out;
}

bool HasFileOnlyParts(const Elevation& e) {
  return e.mullion || e.transom || !e.barProfiles.empty() || e.glassInset || NodeHasOptions(e.root);
}

Result<ElevationLayout> LayOutElevation(const Elevation& e) {
  return Guarded([&] {
    // The outline is checked before the walk because the sums of the sizes are measured against
    // it.
    if (!(e.width > 0.0) || !(e.height > 0.0)) {
      Fail(std::string("分格外框的宽和高须大于0,请检查分格!"));
    }
    if (!(e.width <= kMaxOutline) || !(e.height <= kMaxOutline)) {
      Fail("分格外框" + SizeText(e.width) + "×" + SizeText(e.height) + "mm超过20m,请检查分格!");
    }
    if (e.glassInset && !(*e.glassInset >= 0.0 && std::isfinite(*e.glassInset))) {
      Fail(std::string("分格的“glassInset”不能小于0,请检查分格!"));
    }
    Walker w;
    // Room for every bar and pane (the walk stops at the limits' first breach).
    std::size_t bars = 0, panes = 0;
    CountNodes(e.root, bars, panes, 1);
    w.out.bars.reserve(bars);
    w.out.panes.reserve(panes);
    const int frame[4] = {-1, -1, -1, -1};
    w.Walk(e.root, {0.0, 0.0, e.width, e.height}, frame, "根", 1);
    // These checks wait for the walk, as bar ids such as V1 exist only once the bars are numbered.
    // Each entry is compared with the ones before it, so a duplicate is refused at its second
    // occurrence.
    for (std::size_t i = 0; i < e.barProfiles.size(); ++i) {
      const std::string& id = e.barProfiles[i].first;
      bool known = false;
      for (const ElevationBar& b : w.out.bars) known = known || b.id == id;
      if (!known) Fail("分格的“barProfiles”中" + Quoted(id) + "不是本分格的杆件,请检查分格!");
      for (std::size_t j = 0; j < i; ++j) {
        if (e.barProfiles[j].first == id) Fail("分格的“barProfiles”中" + Quoted(id) + "出现两次,请检查分格!");
      }
      if (e.barProfiles[i].second.empty() || e.barProfiles[i].second.size() > 2) {
        Fail("分格中杆件" + id + "的型材须为一个或两个(组合杆件),请检查分格!");
      }
    }
    // A member of a local object is not moved implicitly on return; without the move, both vectors
    // would be copied.
    return std::move(w.out);
  });
}

}  // namespace nq::calc
