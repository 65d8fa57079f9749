/*
 * Turns the omission text of one row into geometry that is ready to paint, and keeps one such
 * geometry together with a sideways shift. The text is split at the hit marks, each piece becomes
 * a number, and the largest number sets the scale. Points are laid out first, because segments and
 * labels are both worked out from neighbouring points. The shift is added to copies as they are
 * asked for, so the stored geometry stays as it was drawn.
 */
#include "chart/trend_chart.h"

#include <algorithm>
#include <cmath>

#include "files/number_text.h"

namespace tolvane {

namespace {

constexpr std::string_view kHitMark = "★";
constexpr double kPlotHeight = 4900;
constexpr double kPointBase = 5800;
constexpr double kAverageBase = 6000;
constexpr double kStartY = 2910;
constexpr double kArrowLimitHits = 85;  // more hits than this: the plot scrolls
constexpr double kScrolledStart = 13000;
constexpr double kLabelHalfWidth = 500;
constexpr double kLabelAbove = 195;
constexpr double kLabelBeside = 95;

// Empty pieces are kept, so n marks give n + 1 pieces: "3★★2" gives "3", "" and "2". The result
// always holds at least one piece, which the maximum and the last-piece lookups below rely on.
std::vector<std::string_view> splitLegend(std::string_view legend) {
  std::vector<std::string_view> pieces;
  size_t begin = 0;
  while (true) {
    const size_t found = legend.find(kHitMark, begin);
    if (found == std::string_view::npos) {
      pieces.push_back(legend.substr(begin));
      return pieces;
    }
    pieces.push_back(legend.substr(begin, found - begin));
    begin = found + kHitMark.size();
  }
}

// A piece as a whole number of draws; a text that is no number reads 0.
long long omissionOf(std::string_view piece) {
  const double value = leadingNumber(piece);
  // Written as a negated test so that a NaN also reads 0. The cap below keeps the cast inside long
  // long.
  if (!(value > 0)) return 0;
  return static_cast<long long>(std::min(value, 1e15));
}

}  // namespace

TrendChartGeometry trendChartGeometry(std::string_view itemName, std::string_view label,
                                      std::string_view legend) {
  TrendChartGeometry chart;
  chart.title = std::string(itemName) + "->" + std::string(label) + "--历史遗漏走势图";
  chart.start = {0, kStartY};
  if (legend.empty()) {
    chart.hitCount = chart.maxOmission = chart.averageOmission = chart.currentOmission = "0";
    return chart;
  }

  const std::vector<std::string_view> pieces = splitLegend(legend);
  std::vector<long long> omissions;
  omissions.reserve(pieces.size());
  for (const std::string_view piece : pieces) omissions.push_back(omissionOf(piece));
  // The marks stand between the pieces, so "3★5★2" has three pieces and two hits. Its average is
  // (3 + 5 + 2) / 2 = 5: the current omission counts in the sum but not in the divisor, and the
  // division drops any fraction. Without a hit the sum itself is used, which avoids dividing by
  // zero.
  const long long hits = static_cast<long long>(pieces.size()) - 1;
  const long long largest = *std::max_element(omissions.begin(), omissions.end());
  long long sum = 0;
  for (const long long omission : omissions) sum += omission;
  const long long average = hits == 0 ? sum : sum / hits;
  // The scale is kept in single precision, as the chart has always drawn it.
  const double scale =
      largest == 0
          ? 0.0
          : static_cast<double>(static_cast<float>(kPlotHeight / static_cast<double>(largest)));
  // With a largest omission of 49 the scale is 100, so 49 lies at y 900 and 10 at y 4800. When all
  // omissions are 0 the scale is 0 and every point lies on the base line.
  chart.scale = scale;

  chart.averageVisible = true;
  // This base is 200 twips lower than that of the points, so the line is not level with a point of
  // the same omission.
  chart.averageY = kAverageBase - static_cast<double>(average) * scale;
  chart.hitCount = std::to_string(hits);
  chart.maxOmission = std::to_string(largest);
  chart.averageOmission = std::to_string(average);
  chart.currentOmission = std::to_string(omissions.back());

  // Up to 85 hits the plot begins at x 0. Beyond that it moves left by one step a hit, so the
  // latest point stays at x 13150: 100 hits give x0 = 13000 - 15000 = -2000, and point 101 lies at
  // -2000 + 15150.
  chart.arrowsVisible = static_cast<double>(hits) > kArrowLimitHits;
  chart.x0 = chart.arrowsVisible
                 ? kScrolledStart - TrendChartGeometry::kPointStep * static_cast<double>(hits)
                 : 0;
  chart.start = {chart.x0, kStartY};

  const size_t count = omissions.size();
  chart.points.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    chart.points.push_back({chart.x0 + TrendChartGeometry::kPointStep * static_cast<double>(k + 1),
                            kPointBase - static_cast<double>(omissions[k]) * scale});
  }

  chart.segments.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    const ChartPoint from = k == 0 ? chart.start : chart.points[k - 1];
    const ChartPoint to = chart.points[k];
    // Since y grows downwards, a larger y means a smaller omission; an equal one takes the rising
    // colour. The segment from the start to the first point is hidden but kept, so that segment
    // and point indexes agree.
    ChartSegment segment{from, to,
                         to.y > from.y ? TrendChartGeometry::kFalling : TrendChartGeometry::kRising,
                         k != 0};
    chart.segments.push_back(segment);
  }

  chart.labels.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    const ChartPoint point = chart.points[k];
    const double previousY = k == 0 ? chart.start.y : chart.points[k - 1].y;
    ChartValueLabel valueLabel;
    valueLabel.left = point.x - kLabelHalfWidth;
    // A label goes above or below only when both neighbours lie strictly on one side; a level
    // neighbour leads to the middle placement. The last point has one neighbour to judge by.
    if (k + 1 < count) {
      valueLabel.text = std::to_string(omissions[k]);
      const double nextY = chart.points[k + 1].y;
      if (previousY > point.y && nextY > point.y) {
        valueLabel.top = point.y - kLabelAbove;  // a peak: the label above it
      } else if (previousY < point.y && nextY < point.y) {
        valueLabel.top = point.y;  // a valley: the label below it
      } else {
        valueLabel.top = point.y - kLabelBeside;
      }
    } else {
      // The latest piece as the legend has it: empty when the latest draw hit.
      valueLabel.text = std::string(pieces.back());
      valueLabel.top = previousY > point.y ? point.y - kLabelAbove : point.y;
    }
    chart.labels.push_back(std::move(valueLabel));
  }
  return chart;
}

void TrendChart::draw(std::string_view itemName, std::string_view label, std::string_view legend) {
  geometry_ = trendChartGeometry(itemName, label, legend);
  offset_ = 0;
  shown_ = true;
}

void TrendChart::clear() {
  geometry_ = TrendChartGeometry{};
  offset_ = 0;
  shown_ = false;
}

// An index past the end throws std::out_of_range, as in the two accessors below.
ChartPoint TrendChart::pointAt(size_t k) const {
  ChartPoint point = geometry_.points.at(k);
  point.x += offset_;
  return point;
}

ChartSegment TrendChart::segmentAt(size_t k) const {
  ChartSegment segment = geometry_.segments.at(k);
  segment.from.x += offset_;
  segment.to.x += offset_;
  return segment;
}

ChartValueLabel TrendChart::labelAt(size_t k) const {
  ChartValueLabel label = geometry_.labels.at(k);
  label.left += offset_;
  return label;
}

}  // namespace tolvane
