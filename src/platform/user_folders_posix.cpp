/*
 * Answers the folder questions from the environment, the account records and the access call.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/user_folders.h"

namespace tolvane::platform {

std::string environmentText(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::filesystem::path accountHomeFolder() {
  // getpwuid returns storage that a later call may overwrite, so the name is copied into a path at
  // once.
  if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
    return std::filesystem::path(account->pw_dir);
  return {};
}

std::filesystem::path localApplicationDataFolder() { return {}; }

bool canWriteInFolder(const std::filesystem::path& folder) {
  return ::access(folder.c_str(), W_OK) == 0;
}

}  // namespace tolvane::platform
