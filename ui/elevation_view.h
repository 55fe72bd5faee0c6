// The drawing of the window-type editor: the outline with its frame, the
// bars and panes with their ids and each pane's opening symbol, the
// dimension chains (the columns' widths along the bottom, the rows'
// heights along the left side, the outline's outermost), and after a
// check each bar and pane green or red by its verdict with its ratio on
// hover. A pane or a bar is selected by a click or by the arrow keys
// (panes first, then bars, in the order of their ids); a dimension is
// typed into its chain after a double click on it, or F2 (the width of
// the selected pane's column) and Shift+F2 (its row's height).
//
// Object names: elevationView; dimensionEdit the box a dimension is
// typed into.
#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "calc/elevation.h"
#include "calc/window_check.h"
#include "ui/elevation_edit.h"

class QLineEdit;

namespace nq::ui {

class ElevationView : public QWidget {
  Q_OBJECT
 public:
  enum class ItemKind { None, Pane, Bar };
  struct Item {
    ItemKind kind = ItemKind::None;
    int index = -1;  // walk order of its kind
    bool operator==(const Item&) const = default;
  };
  // A dimension on a chain: part `part` of the split at `split`.
  struct Dimension {
    NodePath split;
    int part = 0;
    bool columns = true;
    double from = 0, to = 0;  // mm along the outline
    int level = 0;            // the chain it is on, 0 nearest the outline
    double size = 0;
  };

  explicit ElevationView(QWidget* parent = nullptr);

  // The elevation drawn; it must lay out (a refused one draws nothing).
  void SetElevation(const calc::Elevation& elevation);
  const calc::ElevationLayout& Layout() const { return layout_; }
  // The verdicts drawn, or none (an edit drops them).
  void SetResult(std::optional<calc::WindowResult> result);
  const std::optional<calc::WindowResult>& Result() const { return result_; }

  Item Selected() const { return selected_; }
  void Select(Item item);
  const std::vector<Dimension>& Dimensions() const { return dimensions_; }

  // The colour a bar or pane is drawn in (its verdict, or the plain one).
  QColor ItemColour(Item item) const;
  // Where an item is drawn (widget pixels): a pane's rectangle, a bar's
  // centre line's bounding box; the middle of a dimension's text.
  QRectF ItemRect(Item item) const;
  QPointF DimensionPoint(int dimension) const;
  // The hover text of an item: its id, and after a check its ratio and verdict.
  QString ItemToolTip(Item item) const;
  // Opens the box of dimension `dimension` on its chain.
  void EditDimension(int dimension);
  QLineEdit* DimensionEdit() const { return edit_; }

 signals:
  void selectionChanged();
  // A click on an item after a check, or Enter on the selected one.
  void itemActivated(nq::ui::ElevationView::Item item);
  // A dimension typed on its chain (Enter in its box).
  void dimensionTyped(int dimension, const QString& text);
  void deleteRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Place();
  QPointF ToPixels(double x, double y) const;
  Item ItemAt(const QPointF& at) const;
  int DimensionAt(const QPointF& at) const;
  int DimensionOfSelected(bool columns) const;
  void Step(int by);

  calc::Elevation elevation_;
  calc::ElevationLayout layout_;
  ElevationPlaces places_;
  std::optional<calc::WindowResult> result_;
  std::vector<Dimension> dimensions_;
  int widthLevels_ = 0, heightLevels_ = 0;
  Item selected_;
  double scale_ = 1.0;
  QPointF origin_;
  QLineEdit* edit_ = nullptr;
  int editing_ = -1;
};

}  // namespace nq::ui
