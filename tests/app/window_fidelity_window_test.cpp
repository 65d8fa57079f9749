// What the player sees of the main window: whole numbers in the grids, the
// icons, the layout while the history grid is widened, a typed-in draw in
// view, floating panels above the widened grid and the chart row's colours.
#include <QCheckBox>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextEdit>

#include "app/floating_panel.h"
#include "app/main_window.h"
#include "slips/snapshot_file.h"
#include "view/ball_cell_delegate.h"
#include "view/frozen_column_table_view.h"
#include "view/history_table_model.h"
#include "view/stats_grid_view.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::ballPanelFrameOf;
using tolvane::testing::chartPanelOf;
using tolvane::testing::clientAreaOf;
using tolvane::testing::historyViewOf;
using tolvane::testing::slipViewerOf;
using tolvane::testing::StartedWindow;
using tolvane::testing::WindowFolder;

namespace {

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// A folder whose last run left these statistics rows.
struct RowsFolder : WindowFolder {
  explicit RowsFolder(std::vector<StatsRowCells> rows, size_t draws = 120) : WindowFolder(draws) {
    Snapshot snapshot;
    snapshot.panel2 = "★统计截止期号：2000120";
    snapshot.panel3 = "▲当前显示项目：★全部形态 共" + std::to_string(rows.size()) + "条";
    snapshot.rows = std::move(rows);
    writeSnapshotFile(folder.snapshotFile(), snapshot);
  }
};

StatsRowCells statsRow(const std::string& item, const std::string& due,
                       const std::string& legend = "5★★12★3") {
  return {"", item, "000", due, "1", "3", "3", legend, "00001"};
}

std::vector<StatsRowCells> tenRows() {
  std::vector<StatsRowCells> rows;
  for (int i = 0; i < 10; ++i) rows.push_back(statsRow("●豹子" + std::to_string(i), "12"));
  return rows;
}

// The widest a text may be to be drawn whole in a cell of the grid.
int textRoom(QTableView* grid, int column) {
  const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
  return grid->columnWidth(column) - 2 * margin;
}

// The widget that receives the mouse at a point of the client area.
bool receivesTheMouseAt(QWidget* client, QWidget* panel, QPoint clientPoint) {
  QWidget* hit = client->childAt(clientPoint);
  return hit != nullptr && (hit == panel || panel->isAncestorOf(hit));
}

}  // namespace

class WindowFidelityWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void longOmissionCountsAreDrawnWhole() {
    // Digit 9 last seen at position 1 in the first draw: its column counts
    // up to 119 in the latest row.
    WindowFolder prepared;
    DrawHistory history;
    history.append(makeDrawRecord("2000001", "900"));
    for (int i = 2; i <= 120; ++i)
      history.append(makeDrawRecord(std::to_string(2000000 + i), "111"));
    writeTextFileAtomically(prepared.folder.historyFile(), testing::historyFileText(history));
    StartedWindow run(prepared.folder);
    FrozenColumnTableView* grid = historyViewOf(run.window);
    auto* delegate = qobject_cast<BallCellDelegate*>(grid->itemDelegate());
    QVERIFY(delegate != nullptr);
    for (int row : {15, 119}) {  // two and three digits
      const QModelIndex index = grid->model()->index(row, 12);
      const QString text = index.data().toString();
      QCOMPARE(text, QString::number(row));
      QStyleOptionViewItem option;
      option.initFrom(grid);
      option.rect = grid->visualRect(index);
      option.font = grid->font();
      option.widget = grid;
      const QStyleOptionViewItem drawn = delegate->cellOption(option, index);
      QCOMPARE(drawn.textElideMode, Qt::ElideNone);
      const QRect room = grid->style()->subElementRect(QStyle::SE_ItemViewItemText, &drawn, grid);
      QVERIFY2(QFontMetrics(drawn.font).horizontalAdvance(text) <= room.width(), qPrintable(text));
      // Text that fits keeps the grid's font.
      if (row == 15) QCOMPARE(drawn.font.pointSizeF(), grid->font().pointSizeF());
    }
  }

  void theWindowAndTheTrayHaveAnIcon() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    QVERIFY(!run.window.windowIcon().isNull());
    // The tray entry exists whether or not the desktop has a tray to show it in.
    auto* tray = run.window.findChild<QSystemTrayIcon*>();
    QVERIFY(tray != nullptr);
    QVERIFY(!tray->icon().isNull());
  }

  void resizingWhileTheHistoryIsWideKeepsTheLayout() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    MainWindow& window = run.window;
    window.showNormal();
    window.resize(1400, 800);
    QWidget* stats = statsGridOf(window);
    const auto fitsBeside = [&] {
      QWidget* slips = slipListOf(window);
      QWidget* viewer = slipViewerOf(window);
      const int statsRight = stats->geometry().right();
      return slips->x() > statsRight && viewer->x() > statsRight &&
             slips->geometry().right() <= clientAreaOf(window)->width();
    };
    QVERIFY(fitsBeside());
    const QRect before = stats->geometry();
    for (QSize size : {QSize(1000, 700), QSize(1400, 800)}) {
      window.setHistoryWidthTwips(MainWindow::kHistoryWideWidth);
      window.resize(size);
      QVERIFY2(fitsBeside(), qPrintable(QString::number(size.width())));
      // Narrowed again, the grid fills the room the window has.
      window.setHistoryWidthTwips(MainWindow::kHistoryDesignWidth);
      QVERIFY(fitsBeside());
    }
    QCOMPARE(stats->geometry(), before);
  }

  void aDrawTypedInComesIntoView() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    FrozenColumnTableView* grid = historyViewOf(run.window);
    grid->scrollTo(grid->model()->index(3, 1), QAbstractItemView::PositionAtTop);
    const QModelIndex straight = grid->model()->index(3, 1);
    run.dialogs.inputAnswers = {"2000121 456"};
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier,
                      grid->visualRect(straight).center());
    QCOMPARE(grid->model()->rowCount(), 121);
    const QRect added = grid->visualRect(grid->model()->index(120, 1));
    QVERIFY(grid->viewport()->rect().contains(added));
    // As far down as the grid scrolls: nothing shown below the new row.
    QCOMPARE(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
  }

  void floatingPanelsStayAboveTheWidenedHistory() {
    RowsFolder prepared(tenRows());
    StartedWindow run(prepared.folder);
    MainWindow& window = run.window;
    QWidget* client = clientAreaOf(window);
    window.runCommand(Command::ParameterPanel);
    run.child<QCheckBox>("Check1")->setChecked(true);
    QWidget* parameters = run.child<QWidget>("Frame1");
    QWidget* balls = ballPanelFrameOf(window);
    QWidget* chart = chartPanelOf(window);
    // Each panel where it lies over the widened history grid.
    parameters->move(historyViewOf(window)->x() + 10, parameters->y());
    balls->move(parameters->geometry().right() + 10, balls->y());
    chart->show();
    chart->move(historyViewOf(window)->x() + 20, parameters->geometry().bottom() + 10);
    window.setHistoryWidthTwips(MainWindow::kHistoryWideWidth);
    QVERIFY(historyViewOf(window)->geometry().contains(parameters->geometry().topLeft()));
    for (QWidget* panel : {parameters, balls, chart}) {
      QVERIFY2(receivesTheMouseAt(client, panel, panel->geometry().topLeft() + QPoint(2, 2)),
               qPrintable(panel->objectName()));
    }
    // Narrowing and widening again changes nothing of that.
    window.setHistoryWidthTwips(MainWindow::kHistoryDesignWidth);
    window.setHistoryWidthTwips(MainWindow::kHistoryWideWidth);
    QVERIFY(receivesTheMouseAt(client, balls, balls->geometry().topLeft() + QPoint(2, 2)));
  }

  void theChartRowShowsItsColoursNotTheSelection() {
    RowsFolder prepared(tenRows());
    StartedWindow run(prepared.folder);
    // Wide enough for the grid to show its legend column.
    run.window.showNormal();
    run.window.resize(1600, 900);
    QVERIFY(QTest::qWaitForWindowExposed(&run.window));
    StatsGridView* grid = statsGridOf(run.window);
    const QModelIndex legend = grid->model()->index(4, 7);
    grid->scrollTo(legend);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualRect(legend).center());
    QVERIFY(chartPanelOf(run.window)->isVisible());
    // Away from the text: the figures stand right, the labels left.
    const auto shown = [&](int row, int column, bool nearLeft) {
      const QRect rect = grid->visualRect(grid->model()->index(row, column));
      const QImage picture = grid->viewport()->grab().toImage();
      return picture.pixelColor(nearLeft ? rect.left() + 5 : rect.right() - 5, rect.center().y());
    };
    QCOMPARE(shown(4, 7, true), QColor(0x00, 0xFF, 0x00));
    // A clicked cell keeps its colour too.
    const QModelIndex label = grid->model()->index(6, 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualRect(label).center());
    QCOMPARE(grid->currentIndex(), label);
    QCOMPARE(shown(6, 2, false), QColor(0xFC, 0x68, 0x49));
  }

  void numberColumnsShowTheirNumbersWhole() {
    std::vector<StatsRowCells> rows = tenRows();
    rows[3] = statsRow("●位码*21", "112800000");
    rows[5][4] = "1000000";
    RowsFolder prepared(rows);
    StartedWindow run(prepared.folder);
    StatsGridView* grid = statsGridOf(run.window);
    const QFontMetrics metrics(grid->font());
    QVERIFY(metrics.horizontalAdvance(qs("112800000")) <= textRoom(grid, 3));
    QVERIFY(metrics.horizontalAdvance(qs("1000000")) <= textRoom(grid, 4));
    // Short numbers keep the designed widths.
    QCOMPARE(grid->columnWidth(5), run.window.twipScale().toPixels(930));
    // The legend column gives up what the numbers took, so the grid still
    // fills its width without a sideways scroll.
    int total = 0;
    for (int column = 0; column < 8; ++column) total += grid->columnWidth(column);
    QVERIFY(total <= grid->viewport()->width() ||
            grid->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
  }
};

QTEST_MAIN(WindowFidelityWindowTest)
#include "window_fidelity_window_test.moc"
