/*
 * Showing one item's statistics is tested through showItem, which takes the program folder, the
 * history, the number of periods T and the item name. Ordinary items are computed from the
 * history, while ★全部形态 is read from the file that runStatistics leaves. In a row, cell 2 is the
 * label, 3 the due index, 4 the required count, 5 the hits, 6 the current omission and 8 the order
 * key.
 */
#include "stats/item_view.h"

#include <gtest/gtest.h>

#include "stats/regrouping_settings.h"
#include "stats/statistics_run.h"
#include "support/draw_generator.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

// folder is declared before program because members are initialised in that order and program
// needs its path. The 400 draws are the N behind the expected values.
class ItemViewTest : public ::testing::Test {
 protected:
  testing::TempFolder folder;
  ProgramFolder program{folder.path()};
  DrawHistory history = testing::generateHistory(31, 400);

  // Every successful view goes through here, so the outcome, the cue and the row count in the
  // status line are checked for each item shown.
  std::vector<StatsRowCells> view(std::string_view name, int t = 1) {
    const auto result =
        showItem(program, history, t, readRandomGroupings(Settings::read(program)), name);
    EXPECT_FALSE(result.outcome.refused) << name;
    EXPECT_EQ(result.outcome.cue, SoundCue::Ok) << name;
    EXPECT_EQ(result.itemStatus, "▲当前显示项目：" + std::string(name) + " 共" +
                                     std::to_string(result.rows.size()) + "条");
    return result.rows;
  }
};

long long cell(const StatsRowCells& row, size_t column) { return std::stoll(row[column]); }

TEST_F(ItemViewTest, RowsOfComputedItems) {
  const auto triples = view("●豹子");
  ASSERT_EQ(triples.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(triples[i][2], std::string(3, static_cast<char>('0' + i)));
    EXPECT_EQ(triples[i][4], "1");
    EXPECT_EQ(cell(triples[i], 3), cell(triples[i], 6));  // T = 1: S is the current omission
  }
  const auto pairs = view("◎对子");
  ASSERT_EQ(pairs.size(), 10u);
  EXPECT_EQ(pairs[9][2], "99");
  for (const auto& row : pairs) {
    EXPECT_EQ(row[4], "9");
    // The due index uses the 27 straight numbers, not the 9 groups of cell 4: nine groups with
    // three orders each.
    EXPECT_EQ(cell(row, 3), cell(row, 6) * 27);
  }
  const auto bankers = view("◎胆1拖3组三");
  ASSERT_EQ(bankers.size(), 840u);
  // Each banker has 84 sets of three from the other nine digits, so row 83 is the last for 0 and
  // row 84 the first for 1.
  EXPECT_EQ(bankers[83][2], "0-789");
  EXPECT_EQ(bankers[84][2], "1-023");
  for (const auto& row : bankers) {
    EXPECT_EQ(row[4], "6");
    // 0-123 pairs 0 with one of three digits, and either may be the doubled one: 6 groups, each
    // with three orders, 18 straight numbers.
    EXPECT_EQ(cell(row, 3), cell(row, 6) * 18);
  }
  const auto sums = view("●和除20●●○");
  ASSERT_EQ(sums.size(), 20u);
  EXPECT_EQ(sums[19][2], "19");
  EXPECT_EQ(sums[19][3], "0");
  EXPECT_EQ(sums[19][4], "0");
  EXPECT_EQ(sums[19][5], "0");
  // Remainder 19 is out of reach for two digits, so the omission is the whole history of 400
  // draws, while the weight of 0 keeps the due index at 0.
  EXPECT_EQ(sums[19][6], "400");
  EXPECT_EQ(view("●除2和●●○").size(), 3u);
  const auto interval = view("●隔3分组4码出1-2");
  ASSERT_EQ(interval.size(), 10u);
  EXPECT_EQ(interval[0][2], "0369-0369-0369");
  EXPECT_EQ(interval[9][2], "8036-8036-8036");
  const auto presence = view("●不定位3码出0-0");
  ASSERT_EQ(presence.size(), 120u);
  EXPECT_EQ(presence[0][2], "012");
  EXPECT_EQ(presence[0][4], "343");
  EXPECT_EQ(view("●位码111").size(), 1000u);
  EXPECT_EQ(view("●位码1*4").size(), 100u);
}

TEST_F(ItemViewTest, OmissionSumFromTheLegend) {
  // A negative T sums no piece: every due index 0, the rest as usual.
  const auto negative = view("◎对子", -3);
  const auto one = view("◎对子", 1);
  // Only cell 3 depends on T, which is why cells 4 to 7 are compared with the view for T = 1.
  for (size_t i = 0; i < negative.size(); ++i) {
    EXPECT_EQ(negative[i][3], "0");
    for (size_t c = 4; c < 8; ++c) EXPECT_EQ(negative[i][c], one[i][c]);
  }
  // More T than hits: S is N minus the hit count, a "●前比" item's first
  // draw counted as a miss.
  for (const auto& row : view("●前比跳变", 1000000))
    EXPECT_EQ(cell(row, 3), (400 - cell(row, 5)) * 8) << row[2];
}

TEST_F(ItemViewTest, RefusalsAndUnknownNames) {
  // T = 0 is refused with a message, although a negative T is accepted and merely gives due
  // indexes of 0.
  const auto zero = showItem(program, history, 0, {}, "●豹子");
  EXPECT_TRUE(zero.outcome.refused);
  EXPECT_EQ(zero.outcome.cue, SoundCue::Error);
  EXPECT_EQ(zero.outcome.message, "您在参数设置区设置欲出指数分析0期，至少需要1期！");
  EXPECT_TRUE(zero.rows.empty());
  for (const char* name : {"", "nonsense", "●位码0*1"}) {
    const ItemViewResult unknown = showItem(program, history, 1, {}, name);
    EXPECT_TRUE(unknown.outcome.refused) << name;
    EXPECT_TRUE(unknown.unknownItem) << name;
    // Nothing to say and nothing to play: the list offered no such name.
    EXPECT_EQ(unknown.outcome.cue, SoundCue::None) << name;
    EXPECT_EQ(unknown.outcome.message, "") << name;
  }
  const ItemViewResult empty = showItem(program, DrawHistory{}, 1, {}, "●豹子");
  EXPECT_TRUE(empty.outcome.refused);
  // The name is known here and only the draws are missing, so the caller can tell this refusal
  // from an unknown item.
  EXPECT_FALSE(empty.unknownItem);
  EXPECT_EQ(empty.outcome.message, kViewEmptyHistoryRefusal);
}

TEST_F(ItemViewTest, OrderKeysStayWithTheirRowIndex) {
  // Row 1 has no key and the old view ends after row 2. Keys are carried over by index, whatever
  // pattern the row now shows, so rows 1 and 3 stay blank.
  std::vector<StatsRowCells> current(3);
  current[0][8] = "01813";
  current[2][8] = "01811";
  const auto result = showItem(program, history, 1, {}, "●豹子", current);
  ASSERT_EQ(result.rows.size(), 10u);
  EXPECT_EQ(result.rows[0][8], "01813");
  EXPECT_EQ(result.rows[1][8], "");
  EXPECT_EQ(result.rows[2][8], "01811");
  EXPECT_EQ(result.rows[3][8], "");
}

TEST_F(ItemViewTest, AllPatternsComesFromTheFile) {
  // Missing file: one empty row.
  auto rows = view("★全部形态");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], StatsRowCells{});
  // The run also writes the all-patterns file, so the next view finds it and must return the same
  // rows.
  const auto run = runStatistics(program, history, 1, {});
  EXPECT_EQ(view("★全部形态"), run.rows);
  // Short lines leave the missing columns empty; fewer than three lines
  // count as no file.
  testing::writeBytes(program.allPatternsFile(), "a|b\r\n|c|d|e|f|g|h|i|j|k\r\nx\r\n");
  rows = view("★全部形态");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][1], "b");
  EXPECT_EQ(rows[0][2], "");
  EXPECT_EQ(rows[1][8], "j");  // fields past the ninth are ignored
  EXPECT_EQ(rows[2][0], "x");
  // Two lines are below the minimum, so both are dropped and the single empty row comes back.
  testing::writeBytes(program.allPatternsFile(), "a|b\r\nc\r\n");
  EXPECT_EQ(view("★全部形态").size(), 1u);
}

}  // namespace
}  // namespace tolvane
