#include "ui/manual_form.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace nq::ui {

namespace {

// The manual in the resources; its images are found beside it as in docs/
// ("../resources/...").
const QUrl kManualUrl(QStringLiteral("qrc:/docs/manual.md"));

// "3 杆件选择与校核" and "杆件选择与校核" are headings of "杆件选择与校核".
bool IsHeadingOf(const QString& text, const QString& heading) {
  if (heading.isEmpty()) return false;
  if (text == heading) return true;
  static const QRegularExpression numbered(QStringLiteral("^[0-9.]+ (.*)$"));
  const QRegularExpressionMatch match = numbered.match(text);
  return match.hasMatch() && match.captured(1) == heading;
}

}  // namespace

ManualForm::ManualForm(QWidget* parent) : ChildForm(parent) {
  setObjectName(QStringLiteral("ManualForm"));
  setWindowTitle(QStringLiteral("使用说明"));
  SetResizableSizeTwips(8400, 7200, 4800, 3000);

  text_ = new QTextBrowser(this);
  text_->setObjectName(QStringLiteral("ManualText"));
  text_->setOpenExternalLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text_);
}

void ManualForm::Load() {
  InitResources();
  text_->setSource(kManualUrl, QTextDocument::MarkdownResource);
}

QStringList ManualForm::Headings() const {
  QStringList headings;
  for (QTextBlock block = text_->document()->begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() > 0) headings << block.text();
  }
  return headings;
}

bool ManualForm::ShowSection(const QString& heading) {
  QTextDocument* document = text_->document();
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 0 || !IsHeadingOf(block.text(), heading)) continue;
    text_->setTextCursor(QTextCursor(block));
    const QRectF place = document->documentLayout()->blockBoundingRect(block);
    text_->verticalScrollBar()->setValue(static_cast<int>(place.top()));
    return true;
  }
  text_->verticalScrollBar()->setValue(0);
  return false;
}

}  // namespace nq::ui
