#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "files/program_folder.h"
#include "history/draw.h"
#include "history/draw_history.h"

namespace tolvane {

// A file of draws exported by a results site or another tool: one draw a
// line, "ISSUE NUMBER" with a seven-digit issue and the number as "789",
// "7 8 9", "7,8,9" or "7-8-9", the two separated by a comma, a tab or
// spaces; blank lines are skipped and the first line may be a header.
struct ImportedDraw {
  std::string issue;
  std::string straight;
  size_t line = 0;  // 1-based
};

struct DrawImportFile {
  std::vector<ImportedDraw> draws;  // in file order
  // "第n行：..." for every line that is not a draw.
  std::vector<std::string> badLines;
};

// Pure: the text already decoded to UTF-8.
DrawImportFile parseDrawImport(std::string_view text);

// The file's bytes as UTF-8: UTF-8 (a byte-order mark dropped) when they are
// valid UTF-8, else GBK.
std::string decodeDrawImportBytes(std::string_view bytes);

// What an import of the file into the history would do.
struct DrawImportPlan {
  std::string latestIssue;           // of the history it was planned against
  std::vector<DrawRecord> toAdd;     // the draws after the latest one, in issue order
  size_t known = 0;                  // already in the history (or repeated in the file)
  size_t rejected = 0;               // bad lines, gaps, known issues with another number
  std::vector<std::string> reasons;  // the first few
  bool malformed() const { return rejected > 0; }
};

inline constexpr size_t kImportReasonsShown = 5;

DrawImportPlan planDrawImport(const DrawHistory& history, const DrawImportFile& file);

// "可导入 n 期新开奖数据，已有 k 期，拒绝 r 行：" and the reasons.
std::string drawImportReport(const DrawImportPlan& plan);

struct DrawImportResult {
  std::vector<DrawRecord> added;  // written to the history file
  bool failed = false;
  std::string message;
};

// Appends the plan's draws, one write per year, under the folder lock. The
// history file must still end with the draw the plan was made against.
DrawImportResult applyDrawImport(const ProgramFolder& folder, const DrawImportPlan& plan);

}  // namespace tolvane
