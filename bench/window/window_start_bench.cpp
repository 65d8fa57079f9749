/*
 * Times building, starting, showing and painting a main window on a 10,000-draw history. The
 * program folder is made once, and each iteration constructs a new window on it, with the close
 * call kept out of the measurement.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/sound_cues.h"
#include "files/ini_store.h"
#include "files/text_file.h"
#include "support/draw_generator.h"
#include "support/temp_folder.h"
#include "window_bench_support.h"

namespace {

// Start with a 10,000-draw history and show the window, as a user's start.
void BM_StartAndShowWindow10000(benchmark::State& state) {
  tolvane::testing::TempFolder temp;
  const tolvane::ProgramFolder folder = tolvane::bench::benchProgramFolder(temp.path(), 3, 10000);
  tolvane::bench::BenchDialogs dialogs;
  tolvane::bench::NoSound sound;
  for (auto _ : state) {
    tolvane::MainWindow window(folder, dialogs, sound);
    window.start();
    window.showStarted();
    window.repaint();
    // Work the start has queued is handled here, so it counts as part of the start.
    QApplication::processEvents();
    state.PauseTiming();
    window.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartAndShowWindow10000)->Unit(benchmark::kMillisecond);

}  // namespace
