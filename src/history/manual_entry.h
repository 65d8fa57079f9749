#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/program_folder.h"
#include "history/draw.h"
#include "history/draw_history.h"

namespace tolvane {

// The input box of manual entry for the issue after the latest draw.
struct ManualEntryPrompt {
  std::string prompt;  // "请手动输入" + n + "期开奖号码，格式例为“2026001 000”"
  std::string title;   // "请手动输入" + n + "期开奖号码"
  std::string defaultAnswer;  // n + " "
};
ManualEntryPrompt manualEntryPrompt(const DrawHistory& history);

struct ManualEntryResult {
  enum class Outcome {
    Added,    // row holds the new draw, now in the history file
    Ignored,  // not eleven characters (cancelling included): nothing happens
    Refused,  // refusal says why; nothing was stored
  };
  Outcome outcome = Outcome::Ignored;
  std::optional<DrawRecord> row;
  std::string refusal;  // for Ignored too, for callers that must say something
};

// The answer "IIIIIII NNN": eleven characters, the first seven the issue
// number (seven digits), the last three the straight number (three digits).
// The draw is appended to the year of the first four characters.
ManualEntryResult enterDrawManually(const ProgramFolder& folder, std::string_view answer);

}  // namespace tolvane
