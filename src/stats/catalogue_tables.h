#pragma once

// What the catalogue's pieces share: the tables over the straight numbers
// 000-999 that the membership rules read, the digit sets the families walk,
// and the builder that turns a rule into a pattern's members.

#include <array>
#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "history/draw.h"
#include "stats/catalogue.h"

namespace tolvane::catalogue_detail {

// What the membership rules read of a straight number: the digits in drawn
// order, sorted, the draw kind and the set of digits present.
struct NumberInfo {
  int number = 0;
  std::array<int, 3> d{};
  std::array<int, 3> s{};
  GroupType kind = GroupType::Triple;
  unsigned mask = 0;
  std::string text;
  std::string group;
};

const std::array<NumberInfo, 1000>& numberInfos();

// The straight numbers of one group number: 1, 3 or 6 orderings of its
// digits, the first the sorted one.
struct GroupClass {
  std::array<size_t, 6> numbers{};
  size_t count = 0;
};

const std::vector<GroupClass>& groupClasses();

// The group number of every straight number.
const std::array<std::int16_t, 1000>& groupNumbers();

// Straight numbers by the digit at one position: [position][digit].
const std::array<std::array<std::bitset<1000>, 10>, 3>& numbersByDigit();

// Straight numbers by the digits they use, for the compound and banker
// families, whose rules read nothing else: within[m] holds the numbers all
// of whose digits lie in the digit mask m, containing[d] those with the digit
// d somewhere, pairs and distinct the numbers of those draw kinds.
struct DigitSetTables {
  std::array<std::bitset<1000>, 1024> within;
  std::array<std::bitset<1000>, 10> containing;
  std::bitset<1000> pairs;
  std::bitset<1000> distinct;
};

const DigitSetTables& digitSetTables();

constexpr std::string_view classZeroDigits(DigitClass digitClass) {
  switch (digitClass) {
    case DigitClass::OddEven:
      return "02468";
    case DigitClass::BigSmall:
      return "01234";
    case DigitClass::PrimeComposite:
      return "04689";
  }
  return {};
}

std::array<std::string_view, 2> classWords(DigitClass digitClass);
std::string_view className(DigitClass digitClass);

// Class 0 digits as bits: the change series of a run ask for the classes of
// some ten thousand draws.
constexpr unsigned classZeroMask(DigitClass digitClass) {
  unsigned mask = 0;
  for (const char digit : classZeroDigits(digitClass)) mask |= 1u << (digit - '0');
  return mask;
}

constexpr std::array<unsigned, 3> kClassZeroMasks = {classZeroMask(DigitClass::OddEven),
                                                     classZeroMask(DigitClass::BigSmall),
                                                     classZeroMask(DigitClass::PrimeComposite)};

constexpr int classOf(DigitClass digitClass, int digit) {
  return (kClassZeroMasks[static_cast<size_t>(digitClass)] >> digit & 1u) != 0 ? 0 : 1;
}

// The three class words of a class pattern code, first position first.
std::string classLabel(DigitClass digitClass, int code);

// The digit sets of a size as the compound table lists them.
std::vector<std::string> digitSets(int size);
unsigned maskOf(std::string_view digits);
int choose(int n, int k);
// The counts of a "|"-terminated table text.
std::vector<int> tableCounts(const std::string& text);

// Collects patterns whose members follow from a rule over the straight number.
class PatternBuilder {
 public:
  std::vector<Pattern> patterns;

  template <typename Rule>
  void add(std::string label, std::int64_t weight, std::int64_t required, Rule&& rule) {
    Pattern& pattern = start(std::move(label), weight, required);
    const auto& infos = numberInfos();
    for (size_t n = 0; n < infos.size(); ++n)
      if (rule(infos[n])) pattern.straights[n] = true;
  }

  // For a rule that reads the digits only as a set (sorted digits, draw
  // kind, digit mask, group number), never their positions: it is judged once
  // per group number and holds for every order of its digits. The families
  // with thousands of patterns are all of this sort, and 220 group numbers
  // are far fewer than 1000 straight numbers.
  template <typename Rule>
  void addByGroup(std::string label, std::int64_t weight, std::int64_t required, Rule&& rule) {
    Pattern& pattern = start(std::move(label), weight, required);
    const auto& infos = numberInfos();
    for (const GroupClass& group : groupClasses()) {
      const bool holds = rule(infos[group.numbers[0]]);
#ifndef NDEBUG
      // A rule that does look at positions would be judged wrongly here.
      for (size_t k = 1; k < group.count; ++k)
        if (rule(infos[group.numbers[k]]) != holds) std::abort();
#endif
      if (!holds) continue;
      for (size_t k = 0; k < group.count; ++k) pattern.straights[group.numbers[k]] = true;
    }
    pattern.anyDigitOrder = true;
  }

  Pattern& addMembers(std::string label, std::int64_t weight, std::int64_t required,
                      const std::bitset<1000>& members) {
    Pattern& pattern = start(std::move(label), weight, required);
    pattern.straights = members;
    return pattern;
  }

  void addChange(std::string label, std::int64_t weight, const ChangeRule& rule) {
    start(std::move(label), weight, weight).change = rule;
  }

 private:
  Pattern& start(std::string label, std::int64_t weight, std::int64_t required) {
    Pattern& pattern = patterns.emplace_back();
    pattern.label = std::move(label);
    pattern.weight = weight;
    pattern.required = required;
    return pattern;
  }
};

// The patterns of the families, by the kind of rule they follow: digits at
// positions (and the change from the previous draw), digit sets (compound,
// banker and group families), counts and sums over the positions.
void addDigitPatterns(const CombinationItem& item, PatternBuilder& out);
void addDigitSetPatterns(const CombinationItem& item, PatternBuilder& out);
void addCountPatterns(const CombinationItem& item, const RandomGroupings& groupings,
                      PatternBuilder& out);

}  // namespace tolvane::catalogue_detail
