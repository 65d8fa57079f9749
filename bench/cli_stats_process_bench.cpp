#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "files/program_folder.h"
#include "files/text_file.h"
#include "support/draw_generator.h"
#include "support/temp_folder.h"

namespace {

// The run's own time as the command reports it ("■统计用时：0 小时 0 分 0 秒 87
// 毫秒"): the history read, the pattern tables built, the run and the
// all-patterns file written, without the process start and the printing.
double reportedRunMs(const std::string& errPath) {
  std::ifstream in(errPath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  static const std::regex time("(\\d+) 小时 (\\d+) 分 (\\d+) 秒 (\\d+) 毫秒");
  std::smatch match;
  const std::string all = text.str();
  if (!std::regex_search(all, match, time)) return -1;
  return ((std::stod(match[1]) * 60 + std::stod(match[2])) * 60 + std::stod(match[3])) * 1e3 +
         std::stod(match[4]);
}

// `3dtolvane-cli stats --t N` as a user starts it on the program folder at
// root: a fresh process, standard output to a file. Time is the wall time of
// the whole process; the counters give its processor time, peak resident
// size and the run time it reports.
void measureCliStats(benchmark::State& state, const std::filesystem::path& root) {
  const std::string out = (root / "out.txt").string();
  const std::string err = (root / "err.txt").string();
  const std::string t = std::to_string(state.range(0));
  double cpuMs = 0;
  double runMs = 0;
  long maxRssKb = 0;
  for (auto _ : state) {
    const auto run = tolvane::bench::runCliProcess(
        {TOLVANE_CLI_PATH, "--folder", root.string(), "stats", "--t", t}, out, err);
    if (!run) {
      state.SkipWithError("cannot start 3dtolvane-cli");
      break;
    }
    if (run->exitStatus != 0) {
      state.SkipWithError("3dtolvane-cli stats failed");
      break;
    }
    cpuMs += run->cpuMs;
    maxRssKb = std::max(maxRssKb, run->maxRssKb);
    runMs += reportedRunMs(err);
  }
  if (state.iterations() > 0) {
    state.counters["child_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
    state.counters["child_max_rss_mb"] = static_cast<double>(maxRssKb) / 1024.0;
    state.counters["first_run_ms"] = runMs / static_cast<double>(state.iterations());
  }
}

// On the shipped history.
void BM_CliStatsProcess(benchmark::State& state) {
  tolvane::testing::TempFolder temp;
  std::filesystem::create_directories(temp.path() / "data" / "CPdata");
  std::filesystem::copy_file(std::filesystem::path(TOLVANE_SOURCE_DIR) / "data/CPdata/3ddata.h",
                             temp.path() / "data/CPdata/3ddata.h");
  measureCliStats(state, temp.path());
}
BENCHMARK(BM_CliStatsProcess)
    ->Arg(1)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// On the 10,000 generated draws the window's first-run benchmark
// (bench/window/statistics_run_window_bench.cpp) uses: its target.
void BM_CliStatsProcess10000(benchmark::State& state) {
  tolvane::testing::TempFolder temp;
  const tolvane::ProgramFolder folder(temp.path());
  folder.createDataFolders();
  std::filesystem::create_directories(folder.cpdataFolder());
  tolvane::writeTextFileAtomically(
      folder.historyFile(),
      tolvane::testing::historyFileText(tolvane::testing::generateHistory(2026, 10000)));
  measureCliStats(state, temp.path());
}
BENCHMARK(BM_CliStatsProcess10000)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
