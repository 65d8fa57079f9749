#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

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
  std::optional<std::string> input(const std::string& prompt) override {
    prompts.push_back(prompt);
    return inputAnswer;
  }

  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::vector<std::string> prompts;
  std::deque<bool> confirmAnswers;
  std::optional<std::string> inputAnswer = "测试用户";
};

class RecordingPlayer : public SoundPlayer {
 public:
  void play(const std::string& cue) override { cues.push_back(cue); }
  std::vector<std::string> cues;
};

}  // namespace tolvane::testing
