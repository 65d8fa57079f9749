#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/sound_cues.h"

namespace tolvane::testing {

// Answers the window's boxes from a script and remembers what was shown.
class ScriptedDialogs : public Dialogs {
 public:
  void information(const std::string& text) override { messages.push_back(text); }
  bool confirm(const std::string& text) override {
    questions.push_back(text);
    if (confirmAnswers.empty()) return true;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
  }
  // Answers from confirmAnswers like confirm; unscripted, the default 否.
  bool confirmDefaultNo(const std::string& text) override {
    questions.push_back(text);
    if (confirmAnswers.empty()) return false;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
  }
  // Answers from inputAnswers first, one a box; then inputAnswer for every box.
  std::optional<std::string> input(const std::string& prompt, const std::string& title = {},
                                   const std::string& defaultAnswer = {}) override {
    prompts.push_back(prompt);
    inputTitles.push_back(title);
    inputDefaults.push_back(defaultAnswer);
    if (!inputAnswers.empty()) {
      std::optional<std::string> answer = inputAnswers.front();
      inputAnswers.pop_front();
      return answer;
    }
    return inputAnswer;
  }

  std::optional<std::string> chooseFileToOpen(const std::string& title,
                                              const std::string&) override {
    fileTitles.push_back(title);
    if (fileAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
  }

  std::optional<std::string> chooseFileToSave(const std::string& title, const std::string&,
                                              const std::string&) override {
    fileTitles.push_back(title);
    if (saveAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
  }

  // A preview is a question with a table: recorded as both.
  bool confirmTable(const std::string& text, const std::vector<std::string>& columns,
                    const std::vector<std::vector<std::string>>& rows) override {
    tableColumns = columns;
    tableRows = rows;
    return confirm(text);
  }

  std::vector<std::string> messages;
  std::vector<std::string> tableColumns;
  std::vector<std::vector<std::string>> tableRows;
  std::vector<std::string> fileTitles;
  std::deque<std::optional<std::string>> saveAnswers;
  std::deque<std::optional<std::string>> fileAnswers;
  std::vector<std::string> questions;
  std::vector<std::string> prompts;
  std::vector<std::string> inputTitles;
  std::vector<std::string> inputDefaults;
  std::deque<std::optional<std::string>> inputAnswers;
  std::deque<bool> confirmAnswers;
  std::optional<std::string> inputAnswer = "测试用户";
};

class RecordingPlayer : public SoundPlayer {
 public:
  // Records the cue's file name, as the player would open it.
  void play(SoundCue cue) override { cues.emplace_back(soundCueName(cue)); }
  std::vector<std::string> cues;
};

// Remembers what the window asked the desktop to open; opens nothing.
class RecordingDesktop : public Desktop {
 public:
  bool openUrl(const std::string& url) override {
    urls.push_back(url);
    return browserExists;
  }
  bool openDocument(const std::filesystem::path& file) override {
    documents.push_back(file);
    return documentViewerExists;
  }
  std::vector<std::string> urls;
  std::vector<std::filesystem::path> documents;
  bool documentViewerExists = false;  // false: no program opens the RTF file
  bool browserExists = true;
};

}  // namespace tolvane::testing
