#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tolvane {

// The omission legend of a pattern over drawCount draws, from the 0-based
// positions of its hits in ascending order: the run of misses before the
// first hit, the runs between hits and the run after the last hit, each as
// its decimal length (the empty text for 0), joined by "★".
std::string omissionLegend(std::span<const std::int32_t> hitPositions, int drawCount);

// Appends the decimal text of a non-negative value.
void appendDecimal(std::string& text, std::int64_t value);
std::string decimalText(std::int64_t value);

}  // namespace tolvane
