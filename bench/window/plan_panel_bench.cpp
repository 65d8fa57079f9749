/*
 * Times a button press in a started main window, from the click to the painted plan table. The
 * window runs on a temporary program folder with scripted dialogs and no sound. Each iteration
 * resets the panel's input with the timer paused, then clicks, repaints and drains the event loop
 * with it running.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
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

// "制作" of a 10,000-issue plan in the shown panel: computed, coloured,
// stored in the plan file and shown in the plan table.
void BM_MakeAndShowPlan10000(benchmark::State& state) {
  tolvane::testing::TempFolder temp;
  const tolvane::ProgramFolder folder = tolvane::bench::benchProgramFolder(temp.path(), 3, 1000);
  tolvane::bench::BenchDialogs dialogs;
  tolvane::bench::NoSound sound;
  tolvane::MainWindow window(folder, dialogs, sound);
  window.start();
  window.showStarted();
  window.runCommand(tolvane::Command::InvestmentPlans);
  // findChild gives null for a name that no child bears, and the pointers are used untested, so
  // these three names must match the panel's.
  auto* issues = window.findChild<QLineEdit*>(QStringLiteral("Text1_2"));
  auto* make = window.findChild<QPushButton*>(QStringLiteral("Command8"));
  auto* table = window.findChild<QTableView*>(QStringLiteral("syjh"));
  const QString slipText = QString::fromUtf8(
      "投注金额：16注×2元/注=32元\r\n=\r\n"
      "000 001 002 003 004 005 006 007 008 009 010 011 012 013 014 015\r\n");
  QApplication::processEvents();
  for (auto _ : state) {
    state.PauseTiming();
    emit window.slipViewed(QString::fromUtf8("2026001期●和值→12"), slipText);
    issues->setText(QStringLiteral("10000"));
    // Handles what the reset has queued before the timer resumes.
    QApplication::processEvents();
    state.ResumeTiming();
    make->click();
    table->repaint();
    QApplication::processEvents();
  }
  // A click that makes no plan would otherwise pass as a very fast one.
  if (table->model()->rowCount() != 10000) state.SkipWithError("the plan was not made");
}
BENCHMARK(BM_MakeAndShowPlan10000)->Unit(benchmark::kMillisecond);

}  // namespace
