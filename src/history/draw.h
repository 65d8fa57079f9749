#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// Kinds of a three-digit number by its digits.
enum class GroupType {
  Triple,    // 豹子: all three digits equal
  Pair,      // 组三: exactly two digits equal
  Distinct,  // 组六: all three digits differ
};

// The group number: the straight number's three characters in ascending
// order (521 gives 125, 090 gives 009), by the three-step sorting network.
std::string groupFormOf(std::string_view straight);

GroupType groupTypeOf(std::string_view number);

// One draw: issue number (year + three-digit sequence, e.g. "2026001"),
// straight number in drawn order and its group number.
struct DrawRecord {
  std::string issue;
  std::string straight;
  std::string group;

  friend bool operator==(const DrawRecord&, const DrawRecord&) = default;
};

// Builds a record with the group number filled in.
DrawRecord makeDrawRecord(std::string issue, std::string straight);

}  // namespace tolvane
