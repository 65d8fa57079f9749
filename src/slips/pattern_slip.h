#pragma once

#include <optional>
#include <string>

#include "base/outcome.h"
#include "base/task_control.h"
#include "files/program_folder.h"
#include "grid/stats_grid.h"
#include "history/draw_history.h"
#include "slips/pattern_membership.h"
#include "slips/position_compound_slip.h"
#include "slips/slip_file_writer.h"
#include "slips/slip_list.h"

namespace tolvane {

// The file text of a pattern slip. The count is the figure of the amount
// line (the row's "所需注数"); the numbers are the pattern's members.
std::string patternSlipText(const std::string& issue, const PatternMembership& membership,
                            long long count, const std::vector<std::string>& numbers,
                            const SlipAuthor& author);

// One pattern slip for an item name and a label, written and listed.
// Refused when the item or the label is unknown. The count is the given
// one, or the pattern's required count when none is given.
Outcome makePatternSlip(SlipList& list, const ProgramFolder& folder, const DrawHistory& history,
                        const std::string& issue, const std::string& itemName,
                        const std::string& label, std::optional<long long> count,
                        const RandomGroupings& groupings, const SlipAuthor& author);

struct SaveSlipsRequest {
  // The ball panel's digits, only while the panel is shown.
  std::optional<PositionDigits> ballPanel;
  int currentYear = 0;
  SlipAuthor author;
  RandomGroupings groupings;
  // Told after every marked row (done of total); asked to stop, the saving
  // ends before any slip is written.
  TaskControl control;
};

// No pattern has more members than there are straight numbers; a larger
// "所需注数" (a hand-edited snapshot) would size the number section beyond
// any real slip.
inline constexpr long long kLargestSlipCount = 1000;

// "另存选定组合为投注单": the position-compound slip (when the panel asks for
// one) and one pattern slip per marked row, top to bottom. A row that names
// no pattern, or whose "所需注数" is not a count from 0 to 1000, is skipped
// with a note. With nothing marked and no slip made the message is
// "你至少要勾选一个组合项目！"; with rows marked but every one skipped it
// tells why instead. statusText is the panel 1 text with the time taken; the
// cue is "success".
Outcome saveSelectedAsSlips(const StatsGrid& grid, const DrawHistory& history, SlipList& list,
                            const ProgramFolder& folder, const SaveSlipsRequest& request);

}  // namespace tolvane
