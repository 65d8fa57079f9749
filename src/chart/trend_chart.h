#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "grid/stats_grid.h"

namespace tolvane {

// The omission trend chart of one statistics row as geometry: every place
// in twips inside the chart's drawing area (14235 x 5985, y downwards). The
// window paints it and nothing else; this is the whole of its content.
struct ChartPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

struct ChartSegment {
  ChartPoint from;
  ChartPoint to;
  Rgb colour = 0xFF0000;  // red; yellow where the omission fell
  bool visible = true;
};

struct ChartValueLabel {
  std::string text;
  double left = 0;
  double top = 0;
  static constexpr double kWidth = 1005;
  static constexpr double kHeight = 195;
};

struct TrendChartGeometry {
  static constexpr double kAreaWidth = 14235;
  static constexpr double kAreaHeight = 5985;
  static constexpr double kPointStep = 150;
  static constexpr double kShiftStep = 1800;
  static constexpr Rgb kRising = 0xFF0000;
  static constexpr Rgb kFalling = 0xFFFF00;
  static constexpr Rgb kAverageColour = 0x00FF00;

  std::string title;
  // The four figures, as their labels show them.
  std::string hitCount;         // 出现次数
  std::string maxOmission;      // 最大遗漏
  std::string averageOmission;  // 平均遗漏
  std::string currentOmission;  // 当前遗漏

  double scale = 0;  // twips per draw of omission
  // The dotted average line, across the whole area at this height.
  bool averageVisible = false;
  double averageY = 0;
  double averageLeft = 0;
  double averageRight = 14475;

  double x0 = 0;
  bool arrowsVisible = false;
  ChartPoint start;  // where the first segment begins: (x0, 2910)
  std::vector<ChartPoint> points;
  std::vector<ChartSegment> segments;   // segment k ends at point k
  std::vector<ChartValueLabel> labels;  // label k belongs to point k
};

// The chart of a row from its item name (column 1), pattern label (column 2)
// and omission legend (column 7: the omissions joined by "★", an empty
// piece reading 0). An empty legend (the empty row shown when there are no
// statistics) gives the title and zero figures and draws nothing.
TrendChartGeometry trendChartGeometry(std::string_view itemName, std::string_view label,
                                      std::string_view legend);

// A shown chart: its geometry and how far the arrows have shifted the plot
// (segments and value labels move; the title, figures and average line stay).
class TrendChart {
 public:
  void draw(std::string_view itemName, std::string_view label, std::string_view legend);
  void clear();

  // "->" shifts the plot 1800 twips to the left, "<-" to the right, without
  // limit.
  void shiftLeft() { offset_ -= TrendChartGeometry::kShiftStep; }
  void shiftRight() { offset_ += TrendChartGeometry::kShiftStep; }

  bool shown() const { return shown_; }
  const TrendChartGeometry& geometry() const { return geometry_; }
  // How far the plot is shifted sideways (twips, positive to the right).
  double offset() const { return offset_; }
  ChartPoint pointAt(size_t k) const;
  ChartSegment segmentAt(size_t k) const;
  ChartValueLabel labelAt(size_t k) const;

 private:
  TrendChartGeometry geometry_;
  double offset_ = 0;
  bool shown_ = false;
};

}  // namespace tolvane
