#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "base/task_control.h"
#include "files/program_folder.h"
#include "slips/slip_file_writer.h"
#include "slips/slip_list.h"

namespace tolvane {

// "投单优选": a new slip of the numbers that a chosen number of the checked
// slips have in common.

struct RangeQuestion {
  std::string prompt;
  std::string title;
  std::string defaultAnswer;
};

// The checks before the tolerance range is asked for: nothing checked, or
// straight and group slips mixed, give a refusal; otherwise the question.
Result<RangeQuestion> prepareOptimise(const SlipList& list);

struct OptimiseRequest {
  std::optional<std::string> answer;  // nothing when the question was cancelled
  std::string targetIssue;
  SlipAuthor author;
  // Told (1, 3) when the checked slips are read, (2, 3) when the numbers
  // are laid out and (3, 3) when the slip is written; asked to stop, it ends
  // before the slip is written.
  TaskControl control = {};
};

// Runs the whole operation with the answer given. An answer without "-"
// ends it silently (not refused, no cue, nothing written). On success the
// new slip is appended to the list and made current; newSlips holds its name.
Outcome optimiseSlips(SlipList& list, const ProgramFolder& folder, const OptimiseRequest& request);

// The numbers an optimised slip keeps: of the candidates (every straight
// number, or the 120 组六 numbers followed by the 90 组三 ones), those held by
// lo to hi of the slips, in that order. holdingCount tells for a candidate
// how many of the slips hold it. The backtest chooses its 优选 numbers here
// too, so that a replay keeps what saving the slip would.
std::vector<std::string> optimisedNumbers(
    bool group, double lo, double hi,
    const std::function<size_t(const std::string& candidate)>& holdingCount);

// The optimised slip's name with the first free m, for a target issue and a
// kind mark ("●", "◎" or empty).
std::string freeOptimisedSlipName(const ProgramFolder& folder, const std::string& issue,
                                  const std::string& mark);

}  // namespace tolvane
