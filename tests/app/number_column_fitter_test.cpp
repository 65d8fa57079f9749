// Number columns that widen to show their longest number whole, on a plain
// grid (the statistics grid and the plan table use the same fitter).
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include "view/number_column_fitter.h"

using namespace tolvane;

namespace {

int textRoom(QTableView& grid, int column) {
  const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
  return grid.columnWidth(column) - 2 * margin;
}

// A model that can tell its views that everything changed, as the window's
// models do after a run.
class ResettableModel : public QStandardItemModel {
 public:
  using QStandardItemModel::QStandardItemModel;
  void reset() {
    beginResetModel();
    endResetModel();
  }
};

struct Grid {
  Grid() : model(3, 3) {
    view.setModel(&model);
    for (int column = 0; column < 3; ++column) view.setColumnWidth(column, 40);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  void set(int row, int column, const char* text) {
    model.setItem(row, column, new QStandardItem(QString::fromLatin1(text)));
  }
  ResettableModel model;
  QTableView view;
};

}  // namespace

class NumberColumnFitterTest : public QObject {
  Q_OBJECT

 private slots:
  void widensForTheLongestNumberAndTheSlackGivesWay() {
    Grid grid;
    auto* fitter = new NumberColumnFitter(&grid.view, {1}, 2);
    fitter->setSlackWidth(200);
    QCOMPARE(grid.view.columnWidth(1), 40);
    QCOMPARE(grid.view.columnWidth(2), 200);
    grid.set(1, 1, "11280");  // a five-digit multiple
    const QFontMetrics metrics(grid.view.font());
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("11280")) <= textRoom(grid.view, 1));
    const int taken = grid.view.columnWidth(1) - 40;
    QVERIFY(taken > 0);
    QCOMPARE(grid.view.columnWidth(2), 200 - taken);
    // A longer one later widens it further; the untouched column stays.
    grid.set(2, 1, "1128000000");
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("1128000000")) <= textRoom(grid.view, 1));
    QCOMPARE(grid.view.columnWidth(0), 40);
  }

  void aResetFitsAnewAndAScrollingGridKeepsItsSlack() {
    Grid grid;
    grid.set(0, 1, "1128000000");
    auto* fitter = new NumberColumnFitter(&grid.view, {1}, 2);
    QVERIFY(grid.view.columnWidth(1) > 40);
    grid.view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fitter->setSlackWidth(200);
    QCOMPARE(grid.view.columnWidth(2), 200);
    // New contents with short numbers only: back to the designed width.
    grid.set(0, 1, "5");
    QVERIFY(grid.view.columnWidth(1) > 40);  // a change alone never narrows
    grid.model.reset();
    QCOMPARE(grid.view.columnWidth(1), 40);
  }
};

QTEST_MAIN(NumberColumnFitterTest)
#include "number_column_fitter_test.moc"
