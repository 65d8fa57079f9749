#pragma once

#include <array>
#include <string>

namespace tolvane {

// The nine text cells of one statistics-grid row: 0 "选" mark, 1 item name,
// 2 pattern label, 3 due index, 4 required count, 5 hit count, 6 current
// omission, 7 omission legend, 8 run-order key (hidden).
inline constexpr size_t kStatsColumnCount = 9;
using StatsRowCells = std::array<std::string, kStatsColumnCount>;

}  // namespace tolvane
