/*
 * Runs the engine and the plain reference on the same generated input and demands equal rows, cell
 * by cell. A seed fixes both the history and the groupings, so a failing case can be repeated from
 * its message. Small histories go through the complete run, larger ones through a filtered run,
 * and the last test compares item views. expectSameRows is where all three meet.
 */
#include <gtest/gtest.h>

#include <set>

#include "stats/item_view.h"
#include "stats/literal_statistics.h"
#include "stats/random_regrouping.h"
#include "stats/statistics_run.h"
#include "support/draw_generator.h"

// The fast engine against the literal scan, on many random histories.
namespace tolvane {
namespace {

// The text is cleared after all ten have been drawn, so the other nine are the same for a seed
// whether or not one is left out.
RandomGroupings someGroupings(uint64_t seed, bool leaveOneOut) {
  std::mt19937_64 generator(seed);
  RandomGroupings groupings;
  for (auto& value : groupings.values) value = makeRandomGrouping(generator);
  if (leaveOneOut) groupings.values[3].clear();
  return groupings;
}

struct HistoryCase {
  uint64_t seed;
  size_t count;
  int lowestDigit;
  int highestDigit;
};

// The same seed serves the draws here and the groupings in someGroupings, through separate
// generators.
DrawHistory makeHistory(const HistoryCase& c) {
  testing::DrawGeneratorOptions options;
  options.seed = c.seed;
  options.count = c.count;
  options.lowestDigit = c.lowestDigit;
  options.highestDigit = c.highestDigit;
  return testing::generateHistory(options);
}

void expectSameRows(const std::vector<StatsRowCells>& fast,
                    const std::vector<StatsRowCells>& literal, const std::string& what) {
  // Equal sizes are needed before literal[i] is read. A failed ASSERT leaves this function only,
  // so the calling test goes on with its next case.
  ASSERT_EQ(fast.size(), literal.size()) << what;
  for (size_t i = 0; i < fast.size(); ++i) {
    if (fast[i] == literal[i]) continue;
    for (size_t c = 0; c < kStatsColumnCount; ++c)
      EXPECT_EQ(fast[i][c], literal[i][c])
          << what << " row " << i << " column " << c << " item " << literal[i][1];
    // Stopping at the first differing row keeps the output short when one early difference shifts
    // everything after it.
    FAIL() << what << ": first difference at row " << i;
  }
}

// Small histories: the whole run, every item, order keys included.
TEST(StatisticsDifferential, WholeRunOnSmallHistories) {
  // The T values lie below, at and above the number of draws: with 5 draws, T 5 and 6 ask for as
  // many hits as there are draws, and for one more.
  const struct {
    HistoryCase history;
    std::vector<int> counts;
  } cases[] = {
      {{1, 1, 0, 9}, {-3, 1, 2, 1000000}}, {{2, 2, 0, 9}, {-1, 1, 2, 3}},
      {{3, 5, 4, 5}, {1, 2, 3, 5, 6}},     {{4, 13, 0, 9}, {-3, 1, 3, 1000000}},
      {{5, 40, 2, 4}, {1, 2, 40}},         {{6, 60, 0, 9}, {1, 4, 1000000}},
  };
  for (const auto& c : cases) {
    const DrawHistory history = makeHistory(c.history);
    // Even seeds leave out the fourth grouping, so both a full and an incomplete set are run.
    const auto groupings = someGroupings(c.history.seed, c.history.seed % 2 == 0);
    for (const int t : c.counts) {
      const std::string what = "seed " + std::to_string(c.history.seed) + " draws " +
                               std::to_string(c.history.count) + " T " + std::to_string(t);
      expectSameRows(computeStatisticsRows(history, t, groupings),
                     testing::literalStatisticsRun(history, t, groupings), what);
    }
  }
}

// Larger histories: every item but most ●位码 items, whose literal scan of a
// thousand patterns is the slow part; a spread of them stays in.
TEST(StatisticsDifferential, RunOnLargerHistories) {
  const std::set<std::string> windowSample = {"●位码111", "●位码1*4", "●位码**4", "●位码345",
                                              "●位码9*5", "●位码*19", "●位码777", "●位码248"};
  // The same condition filters both sides: the reference applies it while it works, the engine's
  // rows are filtered afterwards.
  auto include = [&](const CombinationItem& item) {
    return item.kind != ItemKind::PositionWindow || windowSample.count(item.name) > 0;
  };
  const struct {
    HistoryCase history;
    std::vector<int> counts;
  } cases[] = {
      {{11, 400, 0, 9}, {-3, 1, 2, 40, 64, 65, 1000000}},
      {{12, 700, 3, 6}, {1, 4, 150}},
      {{13, 2500, 0, 9}, {1, 12}},
      {{14, 1500, 0, 9}, {90, 1000000}},
  };
  for (const auto& c : cases) {
    const DrawHistory history = makeHistory(c.history);
    const auto groupings = someGroupings(c.history.seed, false);
    for (const int t : c.counts) {
      auto fast = computeStatisticsRows(history, t, groupings);
      // The engine has no such filter and computes everything, so surplus rows are removed by the
      // item name in cell 1. erase_if keeps the order of the rest, which the comparison by index
      // needs.
      std::erase_if(fast, [&](const StatsRowCells& row) { return !include(*findItem(row[1])); });
      // The engine's keys count the rows of the full run, while the filtered reference leaves cell
      // 8 empty.
      for (auto& row : fast) row[8].clear();
      const std::string what = "seed " + std::to_string(c.history.seed) + " draws " +
                               std::to_string(c.history.count) + " T " + std::to_string(t);
      expectSameRows(fast, testing::literalStatisticsRun(history, t, groupings, include), what);
    }
  }
}

TEST(StatisticsDifferential, ItemViewOnRandomHistories) {
  // For ●位码 items the reference view takes its patterns from patternsOf, not from the window loops
  // of the run, so these names test another path than the runs above.
  const char* names[] = {
      "●豹子",          "◎对子配号",          "●前比奇偶",        "●前比跳变",       "●特征位码",
      "●胆2拖4",        "◎胆1拖3组三",        "◎纵向10组",        "●不定位3码出0-0", "●和除20●●○",
      "●除2和●●○",      "●随机4分组3码出1-2", "●隔3分组4码出1-2", "●位码1*4",        "●位码**9",
      "●不定位9码出0-1"};
  // The history with a single draw leaves items that compare with the previous draw nothing to
  // compare.
  const HistoryCase histories[] = {{21, 1, 0, 9}, {22, 30, 1, 3}, {23, 600, 0, 9}};
  for (const auto& h : histories) {
    const DrawHistory history = makeHistory(h);
    const auto groupings = someGroupings(h.seed, true);
    // For T -3 the reference view shows a due value of 0, whereas 1000000 adds up all omissions,
    // so here the two differ, unlike in the run.
    for (const int t : {-3, 1, 2, 7, 1000000}) {
      for (const char* name : names) {
        const auto item = recogniseItemName(name);
        ASSERT_TRUE(item) << name;
        expectSameRows(
            computeItemRows(history, t, *item, groupings),
            testing::literalItemView(history, t, *item, groupings),
            std::string(name) + " T " + std::to_string(t) + " draws " + std::to_string(h.count));
      }
    }
  }
}

}  // namespace
}  // namespace tolvane
