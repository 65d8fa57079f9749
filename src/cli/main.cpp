/*
 * Prepares memory and the console, then passes the arguments and standard streams to
 * runCommandLine, whose result becomes the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_registry.h"
#include "platform/console.h"
#include "stats/run_memory.h"

int main(int argc, char** argv) {
  tolvane::prepareMemoryForStatisticsRuns();
  tolvane::platform::useUtf8Console();
  const std::vector<std::string> arguments = tolvane::platform::commandLineArguments(argc, argv);
  return tolvane::cli::runCommandLine(arguments, std::cout, std::cerr);
}
