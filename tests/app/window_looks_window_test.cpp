// What a player sees at once, painted by the real widgets: a selected cell
// keeps its own colour, a ball cut by the history grid's edge is not drawn
// in half, a checked plan switch shows its tick, and the boxes for large
// numbers show them whole.
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>

#include "plan_window_fixture.h"
#include "view/history_table_model.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::historyViewOf;
using tolvane::testing::kStraightSlip;
using tolvane::testing::PlanWindow;
using tolvane::testing::q;
using tolvane::testing::StartedWindow;
using tolvane::testing::WindowFolder;

namespace {

// The colour painted near the left edge of a cell, inside the outline a
// selected cell gets and clear of its centred text.
QColor paintedNearLeftEdge(QTableView* view, const QModelIndex& index) {
  const QImage picture = view->viewport()->grab().toImage();
  const QRect cell = view->visualRect(index);
  return picture.pixelColor(cell.left() + 4, cell.center().y());
}

// The first cell of the row with a colour of its own, from `column` on.
QModelIndex colouredCell(QAbstractItemModel* model, int row, int column) {
  for (; column < model->columnCount(); ++column) {
    const QModelIndex index = model->index(row, column);
    if (index.data(Qt::BackgroundRole).isValid()) return index;
  }
  return {};
}

}  // namespace

class WindowLooksWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void aSelectedHistoryCellKeepsItsColour() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    QTableView* history = historyViewOf(run.window);
    QModelIndex cell;
    for (int row = history->model()->rowCount() - 1; row >= 0 && !cell.isValid(); --row) {
      cell = colouredCell(history->model(), row, 1);
    }
    QVERIFY(cell.isValid());
    history->setFocus();
    history->setCurrentIndex(cell);
    history->scrollTo(cell);
    QVERIFY(history->selectionModel()->isSelected(cell));
    QCOMPARE(paintedNearLeftEdge(history, cell),
             cell.data(Qt::BackgroundRole).value<QBrush>().color());
  }

  void aSelectedPlanCellKeepsItsColour() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    run.openPanel();
    run.makePlan(kStraightSlip, "5");
    QTableView* table = run.table();
    QModelIndex cell;
    for (int row = 0; row < table->model()->rowCount() && !cell.isValid(); ++row) {
      cell = colouredCell(table->model(), row, 0);
    }
    QVERIFY(cell.isValid());
    table->setFocus();
    table->setCurrentIndex(cell);
    table->scrollTo(cell);
    QVERIFY(table->selectionModel()->isSelected(cell));
    QCOMPARE(paintedNearLeftEdge(table, cell),
             cell.data(Qt::BackgroundRole).value<QBrush>().color());
  }

  void aBallCutByTheGridsEdgeIsNotDrawn() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    QTableView* history = historyViewOf(run.window);
    QAbstractItemModel* model = history->model();
    // A ball in the first digit column, which the narrow grid cuts.
    QModelIndex ball;
    for (int row = model->rowCount() - 1; row >= 0 && !ball.isValid(); --row) {
      const QModelIndex index = model->index(row, 3);
      if (index.data(HistoryTableModel::BallPictureRole).isValid()) ball = index;
    }
    QVERIFY(ball.isValid());
    history->scrollTo(model->index(ball.row(), 0));
    const QRect cell = history->visualRect(ball);
    const int edge = history->viewport()->width();
    if (cell.left() >= edge || cell.right() < edge) QSKIP("the grid shows that column whole");
    const QImage picture = history->viewport()->grab().toImage();
    const QVariant background = ball.data(Qt::BackgroundRole);
    const QColor expected =
        background.isValid() ? background.value<QBrush>().color() : QColor(0xFF, 0xFF, 0xC0);
    for (int x = cell.left() + 1; x < edge; ++x) {
      QCOMPARE(picture.pixelColor(x, cell.center().y()), expected);
    }
  }

  void aCheckedPlanSwitchShowsItsTick() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    run.openPanel();
    auto* box = run.child<QCheckBox>("Check2_0");  // 回报率%>=, checked from the start
    QVERIFY(box->isChecked());
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const QImage picture = box->grab().toImage();
    int dark = 0;
    for (int y = indicator.top() + 2; y < indicator.bottom() - 1; ++y) {
      for (int x = indicator.left() + 2; x < indicator.right() - 1; ++x) {
        if (picture.pixelColor(x, y).lightness() < 128) ++dark;
      }
    }
    QVERIFY2(dark > 3, "the tick cannot be told from the box");
  }

  void largeNumbersShowWhole() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    run.openPanel();
    run.makePlan(kStraightSlip, "5");
    // A five-digit multiple in the numbers grid.
    QTableView* numbers = run.numbers();
    const QModelIndex multiple = numbers->model()->index(0, 1);
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {},
                      numbers->visualRect(multiple).center());
    auto* box = run.child<QLineEdit>("Text2");
    box->setText(q("12345"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(multiple.data().toString(), q("12345"));
    const QVariant font = multiple.data(Qt::FontRole);
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : numbers->font());
    QVERIFY(numbers->columnWidth(1) > metrics.horizontalAdvance(q("12345")) + 4);
    // The T box of the parameter panel shows 100000 whole.
    auto* omissions = run.child<QLineEdit>("Text3");
    omissions->setText(q("100000"));
    QVERIFY(omissions->width() >= omissions->fontMetrics().horizontalAdvance(q("100000")) + 4);
  }
};

QTEST_MAIN(WindowLooksWindowTest)
#include "window_looks_window_test.moc"
