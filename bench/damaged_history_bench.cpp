// A history file with one 10 MB line: a year line of digits (more draws than
// a year has) or a line of junk. `stats` must refuse it at once, in memory
// a few times the file's size: the line is checked before any draw is made.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.h"
#include "history/history_file.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace {

constexpr size_t kTenMegabytes = size_t{10} << 20;

std::string damagedHistory(int kind) {
  std::string text = "[h]\r\n2025=123456789\r\n";
  if (kind == 0) {
    text += "2026=" + std::string(kTenMegabytes, '7');
  } else {
    text += std::string(kTenMegabytes, 'x');
  }
  return text + "\r\n";
}

// The reading alone, in this process.
void BM_ReadTenMegabyteDamagedHistory(benchmark::State& state) {
  tolvane::testing::TempFolder temp;
  const auto file = temp / "3ddata.h";
  tolvane::testing::writeBytes(file, damagedHistory(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    const tolvane::HistoryFileRead read = tolvane::readHistoryFile(file);
    if (read.ok()) state.SkipWithError("the damaged history was taken");
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_ReadTenMegabyteDamagedHistory)
    ->ArgName("junk")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// `3dtolvane-cli stats` on it, as a user starts it: wall time of the whole
// process, with its peak resident size as a counter.
void BM_CliStatsOnTenMegabyteDamagedHistory(benchmark::State& state) {
  tolvane::testing::TempFolder temp;
  std::filesystem::create_directories(temp.path() / "data" / "CPdata");
  tolvane::testing::writeBytes(temp.path() / "data/CPdata/3ddata.h",
                               damagedHistory(static_cast<int>(state.range(0))));
  const std::string out = (temp.path() / "out.txt").string();
  long maxRssKb = 0;
  double cpuMs = 0;
  for (auto _ : state) {
    const auto run = tolvane::bench::runCliProcess(
        {TOLVANE_CLI_PATH, "--folder", temp.path().string(), "stats"}, out, out);
    if (!run) {
      state.SkipWithError("cannot start 3dtolvane-cli");
      break;
    }
    // Refused: exit status 1.
    if (run->exitStatus != 1) {
      state.SkipWithError("3dtolvane-cli stats did not refuse the damaged history");
      break;
    }
    maxRssKb = std::max(maxRssKb, run->maxRssKb);
    cpuMs += run->cpuMs;
  }
  // On a busy machine the wall time is mostly waiting; the child's processor
  // time is its own cost.
  if (state.iterations() > 0)
    state.counters["child_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
  state.counters["child_max_rss_mb"] = static_cast<double>(maxRssKb) / 1024.0;
}
BENCHMARK(BM_CliStatsOnTenMegabyteDamagedHistory)
    ->ArgName("junk")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
