#pragma once

#include <string>
#include <vector>

#include "grid/stats_grid.h"

namespace tolvane {

// The item names of the marked grid rows, each once, top to bottom: a
// backtest buys the pattern each item's statistics choose at every issue,
// so two marked patterns of one item (an item view) are one item.
std::vector<std::string> markedItemNames(const StatsGrid& grid);

}  // namespace tolvane
