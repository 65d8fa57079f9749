#pragma once

#include <string>
#include <utility>

namespace tolvane {

// Outcome of a file write. A failed write names what went wrong; the old file
// is still there, untouched.
class WriteResult {
 public:
  static WriteResult success() { return WriteResult(); }
  static WriteResult failure(std::string message) {
    WriteResult result;
    result.ok_ = false;
    result.message_ = std::move(message);
    return result;
  }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& message() const { return message_; }

 private:
  bool ok_ = true;
  std::string message_;
};

}  // namespace tolvane
