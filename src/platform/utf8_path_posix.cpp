/*
 * Passes the bytes of a path through unchanged in both directions, because a POSIX path is already
 * a byte string.
 */
#include "platform/utf8_path.h"

namespace tolvane::platform {

std::filesystem::path pathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::string(utf8));
}

std::string utf8Text(const std::filesystem::path& path) { return path.string(); }

std::string narrowPathForCLibrary(const std::filesystem::path& path) { return path.string(); }

}  // namespace tolvane::platform
