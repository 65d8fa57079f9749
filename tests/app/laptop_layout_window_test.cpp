// The window on a laptop's 1366 × 768 screen and on a 1920 × 1080 one: no
// item name or pattern is cut without its whole text as a tool tip, the
// legend column keeps a readable width, and each floating panel starts
// inside the window, clear of the lists a player reads beside it and of
// what is used with it.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <algorithm>

#include "app/main_window.h"
#include "app/window_layout.h"
#include "slips/snapshot_file.h"
#include "view/stats_grid_view.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::chartAreaOf;
using tolvane::testing::chartPanelOf;
using tolvane::testing::clientAreaOf;
using tolvane::testing::historyViewOf;
using tolvane::testing::planPanelFrameOf;
using tolvane::testing::slipViewerOf;
using tolvane::testing::StartedWindow;
using tolvane::testing::WindowFolder;

namespace {

const char* const kLongNames[] = {"●随机9分组7码出2-2", "●随机9分组7码出2-3", "●随机10分组8码出3-1",
                                  "●和值尾数分布5码出1-2"};

const char* const kLongPlanName = "●随机9分组7码出2-2→0-1-3-4-5-6-7-8★2-4-6-8-9";

// An omission history of 90 hits: a plot that runs across the whole chart.
std::string longLegend() {
  std::string legend = "4";
  for (int hit = 0; hit < 90; ++hit) legend += "★" + std::to_string(hit * 7 % 23);
  return legend;
}

// Long item and pattern names, as the random groupings make them.
struct LongNamesFolder : WindowFolder {
  LongNamesFolder(int width, int height) {
    std::string items;
    Snapshot snapshot;
    snapshot.panel2 = "★统计截止期号：2000120";
    snapshot.panel3 = "▲当前显示项目：★全部形态 共4条";
    int key = 1;
    for (const char* name : kLongNames) {
      items += std::string("|") + name + "|000|12|1|3|4|5★6★4|0000" + std::to_string(key) + "\r\n";
      const std::string legend = key == 1 ? longLegend() : "5★★12★3";
      snapshot.rows.push_back(
          {"", name, "000", "12", "1", "3", "3", legend, "0000" + std::to_string(key++)});
    }
    writeTextFileAtomically(folder.allPatternsFile(), items);
    writeSnapshotFile(folder.snapshotFile(), snapshot);
    // A plan named after a long pattern, as a plan made from its slip is.
    writeTextFileAtomically(folder.planFile(), std::string("[jh]\r\n") + kLongPlanName + "=x\r\n");
    // A window of that size in the normal state, in twips at 96 dots per inch.
    setting("w", "0|0|0|" + std::to_string(width * 15) + "|" + std::to_string(height * 15));
  }
};

// The tool tip a cell shows, or an empty text.
QString toolTipAt(QAbstractItemView* view, const QModelIndex& index) {
  QToolTip::hideText();
  const QPoint point = view->visualRect(index).center();
  QHelpEvent help(QEvent::ToolTip, point, view->viewport()->mapToGlobal(point));
  QApplication::sendEvent(view->viewport(), &help);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Whether a cell's text shows whole in it (with the item view's margins),
// within what the view shows.
bool showsWhole(QAbstractItemView* view, const QModelIndex& index) {
  const QRect cell = view->visualRect(index);
  const int room = std::min(cell.right() + 1, view->viewport()->width()) - cell.left();
  return view->fontMetrics().horizontalAdvance(index.data().toString()) + 8 <= room;
}

// Counts the cells of a column that are cut; fails the test when one of
// them does not show its whole text as its tool tip.
int cutCells(QAbstractItemView* view, int column, int rows) {
  int cut = 0;
  for (int row = 0; row < rows; ++row) {
    const QModelIndex index = view->model()->index(row, column);
    if (showsWhole(view, index)) continue;
    ++cut;
    const QString tip = toolTipAt(view, index);
    if (tip != index.data().toString()) {
      qWarning() << "cut without its tool tip:" << index.data().toString() << tip;
      return -1;
    }
  }
  return cut;
}

QRect inClient(const QWidget* widget, const QWidget* client) {
  return QRect(widget->mapTo(client, QPoint(0, 0)), widget->size());
}

// Whether the plot's lines (red rising, yellow falling) show in the columns
// [from, to) of a picture of the chart.
bool plotBetween(const QImage& picture, int from, int to) {
  for (int x = from; x < to; ++x) {
    for (int y = 0; y < picture.height(); ++y) {
      const QRgb pixel = picture.pixel(x, y) & 0xFFFFFF;
      if (pixel == 0xFF0000 || pixel == 0xFFFF00) return true;
    }
  }
  return false;
}

}  // namespace

class LaptopLayoutWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void namesAndLegendAreReadable_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("1366 x 768") << 1366 << 768;
    QTest::newRow("1920 x 1080") << 1920 << 1080;
  }
  void namesAndLegendAreReadable() {
    QFETCH(int, width);
    QFETCH(int, height);
    LongNamesFolder prepared(width, height);
    StartedWindow run(prepared.folder);
    QTRY_COMPARE(run.window.size(), QSize(width, height));
    auto* items = run.child<QListView>("Listxm");
    StatsGridView* stats = statsGridOf(run.window);
    const int itemCut = cutCells(items, 0, items->model()->rowCount());
    const int patternCut = cutCells(stats, 1, stats->model()->rowCount());
    QVERIFY(itemCut >= 0);
    QVERIFY(patternCut >= 0);
    // On the laptop both columns are too narrow for these names: the case
    // the tool tips are there for.
    if (width == 1366) QVERIFY(itemCut > 0 && patternCut > 0);
    const TwipScale scale = run.window.twipScale();
    QVERIFY(stats->columnWidth(7) >= scale.toPixels(kNarrowLegendWidth) - 1);
    // A screen reader reads the whole name.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(items);
    QVERIFY(list != nullptr && list->childCount() > 1);
    QCOMPARE(list->child(1)->text(QAccessible::Name),
             items->model()->index(1, 0).data().toString());
  }

  void panelsStartClearOfWhatTheyNeed_data() { namesAndLegendAreReadable_data(); }
  void panelsStartClearOfWhatTheyNeed() {
    QFETCH(int, width);
    QFETCH(int, height);
    LongNamesFolder prepared(width, height);
    StartedWindow run(prepared.folder);
    QTRY_COMPARE(run.window.size(), QSize(width, height));
    QWidget* client = clientAreaOf(run.window);
    const QRect area(QPoint(0, 0), client->size());
    StatsGridView* stats = statsGridOf(run.window);
    const QRect headings(stats->pos(), QSize(stats->width(), stats->horizontalHeader()->height()));
    const QRect history = inClient(historyViewOf(run.window), client);
    const QRect items = inClient(run.child<QWidget>("Listxm"), client);
    const QRect slips = inClient(slipListOf(run.window), client);
    const QRect viewer = inClient(slipViewerOf(run.window), client);

    run.child<QCheckBox>("Check1")->setChecked(true);
    run.window.runCommand(Command::ParameterPanel);
    stats->setCurrentIndex(stats->model()->index(0, 7));
    QTest::keyClick(stats, Qt::Key_Return);  // the chart of the first row
    run.window.runCommand(Command::InvestmentPlans);

    const QWidget* parameters = run.child<QWidget>("Frame1");
    const QWidget* balls = run.child<QWidget>("Frame3");
    const QWidget* chart = chartPanelOf(run.window);
    const QWidget* plans = planPanelFrameOf(run.window);
    for (const QWidget* panel : {parameters, balls, chart, plans}) {
      QVERIFY2(panel->isVisible(), qPrintable(panel->objectName()));
      QVERIFY2(area.contains(panel->geometry()), qPrintable(panel->objectName()));
    }
    for (const QWidget* panel : {parameters, balls, chart}) {
      for (const QRect& list : {history, items, slips, viewer})
        QVERIFY2(!panel->geometry().intersects(list), qPrintable(panel->objectName()));
    }
    for (const QWidget* panel : {parameters, balls})
      QVERIFY2(!panel->geometry().intersects(headings), qPrintable(panel->objectName()));
    QVERIFY(!chart->geometry().intersects(inClient(run.child<QLabel>("Label4"), client)));
    for (const QRect& list : {history, items, slips, viewer})
      QVERIFY(!plans->geometry().intersects(list));
    QVERIFY(!plans->geometry().intersects(headings));
    // Narrowed to the grid, the plan panel still shows every column of its
    // table, every caption of its parameters whole, and its plan names whole
    // or as their tool tips.
    const auto* planTable = run.child<QAbstractItemView>("syjh");
    QVERIFY(QRect(QPoint(0, 0), plans->size()).contains(inClient(planTable, plans)));
    QVERIFY(static_cast<const QTableView*>(planTable)->horizontalHeader()->length() <=
            planTable->viewport()->width());
    for (const QWidget* caption : run.child<QWidget>("Frame2")->findChildren<QWidget*>()) {
      if (qobject_cast<const QLabel*>(caption) == nullptr &&
          qobject_cast<const QCheckBox*>(caption) == nullptr) {
        continue;
      }
      QVERIFY2(caption->width() >= caption->sizeHint().width(),
               qPrintable(caption->accessibleName()));
      QVERIFY2(QRect(QPoint(0, 0), plans->size()).contains(inClient(caption, plans)),
               qPrintable(caption->accessibleName()));
    }
    auto* planList = run.child<QAbstractItemView>("Listjh");
    QCOMPARE(planList->model()->index(0, 0).data().toString(), QString::fromUtf8(kLongPlanName));
    QVERIFY(cutCells(planList, 0, 1) >= 0);
    // A narrowed chart still shows its whole plot and its figures inside it.
    const QWidget* plot = chartAreaOf(run.window);
    QVERIFY(QRect(QPoint(0, 0), chart->size()).contains(plot->geometry()));
    for (const char* figure : {"Label1_2", "Label1_3", "Label3_6", "Frame4Close"}) {
      const QRect shown = inClient(run.child<QWidget>(figure), client);
      QVERIFY2(chart->geometry().contains(shown), figure);
    }
    // The newest draw, where the long plot ends, stays in sight: the plot
    // draws closer together rather than running on past the edge.
    const QImage picture = run.child<QWidget>("zstPlot")->grab().toImage();
    QCOMPARE(picture.width(), plot->width());
    QVERIFY(plotBetween(picture, picture.width() * 85 / 100, picture.width() * 94 / 100));
    QVERIFY(!plotBetween(picture, picture.width() * 95 / 100, picture.width()));

    // A window made smaller keeps its panels inside.
    run.window.resize(width * 2 / 3, height * 2 / 3);
    QTRY_COMPARE(client->width() < area.width(), true);
    for (const QWidget* panel : {parameters, balls, chart, plans}) {
      const QRect now(QPoint(0, 0), client->size());
      const bool fits = panel->width() <= now.width() && panel->height() <= now.height();
      QVERIFY2(!fits || now.contains(panel->geometry()), qPrintable(panel->objectName()));
      QVERIFY2(panel->x() >= 0 && panel->y() >= 0, qPrintable(panel->objectName()));
    }
  }
};

QTEST_MAIN(LaptopLayoutWindowTest)
#include "laptop_layout_window_test.moc"
