#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace tolvane::bench {

// One finished run of the command-line tool as its own process.
struct CliProcessRun {
  int exitStatus = -1;  // -1 when it did not exit normally
  double cpuMs = 0;     // user and system time of the child
  long maxRssKb = 0;
};

// Starts `arguments` (the program first) as a user would, standard output to
// `outPath` and standard error to `errPath` (the same file appends both), and
// waits for it; nothing when it could not be started.
inline std::optional<CliProcessRun> runCliProcess(std::vector<std::string> arguments,
                                                  const std::string& outPath,
                                                  const std::string& errPath) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(),
                                   O_WRONLY | O_CREAT | (errPath == outPath ? O_APPEND : O_TRUNC),
                                   0644);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  CliProcessRun run;
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  run.maxRssKb = usage.ru_maxrss;
  return run;
}

}  // namespace tolvane::bench
