/*
 * Collects the names in cell 1 of the grid rows whose cell 0 is filled, skipping empty names and
 * repeats.
 */
#include "backtest/marked_items.h"

#include <algorithm>

namespace tolvane {

std::vector<std::string> markedItemNames(const StatsGrid& grid) {
  std::vector<std::string> names;
  for (const auto& row : grid.rows()) {
    const std::string& name = row.cells[1];
    if (row.cells[0].empty() || name.empty()) continue;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

}  // namespace tolvane
