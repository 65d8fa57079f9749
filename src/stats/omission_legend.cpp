#include "stats/omission_legend.h"

#include <charconv>

namespace tolvane {

void appendDecimal(std::string& text, std::int64_t value) {
  if (value >= 0 && value < 10) {
    text += static_cast<char>('0' + value);
    return;
  }
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  text.append(buffer, end);
}

std::string decimalText(std::int64_t value) {
  std::string text;
  appendDecimal(text, value);
  return text;
}

std::string omissionLegend(std::span<const std::int32_t> hitPositions, int drawCount) {
  static constexpr std::string_view kStar = "★";
  std::string legend;
  legend.reserve(hitPositions.size() * 5 + 8);
  std::int32_t previous = -1;
  for (const std::int32_t position : hitPositions) {
    const std::int32_t gap = position - previous - 1;
    if (gap > 0) appendDecimal(legend, gap);
    legend += kStar;
    previous = position;
  }
  const std::int32_t last = drawCount - previous - 1;
  if (last > 0) appendDecimal(legend, last);
  return legend;
}

}  // namespace tolvane
