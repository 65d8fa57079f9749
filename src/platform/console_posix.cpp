/*
 * Passes argv on byte for byte, and leaves the console as it is.
 */
#include "platform/console.h"

namespace tolvane::platform {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

void useUtf8Console() {}

}  // namespace tolvane::platform
