#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

#include "backtest/backtest_run.h"

namespace tolvane {

// A plain chart over the replayed issues: lines (a cumulative figure) or
// bars (a count per issue), with titled axes, painted by itself.
class BacktestChart : public QWidget {
  Q_OBJECT

 public:
  struct Series {
    QString name;
    QColor colour;
    std::vector<double> values;  // one per issue
    bool bars = false;
  };

  BacktestChart(const QString& title, const QString& xTitle, const QString& yTitle,
                QWidget* parent = nullptr);

  void setSeries(std::vector<Series> series);
  const std::vector<Series>& series() const { return series_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
  QString xTitle_;
  QString yTitle_;
  std::vector<Series> series_;
};

// The strategy's cumulative net against what random picks of the same bets
// net on average, and the winning bets of every issue.
void showNetChart(BacktestChart& chart, const BacktestResult& result);
void showHitChart(BacktestChart& chart, const BacktestResult& result);

}  // namespace tolvane
