#pragma once

#include <optional>
#include <string>
#include <vector>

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
  // A 是 / 否 question whose default (Enter, Esc) is 否, for a step that
  // would destroy something of the user's; true for 是.
  virtual bool confirmDefaultNo(const std::string& text) { return confirm(text); }
  // An input box with its prompt, its title (the program's name when empty)
  // and the answer it starts with; nullopt when cancelled.
  virtual std::optional<std::string> input(const std::string& prompt, const std::string& title = {},
                                           const std::string& defaultAnswer = {}) = 0;
  // A file to open, chosen by the user (UTF-8 path); nullopt when cancelled.
  // filter is a name filter such as "文本文件 (*.txt *.csv)".
  virtual std::optional<std::string> chooseFileToOpen(const std::string& title,
                                                      const std::string& filter) {
    (void)title;
    (void)filter;
    return std::nullopt;
  }
  // A file to write, chosen by the user (UTF-8 path), starting at a
  // suggested name; nullopt when cancelled.
  virtual std::optional<std::string> chooseFileToSave(const std::string& title,
                                                      const std::string& filter,
                                                      const std::string& suggested) {
    (void)title;
    (void)filter;
    (void)suggested;
    return std::nullopt;
  }
  // A preview before a change: the text, a table (column titles and rows of
  // cells) and OK / Cancel; true for OK.
  virtual bool confirmTable(const std::string& text, const std::vector<std::string>& columns,
                            const std::vector<std::vector<std::string>>& rows) {
    (void)columns;
    (void)rows;
    return confirm(text);
  }
};

}  // namespace tolvane
