/*
 * Builds the lookup tables behind the membership rules, each on first use in a function-local
 * static that is only read afterwards. numberInfos comes first: its sorted digits give the group
 * classes, which in turn give the group number tables, and its masks and kinds give the digit set
 * bitsets. The other functions name digit classes, do small sums on digits and cut reference table
 * texts into digit sets and counts.
 */
#include "stats/catalogue_tables.h"

#include <algorithm>
#include <memory>

#include "base/ascii_text.h"
#include "files/number_text.h"
#include "stats/reference_tables.h"

namespace tolvane {
namespace catalogue_detail {

const std::array<NumberInfo, 1000>& numberInfos() {
  static const std::array<NumberInfo, 1000> infos = [] {
    std::array<NumberInfo, 1000> all;
    for (int n = 0; n < 1000; ++n) {
      NumberInfo& info = all[static_cast<size_t>(n)];
      info.number = n;
      // Leading zeros count as digits, so 7 becomes 0, 0, 7 with text 007 and mask 129.
      info.d = {n / 100, n / 10 % 10, n % 10};
      info.s = info.d;
      std::sort(info.s.begin(), info.s.end());
      for (const int digit : info.d) info.mask |= 1u << digit;
      for (const int digit : info.d) info.text += static_cast<char>('0' + digit);
      info.group = groupFormOf(info.text);
      info.kind = groupTypeOf(info.text);
    }
    return all;
  }();
  return infos;
}

// Groups are numbered as their sorted form is met. That form is the smallest ordering, so counting
// upward reaches it before the others: 001 opens group 1, and 010 and 100 join it later.
const std::vector<GroupClass>& groupClasses() {
  static const std::vector<GroupClass> classes = [] {
    std::vector<GroupClass> all;
    std::array<int, 1000> classOfNumber{};
    classOfNumber.fill(-1);
    const auto& infos = numberInfos();
    for (size_t n = 0; n < infos.size(); ++n) {
      const auto& s = infos[n].s;
      const auto sorted = static_cast<size_t>(s[0] * 100 + s[1] * 10 + s[2]);
      if (classOfNumber[sorted] < 0) {
        classOfNumber[sorted] = static_cast<int>(all.size());
        all.emplace_back().numbers[0] = sorted;
        all.back().count = 1;
      }
      GroupClass& group = all[static_cast<size_t>(classOfNumber[sorted])];
      if (n != sorted) group.numbers[group.count++] = n;
    }
    return all;
  }();
  return classes;
}

const std::array<std::int16_t, 1000>& groupNumbers() {
  static const auto table = [] {
    std::array<std::int16_t, 1000> groups{};
    const auto& classes = groupClasses();
    for (size_t g = 0; g < classes.size(); ++g)
      for (size_t k = 0; k < classes[g].count; ++k)
        groups[classes[g].numbers[k]] = static_cast<std::int16_t>(g);
    return groups;
  }();
  return table;
}

const std::array<std::array<std::bitset<1000>, 10>, 3>& numbersByDigit() {
  static const auto table = [] {
    std::array<std::array<std::bitset<1000>, 10>, 3> byDigit{};
    for (size_t n = 0; n < 1000; ++n) {
      byDigit[0][n / 100][n] = true;
      byDigit[1][n / 10 % 10][n] = true;
      byDigit[2][n % 10][n] = true;
    }
    return byDigit;
  }();
  return table;
}

const DigitSetTables& digitSetTables() {
  // The tables hold over a thousand bitsets of 1000 bits, about 128 KB, so they are built on the
  // heap and not on the stack.
  static const std::unique_ptr<const DigitSetTables> tables = [] {
    auto built = std::make_unique<DigitSetTables>();
    const auto& infos = numberInfos();
    for (size_t n = 0; n < infos.size(); ++n) {
      const NumberInfo& x = infos[n];
      for (unsigned d = 0; d < 10; ++d)
        if (x.mask >> d & 1u) built->containing[d][n] = true;
      built->pairs[n] = x.kind == GroupType::Pair;
      built->distinct[n] = x.kind == GroupType::Distinct;
    }
    for (unsigned m = 0; m < 1024; ++m) {
      std::bitset<1000> outside;
      for (unsigned d = 0; d < 10; ++d)
        if (!(m >> d & 1u)) outside |= built->containing[d];
      // What remains once every number with a digit outside the mask is removed, so containing
      // must be complete first. Mask 6, the digits 1 and 2, leaves 8 numbers; mask 0 leaves none
      // and mask 1023 all.
      built->within[m] = ~outside;
    }
    return std::unique_ptr<const DigitSetTables>(std::move(built));
  }();
  return *tables;
}

// Index 0 must be the word for the digits in classZeroDigits, since classLabel picks words by
// class bit.
std::array<std::string_view, 2> classWords(DigitClass digitClass) {
  switch (digitClass) {
    case DigitClass::OddEven:
      return {"偶", "奇"};
    case DigitClass::BigSmall:
      return {"小", "大"};
    case DigitClass::PrimeComposite:
      return {"合", "质"};
  }
  return {};
}

std::string_view className(DigitClass digitClass) {
  switch (digitClass) {
    case DigitClass::OddEven:
      return "奇偶";
    case DigitClass::BigSmall:
      return "大小";
    case DigitClass::PrimeComposite:
      return "质合";
  }
  return {};
}

std::string classLabel(DigitClass digitClass, int code) {
  const auto words = classWords(digitClass);
  std::string label;
  // Bit 2 is the first position, so code 4 for odd and even reads 奇偶偶.
  for (int bit = 2; bit >= 0; --bit) label += words[static_cast<size_t>((code >> bit) & 1)];
  return label;
}

std::vector<std::string> digitSets(int size) {
  const std::string list = CompoundTable("复式", size);
  std::vector<std::string> sets;
  // With size 0 the loop below would never advance.
  if (size < 1) return sets;
  // The list is sets run together: at size 3, 012013 is cut into 012 and 013, and an incomplete
  // tail is dropped.
  for (size_t at = 0; at + static_cast<size_t>(size) <= list.size();
       at += static_cast<size_t>(size))
    sets.push_back(list.substr(at, static_cast<size_t>(size)));
  return sets;
}

unsigned maskOf(std::string_view digits) {
  unsigned mask = 0;
  for (const char c : digits)
    if (isDigit(c)) mask |= 1u << (c - '0');
  return mask;
}

int choose(int n, int k) {
  if (k < 0 || k > n) return 0;
  long long result = 1;
  // Multiplying before dividing keeps each step whole: choose(5, 3) goes 3, 6, 10.
  for (int i = 1; i <= k; ++i) result = result * (n - k + i) / i;
  return static_cast<int>(result);
}

std::vector<int> tableCounts(const std::string& text) {
  std::vector<int> counts;
  std::string piece;
  for (const char c : text) {
    // A count is stored when its bar is met, so text after the last bar is ignored.
    if (c == '|') {
      counts.push_back(static_cast<int>(readWholeNumber(piece).value));
      piece.clear();
    } else {
      piece += c;
    }
  }
  return counts;
}

}  // namespace catalogue_detail

using namespace catalogue_detail;

// The number must lie in 0 to 999, as the index isn't checked. Orderings share a result: 1, 10 and
// 100 all give group 1.
int groupNumberOf(int number) { return groupNumbers()[static_cast<size_t>(number)]; }

// Only the sorted form of a group holds its number and other entries hold -1, so entry 1 is 1 and
// entry 10 is -1.
const std::array<std::int16_t, 1000>& sortedGroupNumbers() {
  static const auto table = [] {
    std::array<std::int16_t, 1000> groups{};
    groups.fill(-1);
    const auto& classes = groupClasses();
    for (size_t g = 0; g < classes.size(); ++g)
      groups[classes[g].numbers[0]] = static_cast<std::int16_t>(g);
    return groups;
  }();
  return table;
}

// Takes exactly three digits, so 007 gives 7, while 7 alone gives -1.
int straightNumberValue(std::string_view straight) {
  if (straight.size() != 3) return -1;
  int value = 0;
  for (const char c : straight) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace tolvane
