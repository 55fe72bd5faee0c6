// The frame that shows which box, button or list holds the keyboard focus:
// drawn over the application's own style in the palette's highlight
// colour, kFocusFrameWidth pixels wide inside the control's rectangle, so
// that no size and no layout changes (a list, table or text view gets it
// from a transparent child laid over it while focused). Custom-drawn
// controls that take the focus draw it with DrawFocusFrame.
#pragma once

#include <QProxyStyle>

class QPainter;
class QPalette;
class QRect;

namespace nq::ui {

inline constexpr int kFocusFrameWidth = 2;

class FocusFrameStyle : public QProxyStyle {
 public:
  // Over a new instance of the style named `baseStyle` (QStyleFactory).
  explicit FocusFrameStyle(const QString& baseStyle);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
};

// The application's style becomes FocusFrameStyle over it and views follow
// the focus (once; the application exists, before its windows are made).
void InstallFocusFrame();

// The focus frame along the inside of `rect`.
void DrawFocusFrame(QPainter* painter, const QRect& rect, const QPalette& palette);

}  // namespace nq::ui
