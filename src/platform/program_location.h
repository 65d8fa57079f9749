#pragma once

#include <filesystem>

namespace tolvane::platform {

// The file of the running executable; empty when the system does not tell.
std::filesystem::path runningExecutable();

}  // namespace tolvane::platform
