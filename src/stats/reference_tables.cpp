/*
 * Computes fixed count tables for three-digit numbers, partly by closed formulas and partly by
 * running through 000-999. The digit set lists are built together on first use and then shared,
 * while the other results are worked out anew on each call. Keys are checked before they serve as
 * an index or a size, and an unknown key yields 0 or an empty text.
 */
#include "stats/reference_tables.h"

#include <array>
#include <charconv>
#include <vector>

namespace tolvane {
namespace {

std::string digitSetList(int size) {
  if (size == 1 || size == 10) return "0123456789";
  if (size < 1 || size > 10) return {};
  std::string list;
  // Bit patterns of the ten digits in lexicographic order of their digit
  // texts: a recursive walk choosing digits ascending.
  std::vector<char> chosen;
  // The lambda receives itself as an argument because it has no name to recurse by. Size 2 appends
  // 01, 02 and so on up to 89; branches that run out of digits append nothing.
  auto walk = [&](auto&& self, int next) -> void {
    if (static_cast<int>(chosen.size()) == size) {
      list.append(chosen.begin(), chosen.end());
      return;
    }
    for (int digit = next; digit <= 9; ++digit) {
      chosen.push_back(static_cast<char>('0' + digit));
      self(self, digit + 1);
      chosen.pop_back();
    }
  };
  walk(walk, 0);
  return list;
}

// Index 0 stays empty so that the set size can be used directly as the index.
const std::array<std::string, 11>& digitSetLists() {
  static const std::array<std::string, 11> lists = [] {
    std::array<std::string, 11> all;
    for (int n = 1; n <= 10; ++n) all[static_cast<size_t>(n)] = digitSetList(n);
    return all;
  }();
  return lists;
}

// The set is taken as the digits 0 to setSize - 1, since the count over 000-999 depends on its
// size alone. A repeated digit counts once: 007 with size 8 gives 2.
int presentSetDigits(int number, int setSize) {
  const int digits[3] = {number / 100, number / 10 % 10, number % 10};
  int present = 0;
  for (int d = 0; d < setSize; ++d) {
    if (digits[0] == d || digits[1] == d || digits[2] == d) ++present;
  }
  return present;
}

bool isPresenceKey(int i, int m, int n) {
  if (i == 1) return (m == 0 && n == 0) || (m == 1 && n == 1);
  if (i == 2) {
    return (m == 0 && n == 0) || (m == 0 && n == 1) || (m == 1 && n == 1) || (m == 1 && n == 2) ||
           (m == 2 && n == 2);
  }
  if (i >= 3 && i <= 8) {
    return (m == 0 && n <= 2) || (m == 1 && n >= 1 && n <= 3) || (m == 2 && n >= 2 && n <= 3) ||
           (m == 3 && n == 3);
  }
  return false;
}

int digitAt(int number, int position) {  // position 1..3
  if (position == 1) return number / 100;
  if (position == 2) return number / 10 % 10;
  return number % 10;
}

std::string joinCounts(const std::vector<int>& counts) {
  std::string text;
  for (const int count : counts) text += std::to_string(count) + "|";
  return text;
}

}  // namespace

std::string CompoundTable(std::string_view kind, int n) {
  if (kind == "复式") {
    if (n < 1 || n > 10) return {};
    return digitSetLists()[static_cast<size_t>(n)];
  }
  if (kind == "注数") {
    const int bankers = n / 10;
    const int tows = n % 10;
    if (bankers == 1 && tows >= 1 && tows <= 9) {
      // Numbers over banker and tows, less those without the banker: key 11 gives 8 - 1 = 7.
      return std::to_string((tows + 1) * (tows + 1) * (tows + 1) - tows * tows * tows);
    }
    // The third digit repeats a banker (3 + 3 orders) or is a tow (6 orders per tow): key 21 gives
    // 12.
    if (bankers == 2 && tows >= 1 && tows <= 8) return std::to_string(6 * (tows + 1));
    return {};
  }
  return {};
}

int PresenceCount(int i, int m, int n) {
  if (!isPresenceKey(i, m, n)) return 0;
  int count = 0;
  for (int number = 0; number < 1000; ++number) {
    const int present = presentSetDigits(number, i);
    if (present >= m && present <= n) ++count;
  }
  return count;
}

int WindowHitCount(int i, std::string_view hits) {
  static constexpr std::array<std::string_view, 6> kRanges = {"00", "11", "22", "33", "12", "23"};
  if (i < 1 || i > 9) return 0;
  bool known = false;
  for (const auto range : kRanges) known = known || range == hits;
  if (!known) return 0;
  const int low = hits[0] - '0';
  const int high = hits[1] - '0';
  static constexpr int kChoose3[4] = {1, 3, 3, 1};
  int total = 0;
  // Binomial sum over the hitting positions: i = 5 with "12" gives 3 * 5 * 25 + 3 * 25 * 5 = 750.
  for (int h = low; h <= high; ++h) {
    int term = kChoose3[h];
    for (int k = 0; k < h; ++k) term *= i;
    for (int k = h; k < 3; ++k) term *= 10 - i;
    total += term;
  }
  return total;
}

std::string SumRemainderTable(std::string_view key, int p) {
  constexpr std::string_view kPrefix = "和除";
  if ((p != 2 && p != 3) || key.substr(0, kPrefix.size()) != kPrefix) return {};
  const std::string_view digits = key.substr(kPrefix.size());
  int modulus = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), modulus);
  // The number must use up the rest of the key, so trailing characters are refused.
  if (error != std::errc() || end != digits.data() + digits.size() || modulus < 10 ||
      modulus > 30) {
    return {};
  }
  std::vector<int> counts(static_cast<size_t>(modulus), 0);
  for (int number = 0; number < 1000; ++number) {
    int sum = 0;
    // With p = 2 the units digit is ignored, yet the counts still add up to 1000.
    for (int position = 1; position <= p; ++position) sum += digitAt(number, position);
    ++counts[static_cast<size_t>(sum % modulus)];
  }
  return joinCounts(counts);
}

std::string ModSumTable(int i, int p) {
  if (i < 2 || i > 9 || (p != 2 && p != 3)) return {};
  // Sized for three positions even when p = 2, which leaves trailing zeros: i = 2, p = 2 gives
  // "250|500|250|0|".
  std::vector<int> counts(static_cast<size_t>(3 * (i - 1) + 1), 0);
  for (int number = 0; number < 1000; ++number) {
    int total = 0;
    for (int position = 1; position <= p; ++position) total += digitAt(number, position) % i;
    ++counts[static_cast<size_t>(total)];
  }
  return joinCounts(counts);
}

}  // namespace tolvane
