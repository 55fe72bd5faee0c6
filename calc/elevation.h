// A window as drawn: its elevation (分格). The outline (centre lines of the
// frame, mm) is divided by a tree of splits: a node is a pane, or a split
// into columns (by vertical bars, 竖梃) or rows (by horizontal bars, 横梃)
// of given sizes. The bars of a split run over the whole node and rest at
// both ends on the node's edges: the frame or the bars of an enclosing
// split. The file form (JSON) and the one-cell text form, both read and
// written; the layout of bars and panes with their ids.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/gb55001.h"
#include "calc/member_check.h"
#include "calc/refusal.h"
#include "core/section_profile.h"

namespace nq::calc {

// A pane's own glass build-up and opening; what it leaves out it takes
// from the window. Keys of the file form: "glass" (the category),
// "outer-type", "outer-thickness", "inner-type", "inner-thickness",
// "opening".
struct PaneOptions {
  std::optional<std::string> category;
  std::optional<std::string> outerType;
  std::optional<double> outerThickness;  // mm
  std::optional<std::string> innerType;
  std::optional<double> innerThickness;  // mm
  std::optional<OpeningKind> opening;
  bool operator==(const PaneOptions&) const = default;
};

enum class NodeKind { Pane, Columns, Rows };

struct ElevationNode {
  NodeKind kind = NodeKind::Pane;
  // Columns: the widths left to right; rows: the heights top to bottom (mm).
  std::vector<double> sizes;
  std::vector<ElevationNode> parts;
  PaneOptions pane;  // a pane's own options
  bool operator==(const ElevationNode&) const = default;
};

// One profile of a bar: a row of the database by its number ({"id": N}),
// or the row's cells given in the file (the keys of `member`'s profile
// options). A row taken from the database keeps its number and gets its
// cells filled in by whoever reads the database.
struct BarProfile {
  std::optional<long long> id;
  SectionProfile cells;
  bool operator==(const BarProfile&) const = default;
};
// A bar's section: one profile, or a coupled pair (two profiles side by
// side, the meeting stiles of two sliding sashes or a 拼樘料) sharing the
// bar's load in proportion to E·I. In the file a pair is an array of two.
using BarSection = std::vector<BarProfile>;

struct Elevation {
  double width = 0, height = 0;  // mm, centre lines of the frame
  ElevationNode root;
  std::optional<BarSection> mullion, transom;  // "profiles": every bar's by kind
  // A bar's own section by its id, in file order.
  std::vector<std::pair<std::string, BarSection>> barProfiles;
  // The glass is the centre-line size less this on every edge (mm).
  std::optional<double> glassInset;
  bool operator==(const Elevation&) const = default;
};

// The limits of an elevation.
inline constexpr double kMaxOutline = 20000.0;    // mm
inline constexpr double kMinPaneSize = 100.0;     // mm
inline constexpr double kSizeTolerance = 0.5;     // mm, sizes against the node's size
inline constexpr int kMaxElevationDepth = 8;      // levels of the tree, the root one
inline constexpr int kMaxElevationPanes = 200;

// The field a refusal of the elevation names.
inline constexpr const char* kElevationField = "分格";

// The file form: {"width", "height", "root": NODE, "profiles": {"mullion":
// P, "transom": P}, "barProfiles": {"V1": P, …}, "glassInset"}; NODE is
// {"columns": [sizes], "parts": [NODE, …]}, {"rows": …} or {"pane": {…}}.
// Keys given twice, unknown keys and values of the wrong kind are refused
// with the place named; the layout is not checked here (LayOutElevation).
Result<Elevation> ReadElevationJson(std::string_view text);
// The file form of an elevation (two-blank indentation, a final newline);
// it reads back to the same elevation.
std::string ElevationJson(const Elevation& e);

// The one-cell text form `W×H NODE` (or `WxH NODE`), NODE being `G` (a
// pane) or `C`/`R` with the sizes joined by `/` and the parts in brackets
// joined by `;`: `2400x2100 R600/1500(G;C800/800/800(G;G;G))`. It holds the
// geometry alone.
Result<Elevation> ReadElevationText(std::string_view text);
// The text form of the geometry (`WxH NODE`, sizes in their shortest
// exact spelling); pane options and profiles are not part of it.
std::string ElevationText(const Elevation& e);
// True when the elevation says more than its text form holds (pane
// options, profiles, a glass inset).
bool HasFileOnlyParts(const Elevation& e);

// A bar of the laid-out elevation. Mullions run from the top of their
// node to its bottom, transoms from its left to its right.
struct ElevationBar {
  std::string id;  // V1, V2 … or H1, H2 …
  MemberKind kind = MemberKind::Vertical;
  double at = 0;             // x of a mullion, y of a transom (mm from the outline's left, top)
  double from = 0, to = 0;   // its ends along its length (mm)
  // What each end rests on (start: top or left): the index of a bar, -1 the frame.
  int support[2] = {-1, -1};
  double span() const { return to - from; }
};

// A pane: its rectangle and what its four edges rest on.
enum PaneEdge { kLeftEdge, kTopEdge, kRightEdge, kBottomEdge };
struct ElevationPane {
  std::string id;  // G1, G2 …
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // mm, y downwards from the outline's top
  int edge[4] = {-1, -1, -1, -1};         // bar index by PaneEdge, -1 the frame
  PaneOptions options;
  std::string path;
  double width() const { return x1 - x0; }
  double height() const { return y1 - y0; }
};

struct ElevationLayout {
  std::vector<ElevationBar> bars;    // in walk order
  std::vector<ElevationPane> panes;  // in walk order
};

// Checks the elevation and lays it out. Ids by a pre-order walk: at a
// split first its own bars in order, then its parts in order; mullions,
// transoms and panes each counted in walk order. Refused, the node named
// by its path (根→第2行→第1列): an outline ≤ 0 or over 20 m, a size ≤ 0,
// sizes that do not add up to the node's (within 0.5 mm), a split with
// fewer than two parts or another number of sizes than parts, a pane under
// 100 mm, a tree deeper than 8 levels or with more than 200 panes, a
// barProfiles key that names no bar.
Result<ElevationLayout> LayOutElevation(const Elevation& e);

}  // namespace nq::calc
