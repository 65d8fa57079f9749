/*
 * Times loadHistoryFile on a generated history of 10,000 draws, read from a temporary folder.
 */
#include <benchmark/benchmark.h>

#include "history/history_file.h"
#include "support/draw_generator.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace {

// Start-up loads the whole history file; 10,000 draws must be instant.
void BM_LoadHistory10000(benchmark::State& state) {
  tolvane::testing::TempFolder folder;
  const auto path = folder / "3ddata.h";
  // Written once before the loop, so generating and writing stay outside the measured time and
  // each pass reads the same file.
  tolvane::testing::writeBytes(
      path, tolvane::testing::historyFileText(tolvane::testing::generateHistory(1, 10000)));
  for (auto _ : state) {
    auto history = tolvane::loadHistoryFile(path);
    benchmark::DoNotOptimize(history);
  }
}
BENCHMARK(BM_LoadHistory10000)->Unit(benchmark::kMillisecond);

}  // namespace
