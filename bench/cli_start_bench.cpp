#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "cli_process.h"
#include "support/temp_folder.h"

namespace {

// `3dtolvane-cli history` as a user starts it: a fresh process that reads
// the shipped history and prints one line, so that the time is almost all
// the start of the program (loading its libraries, setting up memory).
// Time is the wall time of the whole process; the counters give its
// processor time and peak resident size.
void BM_CliHistoryProcess(benchmark::State& state) {
  tolvane::testing::TempFolder temp;
  std::filesystem::create_directories(temp.path() / "data" / "CPdata");
  std::filesystem::copy_file(std::filesystem::path(TOLVANE_SOURCE_DIR) / "data/CPdata/3ddata.h",
                             temp.path() / "data/CPdata/3ddata.h");
  const std::string out = (temp.path() / "out.txt").string();
  double cpuMs = 0;
  long maxRssKb = 0;
  for (auto _ : state) {
    const auto run = tolvane::bench::runCliProcess(
        {TOLVANE_CLI_PATH, "--folder", temp.path().string(), "history"}, out, out);
    if (!run || run->exitStatus != 0) {
      state.SkipWithError("3dtolvane-cli history did not run");
      break;
    }
    cpuMs += run->cpuMs;
    maxRssKb = std::max(maxRssKb, run->maxRssKb);
  }
  if (state.iterations() > 0) {
    state.counters["child_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
    state.counters["child_max_rss_mb"] = static_cast<double>(maxRssKb) / 1024.0;
  }
}
BENCHMARK(BM_CliHistoryProcess)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace
