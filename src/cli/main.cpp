#include <iostream>
#include <string>
#include <vector>

#include "cli/command_registry.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return tolvane::cli::runCommandLine(arguments, std::cout, std::cerr);
}
