// The 计算书 laid out by Qt, for the print preview, the printer and PDF:
// the same blocks, page size, margins, styles, header and footer as the
// document the word processor gets.
#pragma once

#include <QString>
#include <QTextBlock>
#include <memory>
#include <vector>

#include "export/report_document.h"

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace nq::ui {

class ReportPrintout {
 public:
  // Lays the document out for pages of the device (A4, the margins of the
  // document; the device's page size and margins are set here).
  ReportPrintout(const exportdoc::ReportDocument& document, QPagedPaintDevice* device);
  ~ReportPrintout();

  int PageCount() const;
  // Paints every page onto the device the printout was laid out for: the
  // cover, then every other page with the project name above and "第 N 页
  // 共 M 页" below. Returns false when the device cannot be painted on.
  bool Paint();

  // The layout (tests read its text and formats).
  const QTextDocument& Text() const { return *text_; }
  // The page (from 0) a document block starts on; -1 for a block that is
  // not laid out (a page break).
  int PageOfBlock(std::size_t index) const;

 private:
  void PaintPage(QPainter& painter, int page);
  void Paginate();
  int FirstPage(const QTextBlock& block) const;
  int LastPage(const QTextBlock& block) const;

  struct ContentsEntry {
    QTextBlock line;      // the contents' line
    std::size_t heading;  // the document block it names
  };

  const exportdoc::ReportDocument& document_;
  QPagedPaintDevice* device_;
  std::unique_ptr<QTextDocument> text_;
  std::vector<QTextBlock> placed_;  // the first text block of each document block
  std::vector<ContentsEntry> contents_;
  double dotsPerCm_ = 0;
};

// Writes the document as a PDF file (fonts embedded), replacing path whole
// or not at all. Returns false with a Chinese message.
bool WriteReportPdf(const exportdoc::ReportDocument& document, const QString& path, QString* error);

}  // namespace nq::ui
