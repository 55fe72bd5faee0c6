// The 计算书 laid out by Qt, for the print preview, the printer and PDF:
// the same blocks, page size, margins, styles, header and footer as the
// document the word processor gets.
#pragma once

#include <QString>
#include <memory>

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

 private:
  void PaintPage(QPainter& painter, int page);

  const exportdoc::ReportDocument& document_;
  QPagedPaintDevice* device_;
  std::unique_ptr<QTextDocument> text_;
  double dotsPerCm_ = 0;
};

// Writes the document as a PDF file (fonts embedded), replacing path whole
// or not at all. Returns false with a Chinese message.
bool WriteReportPdf(const exportdoc::ReportDocument& document, const QString& path, QString* error);

}  // namespace nq::ui
