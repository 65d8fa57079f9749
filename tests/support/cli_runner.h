#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_registry.h"

namespace tolvane::testing {

// One in-process run of the command-line tool: exit status and both streams.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

inline CliRun runCli(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = cli::runCommandLine(arguments, out, err);
  return {status, out.str(), err.str()};
}

// The same on a given program folder.
inline CliRun runCliIn(const std::string& folder, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"--folder", folder});
  return runCli(arguments);
}

}  // namespace tolvane::testing
