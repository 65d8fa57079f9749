#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <chrono>
#include <filesystem>

#include "app/command_table.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/sound_cues.h"
#include "app/task_runner.h"
#include "app/tools/job_wait.h"
#include "support/temp_folder.h"
#include "window_bench_support.h"

namespace {

// The run time panel 1 shows ("■统计用时：0 小时 0 分 0 秒 87 毫秒"), in
// milliseconds; -1 when it shows none.
double panelMilliseconds(const QString& text) {
  static const QRegularExpression time(
      QString::fromUtf8("(\\d+) 小时 (\\d+) 分 (\\d+) 秒 (\\d+) 毫秒"));
  const QRegularExpressionMatch match = time.match(text);
  if (!match.hasMatch()) return -1;
  return ((match.captured(1).toDouble() * 60 + match.captured(2).toDouble()) * 60 +
          match.captured(3).toDouble()) *
             1e3 +
         match.captured(4).toDouble();
}

// Takes every accessibility event in the bridge's place and counts it: how
// much the window would tell a screen reader during the run.
long accessibleEvents = 0;
void countAccessibleEvent(QAccessibleEvent*) { ++accessibleEvents; }

enum Accessibility { kNoBridge = 0, kBridge = 1, kCountedEvents = 2 };

// "执行统计" as a user's first run in a freshly started, shown window on
// 10,000 draws, timed by what the status bar reports (from the
// confirmation to the grid, the item list and the all-patterns file done),
// without (a11y:0) and with (a11y:1) the AT-SPI bridge active, and with the
// bridge's events counted in its place (a11y:2). a11y:1 and 2 need the
// bridge: xvfb-run dbus-run-session -- env QT_QPA_PLATFORM=xcb
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 tolvane_window_bench (the session bus
// starts the accessibility bus of at-spi2-core).
// The counters: the wall time from the confirmation until the job has ended
// and, for a11y:2, the events the bridge would have been sent during the run.
void BM_WindowFirstStatisticsRun10000(benchmark::State& state) {
  const auto mode = static_cast<Accessibility>(state.range(0));
  const bool accessible = mode != kNoBridge;
  tolvane::testing::TempFolder temp;
  const tolvane::ProgramFolder folder =
      tolvane::bench::benchProgramFolder(temp.path(), 2026, 10000);
  tolvane::bench::BenchDialogs dialogs;
  tolvane::bench::NoSound sound;
  if (accessible) {
    // Only a platform bridge can be active (offscreen has none): xcb with
    // QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 in a D-Bus session.
    // The bridge comes up on the event loop, once it has heard from D-Bus.
    QDeadlineTimer patience(5000);
    while (!QAccessible::isActive() && !patience.hasExpired()) {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (!QAccessible::isActive()) {
      state.SkipWithError(
          "no active accessibility bridge: run under xcb with "
          "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 (see the comment above)");
      return;
    }
    if (mode == kCountedEvents) QAccessible::installUpdateHandler(countAccessibleEvent);
  }
  double wallMs = 0;
  long events = 0;
  for (auto _ : state) {
    std::filesystem::remove(folder.allPatternsFile());
    tolvane::MainWindow window(folder, dialogs, sound);
    window.start();
    window.showStarted();
    QApplication::processEvents();
    accessibleEvents = 0;

    window.runCommand(tolvane::Command::StatisticsRun);
    tolvane::waitForTheJob(window.taskRunner());
    const auto end = std::chrono::steady_clock::now();
    events += accessibleEvents;
    wallMs += std::chrono::duration<double, std::milli>(end - dialogs.confirmed).count();
    const double reported = panelMilliseconds(window.panelText(1));
    if (reported < 0) {
      state.SkipWithError("the status bar shows no run time");
      break;
    }
    state.SetIterationTime(reported / 1e3);
    window.close();
  }
  if (mode == kCountedEvents) QAccessible::installUpdateHandler(nullptr);
  if (state.iterations() > 0) {
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["confirm_to_idle_ms"] = wallMs / iterations;
    if (mode == kCountedEvents) {
      state.counters["a11y_events"] = static_cast<double>(events) / iterations;
    }
  }
}
BENCHMARK(BM_WindowFirstStatisticsRun10000)
    ->ArgName("a11y")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
