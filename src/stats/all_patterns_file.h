#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "files/write_result.h"
#include "stats/stats_row.h"

namespace tolvane {

// The all-patterns file text: the nine cells of every row joined by "|",
// each line ended by CR LF.
std::string allPatternsFileText(const std::vector<StatsRowCells>& rows);
// Replaces the all-patterns file with that text in GBK, encoded and written
// part by part.
WriteResult writeAllPatternsFile(const std::filesystem::path& file,
                                 const std::vector<StatsRowCells>& rows);

}  // namespace tolvane
