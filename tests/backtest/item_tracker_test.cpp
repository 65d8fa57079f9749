#include "backtest/item_tracker.h"

#include <gtest/gtest.h>

#include <map>

#include "stats/statistics_run.h"
#include "support/draw_generator.h"

namespace tolvane {
namespace {

// Items of every kind: a spread over the run order and the first of each
// kind (the first ●位码, regrouping, ●不定位 and sum-remainder items).
std::vector<const CombinationItem*> sampledItems() {
  std::vector<const CombinationItem*> items;
  std::vector<ItemKind> kindsSeen;
  for (const CombinationItem& item : catalogueItems()) {
    const bool newKind =
        std::find(kindsSeen.begin(), kindsSeen.end(), item.kind) == kindsSeen.end();
    if (newKind) kindsSeen.push_back(item.kind);
    if (newKind || item.runStep % 61 == 0) items.push_back(&item);
  }
  return items;
}

// The tracker fed draw by draw must give the row the statistics run writes
// over the same draws, for small, middling and large T.
TEST(ItemTracker, AgreesWithTheStatisticsRun) {
  const DrawHistory history =
      testing::generateHistory({.seed = 17, .count = 150, .lowestDigit = 0, .highestDigit = 9});
  const auto items = sampledItems();
  for (const int omissionCount : {1, 3, 70}) {
    std::vector<ItemTracker> trackers;
    for (const CombinationItem* item : items)
      trackers.emplace_back(*item, omissionCount, RandomGroupings{});
    size_t fed = 0;
    for (const size_t prefix : {size_t{20}, size_t{150}}) {
      for (; fed < prefix; ++fed)
        for (auto& tracker : trackers)
          tracker.addDraw(straightNumberValue(history.draws()[fed].straight));
      const DrawHistory before(std::vector<DrawRecord>(
          history.draws().begin(), history.draws().begin() + static_cast<std::ptrdiff_t>(prefix)));
      std::map<std::string, StatsRowCells> runRows;
      for (auto& row : computeStatisticsRows(before, omissionCount, {}))
        runRows.emplace(row[1], row);
      for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i]->name + " T=" + std::to_string(omissionCount) +
                     " draws=" + std::to_string(prefix));
        const auto tracked = trackers[i].row();
        const auto found = runRows.find(items[i]->name);
        if (found == runRows.end()) {
          // The run also drops a sum-remainder row whose legend repeats an
          // earlier one's; the tracker has no other rows to compare with.
          const bool sumRemainder =
              items[i]->kind == ItemKind::SumRemainder || items[i]->kind == ItemKind::ResidueSum;
          EXPECT_TRUE(!tracked || sumRemainder);
          continue;
        }
        ASSERT_TRUE(tracked.has_value());
        const StatsRowCells& row = found->second;
        EXPECT_EQ(tracked->label, row[2]);
        EXPECT_EQ(std::to_string(tracked->due), row[3]);
        EXPECT_EQ(std::to_string(tracked->required), row[4]);
        EXPECT_EQ(std::to_string(tracked->hitCount), row[5]);
        EXPECT_EQ(std::to_string(tracked->currentOmission), row[6]);
      }
    }
  }
}

// Many ties: digits 0-2 only, so patterns share hits and the earliest of
// equals must win as in the run.
TEST(ItemTracker, BreaksTiesAsTheRunDoes) {
  const DrawHistory history =
      testing::generateHistory({.seed = 4, .count = 60, .lowestDigit = 0, .highestDigit = 2});
  std::map<std::string, StatsRowCells> runRows;
  for (auto& row : computeStatisticsRows(history, 2, {})) runRows.emplace(row[1], row);
  for (const CombinationItem* item : sampledItems()) {
    SCOPED_TRACE(item->name);
    ItemTracker tracker(*item, 2, {});
    for (const auto& draw : history.draws()) tracker.addDraw(straightNumberValue(draw.straight));
    const auto found = runRows.find(item->name);
    const auto tracked = tracker.row();
    if (found == runRows.end()) continue;
    ASSERT_TRUE(tracked.has_value());
    EXPECT_EQ(tracked->label, found->second[2]);
    EXPECT_EQ(std::to_string(tracked->due), found->second[3]);
  }
}

}  // namespace
}  // namespace tolvane
