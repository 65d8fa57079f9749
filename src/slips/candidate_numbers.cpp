/*
 * Builds the list of straight numbers once and filters the group lists out of it, so they keep its
 * ascending order. Each list is a local static, made on first use and handed out by reference for
 * the rest of the run.
 */
#include "slips/candidate_numbers.h"

#include "history/draw.h"

namespace tolvane {
namespace {

std::vector<std::string> groupNumbersWhere(bool (*keep)(GroupType)) {
  std::vector<std::string> numbers;
  for (const auto& number : allStraightNumbers()) {
    // Only a number that equals its own group form is kept, so a set of digits is listed once and
    // not once for each order.
    if (groupFormOf(number) == number && keep(groupTypeOf(number))) numbers.push_back(number);
  }
  return numbers;
}

}  // namespace

const std::vector<std::string>& allStraightNumbers() {
  static const std::vector<std::string> numbers = [] {
    std::vector<std::string> all;
    all.reserve(1000);
    for (int value = 0; value < 1000; ++value) {
      // Leading zeros are kept: 47 gives the digits 0, 4 and 7, so "047".
      all.push_back({static_cast<char>('0' + value / 100), static_cast<char>('0' + value / 10 % 10),
                     static_cast<char>('0' + value % 10)});
    }
    return all;
  }();
  return numbers;
}

const std::vector<std::string>& distinctGroupNumbers() {
  static const auto numbers =
      groupNumbersWhere([](GroupType type) { return type == GroupType::Distinct; });
  return numbers;
}

const std::vector<std::string>& pairGroupNumbers() {
  static const auto numbers =
      groupNumbersWhere([](GroupType type) { return type == GroupType::Pair; });
  return numbers;
}

const std::vector<std::string>& nonTripleGroupNumbers() {
  static const auto numbers =
      groupNumbersWhere([](GroupType type) { return type != GroupType::Triple; });
  return numbers;
}

}  // namespace tolvane
