#pragma once

#include <QObject>

namespace tolvane {

class BacktestPanel;
class MainWindow;

// "策略回测…" of the menu "投资理财": opens the backtest panel with the
// grid's marked items and the parameter box's T.
class BacktestFeature : public QObject {
  Q_OBJECT

 public:
  explicit BacktestFeature(MainWindow& window);

 private:
  void open();

  MainWindow& window_;
  BacktestPanel* panel_ = nullptr;
};

}  // namespace tolvane
