// The member window's profile grid over a snapshot: cells as the query
// gave them, the filter on category, series and code, the sort by a
// header (numbers by value, before texts), the marked extra row.
#include <QHeaderView>
#include <QTest>

#include "ui/profile_grid.h"

using nq::ui::ProfileGrid;

namespace {

nq::db::Table Snapshot() {
  nq::db::Table table;
  table.columns = {"ID", "lb", "xl", "dh", "E", "fa", "Ix", "Wx", "tau", "t", "Ss"};
  table.rows = {
      {"1", "铝合金型材", "6063-T5 矩形管", "50×30×1.4", "70000", "85.5", "7.42", "2.97", "49.6", "2.8", "1.8"},
      {"2", "钢型材", "Q235 矩形钢管", "60×40×3", "206000", "215", "27.39", "9.13", "125", "6", "5.61"},
      {"3", "铝合金型材", "6063-T6 矩形管", "120×60×3.0", "70000", "140", "197.31", "32.88", "81.2", "6", "20.28"},
      {"4", "Steel", "q345 tube", "x", "206000", "310", "", "1", "180", "4", "1"},
  };
  return table;
}

QStringList Column(const ProfileGrid& grid, int column) {
  QStringList texts;
  for (int r = 0; r < grid.rowCount(); ++r) texts << grid.text(r, column);
  return texts;
}

}  // namespace

class ProfileGridTest : public QObject {
  Q_OBJECT

 private slots:
  void cellsFilterSortAndMarkedRow() {
    ProfileGrid grid;
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.SetTable(Snapshot(), QStringList(11, QStringLiteral("h")), Qt::AlignLeft | Qt::AlignBottom);
    QCOMPARE(grid.rowCount(), 4);
    QCOMPARE(grid.columnCount(), 11);
    QCOMPARE(grid.text(1, 3), QStringLiteral("60×40×3"));
    QCOMPARE(grid.alignment(0, 0), Qt::AlignLeft | Qt::AlignBottom);
    QCOMPARE(grid.profile(2).Ix, std::string("197.31"));
    grid.setCurrentCell(2, 0);
    QCOMPARE(grid.currentRow(), 2);

    // Ix by value (7.42 < 27.39 < 197.31), the empty cell after the numbers.
    grid.sortByColumn(6, Qt::AscendingOrder);
    QCOMPARE(Column(grid, 0), QStringList({"1", "2", "3", "4"}));
    grid.sortByColumn(6, Qt::DescendingOrder);
    QCOMPARE(Column(grid, 0), QStringList({"4", "3", "2", "1"}));
    grid.sortByColumn(-1, Qt::AscendingOrder);
    QCOMPARE(Column(grid, 0), QStringList({"1", "2", "3", "4"}));

    // Category, series or code; ASCII letters in any case.
    const std::vector<int> names = {1, 2, 3};
    grid.SetFilter(QStringLiteral("矩形管"), names);
    QCOMPARE(Column(grid, 0), QStringList({"1", "3"}));
    grid.SetFilter(QStringLiteral("Q345"), names);
    QCOMPARE(Column(grid, 0), QStringList({"4"}));
    QCOMPARE(grid.totalRowCount(), 4);
    // A size however its dimensions are joined.
    for (const char* size : {"60x40", "60X40", "60*40", "60×40", "60＊40", "60ｘ40", "60×40×3"}) {
      grid.SetFilter(QString::fromUtf8(size), names);
      QVERIFY2(Column(grid, 0) == QStringList({"2"}), size);
    }
    grid.SetFilter(QString(), names);
    QCOMPARE(grid.rowCount(), 4);

    // The marked row: after the snapshot, replaced by the next one, gone
    // with a new snapshot.
    nq::SectionProfile own = grid.profile(0);
    own.E = "69000";
    grid.SetMarkedRow(own, QStringLiteral("项目中保存的型材"));
    QCOMPARE(grid.markedRow(), 4);
    QVERIFY(grid.isMarkedRow(4) && !grid.isMarkedRow(0));
    QCOMPARE(grid.profile(4), own);
    QCOMPARE(grid.model()->index(4, 0).data(Qt::ToolTipRole).toString(),
             QStringLiteral("项目中保存的型材"));
    grid.SetMarkedRow(grid.profile(1), QString());
    QCOMPARE(grid.rowCount(), 5);
    grid.RemoveMarkedRow();
    QCOMPARE(grid.markedRow(), -1);
    QCOMPARE(grid.rowCount(), 4);
    grid.setCurrentCell(-1, -1);
    QCOMPARE(grid.currentRow(), -1);
  }
};

QTEST_MAIN(ProfileGridTest)
#include "profile_grid_test.moc"
