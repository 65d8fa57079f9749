/*
 * Works out what each cell of the history grid shows: text, colours and ball picture. The
 * constructor goes through the draws once and notes for each digit column the last row that hit
 * it; cell() needs this to show how many rows a digit has been absent. newRowCell() builds the
 * same columns for a draw handed to it, without looking at the history. Rows count from 1 and
 * columns from 0.
 */
#include "history/history_grid_cells.h"

#include "base/ascii_text.h"

namespace tolvane {

namespace {

// Columns 3-12, 13-22 and 23-32 stand for the digits 0-9 at the three positions, and 33-42 for a
// digit at any position. As 33 - 3 is a multiple of ten, (column - 3) % 10 gives the digit in all
// four blocks.
constexpr size_t kFirstDigitColumn = 3;
constexpr size_t kCombinedColumn = 33;

constexpr std::uint32_t kBlockTwoBackground = 0xE6FDE1;
constexpr std::uint32_t kCombinedBackground = 0xE6F0FF;
constexpr std::uint32_t kOmissionText = 0x808080;
constexpr std::uint32_t kOmissionDarkBackground = 0xC0C0C0;
constexpr std::uint32_t kOmissionLightBackground = 0xE0E0E0;
constexpr std::uint32_t kStripeIssueBackground = 0xC0FFC0;
constexpr std::uint32_t kStripeNumberBackground = 0xFFD1CE;
constexpr std::uint32_t kStraightText = 0xFF0000;
constexpr std::uint32_t kGroupText = 0x0000FF;

// Gives -1 for a missing position or a character that is no digit; it equals no column's digit, so
// such a draw simply hits nothing there.
int digitAt(const DrawRecord& draw, size_t position) {
  if (position >= draw.straight.size()) return -1;
  const char c = draw.straight[position];
  return isDigit(c) ? c - '0' : -1;
}

// Columns 13-22 and 33-42 are the darker blocks.
bool isShadedBlock(size_t column) {
  return (column >= 13 && column <= 22) || column >= kCombinedColumn;
}

}  // namespace

HistoryGridCells::HistoryGridCells(const DrawHistory& history) : history_(history) {
  for (size_t row = 1; row <= history_.count(); ++row) {
    const DrawRecord& draw = history_.row(row);
    for (size_t position = 0; position < 3; ++position) {
      const int digit = digitAt(draw, position);
      if (digit < 0) continue;
      // Rows are visited in ascending order, so the last write is the latest hit. A 7 at position
      // 1 marks column 3 + 10 + 7 = 20 and, below, combined column 40.
      lastHitRow_[kFirstDigitColumn + 10 * position + static_cast<size_t>(digit)] = row;
      lastHitRow_[kCombinedColumn + static_cast<size_t>(digit)] = row;
    }
  }
}

// The column must be 3 or more, because the subtraction is unsigned. The row must exist.
bool HistoryGridCells::hasDigit(size_t row, size_t column) const {
  const DrawRecord& draw = history_.row(row);
  if (column >= kCombinedColumn) {
    const int wanted = static_cast<int>(column - kCombinedColumn);
    for (size_t position = 0; position < 3; ++position) {
      if (digitAt(draw, position) == wanted) return true;
    }
    return false;
  }
  // Column 20 gives (20 - 3) / 10 = 1 for the position and 17 % 10 = 7 for the digit.
  const size_t position = (column - kFirstDigitColumn) / 10;
  return digitAt(draw, position) == static_cast<int>((column - kFirstDigitColumn) % 10);
}

HistoryCell HistoryGridCells::cell(size_t row, size_t column) const {
  HistoryCell cell;
  // This has to come before history_.row(): a place outside the grid gives a default cell.
  if (row < 1 || row > history_.count() || column >= kHistoryColumnCount) return cell;
  const DrawRecord& draw = history_.row(row);

  if (column < kFirstDigitColumn) {
    cell.kind = HistoryCellKind::Text;
    cell.text = column == 0 ? draw.issue : column == 1 ? draw.straight : draw.group;
    if (column == 1) cell.foreground = kStraightText;
    if (column == 2) cell.foreground = kGroupText;
    if (row % 2 == 0) {
      cell.background = column == 0 ? kStripeIssueBackground : kStripeNumberBackground;
    }
    return cell;
  }

  if (column >= 13 && column <= 22) cell.background = kBlockTwoBackground;
  if (column >= kCombinedColumn) cell.background = kCombinedBackground;

  if (hasDigit(row, column)) {
    cell.kind = HistoryCellKind::Digit;
    cell.text = std::string(1, static_cast<char>('0' + (column - kFirstDigitColumn) % 10));
    // Only the last kBallPictureRows rows get pictures; with 10 of them and 100 draws, rows 91 to
    // 100. Written as a sum because count() minus the constant could wrap around in a short
    // history.
    if (row + kBallPictureRows > history_.count()) {
      if (column >= kCombinedColumn) {
        cell.ballPicture = "ball2.jpg";
      } else if (column >= 13 && column <= 22) {
        cell.ballPicture = "ball1.jpg";
      } else {
        cell.ballPicture = "ball.jpg";
      }
    }
    return cell;
  }

  const size_t lastHit = lastHitRow_[column];
  // Absence is counted only below the last hit: with that in row 95, row 98 shows 3. Gaps between
  // earlier hits stay blank, as does the column of a digit that never came (0).
  if (lastHit != 0 && row > lastHit) {
    cell.kind = HistoryCellKind::Omission;
    cell.text = std::to_string(row - lastHit);
    cell.foreground = kOmissionText;
    // Replaces the block's background set above.
    cell.background = isShadedBlock(column) ? kOmissionDarkBackground : kOmissionLightBackground;
  }
  return cell;
}

HistoryCell HistoryGridCells::newRowCell(const DrawRecord& draw, size_t column, NewRowLook look) {
  constexpr std::uint32_t kNewRowBackground = 0xFFFF00;
  HistoryCell cell;
  if (column >= kHistoryColumnCount) return cell;
  if (column < kFirstDigitColumn) {
    cell.kind = HistoryCellKind::Text;
    cell.text = column == 0 ? draw.issue : column == 1 ? draw.straight : draw.group;
    cell.background = kNewRowBackground;
    if (look == NewRowLook::Update && column == 1) cell.foreground = kStraightText;
    if (look == NewRowLook::Update && column == 2) cell.foreground = kGroupText;
    return cell;
  }
  // In a manual entry only the three text columns are filled; the digit columns stay default
  // cells.
  if (look == NewRowLook::ManualEntry) return cell;
  cell.background = kNewRowBackground;
  const auto digit = static_cast<int>((column - kFirstDigitColumn) % 10);
  bool hit = false;
  if (column >= kCombinedColumn) {
    for (size_t position = 0; position < 3; ++position)
      hit = hit || digitAt(draw, position) == digit;
  } else {
    hit = digitAt(draw, (column - kFirstDigitColumn) / 10) == digit;
  }
  // A digit the draw lacks still keeps the new row's background, but no absence count.
  if (!hit) return cell;
  cell.kind = HistoryCellKind::Digit;
  cell.text = std::string(1, static_cast<char>('0' + digit));
  // Unlike in cell(), a hit here gets its picture without a test of the row.
  if (column >= kCombinedColumn) {
    cell.ballPicture = "ball2.jpg";
  } else if (column >= 13 && column <= 22) {
    cell.ballPicture = "ball1.jpg";
  } else {
    cell.ballPicture = "ball.jpg";
  }
  return cell;
}

std::string HistoryGridCells::headerText(size_t column) {
  switch (column) {
    case 0:
      return "期 号";
    case 1:
      return "直选";
    case 2:
      return "组选";
    default:
      // Column 33 begins again at "0", like the three blocks before it.
      if (column >= kHistoryColumnCount) return {};
      return std::string(1, static_cast<char>('0' + (column - kFirstDigitColumn) % 10));
  }
}

// Columns 0 to 42 add up to 900 + 2 * 550 + 40 * 300 = 14000 twips.
int HistoryGridCells::columnWidthTwips(size_t column) {
  switch (column) {
    case 0:
      return 900;
    case 1:
    case 2:
      return 550;
    default:
      return 300;
  }
}

}  // namespace tolvane
