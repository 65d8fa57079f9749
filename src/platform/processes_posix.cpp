#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/processes.h"

extern char** environ;

namespace tolvane::platform {

long currentProcessId() { return static_cast<long>(::getpid()); }

bool startProgram(const std::filesystem::path& program) {
  const std::string path = program.string();
  std::vector<char*> arguments{const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
  return ::posix_spawn(&child, path.c_str(), nullptr, nullptr, arguments.data(), environ) == 0;
}

std::function<bool()> starterStillRunning() {
  // The starter is the parent; when it ends, the process is handed to
  // another parent.
  const pid_t starter = ::getppid();
  return [starter] { return starter > 1 && ::getppid() == starter; };
}

}  // namespace tolvane::platform
