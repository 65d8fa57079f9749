#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "base/task_control.h"
#include "files/program_folder.h"
#include "history/draw_history.h"
#include "stats/catalogue.h"
#include "stats/stats_row.h"

namespace tolvane {

inline constexpr std::string_view kViewZeroCountRefusal =
    "您在参数设置区设置欲出指数分析0期，至少需要1期！";
inline constexpr std::string_view kViewEmptyHistoryRefusal = "没有开奖数据，无法查看项目！";

// Every pattern of one item in candidate order (columns 0 to 7; column 8
// left empty), for a non-empty history and T other than 0. The control is
// told the rows written so far and the total after every row; stopped, it
// returns the rows written until then.
std::vector<StatsRowCells> computeItemRows(const DrawHistory& history, int omissionCount,
                                           const CombinationItem& item,
                                           const RandomGroupings& groupings,
                                           const TaskControl& control = {});

// The rows of the last run as the all-patterns file holds them: one row per
// line (the piece after the final CR LF left out), fields split at "|" into
// columns 0 to 8. A missing file or one of fewer than three lines gives a
// single empty row.
std::vector<StatsRowCells> readAllPatternsRows(const std::filesystem::path& file);
// The same on the file's text (UTF-8).
std::vector<StatsRowCells> parseAllPatternsText(std::string_view text);

struct ItemViewResult {
  // Shown: the cue Ok. Refused, leaving the grid as it is: T = 0 or no
  // draws with the message, or a name no item answers to (unknownItem) or a
  // view the user stopped, in silence.
  Outcome outcome = Outcome::ok();
  bool unknownItem = false;
  std::vector<StatsRowCells> rows;
  std::string itemStatus;  // "▲当前显示项目：" + name + " 共" + rows + "条"
};

// The view of one Listxm entry. "★全部形态" reads the all-patterns file;
// any other name is computed from the history, T and the settings' random
// groupings. Computed rows keep the column 8 text that the row of the same
// index holds in currentRows (the grid before the view).
ItemViewResult showItem(const ProgramFolder& folder, const DrawHistory& history, int omissionCount,
                        const RandomGroupings& groupings, std::string_view name,
                        std::span<const StatsRowCells> currentRows = {},
                        const TaskControl& control = {});

}  // namespace tolvane
