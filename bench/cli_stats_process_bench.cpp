#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

extern char** environ;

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

// `3dtolvane-cli stats` as a user starts it: a fresh process on the shipped
// history, standard output to a file. Time is the wall time of the whole
// process; the counters give its processor time and peak resident size.
void BM_CliStatsProcess(benchmark::State& state) {
  tolvane::testing::TempFolder temp;
  std::filesystem::create_directories(temp.path() / "data" / "CPdata");
  std::filesystem::copy_file(std::filesystem::path(TOLVANE_SOURCE_DIR) / "data/CPdata/3ddata.h",
                             temp.path() / "data/CPdata/3ddata.h");
  const std::string out = (temp.path() / "out.txt").string();
  const std::string err = (temp.path() / "err.txt").string();
  const std::string t = std::to_string(state.range(0));
  std::vector<std::string> arguments = {TOLVANE_CLI_PATH, "--folder", temp.path().string(),
                                        "stats",          "--t",      t};
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  double cpuMs = 0;
  double runMs = 0;
  long maxRssKb = 0;
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("3dtolvane-cli stats failed");
      break;
    }
    cpuMs += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    maxRssKb = std::max(maxRssKb, usage.ru_maxrss);
    runMs += reportedRunMs(err);
  }
  if (state.iterations() > 0) {
    state.counters["child_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
    state.counters["child_max_rss_mb"] = static_cast<double>(maxRssKb) / 1024.0;
    state.counters["first_run_ms"] = runMs / static_cast<double>(state.iterations());
  }
}
BENCHMARK(BM_CliStatsProcess)
    ->Arg(1)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
