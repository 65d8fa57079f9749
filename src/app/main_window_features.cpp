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
#include "app/slips/slip_services.h"
#include "view/frozen_column_table_view.h"
#include "view/stats_grid_view.h"

#include <QListView>
#include <QTextEdit>
#include "app/plans/plan_panel_feature.h"
#include "app/slips/pattern_selection_feature.h"
#include "app/slips/slip_list_feature.h"
#include "app/update/draw_import_feature.h"
#include "app/update/online_upgrade_feature.h"
#include "app/update/results_update_feature.h"

namespace tolvane {

// Runs near the end of the constructor because it dereferences the controls, models and task
// runner made earlier. The command states are refreshed after it, which is what enables the
// commands registered here.
void MainWindow::installFeatures() {
  // Each feature gets the services it uses and the controls it works on.
  ControlLayout& layout = *this;
  // The service interfaces are private bases, so these conversions compile only inside the
  // window's own members.
  CommandHandlers& commands = *this;
  UserDialogue& user = *this;
  StatusDisplay& status = *this;
  HistoryDisplay& history = *this;
  // One set of references to the window's grid state and view, shared by the chart and the grid
  // feature so that both work on the same rows.
  const StatsGridParts stats{statsGrid_, gridInteraction_, *statsModel_, *stats_};
  const SlipServices slipServices{user,      status, history,         reports_,     folder_,
                                  settings_, slips_, *slipListModel_, *taskRunner_, userName_};

  new ResultsUpdateFeature(this, commands, user, history, *taskRunner_, folder_, settings_);
  new HistoryGridMouse(this, *history_, *stats_, user, history, folder_, settings_);
  new OnlineUpgradeFeature(*this, commands, user, *taskRunner_, folder_, settings_);
  new DrawImportFeature(*this, *history_, commands, user, history, *taskRunner_, folder_);
  // The chart and the ball view are created before the grid feature, which takes references to
  // both.
  auto* chart = new TrendChartPanel(this, {chartWindowFrame_, chartFrame_}, scale_, stats, user);
  auto* balls = new BallPanelView(this, *ballPanelFrame_, layout, ballPanel_, history, user);
  // The settings are read in start, after construction, so the ball view must refresh once they
  // are in.
  connect(this, &MainWindow::settingsRestored, balls, &BallPanelView::refresh);
  new StatsGridFeature(this, stats, *itemListModel_, ballPanel_, user, *chart, *balls);
  auto* plans =
      new PlanPanelFeature(this, *planFrame_, layout, commands, user, history, reports_, folder_);
  connect(this, &MainWindow::slipViewed, plans, &PlanPanelFeature::takeViewedSlip);
  // The digits are fetched at each call. A hidden ball panel yields no value at all, which differs
  // from a shown panel with no digit lit.
  new PatternSelectionFeature(this, commands, slipServices, statsGrid_, *statsModel_,
                              [this]() -> std::optional<PositionDigits> {
                                if (!ballPanelShown()) return std::nullopt;
                                return ballPanel_.litDigits();
                              });
  auto* slipList = new SlipListFeature(this, *slipList_, *slipViewer_, commands, slipServices);
  // The window passes the signal on to the plan panel connected above, so neither feature needs to
  // know the other.
  connect(slipList, &SlipListFeature::slipViewed, this, &MainWindow::slipViewed);
  new KeyboardPaths(*this,
                    {history_, itemList_, stats_, slipList_, slipViewer_, client_,
                     chartWindowFrame_, chartFrame_, ballPanelFrame_},
                    [this] { showSelectedItem(); });
  // The omission count is passed as a function, so a change in the parameter box counts at the
  // next call.
  new BacktestFeature(*this, commands,
                      {user, history, *taskRunner_, folder_, settings_, statsGrid_,
                       [this] { return omissionCount(); }});
}

}  // namespace tolvane
