/*
 * Keeps the hit statistics of one item's patterns as draws arrive and picks the most overdue
 * pattern on request. The constructor indexes the patterns by the value that makes them hit, so
 * addDraw touches only those that hit. Misses are not stored: row() derives them from the draw
 * count and the hit positions. Draws must therefore be added oldest first.
 */
#include "backtest/item_tracker.h"

#include <algorithm>

namespace tolvane {

ItemTracker::ItemTracker(const CombinationItem& item, int omissionCount,
                         const RandomGroupings& groupings)
    : item_(item), omissionCount_(omissionCount), patterns_(patternsOf(item, groupings)) {
  bySum_ = item.kind == ItemKind::Presence || item.kind == ItemKind::Regrouping;
  sumRemainder_ = item.kind == ItemKind::SumRemainder || item.kind == ItemKind::ResidueSum;
  const auto& patterns = *patterns_;
  tried_.assign(patterns.size(), true);
  // The run never tries a sum-remainder pattern of table count 0.
  if (sumRemainder_)
    for (size_t j = 0; j < patterns.size(); ++j) tried_[j] = patterns[j].weight != 0;
  states_.resize(patterns.size());
  if (item.comparesWithPrevious()) {
    // Change codes index this table unchecked while it is filled, so those of the patterns must
    // stay within 0 to 124.
    holders_.resize(125);
    for (size_t j = 0; j < patterns.size(); ++j)
      if (patterns[j].change)
        holders_[static_cast<size_t>(changeCode(*patterns[j].change))].push_back(
            static_cast<std::int32_t>(j));
  } else {
    holders_.resize(1000);
    for (size_t j = 0; j < patterns.size(); ++j)
      for (size_t n = 0; n < 1000; ++n)
        if (patterns[j].straights.test(n)) holders_[n].push_back(static_cast<std::int32_t>(j));
  }
}

void ItemTracker::addDraw(int straight) {
  const int position = draws_++;
  int value = straight;
  if (item_.comparesWithPrevious()) {
    // The first draw has nothing to compare with and never hits.
    value = previous_ < 0 ? -1 : changeCode(item_.kind, item_.digitClass, previous_, straight);
  }
  // Has to follow the comparison above and precede the return below, or the next draw would be
  // compared with the wrong one.
  previous_ = straight;
  if (value < 0 || static_cast<size_t>(value) >= holders_.size()) return;
  const size_t keep = omissionCount_ >= 1 ? static_cast<size_t>(omissionCount_) : 0;
  for (const std::int32_t j : holders_[static_cast<size_t>(value)]) {
    PatternState& state = states_[static_cast<size_t>(j)];
    ++state.count;
    state.latest = position;
    if (keep == 0) continue;
    state.recent.push_back(position);
    // Trimming only at 2T entries makes the erase rare and still leaves the latest T. With T = 3
    // the sixth entry drops the oldest three.
    if (state.recent.size() >= 2 * keep)
      state.recent.erase(state.recent.begin(),
                         state.recent.begin() + static_cast<std::ptrdiff_t>(keep));
  }
}

std::optional<TrackedRow> ItemTracker::row() const {
  if (draws_ == 0) return std::nullopt;
  const auto& patterns = *patterns_;
  const std::int64_t draws = draws_;
  // The first draw of a comparing item was never compared, so it must not count as a miss.
  const std::int64_t examined = item_.comparesWithPrevious() ? draws - 1 : draws;
  int best = -1;
  std::int64_t bestKey = 0;
  std::int64_t bestSum = 0;
  std::int64_t bestCurrent = 0;
  for (size_t j = 0; j < patterns.size(); ++j) {
    if (!tried_[j]) continue;
    const PatternState& state = states_[j];
    // With fewer than T hits, every examined draw that missed counts.
    std::int64_t omissionSum = examined - state.count;
    if (omissionCount_ >= 1 && state.count >= omissionCount_) {
      const std::int64_t needed =
          state.recent[state.recent.size() - static_cast<size_t>(omissionCount_)];
      // Counts the misses since the T-th latest hit. With 10 draws, T = 2 and hits at positions 3
      // and 7, it is 10 - 3 - 2 = 5: positions 4, 5, 6, 8 and 9.
      omissionSum = draws - needed - omissionCount_;
    }
    const std::int64_t key = bySum_ ? omissionSum : omissionSum * patterns[j].weight;
    // A pattern that never hit gets the full draw count, which ranks it above one that has hit
    // when the keys are equal.
    const std::int64_t current = state.latest >= 0 ? draws - 1 - state.latest : draws;
    // Both comparisons are strict, so on a complete tie the earlier pattern in the list stays.
    if (best < 0 || key > bestKey || (key == bestKey && current > bestCurrent)) {
      best = static_cast<int>(j);
      bestKey = key;
      bestSum = omissionSum;
      bestCurrent = current;
    }
  }
  if (best < 0) return std::nullopt;
  const Pattern& pattern = patterns[static_cast<size_t>(best)];
  const PatternState& state = states_[static_cast<size_t>(best)];
  if (item_.kind == ItemKind::Presence && bestSum == 0) return std::nullopt;
  if (sumRemainder_ && state.count == 0) return std::nullopt;
  TrackedRow row;
  row.itemName = item_.name;
  row.label = pattern.label;
  // Presence, regrouping and sum-remainder rows show S times the required
  // count, as the run does.
  row.due = bestSum * (bySum_ || sumRemainder_ ? pattern.required : pattern.weight);
  row.required = pattern.required;
  row.hitCount = state.count;
  row.currentOmission = bestCurrent;
  return row;
}

}  // namespace tolvane
