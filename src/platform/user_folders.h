#pragma once

#include <filesystem>
#include <string>

namespace tolvane::platform {

// An environment variable's value as UTF-8; empty when it is not set.
std::string environmentText(const char* name);

// The home folder of the account running the process, from the system's
// account records; empty when unknown (and on Windows, which has no such
// record).
std::filesystem::path accountHomeFolder();

// Windows' folder for each user's local program data (FOLDERID_LocalAppData,
// else %LOCALAPPDATA%); empty on other systems, which use the XDG rules.
std::filesystem::path localApplicationDataFolder();

// Whether this process may make files in the folder.
bool canWriteInFolder(const std::filesystem::path& folder);

}  // namespace tolvane::platform
