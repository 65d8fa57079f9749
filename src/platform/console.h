#pragma once

#include <string>
#include <vector>

namespace tolvane::platform {

// The command-line arguments after the program's name, as UTF-8: on Windows
// read again from the system's wide command line, since argv holds them in
// the ANSI code page, which cannot spell most Chinese names.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Lets the console show the program's UTF-8 output as such, with the same
// bytes as on Linux (on Windows the console's code page becomes UTF-8 and
// line ends stay LF; elsewhere nothing to do).
void useUtf8Console();

}  // namespace tolvane::platform
