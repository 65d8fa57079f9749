#pragma once

#include <string>
#include <string_view>

#include "base/outcome.h"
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

// The answer "IIIIIII NNN": eleven characters, the first seven the issue
// number (seven digits), the last three the straight number (three digits).
// The draw is appended to the year of the first four characters and given
// back; a refusal stores nothing. An answer that is not eleven characters (a
// cancelled box included) is refused without a cue: the window lets it pass
// in silence, while the command line, which must say something, prints the
// message.
Result<DrawRecord> enterDrawManually(const ProgramFolder& folder, std::string_view answer);

}  // namespace tolvane
