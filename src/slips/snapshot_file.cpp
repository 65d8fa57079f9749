/*
 * Turns a snapshot into text lines and back: two panel texts, the slip names joined by "|", then
 * one line per statistics row with its cells joined the same way. Nothing is escaped, so a name or
 * cell must not contain "|" or a line break. Reader and writer must keep the same line order.
 */
#include "slips/snapshot_file.h"

#include "files/text_file.h"

namespace tolvane {
namespace {

std::string joinBar(const auto& parts) {
  std::string text;
  bool first = true;
  for (const auto& part : parts) {
    if (!first) text += '|';
    text += part;
    first = false;
  }
  return text;
}

}  // namespace

Snapshot emptySnapshot() {
  Snapshot snapshot;
  snapshot.panel2 = "★统计截止期号：没有数据";
  snapshot.panel3 = "▲当前显示项目：没有形态 共0条";
  snapshot.rows.push_back(StatsRowCells{});
  return snapshot;
}

Snapshot readSnapshotFile(const std::filesystem::path& path) {
  return parseSnapshotText(readWholeFile(path));
}

Snapshot parseSnapshotText(std::string_view text) {
  const std::vector<std::string> pieces = splitCrLf(text);
  // Three lines and the empty piece after the last CR LF make four, the least a complete snapshot
  // has, even without rows.
  if (pieces.size() < 4) return emptySnapshot();
  Snapshot snapshot;
  snapshot.panel2 = pieces[0];
  snapshot.panel3 = pieces[1];
  // Without this test a snapshot saved with no slips could come back with one empty name.
  if (!pieces[2].empty()) snapshot.slipNames = splitText(pieces[2], '|');
  // The last piece is the empty one after the final CR LF and is no row.
  for (size_t i = 3; i + 1 < pieces.size(); ++i) {
    StatsRowCells cells;
    const std::vector<std::string> parts = splitText(pieces[i], '|');
    // Surplus parts are ignored and absent ones leave their cells at the default.
    for (size_t column = 0; column < cells.size() && column < parts.size(); ++column) {
      cells[column] = parts[column];
    }
    snapshot.rows.push_back(std::move(cells));
  }
  return snapshot;
}

WriteResult writeSnapshotFile(const std::filesystem::path& path, const Snapshot& snapshot) {
  std::vector<std::string> lines = {snapshot.panel2, snapshot.panel3, joinBar(snapshot.slipNames)};
  for (const auto& row : snapshot.rows) lines.push_back(joinBar(row));
  return writeTextFileAtomically(path, joinLinesCrLf(lines));
}

}  // namespace tolvane
