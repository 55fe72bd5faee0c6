// The window-type editor (窗型分格): splits, merges, typed dimensions and
// their refusals, deleting a bar, undo and redo, the templates and the
// outline, the file form, and 校核 with its verdict colours and the
// derivation of a bar; the editor opened from the main window.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>
#include <optional>
#include <string>

#include "calc/design.h"
#include "calc/elevation.h"
#include "ui/elevation_editor_form.h"
#include "ui/elevation_view.h"
#include "ui/main_form.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;
using nq::calc::NodeKind;

namespace {

// A wind design by GB50009-2012: w0 = 450 N/m^2, C类, 30 m, μsl = 1.0 with
// the internal pressure, insulating glass 5 + 5 float.
nq::calc::Design Design2012() {
  nq::calc::Design d;
  d.edition = "2012";
  d.wind.pressure = "450";
  d.wind.terrain = "C类";
  d.wind.shape = "1.0";
  d.wind.height = "30";
  d.glass.category = "中空玻璃";
  d.glass.outerThickness = "5";
  d.glass.innerThickness = "5";
  return d;
}

struct Editor {
  std::optional<nq::calc::Design> design = Design2012();
  std::unique_ptr<ElevationEditorForm> form;
  Editor() {
    form = std::make_unique<ElevationEditorForm>([this] { return design; });
    form->Load();
    form->resize(1000, 720);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  ElevationView* view() const { return form->View(); }
  int panes() const { return static_cast<int>(view()->Layout().panes.size()); }
  int bars() const { return static_cast<int>(view()->Layout().bars.size()); }
  void Template(const char* name) {
    auto* combo = Child<QComboBox>(form.get(), "templateCombo");
    combo->setCurrentIndex(combo->findText(QString::fromUtf8(name)));
    Click(form.get(), "applyTemplateButton");
  }
  void ClickItem(ElevationView::ItemKind kind, int index) {
    const QRectF r = view()->ItemRect({kind, index});
    // A point a quarter along the item: off the ids drawn at its middle.
    const QPointF at = kind == ElevationView::ItemKind::Bar
                           ? r.topLeft() + QPointF(r.width() / 2.0 * (r.width() > r.height() ? 0.5 : 1.0),
                                                   r.height() / 2.0 * (r.width() > r.height() ? 1.0 : 0.5))
                           : r.center();
    QTest::mouseClick(view(), Qt::LeftButton, {}, at.toPoint());
  }
  int BarIndex(const char* id) const {
    for (int i = 0; i < bars(); ++i) {
      if (view()->Layout().bars[static_cast<std::size_t>(i)].id == id) return i;
    }
    return -1;
  }
  std::vector<double> RootSizes() const { return form->Elevation().root.sizes; }
  // Double-clicks dimension `index` on its chain and types `text` with Enter.
  void TypeDimension(int index, const QString& text) {
    QTest::mouseDClick(view(), Qt::LeftButton, {}, view()->DimensionPoint(index).toPoint());
    QLineEdit* edit = view()->DimensionEdit();
    QVERIFY(edit->isVisible());
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  int DimensionOf(const NodePath& split, int part) const;
};

int Editor::DimensionOf(const NodePath& split, int part) const {
  const auto& dims = view()->Dimensions();
  for (int i = 0; i < static_cast<int>(dims.size()); ++i) {
    if (dims[static_cast<std::size_t>(i)].split == split && dims[static_cast<std::size_t>(i)].part == part) return i;
  }
  return -1;
}

bool IsRed(const QColor& c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; }
bool IsGreen(const QColor& c) { return c.green() > 120 && c.red() < 100 && c.blue() < 100; }

// The colour drawn at a quarter of a bar's length (its id sits at the middle).
QColor DrawnBarColour(ElevationView* view, int bar) {
  const QRectF r = view->ItemRect({ElevationView::ItemKind::Bar, bar});
  const QPointF at = r.width() > r.height() ? QPointF(r.left() + r.width() / 4.0, r.center().y())
                                            : QPointF(r.center().x(), r.top() + r.height() / 4.0);
  return view->grab().toImage().pixelColor(at.toPoint());
}

}  // namespace

class ElevationEditorTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    UseFreshDataHome();
    capture_ = std::make_unique<MessageCapture>();
  }
  void init() { capture_->messages.clear(); }

  void splitMergeUndoRedo() {
    Editor e;
    e.Template("单扇");
    QCOMPARE(e.panes(), 1);
    e.ClickItem(ElevationView::ItemKind::Pane, 0);
    Child<QSpinBox>(e.form.get(), "partsSpin")->setValue(3);
    Click(e.form.get(), "splitVerticalButton");
    QCOMPARE(e.panes(), 3);
    QCOMPARE(e.bars(), 2);
    QCOMPARE(e.RootSizes(), std::vector<double>({600, 600, 600}));

    // Ctrl+Z, Ctrl+Y in the drawing.
    e.view()->setFocus();
    QTest::keyClick(e.view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e.panes(), 1);
    QTest::keyClick(e.view(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(e.panes(), 3);

    // The middle pane into rows of typed sizes (the last takes the rest).
    e.ClickItem(ElevationView::ItemKind::Pane, 1);
    Retype(e.form.get(), "sizesEdit", QStringLiteral("500"));
    Click(e.form.get(), "splitHorizontalButton");
    QCOMPARE(e.panes(), 4);
    const nq::calc::ElevationNode& middle = e.form->Elevation().root.parts[1];
    QCOMPARE(middle.kind, NodeKind::Rows);
    QCOMPARE(middle.sizes, std::vector<double>({500, 1000}));
    // Sizes that do not add up: refused naming the pane, nothing changed.
    e.ClickItem(ElevationView::ItemKind::Pane, 0);
    Retype(e.form.get(), "sizesEdit", QStringLiteral("500/500/600"));
    Click(e.form.get(), "splitHorizontalButton");
    QCOMPARE(capture_->messages.size(), std::size_t(1));
    QVERIFY2(capture_->messages[0].text.contains(QStringLiteral("玻璃G1")), qPrintable(capture_->messages[0].text));
    QCOMPARE(e.panes(), 4);

    // Merge the rows back (a pane of them selected), then the columns.
    e.ClickItem(ElevationView::ItemKind::Pane, 1);
    Click(e.form.get(), "mergeButton");
    QCOMPARE(e.panes(), 3);
    e.ClickItem(ElevationView::ItemKind::Pane, 0);
    Click(e.form.get(), "mergeButton");
    QCOMPARE(e.panes(), 1);
    Click(e.form.get(), "undoButton");
    QCOMPARE(e.panes(), 3);
    Click(e.form.get(), "redoButton");
    QCOMPARE(e.panes(), 1);
    // Nothing left to merge.
    capture_->messages.clear();
    Click(e.form.get(), "mergeButton");
    QCOMPARE(capture_->messages.size(), std::size_t(1));
  }

  void typedDimensionsAndTheirRefusals() {
    Editor e;
    e.Template("左右两扇");  // 1800 × 1500: 900 / 900
    QCOMPARE(e.RootSizes(), std::vector<double>({900, 900}));
    e.TypeDimension(e.DimensionOf({}, 0), QStringLiteral("1000"));
    QCOMPARE(e.RootSizes(), std::vector<double>({1000, 800}));
    QVERIFY(capture_->messages.empty());

    struct Case {
      const char* typed;
      const char* names;  // what the refusal must name
    } cases[] = {
        {"1750", "G2"},    // the neighbour would be 50 mm, below 100 mm
        {"2000", "第2列"},  // the neighbour would be below 0
        {"abc", "abc"},
    };
    for (const Case& c : cases) {
      capture_->messages.clear();
      e.TypeDimension(e.DimensionOf({}, 0), QString::fromUtf8(c.typed));
      QCOMPARE(capture_->messages.size(), std::size_t(1));
      QVERIFY2(capture_->messages[0].text.contains(QString::fromUtf8(c.names)),
               qPrintable(capture_->messages[0].text));
      QCOMPARE(e.RootSizes(), std::vector<double>({1000, 800}));
    }

    // By keyboard: F2 on the selected pane opens its column's width.
    e.view()->setFocus();
    e.view()->Select({ElevationView::ItemKind::Pane, 1});
    QTest::keyClick(e.view(), Qt::Key_F2);
    QVERIFY(e.view()->DimensionEdit()->isVisible());
    QCOMPARE(e.view()->DimensionEdit()->text(), QStringLiteral("800"));
    QTest::keyClicks(e.view()->DimensionEdit(), QStringLiteral("700"));
    QTest::keyClick(e.view()->DimensionEdit(), Qt::Key_Return);
    QCOMPARE(e.RootSizes(), std::vector<double>({1100, 700}));

    // The outline: the last column takes the difference.
    Retype(e.form.get(), "outlineWidthEdit", QStringLiteral("2000"));
    QTest::keyClick(Child<QLineEdit>(e.form.get(), "outlineWidthEdit"), Qt::Key_Return);
    QCOMPARE(e.form->Elevation().width, 2000.0);
    QCOMPARE(e.RootSizes(), std::vector<double>({1100, 900}));
    capture_->messages.clear();
    Retype(e.form.get(), "outlineWidthEdit", QStringLiteral("1150"));  // the last column 50 mm
    QTest::keyClick(Child<QLineEdit>(e.form.get(), "outlineWidthEdit"), Qt::Key_Return);
    QCOMPARE(capture_->messages.size(), std::size_t(1));
    QCOMPARE(e.form->Elevation().width, 2000.0);
    QCOMPARE(Child<QLineEdit>(e.form.get(), "outlineWidthEdit")->text(), QStringLiteral("2000"));
  }

  void deleteBarAndTemplates() {
    Editor e;
    // 田字: a mullion through, a transom on each side framing into it.
    e.Template("田字");
    QCOMPARE(e.panes(), 4);
    QCOMPARE(e.bars(), 3);
    QCOMPARE(nq::calc::ElevationText(e.form->Elevation()), std::string("1800x1500 C900/900(R750/750(G;G);R750/750(G;G))"));
    // V1 has split parts on both sides: refused, by its name.
    e.ClickItem(ElevationView::ItemKind::Bar, e.BarIndex("V1"));
    QCOMPARE(e.view()->Selected().kind, ElevationView::ItemKind::Bar);
    Click(e.form.get(), "deleteBarButton");
    QCOMPARE(capture_->messages.size(), std::size_t(1));
    QVERIFY(capture_->messages[0].text.contains(QStringLiteral("竖梃V1")));
    QCOMPARE(e.panes(), 4);
    // H1 goes: the left column is one pane; by the Delete key then H2 too
    // (the ids follow: the right column's transom is H1 now).
    e.ClickItem(ElevationView::ItemKind::Bar, e.BarIndex("H1"));
    Click(e.form.get(), "deleteBarButton");
    QCOMPARE(nq::calc::ElevationText(e.form->Elevation()), std::string("1800x1500 C900/900(G;R750/750(G;G))"));
    e.ClickItem(ElevationView::ItemKind::Bar, e.BarIndex("H1"));
    QTest::keyClick(e.view(), Qt::Key_Delete);
    QCOMPARE(nq::calc::ElevationText(e.form->Elevation()), std::string("1800x1500 C900/900(G;G)"));
    // The last bar: one pane.
    e.ClickItem(ElevationView::ItemKind::Bar, e.BarIndex("V1"));
    Click(e.form.get(), "deleteBarButton");
    QCOMPARE(nq::calc::ElevationText(e.form->Elevation()), std::string("1800x1500 G"));
    QTest::keyClick(e.view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e.panes(), 2);

    const struct {
      const char* name;
      const char* text;
    } templates[] = {
        {"单扇", "1800x1500 G"},
        {"左右两扇", "1800x1500 C900/900(G;G)"},
        {"三扇", "1800x1500 C600/600/600(G;G;G)"},
        {"上亮两扇", "1800x1500 R450/1050(G;C900/900(G;G))"},
    };
    for (const auto& t : templates) {
      e.Template(t.name);
      QCOMPARE(nq::calc::ElevationText(e.form->Elevation()), std::string(t.text));
    }
  }

  void fileFormRoundTrip() {
    Editor e;
    e.Template("上亮两扇");
    e.ClickItem(ElevationView::ItemKind::Pane, 1);
    auto* opening = Child<QComboBox>(e.form.get(), "paneOpeningCombo");
    opening->setCurrentIndex(opening->findText(QStringLiteral("外平开")));
    emit opening->activated(opening->currentIndex());
    const nq::calc::Elevation saved = e.form->Elevation();
    QVERIFY(saved.root.parts[1].parts[0].pane.opening == nq::calc::OpeningKind::SideHungOut);
    const QString path = QString::fromStdString(MakeTempDir("elevation")) + QStringLiteral("/窗.json");
    QVERIFY(e.form->SaveToFile(path));
    e.Template("单扇");
    QVERIFY(e.form->LoadFromFile(path));
    QCOMPARE(e.form->Elevation(), saved);
    // A damaged file: refused, the elevation kept.
    QFile damaged(path);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"width\": 1800, \"height\": ");
    damaged.close();
    QVERIFY(!e.form->LoadFromFile(path));
    QCOMPARE(capture_->messages.size(), std::size_t(1));
    QCOMPARE(e.form->Elevation(), saved);
  }

  // 三扇 2400 × 2100: V1 and V2 each between two panes 800 × 2100. By hand:
  // wk ≈ βgz μz μsl w0 = 1.90 × 0.88 × 1.2 × 0.45 ≈ 0.9 kN/m^2. A mullion
  // carries two trapezoids of peak 0.4 wk (short side 0.8 m / 2) over
  // L = 2.1 m: M = 0.8 wk L²/8 × (1 − 4/3 (0.4/2.1)²) ≈ 0.42 × 0.9 ≈ 0.38
  // kN·m. With 6063-T5 50×30×1.4 (Wx 2.97 cm^3) σ = 1.4 × 0.38 × 10^3 / 2.97 ≈ 178
  // N/mm^2 > fa = 85.5: V1 fails twice over. With 6063-T5 90×50×2.0 (Wx 13.32,
  // Ix 59.93) σ ≈ 40 N/mm^2, and u ≈ 5 q L⁴ / (384 E I) with q = 1.36 m^2
  // × 0.9 / 2.1 m ≈ 0.58 N/mm is ≈ 3.5 mm ≤ L/150 = 14 mm: V2 passes. The
  // panes (5 + 5 insulating, a = 800): σ ≈ 13 N/mm^2 ≤ 28: green.
  void checkColoursAndDerivation() {
    Editor e;
    Retype(e.form.get(), "outlineWidthEdit", QStringLiteral("2400"));
    Retype(e.form.get(), "outlineHeightEdit", QStringLiteral("2100"));
    QTest::keyClick(Child<QLineEdit>(e.form.get(), "outlineHeightEdit"), Qt::Key_Return);
    e.Template("三扇");
    QCOMPARE(nq::calc::ElevationText(e.form->Elevation()), std::string("2400x2100 C800/800/800(G;G;G)"));

    // Without profiles: refused naming the bar.
    QVERIFY(!e.form->RunCheck());
    QVERIFY(capture_->messages.back().text.contains(QStringLiteral("竖梃V1")));

    const auto pick = [&](const char* list, const char* code) {
      auto* combo = Child<QComboBox>(e.form.get(), list);
      int at = -1;
      for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).contains(QString::fromUtf8(code))) at = i;
      }
      QVERIFY2(at > 0, code);
      combo->setCurrentIndex(at);
      emit combo->activated(at);
    };
    pick("mullionProfileCombo", "T5 矩形管 90×50×2.0");
    e.ClickItem(ElevationView::ItemKind::Bar, e.BarIndex("V1"));
    pick("barProfileCombo", "T5 矩形管 50×30×1.4");
    QCOMPARE(e.form->Elevation().barProfiles.size(), std::size_t(1));

    capture_->messages.clear();
    Click(e.form.get(), "checkButton");
    QVERIFY(capture_->messages.empty());
    const int v1 = e.BarIndex("V1"), v2 = e.BarIndex("V2");
    QVERIFY(IsRed(e.view()->ItemColour({ElevationView::ItemKind::Bar, v1})));
    QVERIFY(IsGreen(e.view()->ItemColour({ElevationView::ItemKind::Bar, v2})));
    e.view()->Select({ElevationView::ItemKind::Pane, 0});  // a selected bar is drawn blue
    QVERIFY(IsRed(DrawnBarColour(e.view(), v1)));
    QVERIFY(IsGreen(DrawnBarColour(e.view(), v2)));
    for (int p = 0; p < 3; ++p) QVERIFY(IsGreen(e.view()->ItemColour({ElevationView::ItemKind::Pane, p})));
    const double ratio = e.view()->Result()->bars[static_cast<std::size_t>(v1)].ratio;
    QVERIFY2(ratio > 1.7 && ratio < 2.5, qPrintable(QString::number(ratio)));
    const QString tip = e.view()->ItemToolTip({ElevationView::ItemKind::Bar, v1});
    QVERIFY2(tip.contains(QStringLiteral("比值 ") + QString::number(ratio, 'f', 3)) &&
                 tip.contains(QStringLiteral("不满足")),
             qPrintable(tip));
    QVERIFY(Child<QLabel>(e.form.get(), "checkSummaryLabel")->text().contains(QStringLiteral("V1")));

    // A click on V1 opens its derivation, the failing line marked.
    e.ClickItem(ElevationView::ItemKind::Bar, v1);
    QDialog* dialog = e.form->DerivationDialog();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->objectName(), QStringLiteral("derivationDialog"));
    auto* box = Child<QPlainTextEdit>(dialog, "derivationText");
    const QString text = box->toPlainText();
    QVERIFY2(text.startsWith(QStringLiteral("竖梃V1")) && text.contains(QStringLiteral("85.5")),
             qPrintable(text.left(200)));
    // The lines that state a failing check are drawn red, as in the result boxes.
    int redFailures = 0;
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
      if (!b.text().contains(QStringLiteral("不满足")) || !b.begin().fragment().isValid()) continue;
      if (IsRed(b.begin().fragment().charFormat().foreground().color())) ++redFailures;
    }
    QVERIFY(redFailures > 0);
    dialog->close();
    // And a pane's: the glass steps.
    e.ClickItem(ElevationView::ItemKind::Pane, 0);
    QVERIFY(Child<QPlainTextEdit>(e.form->DerivationDialog(), "derivationText")
                ->toPlainText()
                .startsWith(QStringLiteral("玻璃G1")));
    e.form->DerivationDialog()->close();

    // An edit drops the verdicts.
    Click(e.form.get(), "undoButton");
    QVERIFY(!e.view()->Result());

    // GB50009-2001 is refused with a message, nothing drawn as checked.
    e.design->edition = "2001";
    capture_->messages.clear();
    Click(e.form.get(), "checkButton");
    QCOMPARE(capture_->messages.size(), std::size_t(1));
    QVERIFY(capture_->messages[0].text.contains(QStringLiteral("规范版本")));
    QVERIFY(!e.view()->Result());
  }

  void openedFromTheMainWindow() {
    MainForm main;
    main.Start();
    QAction* action = main.findChild<QAction*>(QStringLiteral("ActionElevationEditor"));
    QVERIFY(action);
    QVERIFY(action->text().contains(QStringLiteral("(&G)")));
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_3));
    action->trigger();
    QVERIFY(main.ElevationEditorHost().IsVisible());
    auto* editor = qobject_cast<ElevationEditorForm*>(main.ElevationEditorHost().Form());
    QVERIFY(editor);
    for (const char* name : {"elevationView", "splitVerticalButton", "splitHorizontalButton", "partsSpin",
                             "mergeButton", "deleteBarButton", "templateCombo", "checkButton", "outlineWidthEdit",
                             "outlineHeightEdit", "barProfileCombo", "paneCategoryCombo", "paneOpeningCombo"}) {
      QVERIFY2(editor->findChild<QWidget*>(QString::fromLatin1(name)), name);
    }
    // 校核 takes the parameter window's boxes as they are now: a shape
    // coefficient that is no number is refused by its box; with the boxes
    // filled in, the wind is taken and the bars without profiles refused.
    auto* wind = main.WindHost().Form();
    Child<QLineEdit>(wind, "Text2")->setText(QStringLiteral("x"));
    capture_->messages.clear();
    Click(editor, "checkButton");
    QCOMPARE(capture_->messages.size(), std::size_t(1));
    QVERIFY2(capture_->messages[0].text.contains(QStringLiteral("体型系数")), qPrintable(capture_->messages[0].text));
    Child<QLineEdit>(wind, "Text2")->setText(QStringLiteral("1.0"));
    Child<QLineEdit>(wind, "Text3")->setText(QStringLiteral("30"));
    auto* edition = Child<QComboBox>(wind, "Combo8");
    for (const char* name : {"2012", "2001"}) {
      const int at = edition->findText(QString::fromLatin1(name), Qt::MatchContains);
      QVERIFY2(at >= 0, name);
      edition->setCurrentIndex(at);
      emit edition->activated(at);
      capture_->messages.clear();
      Click(editor, "checkButton");
      QCOMPARE(capture_->messages.size(), std::size_t(1));
      const QString expected = std::string_view(name) == "2012" ? QStringLiteral("竖梃V1") : QStringLiteral("规范版本");
      QVERIFY2(capture_->messages[0].text.contains(expected), qPrintable(capture_->messages[0].text));
    }
  }

 private:
  std::unique_ptr<MessageCapture> capture_;
};

QTEST_MAIN(ElevationEditorTest)
#include "elevation_editor_test.moc"
