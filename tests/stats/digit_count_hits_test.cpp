/*
 * Two ways of finding a pattern's hits must give the same bits. DigitCountHits works from the
 * pattern's digitCount rule, hitBits from the draw series of the same DrawIndex. The history and
 * the settings hold malformed entries, so agreement is tested on those as well.
 */
#include "stats/digit_count_hits.h"

#include <gtest/gtest.h>

#include <random>

#include "support/draw_generator.h"

namespace tolvane {
namespace {

// Draws without a number among the real ones, and a history that does not
// end on a word boundary.
DrawHistory historyWithGaps() {
  auto history = testing::generateHistory({.seed = 11, .count = 203});
  std::vector<DrawRecord> draws = history.draws();
  // The altered draws lie inside the first 64-bit word, on the first bit of the second and on the
  // last draw of all.
  draws[5].straight = "12";
  draws[64].straight = "a34";
  draws[202].straight = "";
  return DrawHistory(std::move(draws));
}

TEST(DigitCountHits, EqualTheHitsGatheredNumberByNumber) {
  const DrawHistory history = historyWithGaps();
  RandomGroupings groupings;
  groupings.values[0] = "0123456789-9876543210-5678901234";
  groupings.values[1] = "0011223344-x9y8-";  // repeated digits, letters, a short set
  groupings.values[2] = "";                  // missing: patterns without members
  detail::DrawIndex index(history);
  detail::DigitCountHits maker(index);
  // One buffer serves every pattern, so compute must replace what the pattern before left in it.
  std::vector<std::uint64_t> hits;
  int checked = 0;
  for (const auto& item : catalogueItems()) {
    if (item.kind != ItemKind::Regrouping || (item.grouping > 9 && item.grouping != 1)) continue;
    const PatternList patterns = patternsOf(item, groupings);
    // Must hold before the loop, which dereferences digitCount.
    ASSERT_TRUE(detail::followDigitCounts(*patterns)) << item.name;
    for (const auto& pattern : *patterns) {
      maker.compute(*pattern.digitCount, hits);
      ASSERT_EQ(hits, detail::hitBits(index.seriesFor(item), pattern))
          << item.name << " " << pattern.label;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
}

TEST(DigitCountHits, OnlyRegroupingsFollowTheRule) {
  RandomGroupings groupings;
  for (const auto& item : catalogueItems())
    EXPECT_EQ(detail::followDigitCounts(*patternsOf(item, groupings)),
              item.kind == ItemKind::Regrouping)
        << item.name;
}

}  // namespace
}  // namespace tolvane
