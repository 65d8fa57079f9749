// Scrolling the main window's grids: frozen columns and wheel paging.
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "app/main_window.h"
#include "main_window_fixture.h"
#include "view/frozen_column_table_view.h"

using namespace tolvane;
using tolvane::testing::ini;
using tolvane::testing::PreparedFolder;
using tolvane::testing::RunningWindow;

// Puts a complete main window on a prepared folder and drives its grids with scroll bar changes,
// mouse clicks and wheel events sent straight to the viewports. The first test takes its grid from
// a data table and compares the outer view with its frozen part after each kind of input. Its
// steps build on one another: later checks start from the scroll position and cell rectangles that
// earlier steps left. The second test needs an active window, because it works on a grid that has
// the keyboard focus.
class MainWindowGridScrollTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs this with the test of the same name without _data, and the column names must
  // match the QFETCH names there. With 1 and 2 frozen columns, the last frozen one is column 0 in
  // one row and column 1 in the other.
  void frozenColumnsStayInPlaceWhileTheGridScrolls_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("frozenColumns");
    QTest::newRow("history") << QStringLiteral("CPhistory") << 1;
    QTest::newRow("statistics") << QStringLiteral("CPtjsj") << 2;
  }

  void frozenColumnsStayInPlaceWhileTheGridScrolls() {
    QFETCH(QString, grid);
    QFETCH(int, frozenColumns);
    PreparedFolder prepared;
    prepared.fillStatisticsGrid();
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    QVERIFY(QTest::qWaitForWindowExposed(&run.window));
    auto* view = run.child<FrozenColumnTableView>(grid.toLatin1().constData());
    QCOMPARE(view->frozenColumnCount(), frozenColumns);
    QTableView* part = view->frozenPart();
    QAbstractItemModel* model = view->model();
    QCOMPARE(part->model(), model);
    QCOMPARE(part->selectionModel(), view->selectionModel());

    // Narrow enough that most columns are out of view.
    view->resize(view->frozenWidth() + 150, view->height());
    // The scroll range follows the new size only once the layout has caught up, hence the wait.
    // With a maximum of 0 the horizontal checks below would test a grid that cannot move.
    QTRY_VERIFY(view->horizontalScrollBar()->maximum() > 0);
    view->verticalScrollBar()->setValue(0);
    view->horizontalScrollBar()->setValue(0);
    // The last column that must stay, and below it the second one that must move: with two frozen
    // columns these are columns 1 and 3.
    const QModelIndex lastFrozen = model->index(1, frozenColumns - 1);
    const QModelIndex scrolling = model->index(1, frozenColumns + 1);
    const QRect frozenBefore = view->visualRect(lastFrozen);
    const QRect scrollingBefore = view->visualRect(scrolling);

    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    QCOMPARE(view->visualRect(lastFrozen), frozenBefore);
    QVERIFY(view->visualRect(scrolling).left() < scrollingBefore.left());
    QVERIFY(part->isVisible());
    QCOMPARE(part->x(), view->viewport()->x());
    // Both viewports need the same origin in the view's coordinates. The clicks below rely on it,
    // because they use a rectangle measured in the view as a position inside the frozen part.
    QCOMPARE(part->viewport()->mapTo(view, QPoint()), view->viewport()->mapTo(view, QPoint()));
    QCOMPARE(part->width(), view->frozenWidth());
    QCOMPARE(part->viewport()->height(), view->viewport()->height());
    QCOMPARE(part->visualRect(lastFrozen), frozenBefore);
    // The frozen part shares the whole model, so the scrolling columns exist in it too and have to
    // be hidden one by one.
    for (int column = frozenColumns; column < model->columnCount(); ++column) {
      QVERIFY(part->isColumnHidden(column));
    }
    // At the far right, scrolled columns have moved under this point, yet the view must still
    // answer with the frozen cell.
    QCOMPARE(view->indexAt(frozenBefore.center()), lastFrozen);

    // A click on the frozen part is a click on the grid's frozen cell.
    QSignalSpy clicked(view, &QAbstractItemView::clicked);
    QTest::mouseClick(part->viewport(), Qt::LeftButton, Qt::NoModifier, frozenBefore.center());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).value<QModelIndex>(), lastFrozen);
    QVERIFY(view->selectionModel()->isSelected(lastFrozen));
    // Making a cell current can scroll it into view. A frozen cell is in view already, so the
    // click must leave the grid at its right end.
    QCOMPARE(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->maximum());

    // Both parts show the same rows, whichever side is scrolled.
    view->verticalScrollBar()->setValue(7);
    QCOMPARE(part->verticalScrollBar()->value(), 7);
    QCOMPARE(part->rowAt(1), view->rowAt(1));
    const QPointF at = frozenBefore.center();
    // An angle delta of -120 is one notch towards the user. The event goes to the frozen part, and
    // the outer scroll bar has to move on from 7 with it.
    QWheelEvent wheel(at, part->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(part->viewport(), &wheel);
    QVERIFY(view->verticalScrollBar()->value() > 7);
    QCOMPARE(part->verticalScrollBar()->value(), view->verticalScrollBar()->value());
    QCOMPARE(part->rowAt(1), view->rowAt(1));
    // Two pixels above the lower edge: parts with different row heights could agree on the top row
    // and still have drifted apart down here.
    QCOMPARE(part->rowAt(view->viewport()->height() - 2),
             view->rowAt(view->viewport()->height() - 2));

    // A frozen column's header is this grid's header section.
    QSignalSpy headerClicks(view->horizontalHeader(), &QHeaderView::sectionClicked);
    QHeaderView* frozenHeader = part->horizontalHeader();
    // The middle of the last frozen section, in the coordinates of the frozen header's viewport.
    const QPoint onHeader(frozenHeader->sectionViewportPosition(frozenColumns - 1) +
                              frozenHeader->sectionSize(frozenColumns - 1) / 2,
                          frozenHeader->height() / 2);
    QTest::mouseClick(frozenHeader->viewport(), Qt::LeftButton, Qt::ControlModifier, onHeader);
    QCOMPARE(headerClicks.count(), 1);
    QCOMPARE(headerClicks.at(0).at(0).toInt(), frozenColumns - 1);
    // The grids may use different selection modes, so the column selection is checked just for the
    // mode in which a header click extends it.
    if (view->selectionMode() == QAbstractItemView::ExtendedSelection) {
      QVERIFY(view->selectionModel()->isColumnSelected(frozenColumns - 1));
    }
  }

  void wheelPagesTheFocusedStatisticsGrid() {
    PreparedFolder prepared;
    prepared.fillStatisticsGrid();
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    QVERIFY(QTest::qWaitForWindowActive(&run.window));
    auto* stats = run.child<QTableView>("CPtjsj");
    QScrollBar* bar = stats->verticalScrollBar();
    // sendEvent delivers the event before it returns, so the scroll bar can be read right after
    // each call.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
      const QPointF at(20, 40);
      QWheelEvent event(at, stats->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                        Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
      QApplication::sendEvent(stats->viewport(), &event);
    };

    stats->setFocus();
    QTRY_VERIFY(stats->hasFocus());
    // Integer division drops a partly visible last row. A viewport of 410 pixels over rows of 20
    // gives 20, and the first notch must then leave the bar at 18 or beyond.
    const int rowsPerPage = stats->viewport()->height() / stats->rowHeight(0);
    QVERIFY(rowsPerPage > 3);
    wheel(-120, Qt::NoModifier);
    const int paged = bar->value();
    QVERIFY2(paged >= rowsPerPage - 2, qPrintable(QString::number(paged)));
    // With Ctrl held the notch must not move the grid at all, so the value is compared exactly.
    wheel(-120, Qt::ControlModifier);
    QCOMPARE(bar->value(), paged);
    wheel(120, Qt::NoModifier);
    QVERIFY(bar->value() < paged);
  }
};

// Supplies main with a QApplication. The moc output is included after it because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(MainWindowGridScrollTest)
#include "main_window_grid_scroll_test.moc"
