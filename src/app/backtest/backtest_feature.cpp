#include "app/backtest/backtest_feature.h"

#include "app/backtest/backtest_panel.h"
#include "app/main_window.h"

namespace tolvane {

BacktestFeature::BacktestFeature(MainWindow& window) : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("backtestFeature"));
  window.setCommandHandler(Command::Backtest, [this] { open(); });
}

void BacktestFeature::open() {
  if (panel_ == nullptr) panel_ = new BacktestPanel(window_);
  if (!panel_->running()) panel_->takeFromWindow();
  panel_->show();
  panel_->raise();
  panel_->activateWindow();
}

}  // namespace tolvane
