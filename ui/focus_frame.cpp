#include "ui/focus_frame.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QPainter>
#include <QPalette>
#include <QSplitter>
#include <QStyleOption>
#include <QWidget>

namespace nq::ui {
namespace {

bool HasFocus(const QStyleOption* option) { return option && (option->state & QStyle::State_HasFocus); }

// The frame of a list, table or text view: its own frame is a pixel wide
// and its viewport, headers and scroll bars cover the rest (and raise
// themselves as they are laid out), so the focus frame is drawn by a
// transparent widget laid over the view, beside it in its parent, while
// the view has the focus (mouse clicks go through it).
class ViewFocusFrame : public QWidget {
 public:
  explicit ViewFocusFrame(QAbstractScrollArea* view) : QWidget(view->parentWidget()), view_(view) {
    setObjectName(QStringLiteral("FocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    view->installEventFilter(this);
    QObject::connect(view, &QObject::destroyed, this, &QObject::deleteLater);
  }

  const QAbstractScrollArea* View() const { return view_; }

  void Follow() {
    setGeometry(view_->geometry());
    raise();
    show();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != view_ || isHidden()) return false;
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
        setGeometry(view_->geometry());
        break;
      case QEvent::Hide:
        hide();
        break;
      default:
        break;
    }
    return false;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    DrawFocusFrame(&painter, rect(), view_->palette());
  }

 private:
  QAbstractScrollArea* view_;
};

// A view that shows the frame: not the main window's client area (no
// box), and one whose parent takes no child as a part of its own.
QAbstractScrollArea* FramedView(QWidget* widget) {
  auto* view = qobject_cast<QAbstractScrollArea*>(widget);
  if (!view || qobject_cast<QMdiArea*>(view)) return nullptr;
  QWidget* parent = view->parentWidget();
  if (!parent || qobject_cast<QSplitter*>(parent)) return nullptr;
  return view;
}

// The frame of `view` when it has one (found by name and view: the class
// has no meta-object of its own).
ViewFocusFrame* FrameOf(const QAbstractScrollArea* view) {
  for (QWidget* child : view->parentWidget()->findChildren<QWidget*>(QStringLiteral("FocusFrame"),
                                                                     Qt::FindDirectChildrenOnly)) {
    auto* frame = dynamic_cast<ViewFocusFrame*>(child);
    if (frame && frame->View() == view) return frame;
  }
  return nullptr;
}

void FollowFocus(QWidget* old, QWidget* now) {
  if (QAbstractScrollArea* view = FramedView(old)) {
    if (ViewFocusFrame* frame = FrameOf(view)) frame->hide();
  }
  if (QAbstractScrollArea* view = FramedView(now)) {
    ViewFocusFrame* frame = FrameOf(view);
    if (!frame) frame = new ViewFocusFrame(view);
    frame->Follow();
  }
}

}  // namespace

FocusFrameStyle::FocusFrameStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
  switch (element) {
    case PE_FrameFocusRect:
      // The label of a check box or radio button, the current cell of a
      // list: the base style draws it faintly, or only after a Tab.
      DrawFocusFrame(painter, option->rect, option->palette);
      return;
    case PE_FrameLineEdit:
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      if (HasFocus(option)) DrawFocusFrame(painter, option->rect, option->palette);
      return;
    default:
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
  }
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  if (element == CE_PushButton && HasFocus(option)) DrawFocusFrame(painter, option->rect, option->palette);
}

void FocusFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  if ((control == CC_ComboBox || control == CC_SpinBox || control == CC_ToolButton) && HasFocus(option)) {
    DrawFocusFrame(painter, option->rect, option->palette);
  }
}

void InstallFocusFrame() {
  if (dynamic_cast<FocusFrameStyle*>(QApplication::style())) return;
  QApplication::setStyle(new FocusFrameStyle(QApplication::style()->name()));
  QObject::connect(qApp, &QApplication::focusChanged, qApp, &FollowFocus);
  FollowFocus(nullptr, QApplication::focusWidget());
}

void DrawFocusFrame(QPainter* painter, const QRect& rect, const QPalette& palette) {
  constexpr int w = kFocusFrameWidth;
  if (rect.width() < 2 * w + 1 || rect.height() < 2 * w + 1) return;
  const QColor colour = palette.color(QPalette::Active, QPalette::Highlight);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), w), colour);
  painter->fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), colour);
  painter->fillRect(QRect(rect.left(), rect.top() + w, w, rect.height() - 2 * w), colour);
  painter->fillRect(QRect(rect.right() - w + 1, rect.top() + w, w, rect.height() - 2 * w), colour);
  painter->restore();
}

}  // namespace nq::ui
