#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "stats/stats_row.h"

namespace tolvane {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

// How one cell is drawn. An unset colour means the grid's own default.
struct CellStyle {
  std::optional<Rgb> background;
  std::optional<Rgb> foreground;
  bool bold = false;  // bold cells use the "黑体" 10 pt font

  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

struct StatsGridRow {
  StatsRowCells cells;
  std::array<CellStyle, kStatsColumnCount> styles;
};

// The working state behind the statistics grid: the data rows (index 0 is
// the grid's data row 1) with their texts, colours and bold flags. The window
// only displays and edits it; every operation on the rows lives in the core.
class StatsGrid {
 public:
  // The look every row gets after a run or a restore: column 0 red bold,
  // column 2 yellow bold, a fixed background per column.
  static CellStyle standardStyle(size_t column);

  // Replaces all rows and gives them the standard look.
  void setRows(const std::vector<StatsRowCells>& rows);
  // The same, taking the texts over (a run's legends are megabytes).
  void setRows(std::vector<StatsRowCells>&& rows);

  size_t rowCount() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const StatsGridRow& row(size_t index) const { return rows_.at(index); }
  StatsGridRow& row(size_t index) { return rows_.at(index); }
  const std::vector<StatsGridRow>& rows() const { return rows_; }
  std::vector<StatsGridRow>& rows() { return rows_; }

  std::vector<StatsRowCells> cellTexts() const;

 private:
  std::vector<StatsGridRow> rows_;
};

}  // namespace tolvane
