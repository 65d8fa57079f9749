// The entry point of the core benchmarks: the memory set-up the programs
// make before their first statistics run, so that the engine is measured as
// they run it (without it, every block above the allocator's default
// threshold of 128 kB is mapped and its pages faulted in again each time).
#include <benchmark/benchmark.h>

#include "stats/run_memory.h"

int main(int argc, char** argv) {
  tolvane::prepareMemoryForStatisticsRuns();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
