#include "grid/stats_grid_interaction.h"

#include <gtest/gtest.h>

#include "grid/stats_grid_sort.h"

namespace tolvane {
namespace {

// Rows named by their pattern label; the due index and hit count as given,
// the run-order key as a run writes it (row count - i, five digits).
StatsGrid gridOf(const std::vector<std::pair<std::string, std::string>>& labelAndDue) {
  std::vector<StatsRowCells> rows;
  const size_t count = labelAndDue.size();
  for (size_t i = 0; i < count; ++i) {
    char key[8];
    std::snprintf(key, sizeof key, "%05zu", count - i);
    rows.push_back(StatsRowCells{"", "●项目" + std::to_string(i), labelAndDue[i].first,
                                 labelAndDue[i].second, "10", "3", "4", "5★6★4", key});
  }
  StatsGrid grid;
  grid.setRows(rows);
  return grid;
}

std::string labels(const StatsGrid& grid) {
  std::string text;
  for (const auto& row : grid.rows()) text += (text.empty() ? "" : " ") + row.cells[2];
  return text;
}

std::string marks(const StatsGrid& grid) {
  std::string text;
  for (const auto& row : grid.rows()) text += row.cells[0].empty() ? "." : "v";
  return text;
}

// How a heading's sort orders two cells: -1 when the left one goes first
// ascending, 1 when the right one does, 0 when they keep their places both
// ways (the sort is stable).
int sortedOrder(const std::string& left, const std::string& right) {
  const auto firstAfterSort = [&](SortOrder order) {
    StatsGrid grid = gridOf({{left, "0"}, {right, "0"}});
    return sortStatsRows(grid, 2, order).front();
  };
  if (firstAfterSort(SortOrder::Ascending) == 1) return 1;
  return firstAfterSort(SortOrder::Descending) == 1 ? -1 : 0;
}

TEST(CellComparison, NumbersByValueTextsByCodePage) {
  struct Case {
    const char* left;
    const char* right;
    int expected;
  } cases[] = {
      {"9", "10", -1},
      {"10.5", "10.25", 1},
      {" 7 ", "7", 0},
      {"-3", "2", -1},
      {"1e3", "999", 1},
      {"abc", "abd", -1},
      {"12", "", -1},
      {"", "奇", -1},
      {"0369-0369", "1", 1},  // a text after every number
      {"大", "小", -1},       // code page 936 puts 大 (B4F3) before 小 (D0A1)
      {"√", "", 1},
      // UTF-8 puts 中 (U+4E2D) before 啊 (U+554A); code page 936 puts 啊 (B0A1)
      // before 中 (D6D0), also after an equal beginning.
      {"中", "啊", 1},
      {"x中y", "x啊z", 1},
      {"3★1", "3★10", -1},
      {"3★9", "31", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sortedOrder(c.left, c.right), c.expected) << c.left << " vs " << c.right;
  }
  EXPECT_FALSE(cellNumber("5★6"));
  EXPECT_FALSE(cellNumber("1e"));
  EXPECT_EQ(cellNumber("00012"), 12.0);
}

TEST(HeadingSort, OneDirectionForTheWholeGridStartingDescending) {
  StatsGrid grid = gridOf({{"a", "9"}, {"b", "120"}, {"c", "12"}, {"d", "12.5"}});
  StatsGridInteraction interaction(grid);
  // 欲出概率 twice: descending by value (not as text: "9" > "120"), then
  // ascending; then 出现次数 continues with the shared direction.
  interaction.sortByHeading(3);
  EXPECT_EQ(labels(grid), "b d c a");
  interaction.sortByHeading(3);
  EXPECT_EQ(labels(grid), "a c d b");
  EXPECT_FALSE(interaction.nextSortAscending());
  interaction.sortByHeading(2);  // text, descending
  EXPECT_EQ(labels(grid), "d c b a");
}

TEST(HeadingSort, ItemNameHeadingUsesTheRunOrderKey) {
  StatsGrid grid = gridOf({{"a", "1"}, {"b", "5"}, {"c", "3"}});
  StatsGridInteraction interaction(grid);
  interaction.sortByHeading(3);  // descending by due index: b c a
  interaction.sortByHeading(4);  // ascending, all equal: order kept
  EXPECT_EQ(labels(grid), "b c a");
  interaction.sortByHeading(1);  // descending by key: back to the run's order
  EXPECT_EQ(labels(grid), "a b c");
  interaction.sortByHeading(1);  // ascending: the run reversed
  EXPECT_EQ(labels(grid), "c b a");
}

TEST(HeadingSort, MarkHeadingGathersMarkedRowsAndRowsKeepTheirLook) {
  StatsGrid grid = gridOf({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
  StatsGridInteraction interaction(grid);
  interaction.toggleMark(2);
  grid.row(2).styles[3].background = 0x123456;  // a verification colour
  interaction.openChart(3);
  interaction.sortByHeading(0);  // descending: marked rows first
  EXPECT_EQ(labels(grid), "c a b d");
  EXPECT_EQ(marks(grid), "v...");
  EXPECT_EQ(grid.row(0).styles[3].background, 0x123456u);
  // The chart row followed its row, highlight and all.
  ASSERT_EQ(interaction.chartRow(), 3u);
  EXPECT_EQ(grid.row(3).styles[2].background, StatsGridInteraction::kChartLabelHighlight);
  interaction.sortByHeading(3);  // ascending by due index
  EXPECT_EQ(labels(grid), "a b c d");
  EXPECT_EQ(interaction.chartRow(), 3u);
  interaction.sortByHeading(3);  // descending
  EXPECT_EQ(interaction.chartRow(), 0u);
  EXPECT_EQ(grid.row(0).styles[7].background, StatsGridInteraction::kChartHighlight);
}

TEST(HeadingSort, EmptyGridStillReversesTheDirection) {
  StatsGrid grid;
  StatsGridInteraction interaction(grid);
  EXPECT_TRUE(interaction.sortByHeading(3).empty());
  EXPECT_TRUE(interaction.nextSortAscending());
}

TEST(RangeMarks, AnchorRules) {
  struct Case {
    const char* name;
    std::optional<size_t> anchor;
    size_t pressed;
    const char* expected;
  } cases[] = {
      {"anchor above", 2, 7, "..vvvvvv.."},
      {"anchor on the row", 4, 4, "....v....."},
      {"anchor below marks nothing", 5, 1, ".........."},
      {"no anchor starts at the first row", std::nullopt, 3, "vvvv......"},
      {"anchor beyond a rebuilt grid", 40, 9, ".........."},
  };
  for (const Case& c : cases) {
    StatsGrid grid = gridOf(std::vector<std::pair<std::string, std::string>>(10, {"x", "1"}));
    StatsGridInteraction interaction(grid);
    if (c.anchor) {
      EXPECT_FALSE(interaction.pressRow(*c.anchor, false));
    }
    interaction.pressRow(c.pressed, true);
    EXPECT_EQ(marks(grid), c.expected) << c.name;
    EXPECT_EQ(interaction.markAnchor(), c.anchor) << c.name;  // a range press keeps it
  }
}

TEST(RangeMarks, ShiftPressThenReleaseTogglesThePressedRowAgain) {
  StatsGrid grid = gridOf(std::vector<std::pair<std::string, std::string>>(10, {"x", "1"}));
  StatsGridInteraction interaction(grid);
  interaction.pressRow(2, false);  // row 3 of the grid
  const auto range = interaction.pressRow(7, true);
  ASSERT_TRUE(range);
  EXPECT_EQ(range->first, 2u);
  EXPECT_EQ(range->last, 7u);
  interaction.toggleMark(7);  // the release in column 0
  EXPECT_EQ(marks(grid), "..vvvvv...");
  grid.row(5).cells[0] = "x";  // any other text counts as a mark
  interaction.toggleMark(5);
  EXPECT_EQ(grid.row(5).cells[0], "");
}

TEST(ChartRow, HighlightMovesAndCloseRestores) {
  StatsGrid grid = gridOf(std::vector<std::pair<std::string, std::string>>(10, {"x", "1"}));
  StatsGridInteraction interaction(grid);
  const StatsGrid plain = grid;
  EXPECT_FALSE(interaction.openChart(4));
  EXPECT_EQ(grid.row(4).styles[1].background, StatsGridInteraction::kChartHighlight);
  EXPECT_EQ(grid.row(4).styles[7].background, StatsGridInteraction::kChartHighlight);
  EXPECT_EQ(grid.row(4).styles[2].background, StatsGridInteraction::kChartLabelHighlight);
  // Open for row 5 (index 4), close, open for row 7 (index 6).
  interaction.closeChart();
  EXPECT_EQ(grid.row(4).styles, plain.row(4).styles);
  EXPECT_EQ(interaction.chartRow(), 4u);  // still remembered
  EXPECT_EQ(interaction.openChart(6), 4u);
  EXPECT_EQ(grid.row(4).styles, plain.row(4).styles);
  EXPECT_EQ(grid.row(6).styles[1].background, StatsGridInteraction::kChartHighlight);
  // A rebuilt grid with fewer rows: the old chart row is simply forgotten.
  grid.setRows({StatsRowCells{}, StatsRowCells{}});
  EXPECT_FALSE(interaction.openChart(1));
  EXPECT_EQ(interaction.chartRow(), 1u);
}

}  // namespace
}  // namespace tolvane
