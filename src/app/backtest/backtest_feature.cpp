/*
 * Binds the backtest command to a panel that is created on first use and then kept, so that later
 * openings show the same panel again with its last result.
 */
#include "app/backtest/backtest_feature.h"

#include "app/backtest/backtest_panel.h"
#include "app/feature_services.h"

namespace tolvane {

BacktestFeature::BacktestFeature(QWidget& window, CommandHandlers& commands,
                                 BacktestServices services)
    : QObject(&window), window_(window), services_(std::move(services)) {
  setObjectName(QStringLiteral("backtestFeature"));
  commands.setCommandHandler(Command::Backtest, [this] { open(); });
}

void BacktestFeature::open() {
  if (panel_ == nullptr) panel_ = new BacktestPanel(window_, services_);
  // A running panel keeps its inputs, so they still match the run in progress.
  if (!panel_->running()) panel_->takeFromWindow();
  panel_->show();
  panel_->raise();
  panel_->activateWindow();
}

}  // namespace tolvane
