// The entry point of every window benchmark program: the window needs a
// QApplication, and no display is needed to measure it.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "stats/run_memory.h"

int main(int argc, char** argv) {
  // Offscreen unless told otherwise (the accessibility benchmark needs a
  // platform with an accessibility bridge, such as xcb under Xvfb).
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // As the program itself does before its first run.
  tolvane::prepareMemoryForStatisticsRuns();
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
