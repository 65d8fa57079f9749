/*
 * Times the slip list of a started main window holding 5,000 slips: paging through it with bulk
 * checking, and toggling single boxes. The slips reach the window through a snapshot file, which a
 * helper class writes before it builds, starts and shows the window. Both benchmarks force a
 * repaint after each change, so painting is part of the measured time.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/sound_cues.h"
#include "app/tools/control_lookup.h"
#include "files/ini_store.h"
#include "files/text_file.h"
#include "slips/snapshot_file.h"
#include "support/draw_generator.h"
#include "support/temp_folder.h"
#include "window_bench_support.h"

namespace {

// A started window whose slip list holds the given slips.
class WindowWithSlips {
 public:
  WindowWithSlips(const tolvane::ProgramFolder& folder, std::vector<std::string> names) {
    tolvane::Snapshot snapshot = tolvane::emptySnapshot();
    snapshot.slipNames = std::move(names);
    // Must be on disk before the window is built and started, since the slips come from this file.
    tolvane::writeSnapshotFile(folder.snapshotFile(), snapshot);
    dialogs_.inputAnswer = std::nullopt;
    window_ = std::make_unique<tolvane::MainWindow>(folder, dialogs_, sound_);
    window_->start();
    window_->showStarted();
    QApplication::processEvents();
  }

  tolvane::MainWindow& window() { return *window_; }

 private:
  tolvane::bench::BenchDialogs dialogs_;
  tolvane::bench::NoSound sound_;
  // Declared last so that it is destroyed first: the window was given the dialogs and the sound
  // player above, which have to outlive it.
  std::unique_ptr<tolvane::MainWindow> window_;
};

// A window whose slip list holds 5,000 slips: scrolling the list through
// from top to bottom a page at a time, each page painted, then checking
// every slip and inverting the checks, each painted.
void BM_SlipList5000ScrollAndCheck(benchmark::State& state) {
  tolvane::testing::TempFolder temp;
  const tolvane::ProgramFolder folder = tolvane::bench::benchProgramFolder(temp.path(), 3, 100);
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("2026001期●跨度→" + std::to_string(i));
  WindowWithSlips started(folder, std::move(names));
  tolvane::MainWindow& window = started.window();
  QListView* list = tolvane::slipListOf(window);
  QScrollBar* bar = list->verticalScrollBar();
  int pages = 0;
  for (auto _ : state) {
    // Reset for each iteration, so the counter shows the pages of one pass, not a sum.
    pages = 0;
    // The step is at least 1, so the loop ends even with a page step of 0. A maximum of 100 and a
    // page step of 30 give the stops 0, 30, 60 and 90, which count as 4 pages.
    for (int value = 0; value <= bar->maximum(); value += std::max(1, bar->pageStep())) {
      bar->setValue(value);
      list->viewport()->repaint();
      ++pages;
    }
    window.runCommand(tolvane::Command::CheckAllSlips);
    list->viewport()->repaint();
    window.runCommand(tolvane::Command::InvertSlipChecks);
    list->viewport()->repaint();
  }
  state.counters["pages"] = pages;
  state.counters["slips"] = static_cast<double>(window.slips().size());
}
BENCHMARK(BM_SlipList5000ScrollAndCheck)->Unit(benchmark::kMillisecond);

// One check box set through the model (as a click does) and the list painted.
void BM_SlipList5000OneCheck(benchmark::State& state) {
  tolvane::testing::TempFolder temp;
  const tolvane::ProgramFolder folder(temp.path());
  folder.createDataFolders();
  // The folder gets a user name but no draw history.
  tolvane::writeIniValue(tolvane::kUserSection, tolvane::kUserKey, "bench", folder.userFile());
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("2026001期●" + std::to_string(i));
  WindowWithSlips started(folder, std::move(names));
  tolvane::MainWindow& window = started.window();
  QListView* list = tolvane::slipListOf(window);
  QAbstractItemModel& model = *list->model();
  int row = 0;
  for (auto _ : state) {
    const QModelIndex index = model.index(row, 0);
    // Reads the present state and sets the opposite, so each iteration asks for a real change.
    const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    model.setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    list->viewport()->repaint();
    // Stays within rows 0 to 19 of the unscrolled list; iteration 20 is back at row 0 and reverses
    // what iteration 0 set.
    row = (row + 1) % 20;
  }
}
BENCHMARK(BM_SlipList5000OneCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
