// ManualForm: the manual "使用说明" (docs/manual.md from the resources,
// rendered from its Markdown with the member diagrams), a child window of
// the main window that the user may resize. F1 opens it at the section of
// the window in use.
#pragma once

#include <QString>

#include "ui/window_services.h"

class QTextBrowser;

namespace nq::ui {

class ManualForm : public ChildForm {
  Q_OBJECT
 public:
  explicit ManualForm(QWidget* parent = nullptr);

  void Load() override;

  // Scrolls to the heading whose text is `heading`, or is a section number
  // and a blank followed by it ("杆件选择与校核" finds "3 杆件选择与校核");
  // false, and the top of the manual, when there is none.
  bool ShowSection(const QString& heading);

  // The headings of the manual in order, as ShowSection takes them.
  QStringList Headings() const;

 private:
  QTextBrowser* text_ = nullptr;
};

}  // namespace nq::ui
