#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "files/settings.h"
#include "grid/stats_grid.h"

namespace tolvane {

inline constexpr std::string_view kSelectedMark = "√";

bool isRowSelected(const StatsGridRow& row);

// "全选": every row marked. "反选": every mark reversed.
void selectAllRows(StatsGrid& grid);
void invertRowSelection(StatsGrid& grid);

// "快选": marks the first k rows in the grid's current order.
struct QuickSelectQuestion {
  std::string prompt;
  std::string title;
  std::string defaultAnswer;  // the stored rank "kx", or "18"
};
QuickSelectQuestion quickSelectQuestion(const Settings& settings);

struct QuickSelectOutcome {
  Outcome outcome;
  bool askAgain = false;  // the rank was out of range: show the message, ask again
  bool changed = false;
  long long rank = 0;
};

// Applies one answer (nothing when the box was cancelled). A zero, empty
// or non-numeric answer changes nothing; a rank beyond the rows (or below
// 0) is refused with the message and askAgain; otherwise rows 1..k are
// marked, the others unmarked, and k is stored under "kx".
QuickSelectOutcome applyQuickSelect(StatsGrid& grid, const std::optional<std::string>& answer,
                                    Settings& settings);

// "清除未选": removes every unmarked row; when the last row left is
// unmarked it is emptied instead, so the grid keeps one data row. Returns
// the status-bar panel 3 text in `statusText`, with the cue "2".
Outcome clearUnselectedRows(StatsGrid& grid);

}  // namespace tolvane
