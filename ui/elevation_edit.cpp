/*
 * Edits the tree of rows, columns and panes that describes a window elevation. Nodes are addressed
 * by a path of part indices from the root, and bars by their position in the order in which
 * PlacesOf walks the tree. Each edit works on a copy and leaves its argument alone, then passes
 * the copy through the layout calculation, so the caller gets either a whole new elevation or a
 * message for the user. Sizes within a split are kept at the same total, and a change of size is
 * carried down into nested splits.
 */
#include "ui/elevation_edit.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace nq::ui {

using calc::Elevation;
using calc::ElevationNode;
using calc::NodeKind;

namespace {

// Lists a split's own bars before those inside its parts; a split of n parts has n - 1 bars. For a
// light over two sashes the bars are the root's gap 0, then gap 0 of part 1, and the panes are
// {0}, {1,0} and {1,1}. The path serves as a stack and is restored after each part.
void Walk(const ElevationNode& n, NodePath& path, ElevationPlaces& out) {
  if (n.kind == NodeKind::Pane) {
    out.panes.push_back(path);
    return;
  }
  for (int k = 0; k + 1 < static_cast<int>(n.parts.size()); ++k) out.bars.push_back({path, k});
  for (int k = 0; k < static_cast<int>(n.parts.size()); ++k) {
    path.push_back(k);
    Walk(n.parts[static_cast<std::size_t>(k)], path, out);
    path.pop_back();
  }
}

// The node grown by `delta` along the width (columns) or the height
// (rows): a split along that direction lets its first or last part take
// it, a split across it grows every part.
void Grow(ElevationNode& n, bool alongWidth, double delta, bool atEnd) {
  if (n.kind == NodeKind::Pane || delta == 0.0) return;
  // True for columns when the width changes and for rows when the height does.
  const bool along = (n.kind == NodeKind::Columns) == alongWidth;
  if (along) {
    const std::size_t k = atEnd ? n.sizes.size() - 1 : 0;
    n.sizes[k] += delta;
    Grow(n.parts[k], alongWidth, delta, atEnd);
  } else {
    // Each part spans the full extent here, so each takes the whole delta: widening a light over
    // sashes of 1200 and 1200 by 100 at the end gives 1200 and 1300.
    for (ElevationNode& p : n.parts) Grow(p, alongWidth, delta, atEnd);
  }
}

// Keeps only the glass settings; sizes and parts are dropped.
ElevationNode PaneLike(const ElevationNode& n) {
  ElevationNode p;
  p.pane = n.pane;
  return p;
}

ElevationNode SplitOf(NodeKind kind, std::vector<double> sizes, std::vector<ElevationNode> parts) {
  ElevationNode n;
  n.kind = kind;
  n.sizes = std::move(sizes);
  n.parts = std::move(parts);
  return n;
}

std::string SizeText(double v) {
  // Whole numbers print without decimals, 1200 as "1200" and 612.5 as "612.5". The bound keeps the
  // conversion to an integer in range.
  if (v == std::floor(v) && std::fabs(v) < 1e9) return std::to_string(static_cast<long long>(v));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

// 根→第2行→第1列, as the layout's refusals name a node.
std::string PathText(const ElevationNode& root, const NodePath& path) {
  std::string text = "根";
  const ElevationNode* n = &root;
  for (int k : path) {
    // The word comes from the split being left, so it is chosen before stepping down. The path is
    // not checked here and must be one that NodeAt accepts.
    text += "→第" + std::to_string(k + 1) + (n->kind == NodeKind::Columns ? "列" : "行");
    n = &n->parts[static_cast<std::size_t>(k)];
  }
  return text;
}

Edited Checked(Elevation e) {
  std::string problem = LayoutProblem(e);
  if (!problem.empty()) return problem;
  return e;
}

}  // namespace

ElevationPlaces PlacesOf(const Elevation& e) {
  ElevationPlaces out;
  NodePath path;
  Walk(e.root, path, out);
  return out;
}

const ElevationNode* NodeAt(const ElevationNode& root, const NodePath& path) {
  // An empty path gives the root, and an index outside a node's parts gives nullptr.
  const ElevationNode* n = &root;
  for (int k : path) {
    if (k < 0 || static_cast<std::size_t>(k) >= n->parts.size()) return nullptr;
    n = &n->parts[static_cast<std::size_t>(k)];
  }
  return n;
}
ElevationNode* NodeAt(ElevationNode& root, const NodePath& path) {
  return const_cast<ElevationNode*>(NodeAt(static_cast<const ElevationNode&>(root), path));
}

std::string LayoutProblem(const Elevation& e) {
  Result<calc::ElevationLayout> laid = calc::LayOutElevation(e);
  if (!laid) return laid.error;
  return {};
}

std::vector<double> EqualSizes(double total, int parts) {
  std::vector<double> sizes;
  if (parts < 1) return sizes;
  // Shares are rounded down and the last part takes the remainder, so the total is exact: 1000 in
  // 3 gives 333, 333 and 334.
  const double each = std::floor(total / parts);
  for (int i = 0; i + 1 < parts; ++i) sizes.push_back(each);
  sizes.push_back(total - each * (parts - 1));
  return sizes;
}

Edited SplitPane(const Elevation& e, const NodePath& path, NodeKind kind, const std::vector<double>& sizes) {
  Elevation out = e;
  ElevationNode* n = NodeAt(out.root, path);
  if (!n || n->kind != NodeKind::Pane) return std::string("只能拆分一块玻璃,请先选择玻璃!");
  if (sizes.size() < 2) return std::string("至少须分为两份!");
  // The parts are copied from the pane before the node is overwritten, so each one starts with the
  // old glass settings.
  std::vector<ElevationNode> parts(sizes.size(), PaneLike(*n));
  *n = SplitOf(kind, sizes, std::move(parts));
  return Checked(std::move(out));
}

Edited MergeSplit(const Elevation& e, const NodePath& path) {
  Elevation out = e;
  ElevationNode* n = NodeAt(out.root, path);
  if (!n || n->kind == NodeKind::Pane) return std::string("所选玻璃不在任何分格中,无可合并!");
  // Only a split made up of panes can be merged; the merged pane then takes the settings of the
  // first one.
  for (const ElevationNode& p : n->parts) {
    if (p.kind != NodeKind::Pane) return std::string("该分格中还有再分的部分,请先合并其中的分格!");
  }
  *n = PaneLike(n->parts.front());
  return Checked(std::move(out));
}

Edited DeleteBar(const Elevation& e, int index) {
  const ElevationPlaces places = PlacesOf(e);
  if (index < 0 || static_cast<std::size_t>(index) >= places.bars.size()) {
    return std::string("请先选择要删除的竖梃或横梃!");
  }
  const BarPlace& at = places.bars[static_cast<std::size_t>(index)];
  Elevation out = e;
  ElevationNode* n = NodeAt(out.root, at.split);
  const std::size_t k = static_cast<std::size_t>(at.gap);
  if (n->parts[k].kind != NodeKind::Pane || n->parts[k + 1].kind != NodeKind::Pane) {
    // The layout is worked out only to name the bar in the message. Its bars must come in the same
    // order as those of PlacesOf, since one index serves both.
    Result<calc::ElevationLayout> laid = calc::LayOutElevation(e);
    std::string id;
    if (auto* l = laid ? &*laid.value : nullptr) {
      const calc::ElevationBar& b = l->bars[static_cast<std::size_t>(index)];
      id = std::string(b.kind == calc::MemberKind::Vertical ? "竖梃" : "横梃") + b.id;
    }
    return id + "两侧不都是整块玻璃,不能删除;请先合并其两侧的分格!";
  }
  // The merged pane keeps the settings of the left or upper one, and its size is the sum of both:
  // 1200 and 1200 give 2400.
  ElevationNode merged = PaneLike(n->parts[k]);
  const double size = n->sizes[k] + n->sizes[k + 1];
  n->parts.erase(n->parts.begin() + static_cast<std::ptrdiff_t>(k) + 1);
  n->sizes.erase(n->sizes.begin() + static_cast<std::ptrdiff_t>(k) + 1);
  n->parts[k] = std::move(merged);
  n->sizes[k] = size;
  // A split left with one part is replaced by that part, so that each split keeps at least two,
  // which SetPartSize needs to find a neighbour. The part is moved out first because assigning to
  // the node destroys the list that holds it.
  if (n->parts.size() == 1) {
    ElevationNode only = std::move(n->parts.front());
    *n = std::move(only);
  }
  return Checked(std::move(out));
}

Edited SetPartSize(const Elevation& e, const NodePath& path, int part, double size) {
  Elevation out = e;
  ElevationNode* n = NodeAt(out.root, path);
  if (!n || n->kind == NodeKind::Pane || part < 0 || static_cast<std::size_t>(part) >= n->sizes.size()) {
    return std::string("没有这个尺寸!");
  }
  const bool columns = n->kind == NodeKind::Columns;
  const std::string unit = columns ? "列宽" : "行高";
  if (!std::isfinite(size) || !(size > 0.0)) return unit + "须大于0,请重新输入!";
  const std::size_t k = static_cast<std::size_t>(part);
  // The next part gives or takes the difference, and for the last part the one before it. With
  // 800, 800 and 800, setting the first to 1000 leaves 600 for the second.
  const bool last = k + 1 == n->sizes.size();
  const std::size_t j = last ? k - 1 : k + 1;
  const double delta = size - n->sizes[k];
  // The neighbour must keep more than 0, so with 1200 and 1200 a request for 2400 is refused.
  if (!(n->sizes[j] - delta > 0.0)) {
    double total = 0.0;
    for (double v : n->sizes) total += v;
    return "分格(" + PathText(e.root, path) + ")的第" + std::to_string(j + 1) + (columns ? "列" : "行") + "只有" +
           SizeText(n->sizes[j]) + "mm,让不出" + SizeText(delta) + "mm:各" + unit + "之和须等于" + SizeText(total) +
           "mm,请重新输入!";
  }
  n->sizes[k] = size;
  n->sizes[j] -= delta;
  // The changed part grows at the side it shares with its neighbour, the
  // neighbour shrinks at that side.
  Grow(n->parts[k], columns, delta, !last);
  Grow(n->parts[j], columns, -delta, last);
  return Checked(std::move(out));
}

Edited SetOutline(const Elevation& e, double width, double height) {
  if (!std::isfinite(width) || !(width > 0.0) || !std::isfinite(height) || !(height > 0.0)) {
    return std::string("窗的宽和高须大于0,请重新输入!");
  }
  Elevation out = e;
  // Growing at the end puts the whole change into the rightmost column and the lowest row; the
  // other parts keep their sizes.
  Grow(out.root, true, width - e.width, true);
  Grow(out.root, false, height - e.height, true);
  out.width = width;
  out.height = height;
  return Checked(std::move(out));
}

std::vector<std::string> TemplateNames() { return {"单扇", "左右两扇", "三扇", "上亮两扇", "田字"}; }

Elevation TemplateElevation(const std::string& name, double width, double height) {
  Elevation e;
  e.width = width;
  e.height = height;
  // A plain pane is also what remains for 单扇 and for a name that is not in the list.
  const ElevationNode pane;
  if (name == "左右两扇") {
    e.root = SplitOf(NodeKind::Columns, EqualSizes(width, 2), {pane, pane});
  } else if (name == "三扇") {
    e.root = SplitOf(NodeKind::Columns, EqualSizes(width, 3), {pane, pane, pane});
  } else if (name == "上亮两扇") {
    // The light takes 30 % of the height, rounded down, and the sashes the rest: 2100 gives 630
    // and 1470.
    const double light = std::floor(height * 0.3);
    ElevationNode lower = SplitOf(NodeKind::Columns, EqualSizes(width, 2), {pane, pane});
    e.root = SplitOf(NodeKind::Rows, {light, height - light}, {pane, lower});
  } else if (name == "田字") {
    // The columns are the outer split, so the mullion runs the full height and each column has a
    // transom of its own.
    ElevationNode column = SplitOf(NodeKind::Rows, EqualSizes(height, 2), {pane, pane});
    e.root = SplitOf(NodeKind::Columns, EqualSizes(width, 2), {column, column});
  }
  return e;
}

}  // namespace nq::ui
