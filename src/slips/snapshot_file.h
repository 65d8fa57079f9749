#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/write_result.h"
#include "stats/stats_row.h"

namespace tolvane {

// What carries the statistics view and the slip list from one run to the
// next: status panels 2 and 3, the slip names in list order and the cell
// texts of every statistics row. Check marks and colours are not kept.
struct Snapshot {
  std::string panel2;
  std::string panel3;
  std::vector<std::string> slipNames;
  std::vector<StatsRowCells> rows;

  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// The view shown when there is no usable snapshot: no data, one empty row.
Snapshot emptySnapshot();

// A missing, empty or short file (fewer than four lines) gives emptySnapshot.
// A row line with fewer than nine "|" parts leaves the remaining cells empty.
Snapshot readSnapshotFile(const std::filesystem::path& path);
// The same on the file's text (UTF-8).
Snapshot parseSnapshotText(std::string_view text);

WriteResult writeSnapshotFile(const std::filesystem::path& path, const Snapshot& snapshot);

}  // namespace tolvane
