#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "backtest/backtest_plan.h"
#include "backtest/bet_slate.h"
#include "backtest/chance_baseline.h"
#include "backtest/replayed_span.h"
#include "base/task_control.h"
#include "history/draw_history.h"
#include "stats/catalogue.h"

namespace tolvane {

// One replayed issue.
struct BacktestIssueRow {
  std::string issue;
  std::string drawn;                // the straight number drawn
  std::vector<std::string> chosen;  // item name + "→" + label of every row bought
  long long bets = 0;               // bets bought (before the multiple)
  long long cost = 0;               // yuan, multiple included
  HitKind hit = HitKind::None;      // the best prize won
  WinCounts wins;                   // every prize won
  long long winningBets = 0;
  long long prize = 0;      // yuan, multiple included
  long long totalCost = 0;  // so far
  long long totalNet = 0;   // prizes minus cost so far
  // What random picks of the same bets would have netted so far, on average.
  double chanceNet = 0.0;
};

struct BacktestTotals {
  long long issues = 0;
  long long cost = 0;
  long long prize = 0;
  long long net = 0;
  double returnRate = 0.0;  // prize / cost, 0 without cost
  long long hitIssues = 0;  // issues with any win
  long long winningBets = 0;
  // Most issues in a row that bought bets and won nothing; issues that
  // bought nothing neither lengthen nor end a streak.
  long long longestDrought = 0;
  long long largestDrawdown = 0;  // deepest fall of the cumulative net from its high
  BetCounts bets;                 // every bet bought, by kind (before the multiple)
  double chancePrize = 0.0;       // random picks' average prize, multiple included
  double chanceReturnRate = 0.0;  // chancePrize / cost
  ChanceTails tails;              // of the winning bets under random picks
  std::string sentence;           // the plain sentence on chance
};

struct BacktestResult {
  Outcome outcome;  // refused: the plan cannot run (no rows); done: the cue Success
  bool cancelled = false;
  BacktestPlan plan;  // as it ran: planForItsRule of the plan given
  std::vector<BacktestIssueRow> rows;
  BacktestTotals totals;
};

struct BacktestOptions {
  RandomGroupings groupings;
  // Threads for the whole-catalogue forms, which run the statistics afresh
  // at every issue; the marked-items form needs one.
  unsigned threads = 1;
  // Told on the calling thread of the issues done and the total; asked
  // before every issue, possibly from several threads at once, whether to
  // stop (which ends the run with no rows).
  TaskControl control;
};

// Replays the plan: at every issue of the range, the statistics of the draws
// before it alone choose the rows, their slips are bought and scored against
// the issue's draw. Only the options of the plan's own rule count. A failure
// in a helper thread (memory running out) reaches the caller as the
// exception it was.
BacktestResult runBacktest(const DrawHistory& history, const BacktestPlan& plan,
                           const BacktestOptions& options = {});

// The rows a statistics run over the given draws offers a whole-catalogue
// rule, already filtered and ordered by it (item name and label each). A
// threshold rule gives at most kMostRowsPerIssue + 1 rows: one more than
// that says the rule reaches too many.
struct ChosenRow {
  std::string itemName;
  std::string label;
};
std::vector<ChosenRow> chooseFromRun(const DrawHistory& before, const BacktestPlan& plan,
                                     const RandomGroupings& groupings);

}  // namespace tolvane
