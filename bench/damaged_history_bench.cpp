// A history file with one 10 MB line: a year line of digits (more draws than
// a year has) or a line of junk. `stats` must refuse it at once, in memory
// a few times the file's size: the line is checked before any draw is made.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "history/history_file.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

extern char** environ;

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
  std::vector<std::string> arguments = {TOLVANE_CLI_PATH, "--folder", temp.path().string(),
                                        "stats"};
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  long maxRssKb = 0;
  double cpuMs = 0;
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      state.SkipWithError("cannot start 3dtolvane-cli");
      break;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    // Refused: exit status 1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) {
      state.SkipWithError("3dtolvane-cli stats did not refuse the damaged history");
      break;
    }
    maxRssKb = std::max(maxRssKb, usage.ru_maxrss);
    cpuMs += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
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
