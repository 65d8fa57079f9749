#pragma once

#include <QWidget>

#include "chart/trend_chart.h"

namespace tolvane {

// Paints a trend chart's plot (segments, value labels, the dotted average
// line) from its geometry in twips, at the given dots per inch, straight onto
// the widget: no picture in between, so it stays crisp at any scale. Only
// what lies in the area is drawn. A chart narrower than designed draws its
// plot closer together sideways (the texts keep their size), so that all
// of it stays in sight. It lets the mouse through to the panel under it.
class TrendChartCanvas : public QWidget {
  Q_OBJECT

 public:
  TrendChartCanvas(const TrendChart& chart, double dpi, QWidget* parent);

  // The painted value label under a point of the widget, if any.
  bool valueLabelAt(const QPoint& point) const;

  // The plot's width against the designed one (1 as designed).
  void setWidthScale(double scale);
  double widthScale() const { return widthScale_; }

  // Paints the chart onto any device (the widget's own paint, benchmarks).
  static void paintChart(QPainter& painter, const TrendChart& chart, double dpi, const QRect& area,
                         double widthScale = 1.0);

  static constexpr const char* kValueLabelTip = "鼠标左右击可移动走势图";

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TrendChart& chart_;
  double dpi_;
  double widthScale_ = 1.0;
};

}  // namespace tolvane
