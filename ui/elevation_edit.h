// The edits of the window-type editor (窗型分格) on an elevation: each
// takes the elevation and gives the changed one, or the Chinese reason it
// is refused (the node named); nothing changes on a refusal. A node is
// found by its path of part indices from the root; the panes and bars are
// listed in the walk order of their ids (calc::LayOutElevation).
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "calc/elevation.h"

namespace nq::ui {

using NodePath = std::vector<int>;

// Where the walk met each pane and each bar: a pane's node, a bar's split
// and the bar's place in it (between part `gap` and part `gap + 1`).
struct BarPlace {
  NodePath split;
  int gap = 0;
};
struct ElevationPlaces {
  std::vector<NodePath> panes;
  std::vector<BarPlace> bars;
};
ElevationPlaces PlacesOf(const calc::Elevation& e);

const calc::ElevationNode* NodeAt(const calc::ElevationNode& root, const NodePath& path);
calc::ElevationNode* NodeAt(calc::ElevationNode& root, const NodePath& path);

// The changed elevation or why it is refused.
using Edited = std::variant<calc::Elevation, std::string>;

// `parts` equal sizes in whole mm (the last takes the rest).
std::vector<double> EqualSizes(double total, int parts);

// The pane at `path` split into columns (vertical bars) or rows of the
// given sizes; each part keeps the pane's glass and opening.
Edited SplitPane(const calc::Elevation& e, const NodePath& path, calc::NodeKind kind,
                 const std::vector<double>& sizes);
// The split at `path`, all of whose parts are panes, back into one pane.
Edited MergeSplit(const calc::Elevation& e, const NodePath& path);
// Bar `index` (walk order) removed: the panes on its two sides become one;
// a split left with one part becomes that part.
Edited DeleteBar(const calc::Elevation& e, int index);
// Part `part` of the split at `path` given the size `size`: the next part
// (the previous one for the last) takes the difference.
Edited SetPartSize(const calc::Elevation& e, const NodePath& path, int part, double size);
// The outline's width or height: the last column (row) takes the
// difference, down through its own splits.
Edited SetOutline(const calc::Elevation& e, double width, double height);

// The templates, by name (单扇, 左右两扇, 三扇, 上亮两扇, 田字), of the given outline.
std::vector<std::string> TemplateNames();
calc::Elevation TemplateElevation(const std::string& name, double width, double height);

// The elevation checked as calc lays it out: empty, or the refusal's message.
std::string LayoutProblem(const calc::Elevation& e);

}  // namespace nq::ui
