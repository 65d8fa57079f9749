#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "history/draw_history.h"

namespace tolvane {

// Whether a year really ended where the draws say it did.
//
// The history file keeps draws by position, so a draw missing at the end of
// a year can never be added once the next year has begun: an import or an
// update that goes from a year's last draw on to the next year's 001 checks
// the year's length against the history first.
//
// The reference is the history's complete years (every year but its latest
// one and the year being ended). A year that ends with fewer draws than the
// shortest of them (the shipped history: 313, in 2020) certainly lacks its
// last draws: the change stops before the next year, whatever the player
// says. A year that ends with fewer draws than the complete years nearest to
// it usually had (the median of up to six of them: 351 for 2025) may lack
// some: the change goes on only with the player's word (the window asks,
// 否 by default; the command line wants --yes). With no complete year to
// compare, nothing is known and nothing is said.
enum class YearEnd {
  Complete,  // as long as usual, or nothing to compare with
  Doubtful,  // shorter than usual: ask
  Missing,   // shorter than any complete year: stop
};

struct YearEndGap {
  YearEnd verdict = YearEnd::Complete;
  uint32_t lastIssue = 0;  // the year's last draw: 2025340
  size_t expected = 0;     // the draws the year should at least have had
  // "2025年只到2025340期，……可能缺少2025341期至2025351期": what is (or may
  // be) missing and why; empty for Complete.
  std::string text;
};

// The year of `lastOfYear` ends with it (the next draw is the following
// year's first).
YearEndGap yearEndGap(const DrawHistory& history, uint32_t lastOfYear);

// The year ends among draws appended after the history's latest one
// (`newIssues` in order, each following the one before): the Doubtful ones
// before the first Missing one, and where that one stops the change (the
// position in `newIssues` of the next year's first draw; the size of
// `newIssues` when no year end is Missing).
struct YearEndCheck {
  std::vector<YearEndGap> doubtful;
  YearEndGap missing;  // verdict Complete when none
  size_t stopAt = 0;
};
YearEndCheck yearEndGaps(const DrawHistory& history, const std::vector<uint32_t>& newIssues);

}  // namespace tolvane
