#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "base/sound_cue.h"
#include "base/task_control.h"
#include "files/program_folder.h"
#include "files/write_result.h"
#include "history/draw.h"
#include "history/draw_history.h"
#include "history/draw_table_reader.h"

namespace tolvane {

// Draws from the tables people have: exports of results sites and data
// collections (CSV, tab- or blank-separated text, UTF-8, UTF-16 or GBK), a
// results table copied from a web page or a spreadsheet.

// Largest file (or pasted text) an import reads: a draw history of every
// year is well under a megabyte, and a much larger file is no draw file.
inline constexpr size_t kMaxImportBytes = 16 * 1024 * 1024;

// Pure: the text already decoded to UTF-8, an HTML table or delimited text.
// While a long read goes on, `control` is asked whether to stop and told the
// share done (out of 100). The columns are checked against `known` (see
// DrawTableReader).
DrawTable parseDrawImport(std::string_view text, const TaskControl& control = {},
                          const KnownDraws* known = nullptr);

// What an import into the history would do. Every row of the table is
// counted once: added, known, in conflict, not imported after a gap, or
// unreadable.
struct DrawImportPlan {
  std::string latestIssue;        // of the history it was planned against
  std::vector<PackedDraw> toAdd;  // the draws after the latest one, in issue order
  size_t known = 0;       // already in the history with the same number (or repeated in the file)
  size_t conflicts = 0;   // known issues with another number, issues the history skips, issues
                          // the file gives two numbers
  size_t afterGap = 0;    // new draws after a gap, not imported
  size_t unreadable = 0;  // rows that are no draw
  std::string gap;        // why the import stops early; empty without a gap
  // A year the new draws end early (see yearEndGap): the stretch that may be
  // missing, one sentence each.
  std::vector<std::string> yearEndDoubts;
  std::vector<std::string> conflictReasons;  // the first few conflicts, in issue order
  // One sentence per year whose conflicting numbers are the history's
  // draws a constant number of issues away: the file numbers it otherwise.
  std::vector<std::string> shiftedYears;
  size_t conflictsListed = 0;  // conflict rows the sentences above cover
  std::vector<std::string> unreadableReasons;
  std::string columns;  // which columns were read
  // Nothing may be imported: the numbers disagree with the history, or no
  // column can be trusted; the reason (see DrawTable::refusal).
  std::string refusal;
  // The table held no draw at all; `seen` says what it held instead.
  bool noDraws = false;
  std::string seen;

  // Conflicts, gaps, a doubtful year end and unreadable rows: nothing is
  // written unless the user agrees.
  bool needsConsent() const {
    return conflicts > 0 || unreadable > 0 || !gap.empty() || !yearEndDoubts.empty();
  }
};

inline constexpr size_t kImportReasonsShown = 5;
// Issues apart that a renumbered year is looked for, each way.
inline constexpr uint32_t kLargestShift = 10;

// Takes the table by value: its draws are sorted in place, so a caller that
// is done with the table moves it in and no copy of a million draws is made.
DrawImportPlan planDrawImport(const DrawHistory& history, DrawTable table);
// The text read with its columns checked against the history, then planned.
DrawImportPlan planDrawImportText(const DrawHistory& history, std::string_view text);

// "文件中没有找到开奖数据：" (or "剪贴板中…" for a paste) and what was seen.
std::string noDrawsText(const DrawImportPlan& plan, bool pasted);

// Reading a file (or a pasted text) and planning it against the history
// file: the work of an import before the question, off the window thread.
struct DrawImportPreparation {
  DrawImportPlan plan;
  Outcome outcome;  // refused: the Chinese reason nothing can be imported
  bool cancelled = false;
};
DrawImportPreparation prepareDrawImport(const ProgramFolder& folder,
                                        const std::filesystem::path& file,
                                        const TaskControl& control = {});
DrawImportPreparation prepareDrawImportText(const ProgramFolder& folder, std::string_view text,
                                            const TaskControl& control = {});

// "新增 n 期，已有 k 期，冲突 c 期，无法识别 u 行。", the columns and the
// first reasons.
std::string drawImportReport(const DrawImportPlan& plan);

// What an import tells or asks before anything is written: worded here so
// that every front end says the same.
struct DrawImportQuestion {
  // Nothing new to add: `text` is only told, with `cue`, and nothing is asked.
  bool nothingNew = false;
  // The question is about draws that may be missing for good: 否 is the
  // default answer. A preview (pasted draws) is followed by `doubt`, asked
  // the same way.
  bool defaultNo = false;
  std::string doubt;
  SoundCue cue = SoundCue::None;
  // The question before writing; empty when a clean file needs none.
  std::string text;
  // A pasted table is shown before it is imported: the column titles and the
  // first draws to add (the text above gives the counts).
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};
inline constexpr size_t kImportPreviewRows = 1000;
// `pasted`: the draws came from the clipboard rather than a chosen file, so
// the user has not seen them yet and is always shown them first.
DrawImportQuestion drawImportQuestion(const DrawImportPlan& plan, bool pasted);

struct DrawImportResult {
  std::vector<PackedDraw> added;  // written to the history file
  // A refusal says why nothing was written; otherwise the cue Found and
  // drawsImportedText with the plan's report.
  Outcome outcome;
};

// "已导入 " + count + " 期开奖数据。"
std::string drawsImportedText(size_t count);
// "已导出 " + count + " 期开奖数据。", or with "到 " + the file before the
// full stop when `to` is given.
std::string drawsExportedText(size_t count, std::string_view to = {});

// Appends the plan's draws to the history file in one atomic write under the
// folder lock (keeping the file as it was for an undo, see history_undo.h).
// The history file must still end with the draw the plan was made against.
DrawImportResult applyDrawImport(const ProgramFolder& folder, const DrawImportPlan& plan);

// The whole history as CSV for spreadsheet programs: UTF-8 with a byte-order
// mark, a header "期号,开奖号码", CR LF line ends.
std::string drawExportCsv(const DrawHistory& history);

// Writes the history file's draws to `to` (atomically) and gives their count.
// A history file that cannot be read is refused, never an empty export.
Result<size_t> exportDraws(const ProgramFolder& folder, const std::filesystem::path& to);

}  // namespace tolvane
