#pragma once

#include <string>
#include <utility>

namespace tolvane {

// What reading a whole file gave. A missing file is no failure: it reads as
// the empty text and missing() says so. Anything else that stops the read
// (no permission, a folder in the file's place, an I/O error) is a failure
// with a message, and its empty text must never be taken for the file's:
// no operation writes a file that it could not read first.
class ReadResult {
 public:
  static ReadResult ofText(std::string text) {
    ReadResult result;
    result.text_ = std::move(text);
    return result;
  }
  static ReadResult ofMissing() {
    ReadResult result;
    result.missing_ = true;
    return result;
  }
  static ReadResult failure(std::string message) {
    ReadResult result;
    result.ok_ = false;
    result.message_ = std::move(message);
    return result;
  }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  bool missing() const { return missing_; }
  const std::string& text() const& { return text_; }
  std::string text() && { return std::move(text_); }
  const std::string& message() const { return message_; }

 private:
  bool ok_ = true;
  bool missing_ = false;
  std::string text_;
  std::string message_;
};

}  // namespace tolvane
