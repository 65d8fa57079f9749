#include <benchmark/benchmark.h>

#include "history/history_grid_cells.h"
#include "support/draw_generator.h"

namespace {

// The history grid computes its cells on demand: building the omission index
// for 10,000 draws and filling one screen of cells must cost next to nothing.
void BM_HistoryGridScreen10000(benchmark::State& state) {
  const tolvane::DrawHistory history = tolvane::testing::generateHistory(1, 10000);
  for (auto _ : state) {
    const tolvane::HistoryGridCells cells(history);
    for (size_t row = history.count() - 50; row <= history.count(); ++row) {
      for (size_t column = 0; column < tolvane::kHistoryColumnCount; ++column) {
        auto cell = cells.cell(row, column);
        benchmark::DoNotOptimize(cell);
      }
    }
  }
}
BENCHMARK(BM_HistoryGridScreen10000)->Unit(benchmark::kMicrosecond);

}  // namespace
