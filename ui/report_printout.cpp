#include "ui/report_printout.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <vector>

#include "core/errno_text.h"
#include "core/file_replacement.h"
#include "export/odf_document.h"
#include "ui/form_controls.h"

// The resolution that QTextDocument's layout measures format lengths in.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace nq::ui {

namespace {

// A4 and the margins of the word processor's document, in cm.
constexpr double kPageWidthCm = 21.0;
constexpr double kPageHeightCm = 29.7;
constexpr double kMarginTopCm = 2.54;
constexpr double kMarginBottomCm = 2.54;
constexpr double kMarginSideCm = 3.18;
// The header and footer stand in the margins, this far from the text.
constexpr double kHeaderGapCm = 0.4;
// The diagrams are drawn at this resolution.
constexpr double kDiagramDotsPerCm = 300 / 2.54;

QStringList Families(const std::vector<std::string>& names) {
  QStringList out;
  for (const std::string& n : names) out << Q(n);
  return out;
}

QFont Face(const std::vector<std::string>& names, double points, bool bold = false) {
  QFont font;
  font.setFamilies(Families(names));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

QTextCharFormat CharFormat(const QFont& font) {
  QTextCharFormat f;
  f.setFont(font, QTextCharFormat::FontPropertiesAll);
  f.setForeground(Qt::black);
  return f;
}

QImage DiagramImage(const exportdoc::DocumentBlock& block) {
  QSvgRenderer renderer(QByteArray::fromStdString(exportdoc::ImageSvg(block)));
  QImage image(qRound(exportdoc::ImageWidthCm(block) * kDiagramDotsPerCm),
               qRound(exportdoc::ImageHeightCm(block) * kDiagramDotsPerCm), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

QString DiagramUrl(const exportdoc::DocumentBlock& block) {
  return QStringLiteral("norquill:") + QString::fromUtf8(exportdoc::ImageFileName(block));
}

QString HeaderText(const exportdoc::ProjectInfo& project) {
  return project.name.empty() ? QString::fromUtf8(exportdoc::kDocumentTitle) : Q(project.name);
}

}  // namespace

ReportPrintout::ReportPrintout(const exportdoc::ReportDocument& document, QPagedPaintDevice* device)
    : document_(document), device_(device), text_(std::make_unique<QTextDocument>()) {
  device_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginSideCm * 10, kMarginTopCm * 10,
                                               kMarginSideCm * 10, kMarginBottomCm * 10),
                                     QPageLayout::Millimeter));
  dotsPerCm_ = device_->logicalDpiY() / 2.54;
  QTextDocument& doc = *text_;
  doc.documentLayout()->setPaintDevice(device_);
  doc.setDocumentMargin(0);
  doc.setPageSize(QSizeF((kPageWidthCm - 2 * kMarginSideCm) * dotsPerCm_,
                         (kPageHeightCm - kMarginTopCm - kMarginBottomCm) * dotsPerCm_));

  const QFont body = Face(exportdoc::BodyFontNames(), 10.5);
  const QFont formula = Face(exportdoc::ReportFontNames(), 10.5);
  const QFont heading1 = Face(exportdoc::HeadingFontNames(), 14, true);
  const QFont heading2 = Face(exportdoc::HeadingFontNames(), 12, true);
  const QFont heading3 = Face(exportdoc::HeadingFontNames(), 10.5, true);
  doc.setDefaultFont(body);

  QTextCursor cursor(&doc);
  bool first = true;
  bool page_break = false;
  const auto next_block = [&](QTextBlockFormat format, const QTextCharFormat& chars) {
    if (page_break) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    page_break = false;
    if (first) {
      cursor.setBlockFormat(format);
      cursor.setBlockCharFormat(chars);
      first = false;
    } else {
      cursor.insertBlock(format, chars);
    }
  };
  // The lengths of the formats (margins, borders, image sizes) are taken
  // at the screen's resolution and scaled to the device's by the layout;
  // the page size is in the device's own pixels.
  const double format_dots_per_cm = qt_defaultDpiY() / 2.54;
  const auto cm = [&](double v) { return v * format_dots_per_cm; };
  QTextBlockFormat line;
  line.setLineHeight(130, QTextBlockFormat::ProportionalHeight);
  // A long line's breaks (BreakLongLine) are line breaks inside its block.
  const auto text_of = [](const std::string& text) {
    QString out = Q(text);
    out.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    return out;
  };
  placed_.assign(document_.blocks.size(), QTextBlock());
  const auto place = [&](std::size_t index) { placed_[index] = cursor.block(); };

  for (std::size_t index = 0; index < document_.blocks.size(); ++index) {
    const exportdoc::DocumentBlock& b = document_.blocks[index];
    switch (b.kind) {
      case exportdoc::BlockKind::kPageBreak:
        page_break = true;
        break;
      case exportdoc::BlockKind::kTitle: {
        // The title stands 5 cm below the top margin, below an empty block
        // of that height (a page's first block loses its top margin).
        QTextBlockFormat room;
        room.setLineHeight(cm(5), QTextBlockFormat::FixedHeight);
        next_block(room, CharFormat(body));
        QTextBlockFormat f;
        f.setAlignment(Qt::AlignHCenter);
        f.setBottomMargin(cm(3));
        const QTextCharFormat c = CharFormat(Face(exportdoc::HeadingFontNames(), 26, true));
        next_block(f, c);
        cursor.insertText(Q(b.text), c);
        break;
      }
      case exportdoc::BlockKind::kCoverField: {
        QTextBlockFormat f;
        f.setLeftMargin(cm(3));
        f.setBottomMargin(cm(0.5));
        const QTextCharFormat c = CharFormat(Face(exportdoc::BodyFontNames(), 14));
        next_block(f, c);
        place(index);
        cursor.insertText(Q(b.label) + QStringLiteral("："), c);
        QTextCharFormat value = c;
        value.setFontUnderline(true);
        cursor.insertText(Q(b.text), value);
        if (b.signature) {
          cursor.insertText(QStringLiteral("    ") + QString::fromUtf8(exportdoc::kSignatureLabel), c);
          cursor.insertText(QString(8, QChar(0x3000)), value);
        }
        break;
      }
      case exportdoc::BlockKind::kHeading: {
        QTextBlockFormat f;
        f.setHeadingLevel(b.level);
        f.setTopMargin(cm(b.level <= 1 ? 0.4 : b.level == 2 ? 0.2 : 0.15));
        f.setBottomMargin(cm(b.level <= 1 ? 0.2 : b.level == 2 ? 0.1 : 0.05));
        const QTextCharFormat c = CharFormat(b.level <= 1 ? heading1 : b.level == 2 ? heading2 : heading3);
        next_block(f, c);
        place(index);
        cursor.insertText(text_of(b.text), c);
        break;
      }
      case exportdoc::BlockKind::kParagraph:
      case exportdoc::BlockKind::kFormula: {
        // Blanks kept as they stand: the report's columns are made of them.
        const QTextCharFormat c = CharFormat(b.kind == exportdoc::BlockKind::kFormula ? formula : body);
        next_block(line, c);
        place(index);
        cursor.insertText(text_of(b.text), c);
        break;
      }
      case exportdoc::BlockKind::kContents: {
        // The title, then a line per heading with its page, filled in once
        // the pages are laid out (Paginate).
        QTextBlockFormat f;
        f.setAlignment(Qt::AlignHCenter);
        f.setBottomMargin(cm(0.4));
        const QTextCharFormat c = CharFormat(Face(exportdoc::HeadingFontNames(), 16, true));
        next_block(f, c);
        place(index);
        cursor.insertText(text_of(b.text), c);
        const double width = cm(kPageWidthCm - 2 * kMarginSideCm);
        for (std::size_t h = index + 1; h < document_.blocks.size(); ++h) {
          const exportdoc::DocumentBlock& heading = document_.blocks[h];
          if (heading.kind != exportdoc::BlockKind::kHeading || heading.level > b.level) continue;
          QTextBlockFormat entry;
          entry.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
          entry.setTabPositions({QTextOption::Tab(width - 2, QTextOption::RightTab)});
          next_block(entry, CharFormat(body));
          // A level-2 entry indented by blanks: Qt measures a right tab from
          // the block's margin and would push the page number to a line of
          // its own.
          cursor.insertText(QString(heading.level <= 1 ? 0 : 4, QLatin1Char(' ')) + text_of(heading.text) +
                                QLatin1Char('\t') + QStringLiteral("0"),
                            CharFormat(body));
          contents_.push_back({cursor.block(), h});
        }
        break;
      }
      case exportdoc::BlockKind::kImage: {
        QTextBlockFormat f;
        f.setAlignment(Qt::AlignHCenter);
        f.setTopMargin(cm(0.2));
        f.setBottomMargin(cm(0.3));
        next_block(f, CharFormat(body));
        place(index);
        doc.addResource(QTextDocument::ImageResource, QUrl(DiagramUrl(b)), DiagramImage(b));
        QTextImageFormat image;
        image.setName(DiagramUrl(b));
        image.setWidth(cm(exportdoc::ImageWidthCm(b)));
        image.setHeight(cm(exportdoc::ImageHeightCm(b)));
        cursor.insertImage(image);
        break;
      }
      case exportdoc::BlockKind::kTable: {
        if (b.rows.empty()) break;
        QTextTableFormat t;
        t.setBorder(1);  // one screen pixel, about half a point
        t.setBorderBrush(Qt::black);
        t.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        t.setBorderCollapse(true);
        t.setCellSpacing(0);
        t.setCellPadding(cm(0.08));
        t.setAlignment(Qt::AlignHCenter);
        t.setHeaderRowCount(1);
        t.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        const double widths[] = {4.00, 3.20, 3.20, 2.04, 2.20};
        std::vector<double> cms;
        double total = 0;
        for (size_t c = 0; c < b.rows.front().size(); ++c) {
          cms.push_back(c < b.columnsCm.size() ? b.columnsCm[c] : widths[c % 5]);
          total += cms.back();
        }
        QList<QTextLength> columns;
        for (double w : cms) columns << QTextLength(QTextLength::PercentageLength, 100 * w / total);
        t.setColumnWidthConstraints(columns);
        if (page_break) t.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        page_break = false;
        QTextTable* table = cursor.insertTable(static_cast<int>(b.rows.size()),
                                               static_cast<int>(b.rows.front().size()), t);
        for (size_t r = 0; r < b.rows.size(); ++r) {
          for (size_t c = 0; c < b.rows[r].size(); ++c) {
            const exportdoc::TableCell& cell = b.rows[r][c];
            QTextCursor at = table->cellAt(static_cast<int>(r), static_cast<int>(c)).firstCursorPosition();
            QTextBlockFormat f;
            f.setAlignment(Qt::AlignHCenter);
            at.setBlockFormat(f);
            QTextCharFormat chars = CharFormat(r == 0 ? Face(exportdoc::HeadingFontNames(), 10.5, true) : body);
            if (cell.alarm) chars.setForeground(Qt::red);
            at.insertText(Q(cell.text), chars);
          }
        }
        placed_[index] = table->cellAt(0, 0).firstCursorPosition().block();
        cursor.movePosition(QTextCursor::End);
        break;
      }
    }
  }
  Paginate();
}

namespace {

// The page a position of the document's layout is on.
int PageAt(double y, double page_height) { return static_cast<int>(y / page_height); }

}  // namespace

int ReportPrintout::FirstPage(const QTextBlock& block) const {
  const QRectF rect = text_->documentLayout()->blockBoundingRect(block);
  const QTextLayout* layout = block.layout();
  const double y = layout && layout->lineCount() > 0 ? rect.top() + layout->lineAt(0).y() : rect.top();
  return PageAt(y + 0.5, text_->pageSize().height());
}

int ReportPrintout::LastPage(const QTextBlock& block) const {
  const QRectF rect = text_->documentLayout()->blockBoundingRect(block);
  const QTextLayout* layout = block.layout();
  if (!layout || layout->lineCount() == 0) return PageAt(rect.bottom() - 0.5, text_->pageSize().height());
  const QTextLine last = layout->lineAt(layout->lineCount() - 1);
  return PageAt(rect.top() + last.y() + last.height() - 0.5, text_->pageSize().height());
}

int ReportPrintout::PageOfBlock(std::size_t index) const {
  if (index >= placed_.size() || !placed_[index].isValid()) return -1;
  return FirstPage(placed_[index]);
}

// Qt's layout knows no "keep with next" and breaks a block's lines over
// two pages: a run of blocks that keep together (a heading and what
// follows it, a formula and its result, a caption and its table) and every
// block of more than one line that would run over a page end start a new
// page instead, unless they fill more than a page. Top down, so that each
// move is made on the pages as they then stand. Then the contents get
// their pages.
void ReportPrintout::Paginate() {
  const double page_height = text_->pageSize().height();
  const std::vector<exportdoc::DocumentBlock>& blocks = document_.blocks;
  std::size_t i = 0;
  while (i < blocks.size()) {
    if (!placed_[i].isValid()) {
      ++i;
      continue;
    }
    // The run: blocks that keep with the next one, and that next one.
    std::size_t end = i;
    while (end + 1 < blocks.size() && blocks[end].keepWithNext && placed_[end + 1].isValid() &&
           blocks[end + 1].kind != exportdoc::BlockKind::kPageBreak) {
      ++end;
    }
    const QTextBlock& first = placed_[i];
    const int from = FirstPage(first);
    // A table is kept by its first row; any other block by its last line.
    const int to = blocks[end].kind == exportdoc::BlockKind::kTable ? FirstPage(placed_[end]) : LastPage(placed_[end]);
    if (to > from) {
      const QRectF top = text_->documentLayout()->blockBoundingRect(first);
      const QRectF bottom = text_->documentLayout()->blockBoundingRect(placed_[end]);
      const bool fits = bottom.bottom() - top.top() < page_height * 0.9;
      if (fits && first.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_AlwaysBefore) {
        QTextCursor at(first);
        QTextBlockFormat f = first.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        at.setBlockFormat(f);
      }
    }
    i = end + 1;
  }
  // A block whose line Qt moved to the next page still starts on the page
  // before: drawn there too (clipped away, but its text would stand in the
  // PDF twice). It starts the page it is on instead.
  for (QTextBlock block = text_->begin(); block.isValid(); block = block.next()) {
    if (QTextCursor(block).currentFrame() != text_->rootFrame()) continue;
    const QRectF rect = text_->documentLayout()->blockBoundingRect(block);
    if (PageAt(rect.top() + 0.5, page_height) < FirstPage(block) &&
        block.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_AlwaysBefore) {
      QTextBlockFormat f = block.blockFormat();
      f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      QTextCursor(block).setBlockFormat(f);
    }
  }
  for (const ContentsEntry& entry : contents_) {
    const int page = PageOfBlock(entry.heading);
    QTextCursor at(entry.line);
    at.movePosition(QTextCursor::EndOfBlock);
    at.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    at.insertText(QString::number(page + 1));
  }
}

ReportPrintout::~ReportPrintout() = default;

int ReportPrintout::PageCount() const { return text_->pageCount(); }

void ReportPrintout::PaintPage(QPainter& painter, int page) {
  const QSizeF size = text_->pageSize();
  // The painter's origin is the corner of the text area, inside the
  // margins; the header and footer are drawn into the margins.
  painter.save();
  const QRectF clip(0, page * size.height(), size.width(), size.height());
  painter.translate(0, -page * size.height());
  painter.setClipRect(clip);
  QAbstractTextDocumentLayout::PaintContext context;
  // The layout draws every block that touches the clip: a block that starts
  // on the page's lower edge belongs to the next page, one that ends on its
  // upper edge to the page before (drawn here, it would be clipped away but
  // its text would stand in the PDF twice).
  context.clip = clip.adjusted(0, 1, 0, -1);
  context.palette.setColor(QPalette::Text, Qt::black);
  text_->documentLayout()->draw(&painter, context);
  painter.restore();

  if (page == 0) return;  // the cover has neither header nor footer
  const QFont small = Face(exportdoc::BodyFontNames(), 9);
  painter.save();
  painter.setFont(small);
  painter.setPen(Qt::black);
  const double gap = kHeaderGapCm * dotsPerCm_;
  const double line_height = QFontMetricsF(small, device_).height();
  const QRectF header(0, -gap - line_height, size.width(), line_height);
  painter.drawText(header, Qt::AlignHCenter | Qt::AlignBottom, HeaderText(document_.project));
  QPen pen(Qt::black);
  pen.setWidthF(0.02 * dotsPerCm_);
  painter.setPen(pen);
  painter.drawLine(QPointF(0, -gap + 0.1 * dotsPerCm_), QPointF(size.width(), -gap + 0.1 * dotsPerCm_));
  const QString footer = QString::fromUtf8(exportdoc::kFooterBeforePage) + QString::number(page + 1) +
                         QString::fromUtf8(exportdoc::kFooterBeforeCount) + QString::number(PageCount()) +
                         QString::fromUtf8(exportdoc::kFooterAfterCount);
  const QRectF foot(0, size.height() + gap, size.width(), line_height);
  painter.drawText(foot, Qt::AlignHCenter | Qt::AlignTop, footer);
  painter.restore();
}

bool ReportPrintout::Paint() {
  QPainter painter;
  if (!painter.begin(device_)) return false;
  const int pages = PageCount();
  for (int page = 0; page < pages; ++page) {
    if (page > 0 && !device_->newPage()) return false;
    PaintPage(painter, page);
  }
  return painter.end();
}

bool WriteReportPdf(const exportdoc::ReportDocument& document, const QString& path, QString* error) {
  // The PDF is made in memory and then put in place by the safe replacement,
  // as every other file the program writes.
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Norquill"));
    writer.setTitle(document.project.name.empty()
                        ? QString::fromUtf8(exportdoc::kDocumentTitle)
                        : Q(document.project.name) + QLatin1Char(' ') +
                              QString::fromUtf8(exportdoc::kDocumentTitle));
    ReportPrintout printout(document, &writer);
    if (!printout.Paint()) {
      if (error) *error = QStringLiteral("无法生成 PDF 文件 ") + path;
      return false;
    }
  }
  const int err = ReplaceFileContents(S(path),
                                      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (err != 0) {
    if (error) *error = QStringLiteral("无法写入文件 ") + path + QStringLiteral(": ") + Q(FileErrorReason(err));
    return false;
  }
  return true;
}

}  // namespace nq::ui
