/*
 * Draws a trend chart from its geometry in twips and finds the value label under a point. Painting
 * turns twips into pixels, while hit testing turns the point back into twips, both with the same
 * factors, so a label is found where it was drawn. The width scale stretches only the horizontal
 * factor. The widget's own paint passes its exposed rectangle to the static paintChart, which
 * skips segments and labels outside it.
 */
#include "app/chart/trend_chart_canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "view/fonts.h"

namespace tolvane {

namespace {

// Dividing the dpi by this gives pixels per twip: 96 / 1440 = 1/15.
constexpr double kTwipsPerInch = 1440.0;
constexpr int kSegmentWidth = 2;  // pixels, as the plot's lines were designed
constexpr double kLabelFontPoints = 9;

QColor colourOf(Rgb rgb) { return QColor::fromRgb(rgb); }

}  // namespace

TrendChartCanvas::TrendChartCanvas(const TrendChart& chart, double dpi, QWidget* parent)
    : QWidget(parent), chart_(chart), dpi_(dpi) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setObjectName(QStringLiteral("zstPlot"));
}

void TrendChartCanvas::setWidthScale(double scale) {
  if (scale == widthScale_) return;
  widthScale_ = scale;
  update();
}

bool TrendChartCanvas::valueLabelAt(const QPoint& point) const {
  if (!chart_.shown()) return false;
  const double k = dpi_ / kTwipsPerInch;
  // At 96 dpi pixel 20 is 300 twips at scale 1, but 600 at scale 0.5, where the plot is drawn
  // twice as close.
  const double x = point.x() / (k * widthScale_);
  const double y = point.y() / k;
  const auto& labels = chart_.geometry().labels;
  // Labels lie 150 twips apart from left to right: look only near x.
  for (size_t i = 0; i < labels.size(); ++i) {
    const ChartValueLabel label = chart_.labelAt(i);
    // Ends the search early, which relies on the labels being ordered by their left edge.
    if (label.left > x) break;
    if (x < label.left + ChartValueLabel::kWidth && y >= label.top &&
        y < label.top + ChartValueLabel::kHeight) {
      return true;
    }
  }
  return false;
}

void TrendChartCanvas::paintChart(QPainter& painter, const TrendChart& chart, double dpi,
                                  const QRect& area, double widthScale) {
  if (!chart.shown()) return;
  const double k = dpi / kTwipsPerInch;
  const double kx = k * widthScale;  // sideways
  const TrendChartGeometry& geometry = chart.geometry();
  // The area is converted to twips once, so that each item can be compared without scaling it
  // first. QRect::right() is the last pixel inside, hence the + 1 below.
  const double leftTwips = area.left() / kx;
  const double rightTwips = (area.right() + 1) / kx;
  const auto visible = [&](double from, double to) {
    // A segment may run in either direction, so its ends are ordered first; one that only touches
    // the area still counts.
    return std::max(from, to) >= leftTwips && std::min(from, to) <= rightTwips;
  };

  painter.setRenderHint(QPainter::Antialiasing, false);
  for (size_t i = 0; i < geometry.segments.size(); ++i) {
    const ChartSegment segment = chart.segmentAt(i);
    if (!segment.visible || !visible(segment.from.x, segment.to.x)) continue;
    painter.setPen(QPen(colourOf(segment.colour), kSegmentWidth));
    painter.drawLine(
        QLineF(segment.from.x * kx, segment.from.y * k, segment.to.x * kx, segment.to.y * k));
  }

  QFont font = windowFont();
  font.setPointSizeF(kLabelFontPoints);
  painter.setFont(font);
  painter.setPen(colourOf(TrendChartGeometry::kAverageColour));
  for (size_t i = 0; i < geometry.labels.size(); ++i) {
    const ChartValueLabel label = chart.labelAt(i);
    if (label.text.empty() || !visible(label.left, label.left + ChartValueLabel::kWidth)) continue;
    // The box narrows with the width scale while the font does not, so TextDontClip lets a text
    // run over its box.
    const QRectF box(label.left * kx, label.top * k, ChartValueLabel::kWidth * kx,
                     ChartValueLabel::kHeight * k);
    painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, QString::fromStdString(label.text));
  }

  if (geometry.averageVisible) {
    // Not-xor with the area: over the black background the green line shows
    // as magenta, and it stays visible where it crosses the plot.
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.setPen(QPen(colourOf(TrendChartGeometry::kAverageColour), 1, Qt::DotLine));
    // Puts the line on the centre of a pixel row: 42.7 becomes 42.5.
    const double y = std::floor(geometry.averageY * k) + 0.5;
    painter.drawLine(QLineF(geometry.averageLeft * kx, y, geometry.averageRight * kx, y));
    // Without this the raster operation would stay in force for whatever the caller paints next.
    painter.restore();
  }
}

void TrendChartCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  paintChart(painter, chart_, dpi_, event->rect(), widthScale_);
}

}  // namespace tolvane
