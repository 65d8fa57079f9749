/*
 * Checks the window's layout arithmetic without a window: each layout test fills a LayoutInput,
 * calls computeLayout once and compares the LayoutResult. Sizes are in twips, and an empty
 * optional stands for a step that was skipped because no room was left. The last test covers the
 * conversion between twips and pixels on its own.
 */
#include <QTest>

#include "app/twips.h"
#include "app/window_layout.h"

using namespace tolvane;

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void statsGridWidthAndLegendColumn_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("historyWidth");
    QTest::addColumn<int>("statsWidth");
    QTest::addColumn<bool>("bothScrollBars");
    QTest::addColumn<int>("legendWidth");
    QTest::addColumn<int>("slipListWidth");
    // In these rows 320 twips stay free on the right: 4470 + 12760 + 30 + 5220 + 320 = 22800. The
    // legend gets what the grid has beyond 9000, here 3760.
    QTest::newRow("designed width") << 22800 << 2315 << 12760 << false << 3760 << 5220;
    QTest::newRow("room for a readable legend") << 21040 << 2315 << 11000 << false << 2000 << 5220;
    // A laptop's 1366 pixels: the slip list gives the legend what it lacks.
    QTest::newRow("1366 pixels") << 20610 << 2315 << 11000 << false << 2000 << 4790;
    // Below 21040 the slip list shrinks first, down to 4200, while the grid holds 11000.
    QTest::newRow("slip list at its least") << 20020 << 2315 << 11000 << false << 2000 << 4200;
    // Now the grid itself has to shrink. Under 11000 the legend still keeps 2000, so the columns
    // no longer fit and both scroll bars are needed.
    QTest::newRow("one twip short of it") << 20019 << 2315 << 10999 << true << 2000 << 4200;
    QTest::newRow("narrow window") << 18000 << 2315 << 8980 << true << 2000 << 4200;
    // The distribution view widens the history grid and squeezes the rest.
    QTest::newRow("history widened") << 30000 << 14300 << 8995 << true << 2000 << 4200;
  }
  void statsGridWidthAndLegendColumn() {
    QFETCH(int, windowWidth);
    QFETCH(int, historyWidth);
    QFETCH(int, statsWidth);
    QFETCH(bool, bothScrollBars);
    QFETCH(int, legendWidth);
    QFETCH(int, slipListWidth);
    LayoutInput input;
    input.windowWidth = windowWidth;
    input.windowHeight = 14430;
    input.historyWidth = historyWidth;
    const LayoutResult layout = computeLayout(input);
    QCOMPARE(layout.statsWidth, std::optional<int>(statsWidth));
    QCOMPARE(layout.statsBothScrollBars, bothScrollBars);
    QCOMPARE(layout.legendColumnWidth, legendWidth);
    QCOMPARE(layout.slipListWidth, slipListWidth);
    // The grid starts at 4470 and a gap of 30 follows it, so the slip list moves with the grid's
    // width.
    QCOMPARE(layout.slipListLeft, 4470 + statsWidth + 30);
    QCOMPARE(layout.viewerLeft, layout.slipListLeft);
    QCOMPARE(layout.progressWidth, std::optional<int>(statsWidth + 2025 + 90));
    QCOMPARE(layout.progressLeft, 2385);
  }

  void heightsFollowTheWindow() {
    LayoutInput input;
    input.windowWidth = 22800;
    input.windowHeight = 14430;
    input.itemLineHeight = 300;
    const LayoutResult layout = computeLayout(input);
    // The history grid gets the window's height less 2305: 14430 - 2305 = 12125.
    QCOMPARE(layout.historyHeight, std::optional<int>(12125));
    // 12125 snaps to 12000 whole lines, 125 short of the grid: kept.
    QCOMPARE(layout.itemListHeight, std::optional<int>(12000));
    QCOMPARE(layout.statsHeight, layout.itemListHeight);
    QCOMPARE(layout.viewerHeight, std::optional<int>(12125 - 5550 - 30));
    QCOMPARE(layout.progressTop, 900 + 12000 + 15);
    // The progress bar takes what the list leaves over: 12125 - 12000 = 125.
    QCOMPARE(layout.progressHeight, std::optional<int>(125));
  }

  void aListEndingAlmostLevelIsPulledUp() {
    LayoutInput input;
    input.windowWidth = 22800;
    // Adding 2305 makes the history grid exactly 12030 high.
    input.windowHeight = 2305 + 12030;
    input.itemLineHeight = 300;
    const LayoutResult layout = computeLayout(input);
    // 12030 snaps to 12000, only 30 short: pulled up by 180.
    QCOMPARE(layout.itemListHeight, std::optional<int>(11820));
    // The pull-up exists to make room here: 12030 - 11820 = 210 instead of a strip of 30.
    QCOMPARE(layout.progressHeight, std::optional<int>(210));
  }

  void aTinyWindowSkipsTheImpossibleSteps() {
    LayoutInput input;
    input.windowWidth = 5000;
    input.windowHeight = 1000;
    const LayoutResult layout = computeLayout(input);
    // 1000 - 2305 is negative, and so is the width left for the grid, so these results stay empty
    // instead of holding negative sizes.
    QVERIFY(!layout.historyHeight);
    QVERIFY(!layout.statsHeight);
    QVERIFY(!layout.statsWidth);
    QVERIFY(!layout.viewerHeight);
    // The later steps still run.
    QCOMPARE(layout.slipListLeft, 4470 + 30);
    QCOMPARE(layout.slipListWidth, kSlipListMinWidth);
    QVERIFY(layout.statsBothScrollBars);
  }

  void aSkippedWidthKeepsTheGridsPresentWidth() {
    LayoutInput input;
    // The fixed parts need 4470 + 30 + 4200 + 320 = 9020, so 9000 is just 20 too narrow for any
    // grid width.
    input.windowWidth = 9000;
    input.windowHeight = 14430;
    input.presentStatsWidth = 7000;
    const LayoutResult layout = computeLayout(input);
    QVERIFY(!layout.statsWidth);
    // The slip list and the viewer go beside the grid as it stays, not onto it.
    QCOMPARE(layout.slipListLeft, 4470 + 7000 + 30);
    QCOMPARE(layout.viewerLeft, layout.slipListLeft);
    QCOMPARE(layout.progressWidth, std::optional<int>(7000 + 2025 + 90));
  }

  void twipsAtTheScreensDpi() {
    // An inch has 1440 twips, so a pixel is 15 twips at 96 dpi and 10 at 144.
    const TwipScale standard(96);
    QCOMPARE(standard.toPixels(1440), 96);
    QCOMPARE(standard.toPixels(15), 1);
    QCOMPARE(standard.toTwips(96), 1440);
    const TwipScale large(144);
    QCOMPARE(large.toPixels(22800), 2280);
    // 5160 is a whole 516 pixels at this scale, so the round trip loses nothing to rounding.
    QCOMPARE(large.toTwips(large.toPixels(5160)), 5160);
  }
};

// The layout is plain arithmetic, so no application object is created.
QTEST_APPLESS_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
