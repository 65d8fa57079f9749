// The composition root of the window's features: each feature (its controls'
// behaviour and its command handlers) lives in files of its own and is
// created here, one line a feature.
#include "app/backtest/backtest_feature.h"
#include "app/balls/ball_panel_view.h"
#include "app/chart/trend_chart_panel.h"
#include "app/grid/stats_grid_feature.h"
#include "app/history/history_grid_mouse.h"
#include "app/keyboard/keyboard_paths.h"
#include "app/main_window.h"
#include "app/plans/plan_panel_feature.h"
#include "app/slips/pattern_selection_feature.h"
#include "app/slips/slip_list_feature.h"
#include "app/update/draw_import_feature.h"
#include "app/update/online_upgrade_feature.h"
#include "app/update/results_update_feature.h"

namespace tolvane {

void MainWindow::installFeatures() {
  new ResultsUpdateFeature(*this);
  new HistoryGridMouse(*this);
  new OnlineUpgradeFeature(*this);
  new DrawImportFeature(*this);
  auto* chart = new TrendChartPanel(*this);
  auto* balls = new BallPanelView(*this);
  new StatsGridFeature(*this, *chart, *balls);
  new PlanPanelFeature(*this);
  new PatternSelectionFeature(*this);
  new SlipListFeature(*this);
  new KeyboardPaths(*this);
  new BacktestFeature(*this);
}

}  // namespace tolvane
