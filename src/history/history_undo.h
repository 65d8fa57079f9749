#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "files/program_folder.h"
#include "files/write_result.h"
#include "history/draw.h"
#include "history/draw_history.h"

namespace tolvane {

// One step back for the history file. Every change to it (an import, a
// paste, an update, a draw typed in) goes through writeHistoryChange, which
// first keeps the file as it was, with a fingerprint of the file as the
// change wrote it, in a file beside it ("3ddata.undo"). An undo puts the
// kept file back, and only while the history is still exactly what that
// change wrote: never more than the last change, never across a change made
// since (another program's, or an undo already done).

// The file beside the history that keeps its previous state.
std::filesystem::path historyUndoFile(const std::filesystem::path& historyFile);

// Replaces the history file with `bytes` (its on-disk form) after keeping
// `previous` (the file's bytes as read, nothing when it was missing) for an
// undo. Both writes are atomic; a kill between them leaves a kept state
// whose fingerprint no longer matches, which an undo refuses. The caller
// holds the folder lock.
WriteResult writeHistoryChange(const std::filesystem::path& historyFile,
                               const std::optional<std::string>& previous, std::string_view bytes);

// What an undo would do, worked out before asking.
struct HistoryUndo {
  std::vector<DrawRecord> removed;  // the draws the last change added, oldest first
  size_t restoredCount = 0;         // draws of the history once undone
  bool onlyAdded = true;            // the change added draws and changed no other
  std::string question;             // names the draws it removes; "撤销吗？" at the end
  std::string fingerprint;          // of the history file the question is about
};

// Refused with the reason when there is nothing to undo or the history has
// changed since.
Result<HistoryUndo> planHistoryUndo(const ProgramFolder& folder);

// Puts the previous history file back under the folder lock, provided the
// history is still the one `undo` was planned on; the kept state is used up.
// The message says how many draws were removed.
Outcome applyHistoryUndo(const ProgramFolder& folder, const HistoryUndo& undo);

}  // namespace tolvane
