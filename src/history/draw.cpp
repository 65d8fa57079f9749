/*
 * Derives what a three-digit number's characters determine: their ascending order and how many of
 * them are equal. makeDrawRecord stores the sorted form beside the number.
 */
#include "history/draw.h"

#include <utility>

namespace tolvane {

std::string groupFormOf(std::string_view straight) {
  std::string digits(straight.substr(0, 3));
  if (digits.size() < 3) return digits;
  if (digits[1] < digits[0]) std::swap(digits[0], digits[1]);
  // 521 becomes 251 by the first swap, then 215, then 125.
  if (digits[2] < digits[1]) {
    std::swap(digits[1], digits[2]);
    if (digits[1] < digits[0]) std::swap(digits[0], digits[1]);
  }
  return digits;
}

GroupType groupTypeOf(std::string_view number) {
  // Anything shorter than three characters counts as Distinct.
  if (number.size() < 3) return GroupType::Distinct;
  const bool ab = number[0] == number[1];
  const bool bc = number[1] == number[2];
  const bool ac = number[0] == number[2];
  if (ab && bc) return GroupType::Triple;
  if (ab || bc || ac) return GroupType::Pair;
  return GroupType::Distinct;
}

DrawRecord makeDrawRecord(std::string issue, std::string straight) {
  // Worked out first, because straight is moved away in the next statement.
  std::string group = groupFormOf(straight);
  return DrawRecord{std::move(issue), std::move(straight), std::move(group)};
}

}  // namespace tolvane
