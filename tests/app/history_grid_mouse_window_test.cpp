/*
 * Drives the history grid of a started window with synthetic mouse events and checks what right
 * clicks and hovering lead to. Every test builds its own folder first and then a window on it, and
 * works on the grid through model rows and columns that cellCentre turns into viewport points.
 * Answers for input boxes have to be queued in run.dialogs.inputAnswers before the click that asks
 * for them. The prompts, messages and opened addresses are read back from run afterwards, so their
 * counts add up over the clicks of one test.
 */
#include <QApplication>
#include <QBrush>
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QTest>

#include "app/main_window.h"
#include "net/site_settings.h"
#include "view/frozen_column_table_view.h"
#include "view/history_table_model.h"
#include "view/stats_grid_view.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::clientAreaOf;
using tolvane::testing::historyModelOf;
using tolvane::testing::historyViewOf;
using tolvane::testing::StartedWindow;
using tolvane::testing::WindowFolder;

namespace {

// The scroll has to come first: visualRect is measured in viewport coordinates and shifts with the
// scroll position, so a point taken earlier could lie outside the viewport or on another cell.
QPoint cellCentre(FrozenColumnTableView* grid, int row, int column) {
  grid->scrollTo(grid->model()->index(row, column));
  return grid->visualRect(grid->model()->index(row, column)).center();
}

void rightClick(FrozenColumnTableView* grid, int row, int column) {
  QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier,
                    cellCentre(grid, row, column));
}

// Sends the move straight to the widget, so its handler has run when this returns and the real
// cursor plays no part. No button is held, which makes it a hover and not a drag. The position is
// in the widget's own coordinates, so callers pass a viewport together with a point measured in
// it.
void moveOver(QWidget* widget, QPoint pos) {
  QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

}  // namespace

class HistoryGridMouseWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void rightClickInTheStraightColumnTypesADrawIn() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    FrozenColumnTableView* grid = historyViewOf(run.window);
    const HistoryTableModel& model = *historyModelOf(run.window);

    run.dialogs.inputAnswers = {"2000121 456"};
    // Row 5 is an old row, yet the prompt asks for 2000121: the issue offered follows the newest
    // draw, not the clicked row.
    rightClick(grid, 5, 1);
    QCOMPARE(run.dialogs.prompts.back(),
             std::string("请手动输入2000121期开奖号码，格式例为“2026001 000”"));
    QCOMPARE(run.dialogs.inputTitles.back(), std::string("请手动输入2000121期开奖号码"));
    QCOMPARE(run.dialogs.inputDefaults.back(), std::string("2000121 "));
    QCOMPARE(model.rowCount(), 121);
    QCOMPARE(model.history().latest(), makeDrawRecord("2000121", "456"));
    // With 121 draws the added one sits in row 120, counted from zero.
    for (int column : {0, 1, 2})
      QCOMPARE(model.data(model.index(120, column), Qt::BackgroundRole).value<QBrush>().color(),
               QColor(0xFFFF00));
    QVERIFY(model.data(model.index(120, 7), Qt::DisplayRole).isNull());
    QCOMPARE(prepared.drawsOnDisk(), size_t{121});
    QCOMPARE(run.window.windowTitle(),
             QString::fromUtf8("3DTolvane V1.0.0.0--共有历史数据 121 期"));

    // Ten characters (and a cancelled box) do nothing; a number that is not
    // three digits is refused with a message.
    run.dialogs.inputAnswers = {"2000122 45", std::nullopt, "2000122 4x6"};
    rightClick(grid, 5, 1);
    rightClick(grid, 5, 1);
    // Checked before the third click, so that a message caused by the short text or by the
    // cancelled box cannot be mistaken for the one expected from 4x6.
    QVERIFY(run.dialogs.messages.empty());
    rightClick(grid, 5, 1);
    QCOMPARE(run.dialogs.messages.size(), size_t{1});
    QVERIFY(run.played("error"));
    QCOMPARE(model.rowCount(), 121);
    QCOMPARE(prepared.drawsOnDisk(), size_t{121});
  }

  void rightClickElsewhereOpensTheChartPage() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    run.dialogs.inputAnswers = {"https://chart.example.com/"};
    rightClick(historyViewOf(run.window), 119, 15);
    // The answer ends in a slash, but the opened address has a single slash before plot and the
    // stored setting has none at its end.
    QCOMPARE(run.desktop.urls,
             std::vector<std::string>{"https://chart.example.com/plot/3d-hmfb.html"});
    QCOMPARE(prepared.setting(settings::kChartSite.name), std::string("https://chart.example.com"));
    // No answer is queued for this click; it has to use the address stored by the first one.
    // Column 0 opens the page just as column 15 does.
    rightClick(historyViewOf(run.window), 119, 0);
    QCOMPARE(run.desktop.urls.size(), size_t{2});
    QCOMPARE(run.dialogs.prompts.size(), size_t{1});  // asked once
  }

  void aBadChartAddressIsRefusedWithTheCoresTextAndAskedAgain() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    run.dialogs.inputAnswers = {"chart.example.com/x", "https://chart.example.com"};
    rightClick(historyViewOf(run.window), 119, 15);
    // One click leads to both prompts: the refused text is followed by the same question again,
    // and the second answer is the one opened.
    QCOMPARE(run.dialogs.prompts,
             std::vector<std::string>(2, siteAddressQuestion(settings::kChartSite).prompt));
    QCOMPARE(run.dialogs.messages,
             std::vector<std::string>{typedSiteAddress("chart.example.com/x").message()});
    QCOMPARE(run.desktop.urls,
             std::vector<std::string>{chartPageOfSite("https://chart.example.com")});
  }

  void hoveringWidensAndNarrowsTheGrid() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    FrozenColumnTableView* grid = historyViewOf(run.window);
    StatsGridView* stats = statsGridOf(run.window);
    auto* items = run.child<QListView>("Listxm");
    const int narrow = run.window.twipScale().toPixels(MainWindow::kHistoryDesignWidth);
    const int wide = run.window.twipScale().toPixels(MainWindow::kHistoryWideWidth);
    const QRect statsBefore = stats->geometry();
    QCOMPARE(grid->width(), narrow);

    // Column 0 of one of the 19 newest rows widens; another column changes nothing.
    moveOver(grid->viewport(), cellCentre(grid, 119 - 18, 0));
    QCOMPARE(grid->width(), wide);
    moveOver(grid->viewport(), cellCentre(grid, 10, 1));
    QCOMPARE(grid->width(), wide);
    // The widened grid lies over the item list and the statistics grid; the
    // layout is not run again.
    QCOMPARE(stats->geometry(), statsBefore);
    const QPoint overItems = items->geometry().center();
    QVERIFY(grid->geometry().contains(overItems));
    // Overlapping rectangles alone would not show which widget is in front. childAt returns the
    // visible child at that point, which must be the grid or something inside it.
    QWidget* top = clientAreaOf(run.window)->childAt(overItems);
    QVERIFY(top == grid || grid->isAncestorOf(top));

    // An older row's issue narrows it.
    moveOver(grid->viewport(), cellCentre(grid, 119 - 19, 0));
    QCOMPARE(grid->width(), narrow);
    // The grid is widened again before each further narrowing check, which would otherwise pass on
    // the width left by the one before.
    moveOver(grid->viewport(), cellCentre(grid, 119, 0));
    QCOMPARE(grid->width(), wide);
    // So does the header of the issue column, and the statistics grid.
    moveOver(grid->frozenPart()->horizontalHeader()->viewport(), QPoint(5, 5));
    QCOMPARE(grid->width(), narrow);
    moveOver(grid->viewport(), cellCentre(grid, 119, 0));
    QCOMPARE(grid->width(), wide);
    moveOver(stats->viewport(), QPoint(stats->viewport()->width() - 3, 5));
    QCOMPARE(grid->width(), narrow);
    QCOMPARE(stats->geometry(), statsBefore);
  }
};

QTEST_MAIN(HistoryGridMouseWindowTest)
#include "history_grid_mouse_window_test.moc"
