#include <iostream>
#include <string>
#include <vector>

#include "cli/command_registry.h"
#include "stats/run_memory.h"

int main(int argc, char** argv) {
  tolvane::prepareMemoryForStatisticsRuns();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return tolvane::cli::runCommandLine(arguments, std::cout, std::cerr);
}
