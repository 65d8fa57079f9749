#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProgressBar>
#include <chrono>

#include "app/command_table.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/sound_cues.h"
#include "files/ini_store.h"
#include "files/text_file.h"
#include "support/draw_generator.h"
#include "support/temp_folder.h"
#include "window_bench_support.h"

namespace {

// "执行统计" in a shown window on 10,000 draws, from the confirmation to the
// elapsed time in panel 1 (the grid, the item list and the all-patterns file
// included). Also counts how often the progress bar was painted.
void BM_WindowStatisticsRun10000(benchmark::State& state) {
  tolvane::testing::TempFolder temp;
  const tolvane::ProgramFolder folder =
      tolvane::bench::benchProgramFolder(temp.path(), 2026, 10000);
  tolvane::bench::BenchDialogs dialogs;
  tolvane::bench::NoSound sound;
  tolvane::MainWindow window(folder, dialogs, sound);
  window.start();
  window.showStarted();
  QApplication::processEvents();
  auto* bar = window.findChild<QProgressBar*>("jdt");
  int paints = 0;
  struct PaintCounter : QObject {
    int* paints;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++*paints;
      return false;
    }
  } counter;
  counter.paints = &paints;
  bar->installEventFilter(&counter);
  double total = 0;
  for (auto _ : state) {
    window.runCommand(tolvane::Command::StatisticsRun);
    const auto end = std::chrono::steady_clock::now();
    total += std::chrono::duration<double, std::milli>(end - dialogs.confirmed).count();
  }
  state.counters["confirm_to_panel_ms"] =
      benchmark::Counter(total / static_cast<double>(state.iterations()));
  state.counters["bar_paints"] =
      benchmark::Counter(paints / static_cast<double>(state.iterations()));
  bar->removeEventFilter(&counter);
  window.close();
}
BENCHMARK(BM_WindowStatisticsRun10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
