/*
 * Snapshots must survive a write and a read, and incomplete files must fall back in a defined way.
 * The tests feed readSnapshotFile either a file from writeSnapshotFile or raw bytes with CRLF line
 * ends: two panel lines, a line of slip names split at |, then one line per row. A last test
 * checks the styles StatsGrid gives its cells.
 */
#include "slips/snapshot_file.h"

#include <gtest/gtest.h>

#include "grid/stats_grid.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

using testing::TempFolder;
using testing::writeBytes;

TEST(SnapshotFile, RoundTripsPanelsSlipsAndRows) {
  TempFolder folder;
  Snapshot snapshot;
  snapshot.panel2 = "★统计截止期号：2026298";
  snapshot.panel3 = "▲当前显示项目：★全部形态 共2条";
  snapshot.slipNames = {"2026299●豹子-000", "2026299◎顺子-012"};
  snapshot.rows = {StatsRowCells{"", "●豹子", "000", "10", "1", "0", "10", "10", "00002"},
                   StatsRowCells{"√", "◎顺子", "012", "60", "1", "2", "3", "2★3★3", "00001"}};
  ASSERT_TRUE(writeSnapshotFile(folder / "data", snapshot));
  EXPECT_EQ(readSnapshotFile(folder / "data"), snapshot);
}

TEST(SnapshotFile, ShortOrMissingFileGivesTheEmptyView) {
  TempFolder folder;
  EXPECT_EQ(readSnapshotFile(folder / "missing"), emptySnapshot());
  // Two lines are one too few: the slip line is missing, so even the panel texts a and b are
  // dropped.
  writeBytes(folder / "short", "a\r\nb\r\n");
  const Snapshot fromShort = readSnapshotFile(folder / "short");
  EXPECT_EQ(fromShort, emptySnapshot());
  EXPECT_EQ(fromShort.panel2, "★统计截止期号：没有数据");
  EXPECT_EQ(fromShort.panel3, "▲当前显示项目：没有形态 共0条");
  ASSERT_EQ(fromShort.rows.size(), 1u);
  // The empty view still has one row of blank cells, unlike the three-line file below, which gives
  // no rows.
  EXPECT_EQ(fromShort.rows[0], StatsRowCells{});
}

TEST(SnapshotFile, ThreeLinesRestorePanelsAndSlipsWithoutRows) {
  TempFolder folder;
  writeBytes(folder / "data", "p2\r\np3\r\na|b\r\n");
  const Snapshot snapshot = readSnapshotFile(folder / "data");
  EXPECT_EQ(snapshot.panel2, "p2");
  EXPECT_EQ(snapshot.slipNames, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(snapshot.rows.empty());
}

TEST(SnapshotFile, EmptySlipLineAndShortRows) {
  TempFolder folder;
  // The blank third line means no slips, not one slip with an empty name. The row starts with |,
  // so cell 0 is empty and x lands in cell 1.
  writeBytes(folder / "data", "p2\r\np3\r\n\r\n|x|y\r\n");
  const Snapshot snapshot = readSnapshotFile(folder / "data");
  EXPECT_TRUE(snapshot.slipNames.empty());
  ASSERT_EQ(snapshot.rows.size(), 1u);
  EXPECT_EQ(snapshot.rows[0][1], "x");
  EXPECT_EQ(snapshot.rows[0][2], "y");
  EXPECT_EQ(snapshot.rows[0][8], "");
}

TEST(StatsGrid, StandardLook) {
  StatsGrid grid;
  grid.setRows({StatsRowCells{"", "●豹子", "000"}});
  const auto& styles = grid.row(0).styles;
  EXPECT_EQ(styles[0], (CellStyle{0xFFFFFF, 0xFF0000, true}));
  // Styles go by column, and the last column keeps no background.
  EXPECT_EQ(styles[2], (CellStyle{0xFC6849, 0xFFFF00, true}));
  EXPECT_EQ(styles[7].background, 0xFAD7B4u);
  EXPECT_FALSE(styles[8].background.has_value());
}

}  // namespace
}  // namespace tolvane
