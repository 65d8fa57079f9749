#pragma once

#include <optional>
#include <string>

namespace tolvane {

// Every message, question and input box of the window goes through here, so
// that tests can answer them.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // An information box with OK.
  virtual void information(const std::string& text) = 0;
  // An OK / Cancel question; true for OK.
  virtual bool confirm(const std::string& text) = 0;
  // An input box without default text; nullopt when cancelled.
  virtual std::optional<std::string> input(const std::string& prompt) = 0;
};

}  // namespace tolvane
