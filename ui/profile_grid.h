// ProfileGrid: the member window's grid of profiles over one snapshot of
// table xck. The snapshot stays as the query gave it (UTF-8 texts); a cell
// becomes display text only when the view paints its row, so a table of
// 100,000 profiles is shown as quickly as a short one. The filter keeps the
// rows whose category, series or code hold a text; a click on a header
// sorts by that column (numbers by value, before texts). One extra row,
// marked, can show a profile that is not in the table (a project's own
// copy).
//
// Rows and columns are counted as the view shows them (after filter and
// sort).
#pragma once

#include <QString>
#include <QStringList>
#include <QTableView>
#include <optional>
#include <string>
#include <vector>

#include "core/section_profile.h"
#include "data/database.h"

namespace nq::ui {

// The caption the windows give a column of table xck (the member grid's
// header, the profile editor's label, without the unit): fa and τ by the
// full names of the design values, "抗弯强度设计值 fa" and "抗剪强度设计值
// [τ]", every other column by its grid caption. Files and refusals keep
// the table's own captions.
QString ProfileColumnCaption(ProfileColumn column);

class ProfileGridModel;
class ProfileGridFilter;

class ProfileGrid : public QTableView {
  Q_OBJECT
 public:
  explicit ProfileGrid(QWidget* parent = nullptr);

  // A new snapshot; the filter and the sort stay as they were.
  void SetTable(db::Table table, const QStringList& headers, Qt::Alignment alignment);
  // Keeps the rows whose columns `columns` hold `text` (any case); an empty
  // text keeps every row.
  void SetFilter(const QString& text, const std::vector<int>& columns);

  int rowCount() const;
  int columnCount() const;
  // The rows of the snapshot (and the marked row), whatever the filter.
  int totalRowCount() const;
  int currentRow() const;
  int currentColumn() const;
  // (-1, -1): no current cell, nothing selected.
  void setCurrentCell(int row, int column);
  void scrollToRow(int row);
  QString text(int row, int column) const;
  const std::string& cell(int row, int column) const;
  QString headerText(int column) const;
  Qt::Alignment alignment(int row, int column) const;
  // The row as a profile (columns 0..10).
  SectionProfile profile(int row) const;

  // The marked row: cells, a tool tip; it replaces an earlier one.
  void SetMarkedRow(const SectionProfile& profile, const QString& toolTip);
  void RemoveMarkedRow();
  // The view row of the marked row, or -1.
  int markedRow() const;
  bool isMarkedRow(int row) const;

 private:
  int SourceRow(int row) const;

  ProfileGridModel* model_;
  ProfileGridFilter* filter_;
};

}  // namespace nq::ui
