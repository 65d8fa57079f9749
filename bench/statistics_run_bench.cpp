#include <benchmark/benchmark.h>

#include <random>

#include "stats/item_view.h"
#include "stats/literal_statistics.h"
#include "stats/random_regrouping.h"
#include "stats/statistics_run.h"
#include "support/draw_generator.h"
#include "support/temp_folder.h"

namespace {

using tolvane::DrawHistory;
using tolvane::RandomGroupings;

const DrawHistory& tenThousandDraws() {
  static const DrawHistory history = tolvane::testing::generateHistory(2026, 10000);
  return history;
}

const RandomGroupings& groupings() {
  static const RandomGroupings value = [] {
    std::mt19937_64 generator(7);
    RandomGroupings g;
    for (auto& grouping : g.values) grouping = tolvane::makeRandomGrouping(generator);
    return g;
  }();
  return value;
}

// The computation of a whole run: every row of the 1813 items.
void BM_StatisticsRun(benchmark::State& state) {
  const int t = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto rows = tolvane::computeStatisticsRows(tenThousandDraws(), t, groupings());
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_StatisticsRun)
    ->Arg(1)
    ->Arg(10)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The run as the command does it, the all-patterns file included.
void BM_StatisticsRunWithFile(benchmark::State& state) {
  tolvane::testing::TempFolder folder;
  const tolvane::ProgramFolder program(folder.path());
  for (auto _ : state) {
    auto result = tolvane::runStatistics(program, tenThousandDraws(), 1);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_StatisticsRunWithFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ItemViewBanker2Tow4(benchmark::State& state) {
  const auto item = tolvane::recogniseItemName("●胆2拖4");
  for (auto _ : state) {
    auto rows = tolvane::computeItemRows(tenThousandDraws(), 1, *item, {});
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_ItemViewBanker2Tow4)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The literal scan of the same input, for the ratio.
void BM_LiteralStatisticsRun(benchmark::State& state) {
  const int t = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto rows = tolvane::testing::literalStatisticsRun(tenThousandDraws(), t, groupings());
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_LiteralStatisticsRun)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);

}  // namespace
