#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "grid/stats_grid.h"

namespace tolvane {

enum class SortOrder { Ascending, Descending };

// The number a whole cell reads as (blanks around it allowed), or none when
// the cell is not a number: "12", "-3.5", "1e3" are numbers; "", "0369-0369"
// and "5★6" are not.
std::optional<double> cellNumber(std::string_view cell);

// The column whose cells order the rows when a heading is clicked: the item
// name's heading sorts by the hidden run-order key, every other heading by
// its own column ("选" by its marks, so marked rows gather).
size_t sortKeyColumn(size_t clickedColumn);

// Sorts the grid's rows themselves by the cells of `keyColumn`: two numbers
// by value; otherwise numbers come before texts, and texts compare in the
// order of their bytes in code page 936 (so Chinese texts follow that code
// page's order, as the files store them). Rows with equal keys keep their
// order. Every row keeps its texts, colours and marks.
// Returns where each row came from: row i is now the row that was at
// result[i] before.
std::vector<size_t> sortStatsRows(StatsGrid& grid, size_t keyColumn, SortOrder order);

}  // namespace tolvane
