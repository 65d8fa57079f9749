#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace tolvane::testing {

// Whether this system lets the tests make a symbolic link (Windows only with
// a privilege, Wine not at all).
inline bool symbolicLinksAvailable() {
  static const bool available = [] {
    std::error_code error;
    const auto probe = std::filesystem::temp_directory_path() / "tolvane-link-probe";
    std::filesystem::remove(probe, error);
    std::filesystem::create_symlink("nowhere", probe, error);
    const bool made = !error;
    std::filesystem::remove(probe, error);
    return made;
  }();
  return available;
}

// Raw bytes, no encoding: for writing fixtures exactly as a file would hold them.
inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace tolvane::testing
