/*
 * Judging pattern rows against the latest draw is tested here. Small histories and grids are built
 * by the two helpers and passed to verifyRows, which returns the hit rows and an outcome and also
 * recolours the grid it was given. A draw before the last matters only to items that compare two
 * draws.
 */
#include "slips/verification.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

// Issues are numbered from 2026001 in the order given, so the last number is the latest draw. The
// padding yields three digits up to sequence 99.
DrawHistory drawsOf(const std::vector<std::string>& numbers) {
  DrawHistory history;
  int sequence = 1;
  for (const auto& number : numbers) {
    history.append(makeDrawRecord(
        "2026" + std::string(sequence < 10 ? "00" : "0") + std::to_string(sequence), number));
    ++sequence;
  }
  return history;
}

StatsGrid gridOf(const std::vector<std::pair<std::string, std::string>>& patterns) {
  std::vector<StatsRowCells> rows;
  for (const auto& [item, label] : patterns) rows.push_back(StatsRowCells{"", item, label});
  StatsGrid grid;
  grid.setRows(rows);
  return grid;
}

TEST(Verification, HitsMessageAndColours) {
  StatsGrid grid = gridOf(
      {{"●豹子", "777"}, {"●跨度", "2"}, {"◎顺子", "123"}, {"●奇偶分布", "奇偶奇"}, {"", ""}});
  // The tick is set beforehand to show that verifying changes the colour of a hit row but not its
  // cells.
  grid.row(1).cells[0] = "√";
  const VerificationOutcome result = verifyRows(grid, drawsOf({"555", "123"}), {});
  EXPECT_EQ(result.hitRows, (std::vector<size_t>{1, 2, 3}));
  EXPECT_EQ(result.outcome.cue, SoundCue::Found);
  // The blank fifth row counts among the 5 combinations but cannot hit. Draw 123 has span 3 - 1 =
  // 2, is the run 123 and reads odd, even, odd.
  EXPECT_EQ(result.outcome.message, "第2026002期开奖号码：123\r\n当前共有5个组合，命中3个！");
  EXPECT_EQ(grid.row(0).styles[0].background, 0xFFFFFFu);
  EXPECT_EQ(grid.row(1).styles[0].background, 0xFFFF00u);
  EXPECT_EQ(grid.row(1).cells[0], "√");
  // Twice: the same colours and count.
  EXPECT_EQ(verifyRows(grid, drawsOf({"555", "123"}), {}).hitRows, result.hitRows);
}

TEST(Verification, SpecialRules) {
  struct Case {
    std::string item;
    std::string label;
    std::vector<std::string> draws;
    bool hit;
  };
  // In the window item, * takes any digit: 153 hits 1-*-0123 because 3 is in the last set, while
  // 154 misses on its 4. Group items ignore order, so 980 hits 089 and 210 hits through 012.
  const std::vector<Case> cases = {
      {"●跨度", "2", {"131"}, true},
      {"●前比奇偶", "000", {"135", "111"}, true},  // against the draw before
      {"●前比奇偶", "000", {"222", "111"}, false},
      {"●前比奇偶", "000", {"111"}, false},    // no draw before
      {"◎奇偶分布", "奇奇奇", {"555"}, true},  // a triple hits group distributions
      {"◎除三分布", "222", {"555"}, true},
      {"◎对子", "55", {"555"}, false},
      {"◎横向6组",
       "001 002 003 004 005 006 007 008 009 011 012 013 014 015 016 017 018 019 "
       "022 023 024 025 026 027 028 029 033 034 035 036 037 038 044 055 066 ",
       {"210"},
       true},
      {"◎顺子", "089", {"980"}, true},
      {"●位码1*4", "1-*-0123", {"153"}, true},
      {"●位码1*4", "1-*-0123", {"154"}, false},
  };
  for (const auto& c : cases) {
    StatsGrid grid = gridOf({{c.item, c.label}});
    EXPECT_EQ(verifyRows(grid, drawsOf(c.draws), {}).hitRows.size(), c.hit ? 1u : 0u)
        << c.item << " " << c.label << " " << c.draws.back();
  }
}

TEST(Verification, EmptyHistoryIsRefused) {
  StatsGrid grid = gridOf({{"●跨度", "2"}});
  const VerificationOutcome result = verifyRows(grid, DrawHistory{}, {});
  EXPECT_TRUE(result.outcome.refused);
  EXPECT_FALSE(grid.row(0).styles[0].background == 0xFFFF00u);
}

}  // namespace
}  // namespace tolvane
