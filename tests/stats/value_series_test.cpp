#include <gtest/gtest.h>

#include "stats/statistics_engine.h"
#include "support/draw_generator.h"

namespace tolvane {
namespace {

// The change series are made from small tables; every draw's code must be
// the rule's own, for every pair of numbers a history can hold.
TEST(ValueSeries, ChangeCodesAreTheRulesOwn) {
  std::vector<DrawRecord> draws;
  int issue = 1;
  for (int previous = 0; previous < 1000; previous += 7)
    for (int current = 0; current < 1000; current += 13) {
      for (const int number : {previous, current}) {
        std::string straight = std::to_string(number);
        straight.insert(0, 3 - straight.size(), '0');
        draws.push_back(makeDrawRecord(std::to_string(1000000 + issue++), straight));
      }
    }
  draws[10].straight = "x";  // no number: no code for it or the draw after it
  const DrawHistory history(draws);
  detail::DrawIndex index(history);
  const auto& numbers = index.numbers();
  int checked = 0;
  for (const auto& item : catalogueItems()) {
    if (!item.comparesWithPrevious()) continue;
    const auto& series = index.seriesFor(item);
    ASSERT_EQ(series.values.size(), numbers.size());
    EXPECT_EQ(series.values[0], -1) << item.name;
    for (size_t r = 1; r < numbers.size(); ++r) {
      const int expected = numbers[r - 1] < 0 || numbers[r] < 0
                               ? -1
                               : changeCode(item.kind, item.digitClass, numbers[r - 1], numbers[r]);
      ASSERT_EQ(series.values[r], expected) << item.name << " draw " << r;
    }
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

}  // namespace
}  // namespace tolvane
