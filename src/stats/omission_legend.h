#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tolvane {

// The omission legend of a pattern over drawCount draws: the run of misses
// before the first hit, the runs between hits and the run after the last
// hit, each as its decimal length (the empty text for 0), joined by "★".

// From the 0-based positions of the hits in ascending order.
std::string omissionLegend(std::span<const std::int32_t> hitPositions, int drawCount);

// From a bitset of the draws (bit r of word r / 64 for draw r).
std::string omissionLegendOfBits(std::span<const std::uint64_t> hitBits, int drawCount);

// Appends the decimal text of a non-negative value.
void appendDecimal(std::string& text, std::int64_t value);

}  // namespace tolvane
