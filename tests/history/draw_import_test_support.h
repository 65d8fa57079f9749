#pragma once

#include <string>
#include <vector>

#include "history/draw_import.h"

namespace tolvane::testing {

// A year section's worth of draws that are all the same digit.
inline std::string triplets(size_t count, char digit) { return std::string(3 * count, digit); }

// "issue number" of each planned draw, in the plan's order.
inline std::vector<std::string> issues(const std::vector<PackedDraw>& draws) {
  std::vector<std::string> out;
  for (const PackedDraw& draw : draws) {
    const DrawRecord record = draw.record();
    out.push_back(record.issue + " " + record.straight);
  }
  return out;
}

}  // namespace tolvane::testing
