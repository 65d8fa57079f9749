#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "platform/utf8_path.h"

namespace tolvane::testing {

// A fresh folder below the system's temporary folder, removed at the end of
// the test.
class TempFolder {
 public:
  TempFolder() {
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() /
            ("tolvane-test-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The name is UTF-8 text, as every name inside the program.
  std::filesystem::path operator/(const std::string& name) const {
    return path_ / platform::pathFromUtf8(name);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace tolvane::testing
