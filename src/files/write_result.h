#pragma once

#include <string>
#include <utility>

#include "base/outcome.h"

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

// What a failed write makes of the operation that needed it: a refusal with
// the write's message and the cue Error.
inline Outcome failedWriteOutcome(const WriteResult& written) {
  return Outcome::refusal(written.message());
}

}  // namespace tolvane
