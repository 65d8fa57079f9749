// The statistics grid's mouse reactions, the trend chart and the ball panel,
// clicked in the real window.
#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "app/balls/ball_button.h"
#include "app/chart/trend_chart_canvas.h"
#include "app/floating_panel.h"
#include "app/main_window.h"
#include "files/ini_store.h"
#include "files/text_file.h"
#include "history/history_file.h"
#include "slips/snapshot_file.h"
#include "support/draw_generator.h"
#include "support/temp_folder.h"
#include "test_doubles.h"
#include "view/stats_grid_view.h"
#include "view/stats_table_model.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::contextMenuOf;
using tolvane::testing::deliverPostedEvents;
using tolvane::testing::RecordingPlayer;
using tolvane::testing::ScriptedDialogs;
using tolvane::testing::waitUntilIdle;

namespace {

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// Writes "3" and then one "★" with a figure per hit, the figures running 0 to 16 and starting
// over: three hits give "3★0★1★2". With 200 hits the chart is too long to show at once.
std::string longLegend(size_t hits) {
  std::string legend = "3";
  for (size_t i = 0; i < hits; ++i) legend += "★" + std::to_string(i % 17);
  return legend;
}

// Ten rows as a run writes them: run-order keys 00010..00001; due indexes
// out of text order, so that a text sort would differ from a numeric one.
std::vector<StatsRowCells> runRows() {
  // Sorted as text, "9" would come above "120" and "8.5" above "61"; the expected orders in the
  // heading test hold only for a sort by value.
  const char* dues[] = {"9", "120", "15", "8.5", "33", "2", "100", "47", "61", "0"};
  std::vector<StatsRowCells> rows;
  for (size_t i = 0; i < 10; ++i) {
    // The zeros in front make text order and number order the same. Keys run from 10 down to 1,
    // five digits and the closing null, which fit in the eight bytes.
    char key[8];
    std::snprintf(key, sizeof key, "%05zu", 10 - i);
    rows.push_back({"", "●随机分组" + std::to_string(i + 1), "0369-0369-0369", dues[i], "64",
                    std::to_string(i + 3), "4", i == 6 ? longLegend(200) : "5★★12★3", key});
  }
  // These two rows take over the due index and key that the loop gave their places, 120 with 00009
  // and 15 with 00008, so the sort orders do not change. They bring in a "0-0" item and a pattern
  // that is not made of digit groups.
  rows[1] = {"", "●隔3分组4码出0-0", "0369-0369-0369", "120", "216", "5", "4", "5★★12★3", "00009"};
  rows[2] = {"", "●胆1拖2", "3-01", "15", "27", "5", "4", "4★2★", "00008"};
  return rows;
}

// A program folder on disk as an earlier session would leave it: pictures, history, settings, a
// snapshot of ten rows and the list of all patterns. It has to be complete before a Window is
// built on it.
struct Prepared {
  explicit Prepared(std::vector<std::string> history = {}) : folder(temp.path()) {
    folder.createDataFolders();
    std::filesystem::create_directories(folder.cpdataFolder());
    for (const char* ball : {"ball.jpg", "ball1.jpg", "ball2.jpg"}) {
      // The real pictures come from the program's own directory. copy_file throws when the source
      // is missing, which ends the test before a window is shown.
      std::filesystem::copy_file(ProgramFolder(TOLVANE_PROGRAM_DIR).ballPicture(ball),
                                 folder.ballPicture(ball));
    }
    // Used when the caller names no numbers. Given numbers replace it entirely and are counted up
    // from 2026001, so ten of them end at 2026010.
    DrawHistory draws = tolvane::testing::generateHistory(5, 60);
    if (!history.empty()) {
      draws = DrawHistory();
      int issue = 2026001;
      for (const std::string& number : history) {
        draws.append(makeDrawRecord(std::to_string(issue++), number));
      }
    }
    writeTextFileAtomically(folder.historyFile(), tolvane::testing::historyFileText(draws));
    writeIniValue(kUserSection, kUserKey, "李四", folder.userFile());
    writeIniValue(kSettingsSection, "随1", "x", folder.settingsFile());
    Snapshot snapshot;
    snapshot.panel2 = "★统计截止期号：2026060";
    snapshot.panel3 = "▲当前显示项目：★全部形态 共10条";
    snapshot.rows = runRows();
    // The window shows these rows after its start without a run, which lets the tests click on
    // known cells at once.
    writeSnapshotFile(folder.snapshotFile(), snapshot);
    // One line per row, "|name|pattern|", in the order of the snapshot. The entry added after the
    // loop has to stay last: the unknown-item test finds it by taking the final entry of the list.
    std::string all;
    for (const StatsRowCells& row : snapshot.rows) all += "|" + row[1] + "|" + row[2] + "|\r\n";
    all += "|●不在目录中|1|\r\n";
    writeTextFileAtomically(folder.allPatternsFile(), all);
  }

  // Members are built in the order they are declared: folder is made from temp.path(), so temp has
  // to come first. It is also destroyed last.
  tolvane::testing::TempFolder temp;
  ProgramFolder folder;
};

// A started main window with its dialogs and sounds recorded, plus the clicks and readings the
// tests share. Rows and columns count from 0; columns 0 and 1 are the frozen ones, 7 is the legend
// and 8 the run-order key.
struct Window {
  explicit Window(const ProgramFolder& folder) : window(folder, dialogs, player) {
    // Kept for the slot to check, since a failing QVERIFY here would leave only this constructor
    // and the test would go on.
    ok = window.start();
    window.showStarted();
    grid = statsGridOf(window);
  }

  template <typename T = QWidget>
  T* child(const char* name) {
    return tolvane::testing::findControl<T>(window, name);
  }

  std::string cell(size_t row, size_t column) { return window.statsGrid().row(row).cells[column]; }
  // Puts one space after every cell, also an empty one, so an unmarked row shows as a lone space
  // and the position of a mark can be read from the string.
  std::string column(size_t column) {
    std::string text;
    for (const auto& row : window.statsGrid().rows()) text += row.cells[column] + " ";
    return text;
  }
  // Scrolls first, because visualRect depends on the scroll position. The point is in the
  // coordinates of the grid's viewport.
  QPoint cellCentre(int row, int column) {
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    return grid->visualRect(index).center();
  }
  // A click where the user sees the cell: the frozen columns on the frozen part.
  void click(int row, int column, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint at = cellCentre(row, column);
    QWidget* target = grid->viewport();
    QPoint point = at;
    if (column < 2) {
      target = grid->frozenPart()->viewport();
      // Moves the point from the grid's viewport to the frozen one by the distance between their
      // origins. Were the frozen viewport 2 pixels further right and 1 lower, (50, 40) would
      // become (48, 39).
      point = at - (target->mapTo(grid, QPoint()) - grid->viewport()->mapTo(grid, QPoint()));
    }
    QTest::mouseClick(target, button, modifiers, point);
  }
  // Sends press and release to the grid's own viewport without the shift made in click(), so it
  // suits the columns from 2 on.
  void press(int row, int column, Qt::KeyboardModifiers modifiers) {
    QTest::mousePress(grid->viewport(), Qt::LeftButton, modifiers, cellCentre(row, column));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, modifiers, cellCentre(row, column));
  }
  void clickHeading(int column, Qt::MouseButton button = Qt::LeftButton) {
    QHeaderView* header =
        column < 2 ? grid->frozenPart()->horizontalHeader() : grid->horizontalHeader();
    // A heading scrolled out of view has no point to click. The frozen headings need no scrolling.
    if (column >= 2) grid->scrollTo(grid->model()->index(0, column));
    // sectionViewportPosition already allows for the horizontal scroll, so the middle of the
    // section is right after the scrollTo as well.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), button, Qt::NoModifier, at);
  }
  // Asks the model for the colour, not the screen, so selection and painting have no part in it.
  QColor background(int row, int column) {
    return grid->model()->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
  }
  // Looks a ball up by position and digit, as in "第二位 3". This name follows the digit when the
  // balls are reordered, while object names such as Labelhsz_1 stay with the place.
  BallButton* ball(const char* name) {
    for (auto* button : window.findChildren<BallButton*>()) {
      if (button->accessibleName() == qs(name)) return button;
    }
    // Ends the program, so no return is needed after it and a mistyped name cannot pass as a null
    // button.
    qFatal("no ball %s", name);
  }
  void clickBall(const char* name) {
    // Clicks the middle of the digit's own rectangle, which need not be the middle of the button.
    BallButton* button = ball(name);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->digitRect().center());
  }
  QString count() { return child<QLabel>("Label4")->text(); }

  // The window is built with these two and may use them until it is gone, so both are declared
  // before it and destroyed after it.
  ScriptedDialogs dialogs;
  RecordingPlayer player;
  MainWindow window;
  StatsGridView* grid = nullptr;
  bool ok = false;
};

}  // namespace

class GridChartBallsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The direction belongs to the grid and not to a heading: the first click sorts descending, the
  // second ascending, and the third, on another heading, descending again.
  void headingsSortTheRowsOneDirectionForAll() {
    Prepared prepared;
    Window w(prepared.folder);
    QVERIFY(w.ok);
    // Drops what the start may have played, so that only the sound of the click is compared.
    w.player.cues.clear();
    w.clickHeading(3);  // 欲出概率: descending by value
    QCOMPARE(w.column(3), std::string("120 100 61 47 33 15 9 8.5 2 0 "));
    QCOMPARE(w.player.cues, std::vector<std::string>{"ok"});
    w.clickHeading(3, Qt::RightButton);  // any button: ascending now
    QCOMPARE(w.column(3), std::string("0 2 8.5 9 15 33 47 61 100 120 "));
    // The right button sorts on a heading and must not open the menu it opens over a data row.
    QVERIFY(!contextMenuOf(w.window)->isVisible());
    // The frozen "组合形态" heading sorts by the run-order key, descending:
    // the order of the run comes back.
    w.clickHeading(1);
    QCOMPARE(w.column(8),
             std::string("00010 00009 00008 00007 00006 00005 00004 00003 00002 00001 "));
    // The model shows the moved rows.
    QCOMPARE(w.grid->model()->index(1, 1).data().toString(), qs("●隔3分组4码出0-0"));
  }

  // Clicks in column 0 toggle a mark; a press with Shift or Ctrl marks from the row pressed before
  // down to the pointer.
  void marksSingleAndRangeOnTheFrozenColumn() {
    Prepared prepared;
    Window w(prepared.folder);
    QVERIFY(w.ok);
    w.click(1, 0);
    QCOMPARE(w.cell(1, 0), std::string("√"));
    QCOMPARE(w.grid->model()->index(1, 0).data().toString(), qs("√"));
    w.click(1, 0, Qt::MiddleButton);  // any button but the right one
    QCOMPARE(w.cell(1, 0), std::string(""));
    // Anchor at row 3 (a plain press), Shift-press on row 8 in column 0:
    // rows 3-8 marked, and the release toggles row 8 again.
    w.click(2, 4);
    w.click(7, 0, Qt::LeftButton, Qt::ShiftModifier);
    // Two spaces for rows 1 and 2, five marks for rows 3 to 7, then empty cells for rows 8 to 10:
    // row 8 was marked by the press and cleared by the release.
    QCOMPARE(w.column(0), std::string("  √ √ √ √ √    "));
    // Anchor below the pointer: nothing.
    w.press(9, 5, Qt::NoModifier);
    // The anchor is row 10 and the pointer is on row 5. The range runs downwards only, so it is
    // empty here and the marks stay.
    w.press(4, 5, Qt::ControlModifier);
    QCOMPARE(w.column(0), std::string("  √ √ √ √ √    "));
    // The right button over a data row opens the menu and marks nothing.
    w.click(0, 0, Qt::RightButton);
    QTRY_VERIFY(contextMenuOf(w.window)->isVisible());
    // An open popup menu holds the mouse, so it is closed before the test goes on.
    contextMenuOf(w.window)->hide();
    QCOMPARE(w.cell(0, 0), std::string(""));
  }

  void itemNameSelectsItsEntryWithoutAView() {
    Prepared prepared;
    Window w(prepared.folder);
    QVERIFY(w.ok);
    auto* items = w.child<QListView>("Listxm");
    const QString panel3 = w.window.panelText(3);
    // Watches for the reset a new view would cause; the row count alone could not show one, since
    // a new view might also have ten rows.
    QSignalSpy views(w.grid->model(), &QAbstractItemModel::modelReset);
    w.player.cues.clear();
    w.click(4, 1);
    // Row 4 counted from 0 is the fifth, so its item is the one ending in 5.
    QCOMPARE(items->currentIndex().data().toString(), qs("●随机分组5"));
    QCOMPARE(w.player.cues, std::vector<std::string>{"ok"});
    // A view would be built by a queued call: none is left, none was built.
    deliverPostedEvents();
    QCOMPARE(views.count(), 0);
    QCOMPARE(w.window.panelText(3), panel3);
    QCOMPARE(w.window.statsGrid().rowCount(), size_t{10});
  }

  // A pattern of digit groups lights its digits in the three positions, and the number of bets is
  // the product of the lit counts.
  void patternLabelsLoadTheBallsOnlyWhileThePanelIsShown() {
    Prepared prepared;
    Window w(prepared.folder);
    QVERIFY(w.ok);
    w.click(0, 2);
    // All ten digits are lit in each position, 10 × 10 × 10; the click on 0369-0369-0369 has
    // changed nothing.
    QCOMPARE(w.window.ballPanel().betCount(), 1000);  // panel hidden
    w.child<QCheckBox>("Check1")->setChecked(true);
    w.player.cues.clear();
    w.click(0, 2);
    // Four digits per position now: 4 × 4 × 4 = 64.
    QCOMPARE(w.count(), qs("投注需64注"));
    QCOMPARE(w.player.cues, std::vector<std::string>{"ok"});
    QVERIFY(w.ball("第二位 3")->isChecked());
    QVERIFY(!w.ball("第二位 4")->isChecked());
    QCOMPARE(w.ball("第二位 4")->digitColour(), QColor(0x80, 0x80, 0x80));
    w.click(1, 2);  // the "0-0" item: the other six digits
    // Without 0, 3, 6 and 9 six digits remain in each position: 6 × 6 × 6 = 216.
    QCOMPARE(w.count(), qs("投注需216注"));
    w.player.cues.clear();
    w.click(2, 2);  // 3-01: nothing
    QCOMPARE(w.count(), qs("投注需216注"));
    QVERIFY(w.player.cues.empty());
    // The digits of the click before are still lit, so a pattern that cannot be read as groups
    // leaves the balls alone instead of clearing them.
    QCOMPARE(w.window.ballPanel().litDigits().first, std::string("124578"));
  }

  void legendOpensTheChartAndTheRowColoursFollow() {
    Prepared prepared;
    Window w(prepared.folder);
    QVERIFY(w.ok);
    auto* outer = w.child("frameZST");
    auto* area = w.child<FloatingPanel>("Frame4");
    const TwipScale scale = w.window.twipScale();
    // The layout is given in twips, so the expected rectangle is passed through the window's own
    // scale and holds at other screen resolutions too.
    QCOMPARE(area->geometry(), QRect(scale.toPixels(120), scale.toPixels(120),
                                     scale.toPixels(14235), scale.toPixels(5985)));
    w.player.cues.clear();
    w.click(4, 7);  // row 5
    QVERIFY(outer->isVisible());
    QCOMPARE(w.player.cues, std::vector<std::string>{"ok"});
    QCOMPARE(w.child<QLabel>("Label3_6")->text(), qs("●随机分组5->0369-0369-0369--历史遗漏走势图"));
    // The legend is "5★★12★3": three stars, so 3 hits; 12 is its largest figure, and the last
    // figure, 3, appears in Label1_3.
    QCOMPARE(w.child<QLabel>("Label1_5")->text(), qs("3"));
    QCOMPARE(w.child<QLabel>("Label1_4")->text(), qs("12"));
    QCOMPARE(w.child<QLabel>("Label1_2")->text(), qs("6"));
    QCOMPARE(w.child<QLabel>("Label1_3")->text(), qs("3"));
    // Three hits fit into the chart, so there is nothing to scroll. The row with 200 hits further
    // down does show both arrows.
    QVERIFY(!w.child("Command3_1")->isVisible());
    // While its chart is open, a row has its name and legend in green and its pattern in blue.
    QCOMPARE(w.background(4, 1), QColor(0x00, 0xFF, 0x00));
    QCOMPARE(w.background(4, 2), QColor(0x00, 0x00, 0xFF));
    QCOMPARE(w.background(4, 7), QColor(0x00, 0xFF, 0x00));

    // Presses on the title, a figure and a painted value label neither drag
    // nor close the chart; a right press on the background closes it.
    const QPoint place = outer->pos();
    auto* title = w.child<QLabel>("Label3_6");
    QTest::mousePress(title, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mousePress(w.child<QLabel>("Label1_5"), Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    auto* canvas = area->findChild<TrendChartCanvas*>();
    // Worked out from the same legend as the open row, so the label lies where the canvas painted
    // it.
    const ChartValueLabel peak = trendChartGeometry("", "", "5★★12★3").labels[2];
    const QPoint onLabel(scale.toPixels(static_cast<int>(peak.left + 500)),
                         scale.toPixels(static_cast<int>(peak.top + 100)));
    // Makes sure the point really is on a label. Beside it, the right press below would close the
    // chart.
    QVERIFY(canvas->valueLabelAt(onLabel));
    QTest::mousePress(area, Qt::RightButton, Qt::NoModifier, onLabel);
    QVERIFY(outer->isVisible());
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, onLabel);
    // Built by hand so that the move carries the left button as held, which is what makes it a
    // drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(onLabel + QPoint(30, 30)),
                     area->mapToGlobal(QPointF(onLabel + QPoint(30, 30))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drag);
    QCOMPARE(outer->pos(), place);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, onLabel);
    // The value labels' tip, where they are.
    QHelpEvent tip(QEvent::ToolTip, onLabel, area->mapToGlobal(onLabel));
    // Sent directly, without waiting for the pointer to rest as a real tip would.
    QApplication::sendEvent(area, &tip);
    QTRY_COMPARE(QToolTip::text(), qs("鼠标左右击可移动走势图"));

    // Close, then open row 7: row 5 has its colours back.
    QTest::mousePress(area, Qt::RightButton, Qt::NoModifier, QPoint(area->width() / 2, 60));
    QVERIFY(!outer->isVisible());
    QCOMPARE(w.background(4, 1), QColor(0xFC, 0xE8, 0xDC));
    QCOMPARE(w.background(4, 2), QColor(0xFC, 0x68, 0x49));
    QCOMPARE(w.background(4, 7), QColor(0xFA, 0xD7, 0xB4));
    w.click(6, 7);
    QCOMPARE(w.background(6, 1), QColor(0x00, 0xFF, 0x00));
    QCOMPARE(w.child<QLabel>("Label1_5")->text(), qs("200"));
    auto* right = w.child<QPushButton>("Command3_1");
    auto* left = w.child<QPushButton>("Command3_2");
    QVERIFY(right->isVisible() && left->isVisible());
    QCOMPARE(right->accessibleName(), qs("->"));
    // Heading sorts carry the highlight and the chart row with the row.
    w.clickHeading(1, Qt::LeftButton);  // descending: run order, no move
    // Ascending turns the ten rows round, so row 6 counted from 0 goes to 9 - 6 = 3. Highlight and
    // chart row must be found there, and place 6 must have plain colours.
    w.clickHeading(1, Qt::LeftButton);  // ascending: reversed
    QCOMPARE(w.background(3, 1), QColor(0x00, 0xFF, 0x00));
    QCOMPARE(w.background(3, 7), QColor(0x00, 0xFF, 0x00));
    QCOMPARE(w.background(6, 1), QColor(0xFC, 0xE8, 0xDC));
    QCOMPARE(w.background(6, 7), QColor(0xFA, 0xD7, 0xB4));

    // Ten presses of "<-" bring the first point into view at 1150 twips.
    for (int i = 0; i < 10; ++i) QTest::mouseClick(left, Qt::LeftButton);
    QTest::mouseClick(right, Qt::RightButton);  // the arrows do not close the chart
    QVERIFY(outer->isVisible());
    const QImage picture = area->grab().toImage();
    // The dotted average line shows magenta over the black area.
    const TrendChartGeometry geometry = trendChartGeometry("", "", longLegend(200));
    // A twip is 1/1440 inch, so at 96 dpi 1440 twips are 96 pixels.
    const int y = static_cast<int>(geometry.averageY * scale.dpi() / 1440.0);
    bool magenta = false;
    // The line is dotted, so one column may fall into a gap: twenty are searched, each with a
    // pixel above and below for rounding.
    for (int x = picture.width() / 2; x < picture.width() / 2 + 20 && !magenta; ++x) {
      for (int dy = -1; dy <= 1; ++dy) {
        magenta = magenta || picture.pixelColor(x, y + dy) == QColor(0xFF, 0x00, 0xFF);
      }
    }
    QVERIFY(magenta);

    // Its "×" gives the sorted chart row, not the one it was opened on, its
    // colours back.
    QTest::mouseClick(w.child<QToolButton>("Frame4Close"), Qt::LeftButton);
    QVERIFY(!outer->isVisible());
    // The chart was opened on row 6, but the sort moved that row to 3. Restoring the remembered 6
    // would leave these cells green.
    QCOMPARE(w.background(3, 1), QColor(0xFC, 0xE8, 0xDC));
    QCOMPARE(w.background(3, 7), QColor(0xFA, 0xD7, 0xB4));
  }

  // Runs through the panel's buttons, sorts its balls and closes the window, then starts a second
  // one on the same folder to see what was kept.
  void ballPanelClicksOrderAndRestart() {
    Prepared prepared({"123", "456", "789", "012", "345", "678", "901", "234", "567", "890"});
    {
      Window w(prepared.folder);
      QVERIFY(w.ok);
      w.child<QCheckBox>("Check1")->setChecked(true);
      auto* frame = w.child<FloatingPanel>("Frame3");
      QCOMPARE(w.count(), qs("投注需1000注"));
      QCOMPARE(w.ball("第一位 3")->digitColour(), QColor(0x40, 0x40, 0x40));
      w.clickBall("第一位 3");
      // One digit less in the first position: 9 × 10 × 10.
      QCOMPARE(w.count(), qs("投注需900注"));
      QVERIFY(!w.ball("第一位 3")->isChecked());
      QTest::mouseClick(w.child("Command4_1"), Qt::LeftButton);  // 反
      // Inverting leaves only 3 lit in the first position and none in the other two: 1 × 0 × 0.
      QCOMPARE(w.count(), qs("投注需0注"));
      QTest::mouseClick(w.child("Command4_0"), Qt::LeftButton);  // 全
      QCOMPARE(w.count(), qs("投注需1000注"));
      for (const char* digit : {"第一位 0", "第一位 1", "第一位 2", "第一位 4", "第一位 5",
                                "第一位 6", "第一位 8", "第一位 9"}) {
        w.clickBall(digit);
      }
      // Only 3 and 7 are left in the first position: 2 × 10 × 10.
      QCOMPARE(w.count(), qs("投注需200注"));

      // Presses on balls and buttons stay there: no drag, no close.
      const QPoint place = frame->pos();
      QTest::mousePress(w.ball("第二位 5"), Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
      QTest::mousePress(w.child("Command4_0"), Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
      QTest::mousePress(w.child("Label2_1"), Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
      QVERIFY(frame->isVisible());
      QCOMPARE(frame->pos(), place);

      w.player.cues.clear();
      auto* order = w.child<QPushButton>("Command4_2");
      QCOMPARE(order->text(), qs("按温度排序"));
      QTest::mouseClick(order, Qt::LeftButton);
      QCOMPARE(order->text(), qs("按球值排序"));
      QCOMPARE(order->accessibleName(), qs("按球值排序"));
      QCOMPARE(w.player.cues, std::vector<std::string>{"ok"});
      // Read by place, from Labelhsz_1 to Labelhsz_10, so the string gives the order on the
      // screen.
      QString firstRow;
      for (int i = 1; i <= 10; ++i) {
        firstRow += w.child<BallButton>(QStringLiteral("Labelhsz_%1").arg(i).toLatin1())->digit();
      }
      // The digits by their latest fall in the first position: 890, the last draw, puts 8 in
      // front, 567 puts 5 next, and so on back to 123, the oldest, with 1.
      QCOMPARE(firstRow, QStringLiteral("8529630741"));
      // Being lit belongs to the digit and not to the place, so the sort must not light 8 because
      // it now stands first.
      QVERIFY(w.ball("第一位 3")->isChecked());
      QVERIFY(w.ball("第一位 7")->isChecked());
      QVERIFY(!w.ball("第一位 8")->isChecked());
      w.window.close();
    }
    // The setting holds the button's caption, which names the order the next press would give.
    QCOMPARE(readIniValue(kSettingsSection, "c4", prepared.folder.settingsFile()),
             std::string("按球值排序"));
    // A history that changed meanwhile does not reorder the restored panel.
    writeTextFileAtomically(prepared.folder.historyFile(), "");
    Window again(prepared.folder);
    QVERIFY(again.ok);
    QVERIFY(again.child("Frame3")->isVisible());
    QCOMPARE(again.child<QPushButton>("Command4_2")->text(), qs("按球值排序"));
    // The history is empty by now, so the 8 in the first place can only come from what was saved.
    QCOMPARE(again.child<BallButton>("Labelhsz_1")->digit(), QLatin1Char('8'));
    QCOMPARE(again.count(), qs("投注需200注"));
    QVERIFY(again.ball("第一位 7")->isChecked());
    QCOMPARE(again.ball("第一位 8")->digitColour(), QColor(0x80, 0x80, 0x80));
  }

  void tipsOffAtStartLeaveTheValueLabelsTheirTip() {
    Prepared prepared;
    // Written before the window is built, as the setting has to be there at the start.
    writeIniValue(kSettingsSection, "c3", "1", prepared.folder.settingsFile());
    Window w(prepared.folder);
    QVERIFY(w.ok);
    QVERIFY(w.child("Frame3")->toolTip().isEmpty());
    QVERIFY(w.child("Frame4")->toolTip().isEmpty());
    QVERIFY(w.child("CPtjsj")->toolTip().isEmpty());
    w.click(4, 7);
    auto* area = w.child<FloatingPanel>("Frame4");
    const ChartValueLabel label = trendChartGeometry("", "", "5★★12★3").labels[1];
    const TwipScale scale = w.window.twipScale();
    const QPoint on(scale.toPixels(static_cast<int>(label.left + 500)),
                    scale.toPixels(static_cast<int>(label.top + 100)));
    QHelpEvent tip(QEvent::ToolTip, on, area->mapToGlobal(on));
    QApplication::sendEvent(area, &tip);
    // The value label still shows its tip although the panel around it has none.
    QTRY_COMPARE(QToolTip::text(), qs("鼠标左右击可移动走势图"));
  }

  void anUnknownItemLeavesTheProgressBarAsItWas() {
    Prepared prepared;
    Window w(prepared.folder);
    QVERIFY(w.ok);
    auto* bar = w.child<QProgressBar>("jdt");
    QCOMPARE(bar->value(), 100);
    auto* items = w.child<QListView>("Listxm");
    // The last entry is the one that was written to the pattern file after the ten known rows.
    const QModelIndex unknown = items->model()->index(items->model()->rowCount() - 1, 0);
    QCOMPARE(unknown.data().toString(), qs("●不在目录中"));
    QTest::mouseClick(items->viewport(), Qt::LeftButton, Qt::NoModifier,
                      items->visualRect(unknown).center());
    // The click's view runs as a job; once it has ended, refused, the bar
    // shows what it showed before.
    deliverPostedEvents();
    // The queued call has to be delivered before this wait; until it has run, no job has begun and
    // the window might already pass for idle.
    QVERIFY(waitUntilIdle(w.window));
    QCOMPARE(bar->value(), 100);
    // The refused view has not cleared the grid either.
    QCOMPARE(w.window.statsGrid().rowCount(), size_t{10});
  }

  // The legend is cut at the left (its end holds the latest omissions), the
  // pattern and item names in the middle (their ends tell them apart), the
  // figures never (they widen their columns).
  void onlyTheLegendIsCutAtTheLeftAndTheNamesInTheMiddle() {
    Prepared prepared;
    Window w(prepared.folder);
    QVERIFY(w.ok);
    // The view's own setting covers the columns without a delegate. Columns 1, 2 and 7 need one
    // each, as a view has a single elide mode for all its cells.
    QCOMPARE(w.grid->textElideMode(), Qt::ElideRight);
    for (int column : {1, 2, 7}) QVERIFY(w.grid->itemDelegateForColumn(column) != nullptr);
    // A null pointer means that no delegate was set for this column, so the view's general one
    // draws the figures.
    QVERIFY(w.grid->itemDelegateForColumn(3) == nullptr);
  }
};

QTEST_MAIN(GridChartBallsWindowTest)
#include "grid_chart_balls_window_test.moc"
