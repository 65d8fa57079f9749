#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stats/catalogue.h"

namespace tolvane {

// The row one combination item gets in a statistics run, without the
// legend: what a backtest needs to choose and buy it.
struct TrackedRow {
  std::string itemName;
  std::string label;
  std::int64_t due = 0;       // "欲出概率"
  std::int64_t required = 0;  // "所需注数"
  std::int64_t hitCount = 0;
  std::int64_t currentOmission = 0;
};

// The statistics of one item kept up to date as draws are added one at a
// time, so that a replay over a thousand issues does the work of one pass
// instead of a thousand runs. After n draws, row() is the row a run over
// exactly those n draws writes for the item (same pattern, same tie-break),
// or nothing where the run writes none ("●不定位" with omission sum 0, a
// sum-remainder item that never hit).
class ItemTracker {
 public:
  ItemTracker(const CombinationItem& item, int omissionCount, const RandomGroupings& groupings);

  // Adds the next draw (straight number 0..999).
  void addDraw(int straight);
  int drawCount() const { return draws_; }

  std::optional<TrackedRow> row() const;

 private:
  struct PatternState {
    std::int32_t count = 0;
    std::int32_t latest = -1;
    // The latest hits, at most 2T of them: the T-th latest is all a run
    // reads beyond the count and the latest hit.
    std::vector<std::int32_t> recent;
  };

  CombinationItem item_;
  int omissionCount_ = 1;
  PatternList patterns_;
  std::vector<bool> tried_;
  bool bySum_ = false;
  bool sumRemainder_ = false;
  // For every value (straight number, or change code for "●前比" items),
  // the patterns that hold it.
  std::vector<std::vector<std::int32_t>> holders_;
  std::vector<PatternState> states_;
  int draws_ = 0;
  int previous_ = -1;
};

}  // namespace tolvane
