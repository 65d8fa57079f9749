/*
 * Tests the operations that change which grid rows are marked: select all, invert, quick selection
 * of the top rows, and removal of unmarked rows. Grids are built from a list of marks and compared
 * as strings of "v" and ".", so a whole selection is checked at once. Quick selection also works
 * with Settings over a temporary program folder, because an accepted rank becomes the next default
 * answer.
 */
#include "grid/stats_grid_selection.h"

#include <gtest/gtest.h>

#include "files/ini_store.h"
#include "files/program_folder.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

StatsGrid gridOf(const std::vector<std::string>& marks) {
  std::vector<StatsRowCells> rows;
  for (size_t i = 0; i < marks.size(); ++i) {
    // Cell 2 holds the row's original index, which identifies the survivors after rows are
    // removed.
    rows.push_back(StatsRowCells{marks[i], "●跨度", std::to_string(i), "1", "10"});
  }
  StatsGrid grid;
  grid.setRows(rows);
  return grid;
}

std::string marksOf(const StatsGrid& grid) {
  std::string marks;
  for (const auto& row : grid.rows()) marks += row.cells[0].empty() ? "." : "v";
  return marks;
}

TEST(GridSelection, SelectAllAndInvert) {
  StatsGrid grid = gridOf({"√", "", ""});
  invertRowSelection(grid);
  EXPECT_EQ(marksOf(grid), ".vv");
  selectAllRows(grid);
  EXPECT_EQ(marksOf(grid), "vvv");
  EXPECT_EQ(grid.row(0).cells[0], "√");
}

TEST(QuickSelect, AnswersAndStoredRank) {
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  ASSERT_TRUE(folder.createDataFolders());
  Settings settings = Settings::read(folder);
  EXPECT_EQ(quickSelectQuestion(settings).defaultAnswer, "18");
  EXPECT_EQ(quickSelectQuestion(settings).prompt, "你想快速选定当前排名多少的组合？");

  // One grid serves all the cases, so their order matters: the refused answers come first and must
  // leave the initial marks intact.
  StatsGrid grid = gridOf({"", "√", "", "", "√"});
  struct Case {
    std::optional<std::string> answer;
    bool changed;
    bool askAgain;
    std::string marks;
  };
  // With five rows, 6 and -1 ask again, while cancel, empty text, "abc" and 0 end quietly. " 2.6x"
  // marks three rows: the leading number counts and is rounded. It reports a change even though
  // the previous case left the same marks.
  const std::vector<Case> cases = {
      {std::nullopt, false, false, ".v..v"}, {"", false, false, ".v..v"},
      {"abc", false, false, ".v..v"},        {"0", false, false, ".v..v"},
      {"6", false, true, ".v..v"},           {"-1", false, true, ".v..v"},
      {"3", true, false, "vvv.."},           {" 2.6x", true, false, "vvv.."},
      {"5", true, false, "vvvvv"},
  };
  for (const auto& c : cases) {
    const QuickSelectOutcome outcome = applyQuickSelect(grid, c.answer, settings);
    EXPECT_EQ(outcome.changed, c.changed) << c.answer.value_or("(cancel)");
    EXPECT_EQ(outcome.askAgain, c.askAgain);
    EXPECT_EQ(marksOf(grid), c.marks) << c.answer.value_or("(cancel)");
  }
  EXPECT_EQ(applyQuickSelect(grid, "6", settings).outcome.message,
            "对不起，指定6错误，请重新输入！");
  applyQuickSelect(grid, "3", settings);
  // The rank must reach both the file and the Settings object already in use.
  EXPECT_EQ(readIniValue("s", "kx", folder.settingsFile()), "3");
  EXPECT_EQ(quickSelectQuestion(settings).defaultAnswer, "3");
}

TEST(ClearUnselected, RemovesUnmarkedRowsAndReportsTheCount) {
  StatsGrid grid = gridOf({"", "√", "", "√"});
  Outcome outcome = clearUnselectedRows(grid);
  ASSERT_EQ(grid.rowCount(), 2u);
  // Original rows 1 and 3 remain, in their old order.
  EXPECT_EQ(grid.row(0).cells[2], "1");
  EXPECT_EQ(grid.row(1).cells[2], "3");
  EXPECT_EQ(outcome.statusText, "▲当前显示项目：★全部形态 共2条");
  EXPECT_EQ(outcome.cue, SoundCue::Cleared);
}

TEST(ClearUnselected, NothingMarkedLeavesOneEmptyRow) {
  StatsGrid grid = gridOf({"", "", ""});
  const Outcome outcome = clearUnselectedRows(grid);
  // The grid keeps one blank row when nothing was marked, but the status text still counts 0.
  ASSERT_EQ(grid.rowCount(), 1u);
  EXPECT_EQ(grid.row(0).cells, StatsRowCells{});
  EXPECT_EQ(outcome.statusText, "▲当前显示项目：★全部形态 共0条");
  // The last marked row keeps its place when an unmarked one follows it.
  StatsGrid tail = gridOf({"√", ""});
  clearUnselectedRows(tail);
  EXPECT_EQ(tail.rowCount(), 1u);
  EXPECT_EQ(tail.row(0).cells[0], "√");
}

}  // namespace
}  // namespace tolvane
