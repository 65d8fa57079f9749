#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "history/draw_history.h"

namespace tolvane {

// What the history grid shows in one cell, computed from the draws on demand
// so that a long history needs no per-cell storage. Columns: 0 issue, 1
// straight, 2 group, 3-12 / 13-22 / 23-32 the digit of position 1 / 2 / 3,
// 33-42 every digit of the number. Rows are 1..count, oldest first.
inline constexpr size_t kHistoryColumnCount = 43;

// Only the newest draws carry ball pictures; older rows keep plain digits.
inline constexpr size_t kBallPictureRows = 80;

enum class HistoryCellKind {
  Empty,
  Text,      // issue, straight or group number
  Digit,     // the draw's digit at this place
  Omission,  // draws since the digit last came at this place
};

struct HistoryCell {
  HistoryCellKind kind = HistoryCellKind::Empty;
  std::string text;
  std::optional<std::uint32_t> background;  // 0xRRGGBB; unset: the grid's own
  std::optional<std::uint32_t> foreground;
  // File name of the ball picture drawn behind a digit (empty: none).
  std::string_view ballPicture;
};

// How a row added while the program runs looks until the next start draws
// it like every other row.
enum class NewRowLook {
  // Found by an update or imported: yellow across all columns, the numbers
  // red and blue, the digits on their ball pictures.
  Update,
  // Typed in: the issue and the numbers on yellow, nothing else.
  ManualEntry,
};

class HistoryGridCells {
 public:
  // A cell of a row added while the program runs.
  static HistoryCell newRowCell(const DrawRecord& draw, size_t column, NewRowLook look);

  explicit HistoryGridCells(const DrawHistory& history);

  const DrawHistory& history() const { return history_; }
  size_t rowCount() const { return history_.count(); }

  HistoryCell cell(size_t row, size_t column) const;

  static std::string headerText(size_t column);
  static int columnWidthTwips(size_t column);

 private:
  bool hasDigit(size_t row, size_t column) const;

  const DrawHistory& history_;
  // Per column the latest row whose digit occupies it; 0 when never.
  std::array<size_t, kHistoryColumnCount> lastHitRow_{};
};

}  // namespace tolvane
