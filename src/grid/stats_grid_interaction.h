#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "grid/stats_grid.h"
#include "grid/stats_grid_sort.h"

namespace tolvane {

// The statistics grid's reactions to the mouse, over the core rows, with the
// state they keep between events: the one sort direction of the whole grid,
// the mark anchor and the chart row. Rows are data-row indexes (0 is the
// first data row). The state lives as long as the window; a new run or item
// view replaces the rows under it without resetting it, so the anchor and the
// chart row may then name other rows, or rows that no longer exist.
class StatsGridInteraction {
 public:
  // The chart row's backgrounds while it is highlighted.
  static constexpr Rgb kChartHighlight = 0x00FF00;       // columns 1 and 7
  static constexpr Rgb kChartLabelHighlight = 0x0000FF;  // column 2

  explicit StatsGridInteraction(StatsGrid& grid) : grid_(grid) {}

  // A heading click (any column, any button): sorts every row by the
  // column's key, in the present direction, then reverses the direction.
  // The first click after start sorts descending. An empty grid sorts
  // nothing and still reverses. The chart row follows its row. Returns where
  // each row came from (see sortStatsRows).
  std::vector<size_t> sortByHeading(size_t column);
  bool nextSortAscending() const { return nextAscending_; }

  // A press over a data row. With Shift, Ctrl or Alt held, marks every row
  // from the anchor (the first row when none was set) down to `row`; nothing
  // when the anchor lies below it. Without a key, `row` becomes the anchor.
  // Returns the rows marked, first and last (none when nothing was marked).
  struct MarkedRange {
    size_t first = 0;
    size_t last = 0;
  };
  std::optional<MarkedRange> pressRow(size_t row, bool rangeKeyHeld);
  std::optional<size_t> markAnchor() const { return anchor_; }

  // Column 0's release: "√" becomes empty, any other text becomes "√".
  void toggleMark(size_t row);

  // Column 7's release: the previous chart row gets its normal backgrounds
  // back when it still exists, then `row` becomes the chart row and is
  // highlighted. Returns the previous row when its colours were restored.
  std::optional<size_t> openChart(size_t row);
  // The chart was closed: the chart row gets its normal backgrounds back
  // when it still exists; it stays remembered.
  void closeChart();
  std::optional<size_t> chartRow() const { return chartRow_; }

  StatsGrid& grid() { return grid_; }

 private:
  bool exists(size_t row) const { return row < grid_.rowCount(); }
  void restoreChartColours(size_t row);

  StatsGrid& grid_;
  bool nextAscending_ = false;
  std::optional<size_t> anchor_;
  std::optional<size_t> chartRow_;
};

}  // namespace tolvane
