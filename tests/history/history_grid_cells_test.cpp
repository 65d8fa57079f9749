/*
 * Checks what the grid shows for a history, cell by cell: text, kind, colours and ball picture.
 * Columns 0 to 2 hold the issue, the draw and its sorted form. Four blocks of ten digit columns
 * follow, starting at 3, 13 and 23 for the three positions and at 33 for the positions combined,
 * so a digit's column is its block's start plus the digit. Each test builds a history first and
 * then the cells over it.
 */
#include "history/history_grid_cells.h"

#include <gtest/gtest.h>

#include "support/draw_generator.h"

namespace tolvane {
namespace {

// Numbers the draws 2026001, 2026002 and so on in the order given. The list must stay below 1000
// draws, since the zero padding is worked out as 3 minus the length of the number.
DrawHistory historyOf(std::initializer_list<const char*> straights) {
  DrawHistory history;
  int sequence = 1;
  for (const char* straight : straights) {
    std::string seq = std::to_string(sequence++);
    history.append(makeDrawRecord("2026" + std::string(3 - seq.size(), '0') + seq, straight));
  }
  return history;
}

std::vector<size_t> digitColumns(const HistoryGridCells& cells, size_t row) {
  std::vector<size_t> columns;
  // Starts at 3 to leave out the three text columns.
  for (size_t column = 3; column < kHistoryColumnCount; ++column) {
    if (cells.cell(row, column).kind == HistoryCellKind::Digit) columns.push_back(column);
  }
  return columns;
}

TEST(HistoryGridCells, DigitsLandInTheirPositionBlocksAndTheCombinedBlock) {
  const DrawHistory history = historyOf({"090", "777"});
  const HistoryGridCells cells(history);
  // 090 hits 3+0, 13+9 and 23+0, then 33+0 and 33+9 in the combined block. The repeated 0 marks
  // one combined column, so there are five hits and not six.
  EXPECT_EQ(digitColumns(cells, 1), (std::vector<size_t>{3, 22, 23, 33, 42}));
  EXPECT_EQ(digitColumns(cells, 2), (std::vector<size_t>{10, 20, 30, 40}));
  EXPECT_EQ(cells.cell(1, 22).text, "9");
  EXPECT_EQ(cells.cell(1, 2).text, "009");
  EXPECT_EQ(cells.cell(1, 0).text, "2026001");
}

TEST(HistoryGridCells, OmissionCountsRunAfterTheLastHitOnly) {
  // Digit 7 at position 1 (column 10) last came three draws before the latest.
  const DrawHistory history = historyOf({"123", "712", "456", "456", "456"});
  const HistoryGridCells cells(history);
  EXPECT_EQ(cells.cell(2, 10).kind, HistoryCellKind::Digit);
  // The hit is in row 2, so rows 3, 4 and 5 show 1, 2 and 3: the number of draws since the hit.
  for (size_t row = 3; row <= 5; ++row) {
    const HistoryCell cell = cells.cell(row, 10);
    EXPECT_EQ(cell.kind, HistoryCellKind::Omission);
    EXPECT_EQ(cell.text, std::to_string(row - 2));
    EXPECT_EQ(cell.foreground, 0x808080u);
    EXPECT_EQ(cell.background, 0xE0E0E0u);
  }
  // Rows before the last hit stay empty; a digit that never came shows nothing.
  EXPECT_EQ(cells.cell(1, 10).kind, HistoryCellKind::Empty);
  // Column 12 stands for a 9 in the first position, which none of the five draws has.
  EXPECT_EQ(cells.cell(5, 3 + 9).kind, HistoryCellKind::Empty);
  // The latest draw's own columns carry no omission.
  EXPECT_EQ(cells.cell(5, 7).kind, HistoryCellKind::Digit);
  // Shaded blocks use the darker omission background.
  EXPECT_EQ(cells.cell(5, 13 + 1).background, 0xC0C0C0u);
  // The 7 of row 2 counts in the combined block as well, so column 40 carries an omission in row
  // 5.
  EXPECT_EQ(cells.cell(5, 33 + 7).background, 0xC0C0C0u);
}

TEST(HistoryGridCells, BallPicturesOnlyOnTheNewestEightyRows) {
  const DrawHistory history = testing::generateHistory(7, 120);
  const HistoryGridCells cells(history);
  // Of 120 rows the newest eighty are 41 to 120. Row 40 is the last without pictures and row 41
  // the first with them.
  for (size_t row : {1u, 40u}) {
    for (size_t column : digitColumns(cells, row)) {
      EXPECT_TRUE(cells.cell(row, column).ballPicture.empty()) << row << ' ' << column;
    }
  }
  for (size_t row : {41u, 120u}) {
    for (size_t column : digitColumns(cells, row)) {
      // The picture depends on the block alone: one for the combined block, one for the second
      // position, and one shared by the first and third.
      const std::string_view expected = column >= 33                     ? "ball2.jpg"
                                        : (column >= 13 && column <= 22) ? "ball1.jpg"
                                                                         : "ball.jpg";
      EXPECT_EQ(cells.cell(row, column).ballPicture, expected) << row << ' ' << column;
    }
  }
}

TEST(HistoryGridCells, StripesAndBlockBackgrounds) {
  const DrawHistory history = historyOf({"123", "456"});
  const HistoryGridCells cells(history);
  EXPECT_FALSE(cells.cell(1, 0).background.has_value());
  EXPECT_EQ(cells.cell(1, 1).foreground, 0xFF0000u);
  EXPECT_EQ(cells.cell(1, 2).foreground, 0x0000FFu);
  EXPECT_EQ(cells.cell(2, 0).background, 0xC0FFC0u);
  EXPECT_EQ(cells.cell(2, 1).background, 0xFFD1CEu);
  EXPECT_EQ(cells.cell(2, 2).background, 0xFFD1CEu);
  // These three cells are hits of 123 in row 1: the 1 in the first block, the 2 in the second and
  // the 3 in the combined one. The first block adds no background of its own.
  EXPECT_EQ(cells.cell(1, 3 + 1).background, std::nullopt);
  EXPECT_EQ(cells.cell(1, 13 + 2).background, 0xE6FDE1u);
  EXPECT_EQ(cells.cell(1, 33 + 3).background, 0xE6F0FFu);
}

TEST(HistoryGridCells, HeadersAndWidths) {
  EXPECT_EQ(HistoryGridCells::headerText(0), "期 号");
  EXPECT_EQ(HistoryGridCells::headerText(3), "0");
  EXPECT_EQ(HistoryGridCells::headerText(42), "9");
  // Only the sum of the three text columns is fixed, so width may move between them as long as the
  // total stays 2000.
  EXPECT_EQ(HistoryGridCells::columnWidthTwips(0) + HistoryGridCells::columnWidthTwips(1) +
                HistoryGridCells::columnWidthTwips(2),
            2000);
  EXPECT_EQ(HistoryGridCells::columnWidthTwips(20), 300);
}

}  // namespace
}  // namespace tolvane
