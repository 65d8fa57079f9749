#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

#include "backtest/backtest_run.h"
#include "stats/statistics_run.h"
#include "support/draw_generator.h"

namespace {

using tolvane::BacktestPlan;
using tolvane::DrawHistory;

// About as many draws as the shipped history holds.
const DrawHistory& sevenThousandDraws() {
  static const DrawHistory history = tolvane::testing::generateHistory(2027, 7000);
  return history;
}

// The rows a user marks: the twenty of highest "欲出概率" after a run over
// the whole history (many of them "●位码" items of a thousand windows).
std::vector<std::string> twentyMarkedItems() {
  auto rows = tolvane::computeStatisticsRows(sevenThousandDraws(), 1, {});
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return std::stoll(a[3]) > std::stoll(b[3]);
  });
  std::vector<std::string> items;
  for (const auto& row : rows) {
    if (std::find(items.begin(), items.end(), row[1]) == items.end()) items.push_back(row[1]);
    if (items.size() == 20) break;
  }
  return items;
}

// Marked rows over the last 1,000 draws, on one thread.
void BM_BacktestMarkedRows(benchmark::State& state) {
  BacktestPlan plan;
  plan.rule.items = twentyMarkedItems();
  plan.range.last = 1000;
  plan.omissionCount = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto result = tolvane::runBacktest(sevenThousandDraws(), plan);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_BacktestMarkedRows)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The top ten rows of the whole catalogue at every one of the last 1,000
// issues, a full statistics run each, on both cores.
void BM_BacktestTopRowsWholeCatalogue(benchmark::State& state) {
  BacktestPlan plan;
  plan.rule.form = tolvane::SelectionForm::TopDue;
  plan.rule.top = 10;
  plan.range.last = 1000;
  tolvane::BacktestOptions options;
  options.threads = 2;
  for (auto _ : state) {
    auto result = tolvane::runBacktest(sevenThousandDraws(), plan, options);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_BacktestTopRowsWholeCatalogue)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace
