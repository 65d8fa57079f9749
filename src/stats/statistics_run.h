#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "base/task_control.h"
#include "files/program_folder.h"
#include "files/write_result.h"
#include "history/draw_history.h"
#include "stats/catalogue.h"
#include "stats/stats_row.h"

namespace tolvane {

// A run takes 1845 progress steps: one per combination item and one per
// regrouping hit range that has no item.
inline constexpr int kRunProgressSteps = 1845;

// The control is told (step, 1845) with the 1-based step just finished. A
// "●不定位" item whose row is dropped reports no step of its own; the last
// report is always 1845. Asked to stop, a run ends between two items.

inline constexpr std::string_view kRunZeroCountRefusal =
    "您在参数设置区设置欲出指数分析0次遗漏，至少需要1次！";
inline constexpr std::string_view kRunEmptyHistoryRefusal = "没有开奖数据，无法执行统计！";
inline constexpr std::string_view kRunConfirmation =
    "执行数据统计时间约为半分钟左右。确定要开始吗？";
inline constexpr std::string_view kAllPatternsEntry = "★全部形态";

// The rows of one run (columns 0 to 8, run-order keys included) for a
// history and an omission count T. Expects a non-empty history and T other
// than 0; runStatistics refuses those. Stopped, it returns no rows.
std::vector<StatsRowCells> computeStatisticsRows(const DrawHistory& history, int omissionCount,
                                                 const RandomGroupings& groupings,
                                                 const TaskControl& control = {});

// The refusal of a run over this history with this T (T = 0, no draws);
// not refused when it can run. Asked before the confirmation too.
Outcome statisticsRunRefusal(const DrawHistory& history, int omissionCount);

struct StatisticsRunResult {
  // A refusal (nothing computed), or the cue Success with a message when the
  // all-patterns file could not be written (the next start rebuilds the
  // item list from that file, so it is stale). A run the user stopped is
  // refused in silence (no message, no cue) and writes nothing.
  Outcome outcome;
  std::vector<StatsRowCells> rows;
  std::vector<std::string> itemList;  // "★全部形态", then the item name of every row
  std::string issueStatus;            // "★统计截止期号：" + latest issue
  std::string itemStatus;          // "▲当前显示项目：★全部形态 共" + rows + "条"
  std::string timeStatus;          // "■统计用时：" + elapsed time of the computation
  WriteResult allPatternsWritten;  // the all-patterns file
};

// The whole run as the command does it: refuses T = 0 and an empty history,
// computes the rows with the settings' random groupings and replaces the
// all-patterns file.
StatisticsRunResult runStatistics(const ProgramFolder& folder, const DrawHistory& history,
                                  int omissionCount, const RandomGroupings& groupings,
                                  const TaskControl& control = {});

// "▲当前显示项目：" + what + " 共" + rows + "条".
std::string shownItemStatus(std::string_view what, size_t rows);

}  // namespace tolvane
