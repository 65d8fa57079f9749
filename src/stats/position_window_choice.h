#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "stats/statistics_engine.h"

// How the statistics run chooses the window position of every "●位码" item.
// Not part of the public interface: only the run includes it.
namespace tolvane::detail {

// The place of the n-th highest set bit (n from 1 to the bits set), found
// by halves.
inline int nthHighestBit(std::uint64_t bits, int n) {
  int base = 0;
  for (int width = 32; width >= 1; width /= 2) {
    const std::uint64_t upper = bits >> width;
    const int above = std::popcount(upper);
    if (n <= above) {
      bits = upper;
      base += width;
    } else {
      n -= above;
      bits &= (std::uint64_t{1} << width) - 1;
    }
  }
  return base;
}

// ●位码 items: 1000 window positions each, so they work on bitsets of the
// draws per position window instead of a pattern list.
class PositionWindows {
 public:
  PositionWindows(DrawIndex& index, int omissionCount);
  ~PositionWindows();
  PositionWindows(const PositionWindows&) = delete;
  PositionWindows& operator=(const PositionWindows&) = delete;

  struct Result {
    std::array<int, 3> starts{};  // 1..10
    std::int64_t omissionSum = 0;
    std::vector<std::uint64_t> hits;
  };

  // The best window position of an item of these widths (K, L, M), with
  // its omission sum and the draws it hit.
  Result choose(const std::array<int, 3>& widths);

 private:
  class Chooser;
  std::unique_ptr<Chooser> chooser_;
};

}  // namespace tolvane::detail
