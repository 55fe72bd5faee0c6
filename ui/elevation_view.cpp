/*
 * Draws one elevation and turns mouse and keyboard input into signals; the elevation itself is
 * only replaced through SetElevation, never edited here. SetElevation lays the elevation out into
 * panes and bars, walks its split tree into dimension chains, stacks those chains on levels and
 * then calls Place for the scale and origin. Painting, hit testing and the in-place size field
 * share that geometry, so what is drawn and what is clicked agree. Panes, bars and dimensions are
 * addressed by index, and an index holds only until the next SetElevation. A check result is
 * matched to the layout by the same indices, so SetElevation drops it.
 */
#include "ui/elevation_view.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "ui/focus_frame.h"
#include "ui/form_controls.h"

namespace nq::ui {

namespace {

constexpr double kChainStep = 26.0;  // px between two chains
constexpr double kMargin = 14.0;     // px around the drawing
constexpr double kBarPick = 5.0;     // px either side of a bar's line

const QColor kPassColour(0x2e, 0x9d, 0x3c);
const QColor kFailColour(0xd0, 0x21, 0x21);
const QColor kSelectColour(0x1f, 0x6f, 0xd6);

// Whole sizes lose their decimals and others are rounded to one: 1200.0 gives "1200", 733.33 gives
// "733.3". The chains, the tooltips and the starting text of the size field use it.
QString SizeText(double v) {
  if (v == std::floor(v)) return QString::number(static_cast<long long>(v));
  return QString::number(v, 'f', 1);
}

// Collects one Dimension per part of each split, walking the tree from the outside in. Positions
// are in the elevation's own units, measured from its top left corner. A part without a matching
// entry in sizes counts as 0 long.
struct Walker {
  std::vector<ElevationView::Dimension>& out;
  void Walk(const calc::ElevationNode& n, double x0, double y0, double x1, double y1, NodePath& path) {
    if (n.kind == calc::NodeKind::Pane) return;
    const bool columns = n.kind == calc::NodeKind::Columns;
    double at = columns ? x0 : y0;
    std::vector<double> starts;
    // The whole chain of this split is written before any child is entered. AssignLevels takes
    // neighbouring entries with the same split as one chain, so recursing inside this loop would
    // tear chains apart.
    for (std::size_t k = 0; k < n.parts.size(); ++k) {
      const double size = k < n.sizes.size() ? n.sizes[k] : 0.0;
      ElevationView::Dimension d;
      d.split = path;
      d.part = static_cast<int>(k);
      d.columns = columns;
      d.from = at;
      d.to = at + size;
      d.size = size;
      out.push_back(d);
      starts.push_back(at);
      at += size;
    }
    for (std::size_t k = 0; k < n.parts.size(); ++k) {
      const double size = k < n.sizes.size() ? n.sizes[k] : 0.0;
      // path is shared by the whole walk, and the pop after the recursive call restores it for the
      // next part. Each Dimension has its own copy of it in split.
      path.push_back(static_cast<int>(k));
      if (columns) {
        Walk(n.parts[k], starts[k], y0, starts[k] + size, y1, path);
      } else {
        Walk(n.parts[k], x0, starts[k], x1, starts[k] + size, path);
      }
      path.pop_back();
    }
  }
};

// Each split's chain on the nearest level where it overlaps no other.
int AssignLevels(std::vector<ElevationView::Dimension>& dims, bool columns) {
  // levels[k] holds the stretches already taken on level k. Outer splits come first in dims, so
  // they take the levels nearest the drawing. Example: a column chain 0 to 1500 takes level 0;
  // nested chains 0 to 600 and 600 to 1500 both overlap it and share level 1, as they only touch
  // at 600.
  std::vector<std::vector<std::pair<double, double>>> levels;
  for (std::size_t i = 0; i < dims.size();) {
    std::size_t j = i;
    while (j < dims.size() && dims[j].split == dims[i].split && dims[j].part >= 0) ++j;
    // An entry with a negative part belongs to no chain and is stepped over; without this the loop
    // would not advance.
    if (j == i) {
      ++i;
      continue;
    }
    if (dims[i].columns != columns) {
      i = j;
      continue;
    }
    const double from = dims[i].from, to = dims[j - 1].to;
    std::size_t level = 0;
    for (; level < levels.size(); ++level) {
      bool free = true;
      // The 1e-9 tolerance lets chains that meet end to end share a level despite rounding in the
      // summed sizes.
      for (const auto& [a, b] : levels[level]) free = free && (to <= a + 1e-9 || from >= b - 1e-9);
      if (free) break;
    }
    if (level == levels.size()) levels.emplace_back();
    levels[level].push_back({from, to});
    for (std::size_t k = i; k < j; ++k) dims[k].level = static_cast<int>(level);
    i = j;
  }
  return static_cast<int>(levels.size());
}

}  // namespace

ElevationView::ElevationView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("elevationView"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setMinimumSize(320, 280);
  setAutoFillBackground(false);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("dimensionEdit"));
  edit_->setAlignment(Qt::AlignCenter);
  edit_->hide();
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::returnPressed, this, [this] {
    // The index and the text are taken before the field is hidden, because the focus change can
    // reach eventFilter, which clears editing_. The signal goes out last: its receiver may call
    // SetElevation, which rebuilds dimensions_.
    const int d = editing_;
    const QString text = edit_->text();
    editing_ = -1;
    edit_->hide();
    setFocus();
    if (d >= 0) emit dimensionTyped(d, text);
  });
}

// Rebuilds everything derived from the elevation. When it does not lay out, the layout stays empty
// and paintEvent shows only the white ground and the focus frame.
void ElevationView::SetElevation(const calc::Elevation& elevation) {
  elevation_ = elevation;
  nq::Result<calc::ElevationLayout> laid = calc::LayOutElevation(elevation);
  if (laid) {
    layout_ = std::move(*laid.value);
  } else {
    layout_ = {};
  }
  places_ = PlacesOf(elevation);
  dimensions_.clear();
  NodePath path;
  Walker{dimensions_}.Walk(elevation.root, 0, 0, elevation.width, elevation.height, path);
  // Each direction has its own levels: column chains stack below the drawing, row chains to its
  // left.
  widthLevels_ = AssignLevels(dimensions_, true);
  heightLevels_ = AssignLevels(dimensions_, false);
  // The outline's own two dimensions on the outermost chains.
  Dimension w;
  // A part of -1 marks an outline dimension. Its split is left empty like the root split's, so
  // part is what tells the two apart.
  w.part = -1;
  w.columns = true;
  w.to = w.size = elevation.width;
  // The count is also the next free level: with two levels of chains (0 and 1) the outline gets
  // level 2 and widthLevels_ becomes 3, which Place then reserves room for.
  w.level = widthLevels_++;
  Dimension h = w;
  h.columns = false;
  h.to = h.size = elevation.height;
  h.level = heightLevels_++;
  dimensions_.push_back(w);
  dimensions_.push_back(h);
  const int bars = static_cast<int>(layout_.bars.size()), panes = static_cast<int>(layout_.panes.size());
  // The selection is kept by index across an edit, so after a split or merge it may stand for a
  // different pane or bar. One that is out of range falls back to the first pane, or to none when
  // there are no panes.
  if ((selected_.kind == ItemKind::Pane && selected_.index >= panes) ||
      (selected_.kind == ItemKind::Bar && selected_.index >= bars)) {
    selected_ = {};
  }
  if (selected_.kind == ItemKind::None && panes > 0) selected_ = {ItemKind::Pane, 0};
  editing_ = -1;
  edit_->hide();
  // The old verdicts are held by index and would colour the wrong items of the new layout.
  result_.reset();
  // Has to follow the level counts above, which set the margins. selectionChanged is emitted even
  // when the selected index is the same, since the item behind it may have changed.
  Place();
  update();
  emit selectionChanged();
}

void ElevationView::SetResult(std::optional<calc::WindowResult> result) {
  result_ = std::move(result);
  update();
}

void ElevationView::Select(Item item) {
  if (item == selected_) return;
  selected_ = item;
  update();
  emit selectionChanged();
}

// Fits the drawing into what the chains leave free. Example: a 640 by 480 widget with one height
// level and two width levels keeps 48 px on the left and 74 px at the bottom, leaving 578 by 392.
// An elevation of 1500 by 1400 then gets the smaller of 0.385 and 0.28 as its scale, and is
// centred across the spare width.
void ElevationView::Place() {
  const double left = kMargin + kChainStep * heightLevels_ + 8.0;
  const double bottom = kMargin + kChainStep * widthLevels_ + 8.0;
  // The floor of 10 px keeps the scale positive in a widget smaller than its margins.
  const double availW = std::max(10.0, width() - left - kMargin);
  const double availH = std::max(10.0, height() - bottom - kMargin);
  if (elevation_.width > 0 && elevation_.height > 0) {
    scale_ = std::min(availW / elevation_.width, availH / elevation_.height);
  }
  const double drawnW = elevation_.width * scale_, drawnH = elevation_.height * scale_;
  origin_ = QPointF(left + (availW - drawnW) / 2.0, kMargin + (availH - drawnH) / 2.0);
}

void ElevationView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Place();
}

QPointF ElevationView::ToPixels(double x, double y) const {
  return origin_ + QPointF(x * scale_, y * scale_);
}

// The area an item answers to in pixels; a kind of None or an index out of range gives an empty
// rectangle, which contains no point.
QRectF ElevationView::ItemRect(Item item) const {
  if (item.kind == ItemKind::Pane && item.index >= 0 && item.index < static_cast<int>(layout_.panes.size())) {
    const calc::ElevationPane& p = layout_.panes[static_cast<std::size_t>(item.index)];
    return QRectF(ToPixels(p.x0, p.y0), ToPixels(p.x1, p.y1));
  }
  if (item.kind == ItemKind::Bar && item.index >= 0 && item.index < static_cast<int>(layout_.bars.size())) {
    const calc::ElevationBar& b = layout_.bars[static_cast<std::size_t>(item.index)];
    const QPointF a = b.kind == calc::MemberKind::Vertical ? ToPixels(b.at, b.from) : ToPixels(b.from, b.at);
    const QPointF z = b.kind == calc::MemberKind::Vertical ? ToPixels(b.at, b.to) : ToPixels(b.to, b.at);
    // A bar is a line without thickness, so it is widened by kBarPick on every side to give the
    // mouse something to hit.
    return QRectF(a, z).normalized().adjusted(-kBarPick, -kBarPick, kBarPick, kBarPick);
  }
  return {};
}

// The centre of a dimension's band, used for hit testing, for placing the size field and as the
// base of the painted line. On level 0 it lies 8 + 13 = 21 px from the outline, on level 1 it lies
// 47 px away. The index must be valid, as at() throws otherwise.
QPointF ElevationView::DimensionPoint(int i) const {
  const Dimension& d = dimensions_.at(static_cast<std::size_t>(i));
  const double mid = (d.from + d.to) / 2.0;
  if (d.columns) {
    const double y = origin_.y() + elevation_.height * scale_ + 8.0 + kChainStep * d.level + kChainStep / 2.0;
    return QPointF(origin_.x() + mid * scale_, y);
  }
  const double x = origin_.x() - 8.0 - kChainStep * d.level - kChainStep / 2.0;
  return QPointF(x, origin_.y() + mid * scale_);
}

// Bars are tried first: their widened areas overlap the panes beside them, which would otherwise
// take the click. Where two bars cross, the lower index wins.
ElevationView::Item ElevationView::ItemAt(const QPointF& at) const {
  for (int i = 0; i < static_cast<int>(layout_.bars.size()); ++i) {
    if (ItemRect({ItemKind::Bar, i}).contains(at)) return {ItemKind::Bar, i};
  }
  for (int i = 0; i < static_cast<int>(layout_.panes.size()); ++i) {
    if (ItemRect({ItemKind::Pane, i}).contains(at)) return {ItemKind::Pane, i};
  }
  return {};
}

int ElevationView::DimensionAt(const QPointF& at) const {
  for (int i = 0; i < static_cast<int>(dimensions_.size()); ++i) {
    const Dimension& d = dimensions_[static_cast<std::size_t>(i)];
    const QPointF c = DimensionPoint(i);
    // The target is as long as the part and one kChainStep thick, so the bands of neighbouring
    // levels meet without overlapping.
    const double along = (d.to - d.from) * scale_ / 2.0;
    const QRectF r = d.columns ? QRectF(c.x() - along, c.y() - kChainStep / 2.0, 2 * along, kChainStep)
                               : QRectF(c.x() - kChainStep / 2.0, c.y() - along, kChainStep, 2 * along);
    if (r.contains(at)) return i;
  }
  return -1;
}

// Green or red once a result covers the item, otherwise a neutral grey for bars and pale blue for
// panes. The result's lists must be in the layout's order.
QColor ElevationView::ItemColour(Item item) const {
  if (result_) {
    if (item.kind == ItemKind::Bar && item.index < static_cast<int>(result_->bars.size()) && item.index >= 0) {
      return result_->bars[static_cast<std::size_t>(item.index)].ok ? kPassColour : kFailColour;
    }
    if (item.kind == ItemKind::Pane && item.index < static_cast<int>(result_->panes.size()) && item.index >= 0) {
      return result_->panes[static_cast<std::size_t>(item.index)].ok ? kPassColour : kFailColour;
    }
  }
  return item.kind == ItemKind::Bar ? QColor(0x55, 0x5b, 0x66) : QColor(0xdd, 0xee, 0xf8);
}

QString ElevationView::ItemToolTip(Item item) const {
  QString text;
  double ratio = 0;
  bool ok = true, checked = false;
  if (item.kind == ItemKind::Bar && item.index >= 0 && item.index < static_cast<int>(layout_.bars.size())) {
    const calc::ElevationBar& b = layout_.bars[static_cast<std::size_t>(item.index)];
    text = QString::fromUtf8(b.kind == calc::MemberKind::Vertical ? "竖梃" : "横梃") + Q(b.id) +
           QStringLiteral(" 跨度 ") + SizeText(b.span()) + QStringLiteral(" mm");
    if (result_ && item.index < static_cast<int>(result_->bars.size())) {
      ratio = result_->bars[static_cast<std::size_t>(item.index)].ratio;
      ok = result_->bars[static_cast<std::size_t>(item.index)].ok;
      checked = true;
    }
  } else if (item.kind == ItemKind::Pane && item.index >= 0 &&
             item.index < static_cast<int>(layout_.panes.size())) {
    const calc::ElevationPane& p = layout_.panes[static_cast<std::size_t>(item.index)];
    text = QStringLiteral("玻璃") + Q(p.id) + QStringLiteral(" ") + SizeText(p.width()) + QStringLiteral("×") +
           SizeText(p.height()) + QStringLiteral(" mm");
    if (result_ && item.index < static_cast<int>(result_->panes.size())) {
      ratio = result_->panes[static_cast<std::size_t>(item.index)].ratio;
      ok = result_->panes[static_cast<std::size_t>(item.index)].ok;
      checked = true;
    }
  }
  if (checked) {
    // The verdict comes from ok and not from the printed ratio, which is rounded to three
    // decimals.
    text += QStringLiteral(",比值 ") + QString::number(ratio, 'f', 3) +
            (ok ? QStringLiteral(",满足") : QStringLiteral(",不满足"));
  }
  return text;
}

void ElevationView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  if (layout_.panes.empty()) {
    if (hasFocus()) DrawFocusFrame(&p, rect(), palette());
    return;
  }
  const QFontMetrics fm(font());

  // The panes: their verdict's tint, the selection, the opening symbol and the id.
  for (int i = 0; i < static_cast<int>(layout_.panes.size()); ++i) {
    const calc::ElevationPane& pane = layout_.panes[static_cast<std::size_t>(i)];
    const QRectF r = ItemRect({ItemKind::Pane, i});
    QColor fill = ItemColour({ItemKind::Pane, i});
    if (result_) fill.setAlpha(70);  // a pale tint of the verdict over white
    p.fillRect(r, fill);
    if (selected_ == Item{ItemKind::Pane, i}) {
      // Inset by 3 px so that a rim of the verdict's tint stays visible around a selected pane.
      p.fillRect(r.adjusted(3, 3, -3, -3), QColor(kSelectColour.red(), kSelectColour.green(), kSelectColour.blue(), 60));
    }
    // A pane that sets no opening of its own is drawn as fixed, without a symbol.
    const calc::OpeningKind kind = pane.options.opening.value_or(calc::OpeningKind::Fixed);
    const QRectF s = r.adjusted(6, 6, -6, -6);
    QPen pen(QColor(0x30, 0x30, 0x30), 1.0);
    const bool inward = kind == calc::OpeningKind::SideHungIn || kind == calc::OpeningKind::TiltIn;
    if (inward) pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    switch (kind) {
      case calc::OpeningKind::SideHungIn:
      case calc::OpeningKind::SideHungOut:  // hinged on the left: the lines meet there
        p.drawLine(s.topRight(), QPointF(s.left(), s.center().y()));
        p.drawLine(s.bottomRight(), QPointF(s.left(), s.center().y()));
        break;
      case calc::OpeningKind::TopHung:  // hinged at the top
        p.drawLine(s.bottomLeft(), QPointF(s.center().x(), s.top()));
        p.drawLine(s.bottomRight(), QPointF(s.center().x(), s.top()));
        break;
      case calc::OpeningKind::TiltIn:  // hinged at the bottom
        p.drawLine(s.topLeft(), QPointF(s.center().x(), s.bottom()));
        p.drawLine(s.topRight(), QPointF(s.center().x(), s.bottom()));
        break;
      case calc::OpeningKind::Sliding: {  // an arrow along the sash
        // One text height below the centre, which keeps the arrow clear of the id.
        const double y = s.center().y() + fm.height();
        const double x0 = s.left() + s.width() * 0.2, x1 = s.right() - s.width() * 0.2;
        p.drawLine(QPointF(x0, y), QPointF(x1, y));
        p.drawLine(QPointF(x1, y), QPointF(x1 - 6, y - 4));
        p.drawLine(QPointF(x1, y), QPointF(x1 - 6, y + 4));
        break;
      }
      case calc::OpeningKind::Fixed:
        break;
    }
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, Q(pane.id));
  }

  // The frame, then the bars over the panes with their ids.
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 3.0));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(ToPixels(0, 0), ToPixels(elevation_.width, elevation_.height)));
  for (int i = 0; i < static_cast<int>(layout_.bars.size()); ++i) {
    const calc::ElevationBar& b = layout_.bars[static_cast<std::size_t>(i)];
    const bool vertical = b.kind == calc::MemberKind::Vertical;
    const QPointF a = vertical ? ToPixels(b.at, b.from) : ToPixels(b.from, b.at);
    const QPointF z = vertical ? ToPixels(b.at, b.to) : ToPixels(b.to, b.at);
    const bool selected = selected_ == Item{ItemKind::Bar, i};
    // Selecting a bar hides its verdict colour on the line; the id drawn below still carries it.
    p.setPen(QPen(selected ? kSelectColour : ItemColour({ItemKind::Bar, i}), selected ? 5.0 : 3.0));
    p.drawLine(a, z);
    const QString id = Q(b.id);
    // The label is shifted along the bar, upwards on a vertical one and to the left on a
    // horizontal one, so two bars crossing at their midpoints do not put their ids on the same
    // spot.
    const QPointF mid = (a + z) / 2.0 + (vertical ? QPointF(0, -fm.height()) : QPointF(-fm.horizontalAdvance(id) * 2, 0));
    QRectF label(0, 0, fm.horizontalAdvance(id) + 6, fm.height() + 2);
    label.moveCenter(mid);
    p.fillRect(label, Qt::white);
    p.setPen(result_ ? ItemColour({ItemKind::Bar, i}) : QColor(Qt::black));
    p.drawText(label, Qt::AlignCenter, id);
  }

  // The dimension chains.
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.0));
  for (int i = 0; i < static_cast<int>(dimensions_.size()); ++i) {
    const Dimension& d = dimensions_[static_cast<std::size_t>(i)];
    const QPointF c = DimensionPoint(i);
    const QString text = SizeText(d.size);
    if (d.columns) {
      // The line runs 7 px below the band's centre, leaving room for the text above it.
      const double y = c.y() + kChainStep / 2.0 - 6.0;
      const double x0 = origin_.x() + d.from * scale_, x1 = origin_.x() + d.to * scale_;
      p.drawLine(QPointF(x0, y), QPointF(x1, y));
      p.drawLine(QPointF(x0, y - 4), QPointF(x0, y + 4));
      p.drawLine(QPointF(x1, y - 4), QPointF(x1, y + 4));
      p.drawText(QRectF(x0, y - fm.height() - 2, x1 - x0, fm.height()), Qt::AlignCenter, text);
    } else {
      const double x = c.x() + kChainStep / 2.0 - 6.0;
      const double y0 = origin_.y() + d.from * scale_, y1 = origin_.y() + d.to * scale_;
      p.drawLine(QPointF(x, y0), QPointF(x, y1));
      p.drawLine(QPointF(x - 4, y0), QPointF(x + 4, y0));
      p.drawLine(QPointF(x - 4, y1), QPointF(x + 4, y1));
      p.save();
      // Turned by -90 degrees the text reads upwards, and its rectangle at negative y falls to the
      // left of the line.
      p.translate(x - 2, (y0 + y1) / 2.0);
      p.rotate(-90);
      p.drawText(QRectF(-(y1 - y0) / 2.0, -fm.height(), y1 - y0, fm.height()), Qt::AlignCenter, text);
      p.restore();
    }
  }
  if (hasFocus()) DrawFocusFrame(&p, rect(), palette());
}

void ElevationView::mousePressEvent(QMouseEvent* event) {
  setFocus();
  const Item item = ItemAt(event->position());
  if (item.kind == ItemKind::None) return;
  Select(item);
  // Sent even if the item was already selected, so clicking it again asks for its derivation
  // again. Without a result a click only selects.
  if (result_) emit itemActivated(item);
}

// The base class is not called, because its default would run mousePressEvent again and activate
// an item twice.
void ElevationView::mouseDoubleClickEvent(QMouseEvent* event) {
  const int d = DimensionAt(event->position());
  if (d >= 0) EditDimension(d);
}

void ElevationView::EditDimension(int i) {
  // Also takes the -1 that DimensionOfSelected returns when there is no dimension to edit.
  if (i < 0 || i >= static_cast<int>(dimensions_.size())) return;
  editing_ = i;
  const QPointF c = DimensionPoint(i);
  const int w = std::max(64, fontMetrics().horizontalAdvance(QStringLiteral("00000.0")) + 16);
  const int h = fontMetrics().height() + 8;
  QRect r(0, 0, w, h);
  r.moveCenter(c.toPoint());
  // Keeps the field inside the widget. The inner max matters when the widget is narrower than the
  // field: std::clamp needs an upper bound not below the lower one.
  r.moveLeft(std::clamp(r.left(), 0, std::max(0, width() - w)));
  r.moveTop(std::clamp(r.top(), 0, std::max(0, height() - h)));
  edit_->setGeometry(r);
  edit_->setText(SizeText(dimensions_[static_cast<std::size_t>(i)].size));
  edit_->selectAll();
  edit_->show();
  edit_->setFocus();
}

// Finds the dimension that sizes the selected pane in one direction; -1 when no pane is selected.
// Places and layout must list the panes in the same order.
int ElevationView::DimensionOfSelected(bool columns) const {
  if (selected_.kind != ItemKind::Pane || selected_.index >= static_cast<int>(places_.panes.size())) return -1;
  const NodePath& path = places_.panes[static_cast<std::size_t>(selected_.index)];
  // The innermost split of that direction around the pane.
  for (std::size_t len = path.size(); len-- > 0;) {
    // The first len steps of the path name a split, and path[len] is the part of it holding the
    // pane. Example: for path {1, 0} the split at {1} is tried first with part 0, then the root
    // with part 1.
    const NodePath split(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(len));
    const calc::ElevationNode* n = NodeAt(elevation_.root, split);
    if (!n || (n->kind == calc::NodeKind::Columns) != columns) continue;
    for (int i = 0; i < static_cast<int>(dimensions_.size()); ++i) {
      const Dimension& d = dimensions_[static_cast<std::size_t>(i)];
      if (d.part == path[len] && d.split == split) return i;
    }
  }
  // A pane spanning the whole width (height): the outline's.
  for (int i = 0; i < static_cast<int>(dimensions_.size()); ++i) {
    const Dimension& d = dimensions_[static_cast<std::size_t>(i)];
    if (d.part < 0 && d.columns == columns) return i;
  }
  return -1;
}

void ElevationView::Step(int by) {
  const int panes = static_cast<int>(layout_.panes.size()), bars = static_cast<int>(layout_.bars.size());
  const int count = panes + bars;
  if (count == 0) return;
  int at = selected_.kind == ItemKind::Pane ? selected_.index
           : selected_.kind == ItemKind::Bar ? panes + selected_.index
                                             : -1;
  // Panes come before bars in one ring. With 3 panes and 2 bars, stepping on from the last bar
  // gives 5 % 5 = 0, the first pane; stepping back from the first pane gives -1, which the added
  // count turns into 4, the last bar.
  at = ((at + by) % count + count) % count;
  Select(at < panes ? Item{ItemKind::Pane, at} : Item{ItemKind::Bar, at - panes});
}

void ElevationView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
      Step(1);
      return;
    case Qt::Key_Left:
    case Qt::Key_Up:
      Step(-1);
      return;
    case Qt::Key_F2:
      // F2 edits the selected pane's width, Shift+F2 its height.
      EditDimension(DimensionOfSelected(!(event->modifiers() & Qt::ShiftModifier)));
      return;
    case Qt::Key_Delete:
      emit deleteRequested();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // With nothing to activate, Enter goes on to the base class, which leaves it to the parent
      // widget.
      if (result_ && selected_.kind != ItemKind::None) {
        emit itemActivated(selected_);
        return;
      }
      break;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

bool ElevationView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const Item item = ItemAt(help->pos());
    if (item.kind == ItemKind::None) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), ItemToolTip(item), this);
    }
    return true;
  }
  return QWidget::event(event);
}

bool ElevationView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      editing_ = -1;
      edit_->hide();
      setFocus();
      // Swallowed, so that Escape ends only the typing and does not also reach the surrounding
      // window.
      return true;
    }
    // Leaving the field drops what was typed, without dimensionTyped. The visibility test skips a
    // field that is already closed, and the event still goes on to the field itself.
    if (event->type() == QEvent::FocusOut && edit_->isVisible()) {
      editing_ = -1;
      edit_->hide();
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace nq::ui
