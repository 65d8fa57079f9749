/*
 * Reads the running program's path from the /proc/self/exe link, so it needs a mounted /proc.
 */
#include <unistd.h>

#include <array>
#include <string>

#include "platform/program_location.h"

namespace tolvane::platform {

std::filesystem::path runningExecutable() {
  std::array<char, 4096> buffer{};
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  // readlink adds no ending zero; the returned length bounds the text.
  return std::filesystem::path(std::string(buffer.data(), static_cast<size_t>(length)));
}

}  // namespace tolvane::platform
