/*
 * Draws one or more series over a shared pair of axes and turns a backtest result into such
 * series. showNetChart and showHitChart build the series from the result's rows and hand them to
 * setSeries, which stores them and asks for a repaint. paintEvent works out the scale afresh from
 * the stored series each time, so nothing has to be kept in step with the widget's size.
 */
#include "app/backtest/backtest_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "backtest/backtest_report.h"
#include "files/number_text.h"

namespace tolvane {
namespace {

// A step of 1, 2 or 5 times a power of ten giving about `ticks` ticks. Never
// below 1: both charts count whole yuan or whole bets, and a step of 0.5
// would label two ticks with the same rounded number.
double niceStep(double span, int ticks) {
  // A span of 1234 with 5 ticks gives raw 246.8 and power 100; 100 and 200 are too small, so the
  // step is 500. As raw is at least 1, the logarithm is never negative.
  const double raw = std::max(1.0, span / std::max(1, ticks));
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= raw) return factor * power;
  return 10.0 * power;
}

QString numberText(double value) {
  return QString::fromStdString(wholeNumberText(std::llround(value)));
}

}  // namespace

BacktestChart::BacktestChart(const QString& title, const QString& xTitle, const QString& yTitle,
                             QWidget* parent)
    : QWidget(parent), title_(title), xTitle_(xTitle), yTitle_(yTitle) {
  setAccessibleName(title);
  setMinimumSize(320, 200);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
}

// The accessible description gives a screen reader the last value of each series, or 无 for an
// empty one, as the drawing itself cannot be read.
void BacktestChart::setSeries(std::vector<Series> series) {
  series_ = std::move(series);
  QString description;
  for (const auto& s : series_) {
    if (!description.isEmpty()) description += QStringLiteral("；");
    description += s.name + QStringLiteral("：") +
                   (s.values.empty() ? QStringLiteral("无") : numberText(s.values.back()));
  }
  setAccessibleDescription(description);
  update();
}

void BacktestChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics metrics = painter.fontMetrics();
  const int line = metrics.height();
  // Rows from the top: the title, the value axis's title, then the plot,
  // whose top tick label reaches half a line above it.
  const QRect plot = rect().adjusted(metrics.horizontalAdvance(QStringLiteral("-0000000")) + line,
                                     line * 3, -line, -line * 3);
  painter.drawText(QRect(0, 0, width(), line * 3 / 2), Qt::AlignCenter, title_);
  // Below this size only the title is drawn.
  if (plot.width() < 20 || plot.height() < 20) return;

  size_t issues = 0;
  // Both limits start at 0, so the scale includes zero even when the values all lie on one side of
  // it, and bars have a base to stand on.
  double low = 0;
  double high = 0;
  for (const auto& s : series_) {
    issues = std::max(issues, s.values.size());
    for (const double v : s.values) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  // The limits move outwards to whole steps: values from -130 to 820 give a step of 200 and a
  // scale from -200 to 1000, so zero falls on a tick.
  const double step = niceStep(high - low, 5);
  low = std::floor(low / step) * step;
  high = std::ceil(high / step) * step;
  // With no values, or only zeros, both limits are 0; one step of height keeps yOf from dividing
  // by zero.
  if (high <= low) high = low + step;
  // The first issue sits on the left edge and the last on the right: of 300 issues, index 299
  // gives the full width. The minimum of 1 covers charts with one issue or none.
  const auto xOf = [&](double issue) {
    const double span = std::max<double>(1, static_cast<double>(issues) - 1);
    return plot.left() + (issue / span) * plot.width();
  };
  const auto yOf = [&](double value) {
    return plot.bottom() - (value - low) / (high - low) * plot.height();
  };

  // Axes, value ticks and the zero line.
  painter.setPen(QColor(0xC0, 0xC0, 0xC0));
  // The extra half step keeps the top tick when repeated addition ends slightly above high.
  for (double v = low; v <= high + step / 2; v += step) {
    const double y = yOf(v);
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.save();
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, y - line / 2.0, plot.left() - 4, line),
                     Qt::AlignRight | Qt::AlignVCenter, numberText(v));
    painter.restore();
  }
  painter.setPen(Qt::black);
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  painter.drawLine(plot.bottomLeft(), plot.topLeft());
  if (low < 0 && high > 0)
    painter.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
  painter.drawText(QRect(plot.left(), plot.bottom() + 2, 60, line), Qt::AlignLeft,
                   QStringLiteral("1"));
  painter.drawText(QRect(plot.right() - 60, plot.bottom() + 2, 60, line), Qt::AlignRight,
                   numberText(static_cast<double>(issues)));
  painter.drawText(QRect(plot.left(), plot.bottom() + line, plot.width(), line), Qt::AlignCenter,
                   xTitle_);
  painter.drawText(QRect(4, line * 3 / 2, width() - 4, line), Qt::AlignLeft, yTitle_);

  // The series, then their legend under the axis title.
  int legendX = plot.left();
  for (const auto& s : series_) {
    QPen pen(s.colour, 1.5);
    painter.setPen(pen);
    // A bar is a single line from zero to its value; issues with a count of 0 draw nothing.
    if (s.bars) {
      for (size_t k = 0; k < s.values.size(); ++k)
        if (s.values[k] != 0)
          painter.drawLine(QPointF(xOf(static_cast<double>(k)), yOf(0)),
                           QPointF(xOf(static_cast<double>(k)), yOf(s.values[k])));
    } else if (!s.values.empty()) {
      // The path must start at the first value, as a default one would start at the widget's
      // corner. This is why an empty series is skipped.
      QPainterPath path(QPointF(xOf(0), yOf(s.values[0])));
      for (size_t k = 1; k < s.values.size(); ++k)
        path.lineTo(xOf(static_cast<double>(k)), yOf(s.values[k]));
      painter.drawPath(path);
    }
    const int legendY = plot.bottom() + line * 2 + line / 2;
    painter.drawLine(legendX, legendY, legendX + 20, legendY);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(legendX + 24, legendY + line / 3), s.name);
    // 20 pixels of line, 4 before the name and 16 after it make up the 40.
    legendX += 40 + metrics.horizontalAdvance(s.name);
  }
}

// Both series take one value from every row, so the same position in each stands for the same
// issue.
void showNetChart(BacktestChart& chart, const BacktestResult& result) {
  BacktestChart::Series net{
      QStringLiteral("本策略累计净收益"), QColor(0xC0, 0x20, 0x20), {}, false};
  BacktestChart::Series chance{
      QStringLiteral("随机选号期望累计净收益"), QColor(0x20, 0x50, 0xC0), {}, false};
  for (const auto& row : result.rows) {
    net.values.push_back(static_cast<double>(row.totalNet));
    chance.values.push_back(row.chanceNet);
  }
  chart.setSeries({std::move(net), std::move(chance)});
}

void showHitChart(BacktestChart& chart, const BacktestResult& result) {
  BacktestChart::Series hits{QStringLiteral("中奖注数"), QColor(0x20, 0x80, 0x20), {}, true};
  for (const auto& row : result.rows) hits.values.push_back(static_cast<double>(row.winningBets));
  chart.setSeries({std::move(hits)});
}

}  // namespace tolvane
