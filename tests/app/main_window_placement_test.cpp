// The main window's layout and placement: the parts follow the window's
// width, floating panels move and close, restoring and minimising.
#include <QCheckBox>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "app/main_window.h"
#include "files/ini_store.h"
#include "main_window_fixture.h"

using namespace tolvane;
using tolvane::testing::ini;
using tolvane::testing::PreparedFolder;
using tolvane::testing::RunningWindow;

// Compares widget geometry in pixels with layout rules given in twips, and replays the mouse and
// window state changes that move, close, restore or minimise things. Each test writes the
// placement it needs into the settings before it builds the window, because a start takes its
// placement from there. Sizes are converted with the window's own scale, so the expected values
// hold at different screen resolutions. The recorded sound cues show which reactions took place.
class MainWindowPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void theLayoutFollowsTheWindowWidth() {
    PreparedFolder prepared;
    // The leading 0 opens a normal window instead of a maximised one, so that the resizes below
    // work on its normal size.
    writeIniValue(kSettingsSection, "w", "0|0|0|18000|12000", prepared.folder.settingsFile());
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    const TwipScale scale = run.window.twipScale();
    auto* stats = run.child<QTableView>("CPtjsj");
    // The two widths lie on either side of the 11000 twip limit, so both the scrolling and the
    // stretching layout are run through.
    for (int width : {16000, 26000}) {
      run.window.resize(scale.toPixels(width), scale.toPixels(12000));
      run.window.layoutWindow();
      // The expected values start from the client width as it really came out. It is already
      // rounded to whole pixels, which is why the comparisons allow a difference of one.
      const int client = scale.toTwips(run.child<QWidget>("client")->width());
      // The slip list gives up to 1020 twips before the legend goes below 2000.
      const int raw = client + 120 - 2315 - 2025 - 5220 - 480;
      // With a client of 16000 twips raw is 6080, the full 1020 is given and the grid gets 7100.
      // With 26000 raw is 16080, nothing is given and the grid keeps 16080.
      const int given = std::clamp(11000 - raw, 0, 1020);
      const int expected = raw + given;
      QVERIFY(std::abs(stats->width() - scale.toPixels(expected)) <= 1);
      // Both branches meet at 2000 when the grid is 11000 wide, so the legend does not jump there.
      // A grid of 16080 gets a legend of 7080.
      const int legend = expected < 11000 ? 2000 : expected - 9000;
      QVERIFY(std::abs(stats->columnWidth(7) - scale.toPixels(legend)) <= 1);
      QCOMPARE(stats->horizontalScrollBarPolicy(),
               expected < 11000 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
      auto* slips = run.child<QWidget>("Listtzd");
      QVERIFY(std::abs(slips->x() - (stats->x() + stats->width() + scale.toPixels(30))) <= 1);
      // What the grid gains the slip list loses, at most down to 4200 twips, so the right edge of
      // the two together stays put.
      QVERIFY(std::abs(slips->width() - scale.toPixels(5220 - given)) <= 1);
    }
    QCOMPARE(run.player.cues.back(), std::string("3"));
  }

  void floatingPanelsDragAndClose() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    auto* check1 = run.child<QCheckBox>("Check1");
    // The check box opens the panel, and closing the panel further down must untick it again, so
    // the two stay in step.
    check1->setChecked(true);
    auto* balls = run.child<QWidget>("Frame3");
    QVERIFY(balls->isVisible());

    const QPoint start = balls->pos();
    QTest::mousePress(balls, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The positions are local to the panel: from the press at 10,10 to 30,25 is a shift of 20,15.
    // A move event names no changed button and lists the held ones separately.
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 25), balls->mapToGlobal(QPointF(30, 25)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(balls, &move);
    QCOMPARE(balls->pos(), start + QPoint(20, 15));
    // Moving with the right button held as well does not drag.
    QMouseEvent both(QEvent::MouseMove, QPointF(50, 50), balls->mapToGlobal(QPointF(50, 50)),
                     Qt::NoButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(balls, &both);
    QCOMPARE(balls->pos(), start + QPoint(20, 15));
    QTest::mouseRelease(balls, Qt::LeftButton, Qt::NoModifier, QPoint(30, 25));

    QTest::mousePress(balls, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(!balls->isVisible());
    QVERIFY(!check1->isChecked());

    // The chart frame moves and closes its outer panel.
    auto* outer = run.child<QWidget>("frameZST");
    outer->show();
    auto* chart = run.child<QWidget>("Frame4");
    const QPoint outerStart = outer->pos();
    // A press on the frame's background (not on its figure labels).
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, QPoint(5, 60));
    // From 5,60 to 9,68 is a shift of 4,8. It has to show in the position of the outer panel,
    // although the chart frame inside receives the events.
    QMouseEvent drag(QEvent::MouseMove, QPointF(9, 68), chart->mapToGlobal(QPointF(9, 68)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &drag);
    QCOMPARE(outer->pos(), outerStart + QPoint(4, 8));
    QTest::mousePress(chart, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(!outer->isVisible());
  }

  void restoringFromMaximisedCentresTwoThirdsOfTheScreen() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    // Window state changes arrive through the event loop, so the maximised state must be reached
    // before showNormal can count as a restore.
    QTRY_VERIFY(run.window.isMaximized());
    run.window.layoutWindow();
    run.window.showNormal();
    const QRect screen = run.window.screen()->geometry();
    // Integer division throughout: a screen of 800 by 600 gives a window of 533 by 400, placed 133
    // to the right and 100 down. The full screen area counts here, not the part left free by task
    // bars.
    QTRY_COMPARE(run.window.geometry().size(),
                 QSize(screen.width() * 2 / 3, screen.height() * 2 / 3));
    QCOMPARE(run.window.geometry().topLeft(),
             screen.topLeft() + QPoint((screen.width() - screen.width() * 2 / 3) / 2,
                                       (screen.height() - screen.height() * 2 / 3) / 2));
  }

  void minimisingWithoutATrayKeepsTheWindowReachable() {
    PreparedFolder prepared;
    // The placement of the previous run.
    writeIniValue(kSettingsSection, "w", "0|600|450|15000|9000", prepared.folder.settingsFile());
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    QVERIFY(!run.window.trayAvailable());  // the offscreen desktop has none
    // Drops the cues of the start, so that the comparison below proves exactly one cue for
    // minimising.
    run.player.cues.clear();
    run.window.showMinimized();
    QTRY_VERIFY(run.window.isMinimized());
    // With no tray icon to bring it back, a hidden window would be out of the user's reach. It has
    // to stay minimised.
    QVERIFY(!run.window.isHidden());
    QCOMPARE(run.player.cues, std::vector<std::string>{"1"});
    // Closing while minimised keeps the placement of the previous run.
    run.window.close();
    QCOMPARE(ini(prepared.folder, "w"), std::string("0|600|450|15000|9000"));
  }
};

QTEST_MAIN(MainWindowPlacementTest)
#include "main_window_placement_test.moc"
