/*
 * Shows a table of profile texts in a view where rows can be filtered and sorted, with one extra
 * highlighted row possible after the table's own. The data passes through two layers: a model that
 * holds the cell strings, and a proxy that decides which rows appear and in what order. The
 * widget's row numbers are view rows, so they shift with filter and sorting and are mapped to
 * model rows before a cell is read. Filling the table again drops the highlighted row, so it has
 * to be set after the table.
 */
#include "ui/profile_grid.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <charconv>
#include <cmath>

namespace nq::ui {

namespace {

// Cell() returns a reference, so its answer for a cell that does not exist must outlive the call.
const std::string kNoCell;

// The value of a cell that is a number as a whole (blanks around it
// allowed).
std::optional<double> NumberOf(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  size_t end = text.find_last_not_of(" \t") + 1;
  // std::from_chars accepts a minus sign but no plus, so "+5" would otherwise count as text.
  if (text[begin] == '+') ++begin;
  double value = 0;
  const auto res = std::from_chars(text.data() + begin, text.data() + end, value);
  // The parse must reach the last non-blank character: "12.5" is a number, "12.5 mm" is text.
  // from_chars also reads "inf" and "nan"; these are turned down because a NaN would break the
  // ordering that sorting relies on.
  if (res.ec != std::errc() || res.ptr != text.data() + end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// ASCII letters in lower case; every other byte as it is.
// The text as the filter compares it: ASCII letters in lower case, and the
// ways a size is written between its dimensions (60x40, 60X40, 60*40,
// 60×40, full-width ＊ Ｘ ｘ) all as "x".
std::string FilterKey(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Works on UTF-8 bytes. The multi-byte signs become one "x", and the extra step of i skips their
  // remaining bytes: "60×40" is six bytes in and "60x40" out. Near the end of the text compare()
  // sees a shorter piece and simply does not match.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if (c == '*') {
      out += 'x';
    } else if (text.compare(i, 2, "\xC3\x97") == 0) {  // ×
      out += 'x';
      i += 1;
    } else if (text.compare(i, 3, "\xEF\xBC\x8A") == 0 || text.compare(i, 3, "\xEF\xBC\xB8") == 0 ||
               text.compare(i, 3, "\xEF\xBD\x98") == 0) {  // ＊ Ｘ ｘ
      out += 'x';
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

QString ProfileColumnCaption(ProfileColumn column) {
  switch (column) {
    case ProfileColumn::Fa: return QStringLiteral("抗弯强度设计值 fa");
    case ProfileColumn::Tau: return QStringLiteral("抗剪强度设计值 [τ]");
    default: {
      const std::string_view caption = Column(column).gridCaption;
      return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
    }
  }
}

// The snapshot: rows of cell texts as the query gave them, and the marked
// row after them.
class ProfileGridModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // The column count comes from the headers, not the rows; a row with fewer cells reads as empty
  // texts in the missing columns. All members change between the reset calls, so the proxy and
  // view never see a half-replaced table.
  void SetTable(db::Table table, const QStringList& headers, Qt::Alignment alignment) {
    beginResetModel();
    rows_ = std::move(table.rows);
    headers_ = headers;
    alignment_ = alignment;
    columns_ = static_cast<int>(headers.size());
    marked_.reset();
    endResetModel();
  }

  void SetMarkedRow(std::vector<std::string> cells, const QString& toolTip) {
    // Removing the old row first keeps at most one marked row, always at index rows_.size(): with
    // three table rows it is row 3. The removal announces itself to the proxy separately from the
    // insertion.
    RemoveMarkedRow();
    const int row = static_cast<int>(rows_.size());
    beginInsertRows({}, row, row);
    marked_ = std::move(cells);
    markedTip_ = toolTip;
    endInsertRows();
  }
  void RemoveMarkedRow() {
    if (!marked_) return;
    const int row = static_cast<int>(rows_.size());
    beginRemoveRows({}, row, row);
    marked_.reset();
    endRemoveRows();
  }
  bool IsMarked(int row) const { return marked_ && row == static_cast<int>(rows_.size()); }
  int MarkedRow() const { return marked_ ? static_cast<int>(rows_.size()) : -1; }

  // Row and column are model positions. Anything out of range, including the -1 of a failed
  // mapping, gives the empty text, so callers need no check of their own. The reference holds only
  // until the table or the marked row changes.
  const std::string& Cell(int row, int column) const {
    if (row < 0 || column < 0) return kNoCell;
    const std::vector<std::string>* cells =
        row < static_cast<int>(rows_.size()) ? &rows_[static_cast<size_t>(row)]
        : IsMarked(row)                       ? &*marked_
                                              : nullptr;
    if (!cells || column >= static_cast<int>(cells->size())) return kNoCell;
    return (*cells)[static_cast<size_t>(column)];
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size()) + (marked_ ? 1 : 0);
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : columns_;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    switch (role) {
      case Qt::DisplayRole:
        return QString::fromStdString(Cell(index.row(), index.column()));
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment_);
      case Qt::BackgroundRole:
        if (IsMarked(index.row())) return QColor(255, 255, 192);
        return {};
      case Qt::ToolTipRole:
        if (IsMarked(index.row())) return markedTip_;
        return {};
      default:
        return {};
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headers_.size()) {
      return headers_[section];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
  }

 private:
  std::vector<std::vector<std::string>> rows_;
  std::optional<std::vector<std::string>> marked_;
  QString markedTip_;
  QStringList headers_;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  int columns_ = 0;
};

// Filter by a text in some columns; sort numbers by value, before texts.
class ProfileGridFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  void SetFilter(const QString& text, const std::vector<int>& columns) {
    const std::string wanted = FilterKey(text.toStdString());
    // The keys are compared, not the typed texts: going from "60*40" to "60X40" filters nothing
    // again.
    if (wanted == wanted_ && columns == columns_) return;
    wanted_ = wanted;
    columns_ = columns;
    invalidateRowsFilter();
  }

  // The cast relies on the ProfileGrid constructor, which sets a ProfileGridModel as the source.
  const ProfileGridModel* Source() const {
    return static_cast<const ProfileGridModel*>(sourceModel());
  }

 protected:
  // The marked row is tested like the others and can be hidden. A filter text with no columns to
  // search hides every row.
  bool filterAcceptsRow(int row, const QModelIndex&) const override {
    if (wanted_.empty()) return true;
    for (int c : columns_) {
      if (FilterKey(Source()->Cell(row, c)).find(wanted_) != std::string::npos) return true;
    }
    return false;
  }
  // In ascending order "9" comes before "10", and both before "abc". An empty cell is not a
  // number, so it sorts among the texts.
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    const std::string& a = Source()->Cell(left.row(), left.column());
    const std::string& b = Source()->Cell(right.row(), right.column());
    const std::optional<double> x = NumberOf(a), y = NumberOf(b);
    if (x && y) return *x < *y;
    if (x.has_value() != y.has_value()) return x.has_value();  // numbers before texts
    return QString::localeAwareCompare(QString::fromStdString(a), QString::fromStdString(b)) < 0;
  }

 private:
  std::string wanted_;
  std::vector<int> columns_;
};

ProfileGrid::ProfileGrid(QWidget* parent)
    : QTableView(parent), model_(new ProfileGridModel(this)), filter_(new ProfileGridFilter(this)) {
  filter_->setSourceModel(model_);
  setModel(filter_);
}

void ProfileGrid::SetTable(db::Table table, const QStringList& headers, Qt::Alignment alignment) {
  model_->SetTable(std::move(table), headers, alignment);
}

void ProfileGrid::SetFilter(const QString& text, const std::vector<int>& columns) {
  filter_->SetFilter(text, columns);
}

int ProfileGrid::rowCount() const { return filter_->rowCount(); }
int ProfileGrid::columnCount() const { return filter_->columnCount(); }
// Counts the model's rows, filtered out or not, the marked one included.
int ProfileGrid::totalRowCount() const { return model_->rowCount(); }

int ProfileGrid::currentRow() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? index.row() : -1;
}

int ProfileGrid::currentColumn() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? index.column() : -1;
}

void ProfileGrid::setCurrentCell(int row, int column) {
  const QModelIndex index = filter_->index(row, column);
  // A position outside the visible rows or columns leaves no current cell and no selection.
  if (!index.isValid()) {
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    clearSelection();
    return;
  }
  selectionModel()->setCurrentIndex(index,
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ProfileGrid::scrollToRow(int row) { scrollTo(filter_->index(row, 0)); }

// From a view row to a model row, or -1 when the view has no such row.
int ProfileGrid::SourceRow(int row) const {
  const QModelIndex index = filter_->mapToSource(filter_->index(row, 0));
  return index.isValid() ? index.row() : -1;
}

const std::string& ProfileGrid::cell(int row, int column) const {
  return model_->Cell(SourceRow(row), column);
}

QString ProfileGrid::text(int row, int column) const {
  return QString::fromStdString(cell(row, column));
}

QString ProfileGrid::headerText(int column) const {
  return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

Qt::Alignment ProfileGrid::alignment(int row, int column) const {
  return filter_->index(row, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
}

// Takes the leading cells by position, so the table's columns must stand in the order of the
// profile's fields. A row that does not exist gives a profile of empty texts.
SectionProfile ProfileGrid::profile(int row) const {
  SectionProfile p;
  const int source = SourceRow(row);
  for (size_t c = 0; c < kProfileColumnCount; ++c) p[c] = model_->Cell(source, static_cast<int>(c));
  return p;
}

void ProfileGrid::SetMarkedRow(const SectionProfile& profile, const QString& toolTip) {
  // At least kProfileColumnCount cells, so the copy below stays in range even before a table is
  // set, when the model has no columns. Columns beyond the profile's stay empty.
  std::vector<std::string> cells(static_cast<size_t>(std::max(model_->columnCount(),
                                                              static_cast<int>(kProfileColumnCount))));
  for (size_t c = 0; c < kProfileColumnCount; ++c) cells[c] = profile[c];
  model_->SetMarkedRow(std::move(cells), toolTip);
}

void ProfileGrid::RemoveMarkedRow() { model_->RemoveMarkedRow(); }

// The marked row's place in the view as now sorted; -1 when there is none or the filter hides it.
int ProfileGrid::markedRow() const {
  const int source = model_->MarkedRow();
  if (source < 0) return -1;
  const QModelIndex index = filter_->mapFromSource(model_->index(source, 0));
  return index.isValid() ? index.row() : -1;
}

bool ProfileGrid::isMarkedRow(int row) const { return model_->IsMarked(SourceRow(row)); }

}  // namespace nq::ui
