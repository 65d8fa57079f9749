#pragma once

#include <array>
#include <vector>

#include "base/cell_style.h"
#include "stats/stats_row.h"

namespace tolvane {

// The statistics grid's columns that its reactions, the chart and the
// sorting name.
inline constexpr size_t kStatsMarkColumn = 0;      // "选": the selection mark
inline constexpr size_t kStatsItemColumn = 1;      // "组合形态"
inline constexpr size_t kStatsLabelColumn = 2;     // "组合项目"
inline constexpr size_t kStatsLegendColumn = 7;    // "出  现  图  例"
inline constexpr size_t kStatsOrderKeyColumn = 8;  // hidden: the run's order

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
