// Speed of the statistics grid's heading sort (core rows and the shown view)
// and of the trend chart (geometry and painting).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "app/chart/trend_chart_canvas.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/sound_cues.h"
#include "app/tools/control_lookup.h"
#include "files/ini_store.h"
#include "files/text_file.h"
#include "slips/snapshot_file.h"
#include "support/draw_generator.h"
#include "support/temp_folder.h"
#include "view/stats_grid_view.h"
#include "window_bench_support.h"

namespace {

// A legend of `hits` hits with omissions spread over 0..39.
std::string legendOf(size_t hits, uint32_t seed) {
  std::string legend = std::to_string(seed % 40);
  for (size_t i = 0; i < hits; ++i) {
    seed = seed * 1103515245u + 12345u;
    legend += "★" + std::to_string((seed >> 16) % 40);
  }
  return legend;
}

// 1,800 rows as a run leaves them: a run-order key, due indexes, counts,
// Chinese item names and legends of about a hundred hits.
std::vector<tolvane::StatsRowCells> runRows() {
  std::vector<tolvane::StatsRowCells> rows;
  const size_t count = 1800;
  for (size_t i = 0; i < count; ++i) {
    char key[8];
    std::snprintf(key, sizeof key, "%05zu", count - i);
    const auto n = static_cast<uint32_t>(i * 2654435761u);
    rows.push_back({i % 7 == 0 ? "√" : "", "●组合项目" + std::to_string(n % 500),
                    std::to_string(n % 10) + "-" + std::to_string(n % 97) + "-奇偶",
                    std::to_string((n % 100000) / 100.0), std::to_string(n % 1000),
                    std::to_string(n % 300), std::to_string(n % 60), legendOf(80 + n % 40, n),
                    key});
  }
  return rows;
}

void BM_HeadingSortAndViewRefresh1800(benchmark::State& state) {
  tolvane::testing::TempFolder temp;
  const tolvane::ProgramFolder folder = tolvane::bench::benchProgramFolder(temp.path(), 3, 1000);
  tolvane::Snapshot snapshot;
  snapshot.rows = runRows();
  tolvane::writeSnapshotFile(folder.snapshotFile(), snapshot);
  tolvane::bench::BenchDialogs dialogs;
  tolvane::bench::NoSound sound;
  tolvane::MainWindow window(folder, dialogs, sound);
  window.start();
  window.showStarted();
  QApplication::processEvents();
  tolvane::StatsGridView* grid = tolvane::statsGridOf(window);
  const auto column = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // What a release on the heading starts: the core rows sorted and the
    // view told of the moved rows.
    emit grid->headingReleased(column, Qt::LeftButton);
    grid->viewport()->repaint();
  }
  window.close();
}
BENCHMARK(BM_HeadingSortAndViewRefresh1800)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);

// The core part alone: keys, order and the rows moved.
void BM_HeadingSortCoreRows1800(benchmark::State& state) {
  tolvane::StatsGrid grid;
  grid.setRows(runRows());
  tolvane::StatsGridInteraction interaction(grid);
  const auto column = static_cast<size_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(interaction.sortByHeading(column));
}
BENCHMARK(BM_HeadingSortCoreRows1800)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);

void BM_TrendChart3000Hits(benchmark::State& state) {
  const std::string legend = legendOf(3000, 7);
  const double dpi = 96;
  const double k = dpi / 1440.0;
  QImage area(static_cast<int>(tolvane::TrendChartGeometry::kAreaWidth * k),
              static_cast<int>(tolvane::TrendChartGeometry::kAreaHeight * k), QImage::Format_RGB32);
  tolvane::TrendChart chart;
  for (auto _ : state) {
    area.fill(Qt::black);
    chart.draw("●组合项目", "0369-0369-0369", legend);
    QPainter painter(&area);
    tolvane::TrendChartCanvas::paintChart(painter, chart, dpi, area.rect());
  }
}
BENCHMARK(BM_TrendChart3000Hits)->Unit(benchmark::kMillisecond);

}  // namespace
