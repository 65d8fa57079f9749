#include "history/manual_entry.h"

#include "files/folder_lock.h"
#include "files/utf8_text.h"
#include "history/history_file.h"

namespace tolvane {
namespace {

bool allDigits(std::string_view text) {
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

ManualEntryPrompt manualEntryPrompt(const DrawHistory& history) {
  const std::string next = history.nextIssueNumber();
  return {"请手动输入" + next + "期开奖号码，格式例为“2026001 000”",
          "请手动输入" + next + "期开奖号码", next + " "};
}

Result<DrawRecord> enterDrawManually(const ProgramFolder& folder, std::string_view answer) {
  if (characterCount(answer) != 11) {
    Outcome ignored = Outcome::refusal("输入必须正好是11个字符，格式例为“2026001 000”，未保存。");
    ignored.cue = SoundCue::None;
    return ignored;
  }
  // Digits are single bytes, so the first seven and the last three
  // characters are digits exactly when those bytes are; the middle character
  // may be any one character (a full-width space included).
  const std::string_view straight = answer.substr(answer.size() - 3);
  if (!allDigits(straight)) {
    return Result<DrawRecord>::refused("开奖号码必须是三位数字，格式例为“2026001 000”，未保存。");
  }
  if (!allDigits(answer.substr(0, 7))) {
    return Result<DrawRecord>::refused("期号必须是七位数字，格式例为“2026001 000”，未保存。");
  }
  const auto lock = FolderLock::tryLock(folder);
  if (!lock) return Result<DrawRecord>::refused(lock.message());
  const WriteResult written = appendDraws(folder.historyFile(), answer.substr(0, 4), straight);
  if (!written) return Result<DrawRecord>::refused(written.message());
  return makeDrawRecord(std::string(answer.substr(0, 7)), std::string(straight));
}

}  // namespace tolvane
