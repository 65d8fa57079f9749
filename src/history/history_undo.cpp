/*
 * Keeps one step of undo for the history file. A change first writes a record holding a
 * fingerprint of the new bytes and a copy of the old ones, then the new history itself. Undoing
 * takes two calls: planHistoryUndo compares the kept state with the present one and words the
 * question, and applyHistoryUndo, once that is answered, checks again under the folder lock and
 * puts the old bytes back. The fingerprint in HistoryUndo ties the two calls together, so an
 * answer only counts for the history it was asked about.
 */
#include "history/history_undo.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "files/folder_lock.h"
#include "files/gbk_text.h"
#include "files/ini_store.h"
#include "files/text_file.h"
#include "history/history_file.h"

namespace tolvane {
namespace {

constexpr std::string_view kUndoStart = "3DTolvane-undo 1\r\n";
constexpr std::string_view kAfterKey = "after=";
constexpr std::string_view kPreviousKey = "previous=";
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
// The question lists at most this many draws by name; a longer list ends in a line with the last
// issue and the total.
constexpr size_t kDrawsNamed = 10;
const char* const kNothingText = "没有可撤销的开奖数据更改。";

// FNV-1a over the bytes, with their count: enough to tell the file a change
// wrote from any later one.
std::string fingerprintOf(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    // The cast keeps bytes from 0x80 up, common in GBK text, from being sign-extended where char
    // is signed, which would alter the upper bits of the hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  // Going from shift 60 down to 0 gives 16 digits with leading zeros kept, so equal hashes always
  // give equal text.
  for (int shift = 60; shift >= 0; shift -= 4) text.push_back(kHex[(hash >> shift) & 0xF]);
  return text + ":" + std::to_string(bytes.size());
}

struct KeptState {
  std::string after;                    // fingerprint of the file the change wrote
  std::optional<std::string> previous;  // the file before it; nothing when it was missing
};

// The kept state, or the reason there is none to use.
Result<KeptState> readKeptState(const std::filesystem::path& historyFile) {
  const ReadResult file = readFileBytesChecked(historyUndoFile(historyFile));
  if (file.missing()) return Result<KeptState>::refused(kNothingText);
  if (!file) return Result<KeptState>::refused("无法读取撤销记录：" + file.message());
  const std::string_view bytes = file.text();
  // The first blank line ends the header. The kept file may have blank lines of its own, but they
  // come later and stay part of its bytes.
  const size_t end = bytes.find(kHeaderEnd);
  const auto damaged = [] { return Result<KeptState>::refused("撤销记录已损坏，无法撤销。"); };
  if (!bytes.starts_with(kUndoStart) || end == std::string_view::npos) return damaged();
  KeptState kept;
  bool present = false;
  bool known = false;
  for (const std::string& line :
       splitCrLf(bytes.substr(kUndoStart.size(), end - kUndoStart.size()))) {
    if (line.starts_with(kAfterKey)) kept.after = line.substr(kAfterKey.size());
    if (line.starts_with(kPreviousKey)) {
      const std::string value = line.substr(kPreviousKey.size());
      // Any other value leaves `known` false and the record counts as damaged, rather than being
      // taken for a file that was missing.
      known = value == "present" || value == "missing";
      present = value == "present";
    }
  }
  if (kept.after.empty() || !known) return damaged();
  // The bytes are taken as they stand, without conversion, so the undo restores them exactly. A
  // file that was present but empty gives an empty string, which stays distinct from no value.
  if (present) kept.previous = std::string(bytes.substr(end + kHeaderEnd.size()));
  return kept;
}

struct UndoState {
  KeptState kept;
  std::string fingerprint;  // of the history file now
};

// The kept state, provided the history is still what its change wrote.
Result<UndoState> currentUndoState(const ProgramFolder& folder) {
  Result<KeptState> kept = readKeptState(folder.historyFile());
  if (!kept) return kept.outcome();
  const ReadResult history = readFileBytesChecked(folder.historyFile());
  if (!history) return Result<UndoState>::refused("无法读取历史数据文件：" + history.message());
  std::string fingerprint = fingerprintOf(history.text());
  // The whole file is compared, not just its draws, so an edit anywhere in it since the change
  // blocks the undo.
  if (history.missing() || fingerprint != kept->after)
    return Result<UndoState>::refused(
        "开奖数据在上次更改之后又有变化，只能撤销最近的一次更改，而它已不是最近的，无法撤销。");
  return UndoState{std::move(kept).value(), std::move(fingerprint)};
}

// Reads kept bytes as a history for counting and comparing only; what an undo writes back is the
// bytes themselves, never a history formatted anew from this result.
DrawHistory historyOfBytes(std::string_view bytes) {
  const IniDocument document = IniDocument::parse(gbkToUtf8(bytes));
  return parseHistoryLines(document.sectionLines(kHistorySection),
                           document.sectionLineNumber(kHistorySection) + 1)
      .history;
}

}  // namespace

// The extension is replaced, not appended, so two history files in one folder that differ only in
// extension would share one undo file.
std::filesystem::path historyUndoFile(const std::filesystem::path& historyFile) {
  std::filesystem::path file = historyFile;
  return file.replace_extension(".undo");
}

WriteResult writeHistoryChange(const std::filesystem::path& historyFile,
                               const std::optional<std::string>& previous, std::string_view bytes) {
  std::string kept(kUndoStart);
  // The fingerprint is of the new bytes, not of `previous`: an undo has to recognise the file this
  // change is about to write.
  kept += std::string(kAfterKey) + fingerprintOf(bytes) + "\r\n";
  kept += std::string(kPreviousKey) + (previous ? "present" : "missing") + std::string(kHeaderEnd);
  if (previous) kept += *previous;
  const std::filesystem::path undoFile = historyUndoFile(historyFile);
  // Without the kept state the change would be one that cannot be undone:
  // it is not made.
  if (WriteResult written = writeFileBytesAtomically(undoFile, kept); !written) return written;
  WriteResult written = writeFileBytesAtomically(historyFile, bytes);
  // The history was not replaced, so the record describes a change that did not happen. If
  // removing it fails too, its fingerprint still belongs to bytes that were not written, and
  // currentUndoState compares against that.
  if (!written) {
    std::error_code ignored;
    std::filesystem::remove(undoFile, ignored);
  }
  return written;
}

Result<HistoryUndo> planHistoryUndo(const ProgramFolder& folder) {
  if (const Outcome refusal = gbkConversionRefusal(); refusal.refused) return refusal;
  const Result<UndoState> state = currentUndoState(folder);
  if (!state) return state.outcome();
  const DrawHistory before = historyOfBytes(state->kept.previous.value_or(std::string()));
  const HistoryFileRead now = readHistoryFile(folder.historyFile());
  if (!now.ok()) return Result<HistoryUndo>::refused("无法读取历史数据文件：" + now.failure);

  HistoryUndo undo;
  undo.fingerprint = state->fingerprint;
  undo.restoredCount = before.count();
  const std::vector<DrawRecord>& draws = now.history.draws();
  // The change only added draws when the old history is a prefix of the present one. With 100
  // draws before and 103 now, the first 100 must be equal and the last 3 are the removed ones. The
  // size test comes first because std::equal would otherwise read past the end of `draws`.
  const bool appended = before.count() <= draws.size() &&
                        std::equal(before.draws().begin(), before.draws().end(), draws.begin());
  if (!appended) {
    // `removed` stays empty here, so the question and the final message go by restoredCount
    // instead.
    undo.onlyAdded = false;
    undo.question = "撤销上次开奖数据更改，将把历史数据恢复为更改之前的 " +
                    std::to_string(before.count()) + " 期。撤销吗？";
    return undo;
  }
  undo.removed.assign(draws.begin() + static_cast<std::ptrdiff_t>(before.count()), draws.end());
  undo.question =
      "撤销上次开奖数据更改，将删除以下 " + std::to_string(undo.removed.size()) + " 期开奖数据：";
  for (size_t i = 0; i < undo.removed.size() && i < kDrawsNamed; ++i)
    undo.question += "\n" + undo.removed[i].issue + " " + undo.removed[i].straight;
  if (undo.removed.size() > kDrawsNamed)
    undo.question += "\n……（至" + undo.removed.back().issue + "期，共 " +
                     std::to_string(undo.removed.size()) + " 期）";
  undo.question += "\n撤销吗？";
  return undo;
}

Outcome applyHistoryUndo(const ProgramFolder& folder, const HistoryUndo& undo) {
  // The lock is taken before the state is read, so that programs respecting it cannot change the
  // history between the check and the write.
  const auto lock = FolderLock::tryLock(folder);
  if (!lock) return Outcome::refusal(lock.message());
  const Result<UndoState> state = currentUndoState(folder);
  if (!state) return state.outcome();
  // currentUndoState only proves that the history matches the latest record. If another change was
  // made while the question was open, it left a matching record of its own, and only this
  // comparison notices that the user was asked about a different one.
  if (state->fingerprint != undo.fingerprint)
    return Outcome::refusal("开奖数据在此期间已有变化，未撤销。");
  // When there was no file before the change, the undo writes one with just the section header
  // instead of deleting the history file.
  const std::string previous = state->kept.previous.value_or(
      utf8ToGbk("[" + std::string(kHistorySection) + "]" + std::string(kCrLf)));
  // This does not go through writeHistoryChange, which would keep the state being undone and turn
  // the next undo into a redo.
  if (const WriteResult written = writeFileBytesAtomically(folder.historyFile(), previous);
      !written)
    return Outcome::refusal("无法写入历史数据文件，未撤销：" + written.message());
  // Used up: a second undo would have nothing of its own to put back.
  std::error_code ignored;
  std::filesystem::remove(historyUndoFile(folder.historyFile()), ignored);
  Outcome done = Outcome::ok();
  done.message = !undo.onlyAdded ? "已撤销上次开奖数据更改，历史数据恢复为 " +
                                       std::to_string(undo.restoredCount) + " 期。"
                                 : "已撤销上次开奖数据更改，删除了 " +
                                       std::to_string(undo.removed.size()) + " 期开奖数据。";
  return done;
}

}  // namespace tolvane
