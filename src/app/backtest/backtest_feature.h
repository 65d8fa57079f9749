#pragma once

#include <QObject>

#include "app/backtest/backtest_panel.h"

namespace tolvane {

class BacktestPanel;
class CommandHandlers;

// "策略回测…" of the menu "投资理财": opens the backtest panel with the
// grid's marked items and the parameter box's T.
class BacktestFeature : public QObject {
  Q_OBJECT

 public:
  BacktestFeature(QWidget& window, CommandHandlers& commands, BacktestServices services);

 private:
  void open();

  QWidget& window_;
  BacktestServices services_;
  BacktestPanel* panel_ = nullptr;
};

}  // namespace tolvane
