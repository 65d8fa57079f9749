/*
 * Turns heading clicks, row presses and chart openings into changes on the grid's rows, and
 * remembers a sort direction, an anchor and a chart row between calls. The remembered rows are
 * plain indexes, so they are checked against the present row count before a row is touched. A sort
 * translates the chart row to its new place, while the anchor keeps its number.
 */
#include "grid/stats_grid_interaction.h"

#include <algorithm>

#include "grid/stats_grid_selection.h"

namespace tolvane {

std::vector<size_t> StatsGridInteraction::sortByHeading(size_t column) {
  const SortOrder order = nextAscending_ ? SortOrder::Ascending : SortOrder::Descending;
  nextAscending_ = !nextAscending_;
  std::vector<size_t> from = sortStatsRows(grid_, sortKeyColumn(column), order);
  // The remembered chart row is the row that is highlighted, wherever the
  // sort put it; a row that no longer exists stays as it is.
  if (chartRow_ && exists(*chartRow_)) {
    // from[i] is the old index of the row now at i, so the place where the old chart index is
    // found is the new one: with from = {2, 0, 1}, chart row 2 becomes 0.
    const auto found = std::find(from.begin(), from.end(), *chartRow_);
    if (found != from.end()) chartRow_ = static_cast<size_t>(found - from.begin());
  }
  return from;
}

std::optional<StatsGridInteraction::MarkedRange> StatsGridInteraction::pressRow(size_t row,
                                                                                bool rangeKeyHeld) {
  if (!rangeKeyHeld) {
    anchor_ = row;
    return std::nullopt;
  }
  const size_t first = anchor_.value_or(0);
  // With first <= row, checking that row exists covers the whole range.
  if (first > row || !exists(row)) return std::nullopt;
  for (size_t index = first; index <= row; ++index) {
    grid_.row(index).cells[kStatsMarkColumn] = std::string(kSelectedMark);
  }
  return MarkedRange{first, row};
}

void StatsGridInteraction::toggleMark(size_t row) {
  if (!exists(row)) return;
  std::string& mark = grid_.row(row).cells[kStatsMarkColumn];
  mark = mark.empty() ? std::string(kSelectedMark) : std::string();
}

// The row must exist. Foregrounds and bold flags are left alone.
void StatsGridInteraction::restoreChartColours(size_t row) {
  StatsGridRow& cells = grid_.row(row);
  for (const size_t column : {kStatsLegendColumn, kStatsItemColumn, kStatsLabelColumn}) {
    cells.styles[column].background = StatsGrid::standardStyle(column).background;
  }
}

std::optional<size_t> StatsGridInteraction::openChart(size_t row) {
  std::optional<size_t> restored;
  // The old highlight comes off before the new one goes on, so opening the same row again leaves
  // it highlighted.
  if (chartRow_ && exists(*chartRow_)) {
    restoreChartColours(*chartRow_);
    restored = chartRow_;
  }
  if (!exists(row)) return restored;
  chartRow_ = row;
  StatsGridRow& cells = grid_.row(row);
  cells.styles[kStatsLegendColumn].background = kChartHighlight;
  cells.styles[kStatsItemColumn].background = kChartHighlight;
  cells.styles[kStatsLabelColumn].background = kChartLabelHighlight;
  return restored;
}

void StatsGridInteraction::closeChart() {
  if (chartRow_ && exists(*chartRow_)) restoreChartColours(*chartRow_);
}

}  // namespace tolvane
