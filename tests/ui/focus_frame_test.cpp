// The focus frame: every kind of control the windows use shows a frame in
// the highlight colour along its edges (a check box or radio button around
// its label) while it has the focus and none without it, at the scale the
// test runs at (CTest runs it at 1 and at QT_SCALE_FACTOR=2); every
// control of every window that Tab reaches shows it; and no size or place
// of any control changes when the frame's style comes in.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <map>

#include "ui/focus_frame.h"
#include "ui/main_form.h"
#include "ui/about_form.h"
#include "ui/elevation_editor_form.h"
#include "ui/manual_form.h"
#include "ui/member_form.h"
#include "ui/profile_editor_form.h"
#include "ui/project_form.h"
#include "ui/project_types_form.h"
#include "ui/wind_form.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;

namespace {

// The control as its form shows it (with what is drawn over it).
QImage Picture(QWidget* form, QWidget* widget) {
  QApplication::processEvents();
  const QRect place(widget->mapTo(form, QPoint(0, 0)), widget->size());
  return form->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb Highlight(const QWidget* widget) { return widget->palette().color(QPalette::Active, QPalette::Highlight).rgb(); }

int CountColour(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) n += (line[x] & 0xffffff) == (colour & 0xffffff);
  }
  return n;
}

// Whether the whole band of kFocusFrameWidth along each edge, in device
// pixels, has the colour.
bool FramedAlongEdges(const QImage& image, QRgb colour) {
  const int band = qRound(kFocusFrameWidth * image.devicePixelRatio());
  const int w = image.width(), h = image.height();
  for (int d = 0; d < band; ++d) {
    for (int x = 0; x < w; ++x) {
      if ((image.pixel(x, d) & 0xffffff) != (colour & 0xffffff)) return false;
      if ((image.pixel(x, h - 1 - d) & 0xffffff) != (colour & 0xffffff)) return false;
    }
    for (int y = 0; y < h; ++y) {
      if ((image.pixel(d, y) & 0xffffff) != (colour & 0xffffff)) return false;
      if ((image.pixel(w - 1 - d, y) & 0xffffff) != (colour & 0xffffff)) return false;
    }
  }
  return true;
}

// Every control's place and size, by its path of object names and types.
std::map<QString, QRect> Geometries(const QList<QWidget*>& tops) {
  std::map<QString, QRect> out;
  for (QWidget* top : tops) {
    QList<QWidget*> all = top->findChildren<QWidget*>();
    all.prepend(top);
    for (int i = 0; i < all.size(); ++i) {
      QString path;
      for (QObject* o = all[i]; o; o = o->parent()) {
        path.prepend(o->objectName() + QLatin1Char(':') + QLatin1String(o->metaObject()->className()) +
                     QLatin1Char('/'));
      }
      out[path + QString::number(i)] = QRect(all[i]->mapTo(top, QPoint(0, 0)), all[i]->size());
    }
  }
  return out;
}

// The controls of `form` that Tab stops at and that are shown.
QList<QWidget*> TabStops(QWidget* form) {
  QList<QWidget*> stops;
  for (QWidget* w : form->findChildren<QWidget*>()) {
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled()) continue;
    if (w->focusProxy()) continue;  // the proxy is the stop
    // The edit inside an editable list or a spin box: its owner shows it.
    if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
    stops << w;
  }
  return stops;
}

}  // namespace

class FocusFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void everyKindOfControlIsFramedWhileFocusedWithNoSizeChanged();
  void everyTabStopOfEveryWindowShowsTheFrame();

 private:
  std::unique_ptr<MessageCapture> capture_;
};

void FocusFrameTest::initTestCase() {
  UseFreshDataHome();
  capture_ = std::make_unique<MessageCapture>();
  const nq::Status opened = nq::db::EnsureConnectionOpen();
  QVERIFY2(opened, opened.error.c_str());
}

void FocusFrameTest::everyKindOfControlIsFramedWhileFocusedWithNoSizeChanged() {
  QWidget gallery;
  gallery.setFont(DefaultCjkFont());
  auto* layout = new QVBoxLayout(&gallery);
  auto* edit = new QLineEdit(QStringLiteral("1200"));
  auto* list = new QComboBox;
  list->addItems({QStringLiteral("B类"), QStringLiteral("C类")});
  auto* typed = new QComboBox;
  typed->setEditable(true);
  typed->addItem(QStringLiteral("1.0"));
  auto* spin = new QSpinBox;
  auto* button = new QPushButton(QStringLiteral("计 算"));
  auto* defaultButton = new QPushButton(QStringLiteral("确定"));
  defaultButton->setDefault(true);
  auto* check = new QCheckBox(QStringLiteral("计入内压"));
  auto* radio = new QRadioButton(QStringLiteral("竖向杆件"));
  auto* table = new QTableWidget(3, 2);
  auto* rows = new QListWidget;
  rows->addItems({QStringLiteral("铝合金"), QStringLiteral("钢")});
  auto* text = new QPlainTextEdit(QStringLiteral("Wk=1.234kN/m^2"));
  const QList<QWidget*> framed = {edit, list, typed, spin, button, defaultButton, table, rows, text};
  for (QWidget* w : framed) layout->addWidget(w);
  layout->addWidget(check);
  layout->addWidget(radio);
  gallery.show();
  QApplication::setActiveWindow(&gallery);
  QVERIFY(QTest::qWaitForWindowActive(&gallery));

  const std::map<QString, QRect> before = Geometries({&gallery});
  std::map<QWidget*, QSize> hints;
  for (QWidget* w : gallery.findChildren<QWidget*>()) hints[w] = w->sizeHint();
  InstallFocusFrame();
  InstallFocusFrame();  // once is enough
  QVERIFY(dynamic_cast<FocusFrameStyle*>(QApplication::style()));
  QVERIFY(!dynamic_cast<FocusFrameStyle*>(static_cast<QProxyStyle*>(QApplication::style())->baseStyle()));
  QApplication::processEvents();
  QCOMPARE(Geometries({&gallery}), before);
  for (QWidget* w : gallery.findChildren<QWidget*>()) QCOMPARE(w->sizeHint(), hints[w]);

  auto* elsewhere = new QPushButton(QStringLiteral("elsewhere"));
  layout->addWidget(elsewhere);
  for (QWidget* w : framed) {
    const QByteArray name = w->metaObject()->className();
    elsewhere->setFocus();
    const QImage plain = Picture(&gallery, w);
    QVERIFY2(!FramedAlongEdges(plain, Highlight(w)), name);
    w->setFocus();
    QVERIFY(w->hasFocus());
    const QImage focused = Picture(&gallery, w);
    QVERIFY2(FramedAlongEdges(focused, Highlight(w)), name);
    QCOMPARE(focused.size(), plain.size());
  }
  // A check box or radio button: a frame around its label.
  for (QAbstractButton* w : std::initializer_list<QAbstractButton*>{check, radio}) {
    elsewhere->setFocus();
    const int plain = CountColour(Picture(&gallery, w), Highlight(w));
    w->setFocus();
    const QImage focused = Picture(&gallery, w);
    const double dpr = focused.devicePixelRatio();
    const int label = w->fontMetrics().horizontalAdvance(w->text());
    // Both long sides of the label at least, kFocusFrameWidth wide.
    QVERIFY2(CountColour(focused, Highlight(w)) - plain >= 2 * label * kFocusFrameWidth * dpr * dpr,
             w->metaObject()->className());
  }
}

void FocusFrameTest::everyTabStopOfEveryWindowShowsTheFrame() {
  InstallFocusFrame();
  MainForm main;
  main.SetQuitHook([] {});
  main.Start();
  QApplication::setActiveWindow(&main);
  QVERIFY(QTest::qWaitForWindowActive(&main));
  const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows = {
      {"parameter window", [&] { return static_cast<QWidget*>(main.ShowWindFormCentred()); }},
      {"member window", [&] { return static_cast<QWidget*>(main.ShowMemberFormCentred()); }},
      {"profile editor", [&] { return static_cast<QWidget*>(main.ShowProfileEditor()); }},
      {"window-type editor", [&] { return static_cast<QWidget*>(main.ShowElevationEditor()); }},
      {"project window", [&] { return static_cast<QWidget*>(main.ShowProjectTypesForm()); }},
      {"about box", [&] { return static_cast<QWidget*>(main.ShowAboutForm()); }},
      {"manual", [&] { return static_cast<QWidget*>(main.ShowManual()); }},
  };
  for (const auto& [title, show] : windows) {
    QWidget* form = show();
    QVERIFY2(form, title);
    QApplication::processEvents();
    const QList<QWidget*> stops = TabStops(form);
    int checked = 0;
    for (QWidget* w : stops) {
      const QString what = QString::fromLatin1(title) + QLatin1Char(' ') + w->objectName() + QLatin1Char(' ') +
                           QLatin1String(w->metaObject()->className());
      form->setFocus();
      const int plain = CountColour(Picture(form, w), Highlight(w));
      w->setFocus(Qt::TabFocusReason);
      if (!w->hasFocus()) continue;  // a control that hands its focus on
      const QImage focused = Picture(form, w);
      const bool whole = !qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w);
      if (whole) {
        QVERIFY2(FramedAlongEdges(focused, Highlight(w)), qPrintable(what));
      } else {
        QVERIFY2(CountColour(focused, Highlight(w)) > plain, qPrintable(what));
      }
      ++checked;
    }
    qInfo("%s: %d of %lld tab stops framed", title, checked, static_cast<long long>(stops.size()));
    QVERIFY2(checked > 0 && checked * 2 >= stops.size(), title);
  }
  // The dialog of 工程信息 too.
  ProjectForm* info = main.ShowProjectForm();
  QVERIFY(info);
  for (QWidget* w : TabStops(info)) {
    w->setFocus(Qt::TabFocusReason);
    if (!w->hasFocus()) continue;
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) continue;
    QVERIFY2(FramedAlongEdges(Picture(info, w), Highlight(w)), qPrintable(w->objectName()));
  }
  info->close();
}

QTEST_MAIN(FocusFrameTest)
#include "focus_frame_test.moc"
