/*
 * Times the statistics computation on one generated history of 10,000 draws, without a window. The
 * history and the random groupings come from fixed seeds, are built on first use and are then
 * shared, so the benchmarks see the same input. One group times the engine in memory, one runs the
 * command's whole path in a temporary folder, one computes the rows of a single item, and the last
 * sets the engine against a literal scan.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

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
    // The fixed seed gives the same groupings in every process. One generator runs on through the
    // loop, so each grouping continues its sequence instead of repeating the first.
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
    ->Arg(64)
    ->Arg(65)
    ->Arg(200)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The run as the command does it, the all-patterns file included.
void BM_StatisticsRunWithFile(benchmark::State& state) {
  // Made once, outside the timing; every iteration runs in this same folder.
  tolvane::testing::TempFolder folder;
  const tolvane::ProgramFolder program(folder.path());
  for (auto _ : state) {
    auto result = tolvane::runStatistics(program, tenThousandDraws(), 1, {});
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_StatisticsRunWithFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ItemViewBanker2Tow4(benchmark::State& state) {
  // Looked up before the loop, so that recognising the name is not timed.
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

}  // namespace

namespace {

// The ratio of the literal scan's time to the engine's on the same input,
// shown as the counter "ratio" (engine: median of five runs).
void BM_LiteralToEngineRatio(benchmark::State& state) {
  const int t = static_cast<int>(state.range(0));
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    std::vector<double> engine;
    for (int i = 0; i < 5; ++i) {
      const auto start = Clock::now();
      auto rows = tolvane::computeStatisticsRows(tenThousandDraws(), t, groupings());
      benchmark::DoNotOptimize(rows);
      // The clock is read while rows still exists, so freeing them is not counted.
      engine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(engine.begin(), engine.end());
    const auto start = Clock::now();
    auto rows = tolvane::testing::literalStatisticsRun(tenThousandDraws(), t, groupings());
    benchmark::DoNotOptimize(rows);
    const double literal = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Index 2 of five sorted times is the median: 9, 10, 11, 14 and 30 ms give 11, so one slow run
    // does not shift it. A literal time of 550 ms would then show a ratio of 50.
    state.counters["engine_ms"] = engine[2];
    state.counters["literal_ms"] = literal;
    state.counters["ratio"] = literal / engine[2];
  }
}
// One iteration already holds five engine runs and one literal run, and the counters are assigned,
// not summed.
BENCHMARK(BM_LiteralToEngineRatio)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
