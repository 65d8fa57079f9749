/*
 * Feeds legends, omission counts separated by ★ for each hit, into the trend chart and checks the
 * figures, points, segments and labels that come out. The first tests look at the bare geometry,
 * where y grows downwards and the largest omission is scaled to reach y = 900. Later ones cover
 * histories too long for the width and the arrow keys of the chart object, which move what is
 * drawn while the stored geometry stays put.
 */
#include "chart/trend_chart.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

// Writes one number more than there are hits, all equal: legendOf(2, 5) is "5★5★5".
std::string legendOf(size_t hits, long long omission) {
  std::string legend = std::to_string(omission);
  for (size_t i = 0; i < hits; ++i) legend += "★" + std::to_string(omission);
  return legend;
}

TEST(TrendChart, FiguresPointsLabelsAndColoursOfAShortLegend) {
  // Two stars side by side enclose an empty piece, which counts as omission 0, so the values are
  // 5, 0, 12 and 3.
  const TrendChartGeometry chart = trendChartGeometry("●豹子", "000", "5★★12★3");
  EXPECT_EQ(chart.title, "●豹子->000--历史遗漏走势图");
  EXPECT_EQ(chart.hitCount, "3");
  EXPECT_EQ(chart.maxOmission, "12");
  EXPECT_EQ(chart.averageOmission, "6");  // 20 / 3, whole part
  EXPECT_EQ(chart.currentOmission, "3");
  // The scale is rounded to float before use; the expected values must do the same or the double
  // comparisons would fail.
  const double f = static_cast<float>(4900.0 / 12);
  EXPECT_DOUBLE_EQ(chart.scale, f);
  EXPECT_TRUE(chart.averageVisible);
  // The average line is measured from 6000, while the points below are measured from 5800.
  EXPECT_DOUBLE_EQ(chart.averageY, 6000 - 6 * f);
  EXPECT_FALSE(chart.arrowsVisible);
  EXPECT_EQ(chart.start, (ChartPoint{0, 2910}));

  ASSERT_EQ(chart.points.size(), 4u);
  const double values[] = {5, 0, 12, 3};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(chart.points[k].x, 150.0 * static_cast<double>(k + 1));
    EXPECT_DOUBLE_EQ(chart.points[k].y, 5800 - values[k] * f);
  }
  EXPECT_NEAR(chart.points[2].y, 900, 0.01);  // the largest omission at the top

  // Segment 0 starts at the hidden start point and is not shown.
  EXPECT_FALSE(chart.segments[0].visible);
  EXPECT_EQ(chart.segments[0].from, chart.start);
  EXPECT_EQ(chart.segments[1].colour, TrendChartGeometry::kFalling);  // 5 -> 0
  EXPECT_EQ(chart.segments[2].colour, TrendChartGeometry::kRising);   // 0 -> 12
  EXPECT_EQ(chart.segments[3].colour, TrendChartGeometry::kFalling);  // 12 -> 3
  EXPECT_TRUE(chart.segments[3].visible);

  ASSERT_EQ(chart.labels.size(), 4u);
  EXPECT_EQ(chart.labels[0].text, "5");
  EXPECT_EQ(chart.labels[1].text, "0");
  EXPECT_EQ(chart.labels[2].text, "12");
  EXPECT_EQ(chart.labels[3].text, "3");
  // A label starts 500 to the left of its point, so the one at x = 450 begins at -50.
  EXPECT_DOUBLE_EQ(chart.labels[2].left, 450 - 500);
  EXPECT_DOUBLE_EQ(chart.labels[2].top, chart.points[2].y - 195);  // peak: above
  EXPECT_DOUBLE_EQ(chart.labels[1].top, chart.points[1].y);        // valley: at the point
  // Point 0 (below the start point, above the valley): beside it.
  EXPECT_DOUBLE_EQ(chart.labels[0].top, chart.points[0].y - 95);
  // The last point: its predecessor (the peak) is higher, so it sits at it.
  EXPECT_DOUBLE_EQ(chart.labels[3].top, chart.points[3].y);
}

TEST(TrendChart, LegendEndingInAHitAndLegendsWithoutHits) {
  const TrendChartGeometry hit = trendChartGeometry("a", "b", "4★2★");
  EXPECT_EQ(hit.currentOmission, "0");
  // An empty last piece still counts as omission 0 but gets a blank label, unlike the "0" shown
  // for an empty piece in the middle.
  EXPECT_EQ(hit.labels.back().text, "");
  EXPECT_EQ(hit.hitCount, "2");

  const TrendChartGeometry never = trendChartGeometry("a", "b", "37");
  EXPECT_EQ(never.hitCount, "0");
  EXPECT_EQ(never.averageOmission, "37");  // no division without a hit
  ASSERT_EQ(never.points.size(), 1u);
  EXPECT_NEAR(never.points[0].y, 900, 0.01);
  EXPECT_NEAR(never.labels[0].top, 900 - 195, 0.01);  // the start point lies lower

  const TrendChartGeometry always = trendChartGeometry("a", "b", "0★0★0");
  // With a largest omission of 0 there is nothing to divide by, so the scale is 0 and the points
  // lie flat on the base line.
  EXPECT_EQ(always.scale, 0);
  EXPECT_DOUBLE_EQ(always.averageY, 6000);
  ASSERT_EQ(always.points.size(), 3u);
  for (const ChartPoint& point : always.points) EXPECT_DOUBLE_EQ(point.y, 5800);

  const TrendChartGeometry empty = trendChartGeometry("", "", "");
  EXPECT_TRUE(empty.points.empty());
  EXPECT_FALSE(empty.averageVisible);
  EXPECT_EQ(empty.hitCount, "0");
  EXPECT_EQ(empty.title, "->--历史遗漏走势图");
}

TEST(TrendChart, LongHistoriesStartLeftAndShowTheArrows) {
  struct Case {
    size_t hits;
    bool arrows;
    double x0;
  } cases[] = {{85, false, 0}, {86, true, 100}, {200, true, -17000}};
  for (const Case& c : cases) {
    const TrendChartGeometry chart = trendChartGeometry("a", "b", legendOf(c.hits, 2));
    EXPECT_EQ(chart.arrowsVisible, c.arrows) << c.hits;
    EXPECT_DOUBLE_EQ(chart.x0, c.x0) << c.hits;
    EXPECT_EQ(chart.points.size(), c.hits + 1);
    if (c.arrows) {
      EXPECT_DOUBLE_EQ(chart.points.back().x, 13150) << c.hits;
    }
  }
}

TEST(TrendChart, ArrowsShiftSegmentsAndLabelsNotTheFigures) {
  TrendChart chart;
  chart.draw("a", "b", legendOf(200, 2));
  EXPECT_DOUBLE_EQ(chart.pointAt(0).x, -16850);
  for (int press = 0; press < 10; ++press) chart.shiftRight();  // "<-"
  // Each press moves the drawing by 1800, so ten take the first point from -16850 to 1150.
  EXPECT_DOUBLE_EQ(chart.pointAt(0).x, 1150);
  EXPECT_DOUBLE_EQ(chart.segmentAt(0).from.x, -17000 + 18000);
  EXPECT_DOUBLE_EQ(chart.labelAt(200).left, 13150 + 18000 - 500);
  chart.shiftLeft();  // "->"
  EXPECT_DOUBLE_EQ(chart.pointAt(0).x, 1150 - 1800);
  // The average is 402 / 200 = 2 in whole numbers, and the stored figures ignore the shifts made
  // above.
  EXPECT_DOUBLE_EQ(chart.geometry().averageY, 6000 - 2 * chart.geometry().scale);
  // A new chart starts unshifted.
  chart.draw("a", "b", "1★2");
  EXPECT_DOUBLE_EQ(chart.pointAt(0).x, 150);
  chart.clear();
  EXPECT_FALSE(chart.shown());
}

}  // namespace
}  // namespace tolvane
