#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "history/draw.h"

namespace tolvane {

// The draws oldest first. Rows are numbered 1..count as in the history grid:
// row count is the latest draw.
class DrawHistory {
 public:
  DrawHistory() = default;
  explicit DrawHistory(std::vector<DrawRecord> draws) : draws_(std::move(draws)) {}

  size_t count() const { return draws_.size(); }
  bool empty() const { return draws_.empty(); }

  // Row 1..count.
  const DrawRecord& row(size_t row) const { return draws_.at(row - 1); }
  const DrawRecord& latest() const { return draws_.back(); }
  const std::vector<DrawRecord>& draws() const { return draws_; }

  void append(DrawRecord draw) { draws_.push_back(std::move(draw)); }

  // The latest issue number plus one, as plain decimal text (2026113 after
  // 2026112; no roll-over into a new year). Empty for an empty history.
  std::string nextIssueNumber() const;

 private:
  std::vector<DrawRecord> draws_;
};

}  // namespace tolvane
