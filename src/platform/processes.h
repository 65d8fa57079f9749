#pragma once

#include <filesystem>
#include <functional>

namespace tolvane::platform {

// This process's number, as the system knows it.
long currentProcessId();

// Starts a program file directly (no shell, no command line to parse), with
// no arguments, without waiting for it; false when it cannot be started.
bool startProgram(const std::filesystem::path& program);

// Tells, each time it is called, whether the process that started this one
// still runs. Once it has ended the answer stays no.
std::function<bool()> starterStillRunning();

}  // namespace tolvane::platform
