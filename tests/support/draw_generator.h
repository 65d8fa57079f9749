#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "history/draw_history.h"

namespace tolvane::testing {

// Deterministic histories for tests and benchmarks. Draws are uniform over
// 000-999 unless a narrower digit range is asked for (a small range gives
// many pairs, triples and ties). Issues run 001.. within a year, 360 a year
// from 2000 on.
//
// The histories are the same with every standard library: the standard
// defines the output of std::mt19937_64 but not that of the distributions,
// so digits are reduced from the raw output here (multiply and shift with
// rejection of the biased low part, which is what libstdc++'s
// uniform_int_distribution does, so earlier pinned results still hold).
struct DrawGeneratorOptions {
  uint64_t seed = 1;
  size_t count = 100;
  int lowestDigit = 0;
  int highestDigit = 9;
  int drawsPerYear = 360;
  int firstYear = 2000;
};

// A value in [0, range) from the generator's raw output, range >= 1 and
// below 2^32: the high half of output * range, drawn again while the low half
// falls in the few values that would favour small results.
inline uint64_t uniformBelow(std::mt19937_64& generator, uint64_t range) {
  uint64_t low = 0;
  const auto scaled = [range, &low](uint64_t output) {
    low = output * range;
    return ((output >> 32) * range + (((output & 0xFFFFFFFFu) * range) >> 32)) >> 32;
  };
  uint64_t high = scaled(generator());
  if (low < range) {
    const uint64_t threshold = (0 - range) % range;
    while (low < threshold) high = scaled(generator());
  }
  return high;
}

inline DrawHistory generateHistory(const DrawGeneratorOptions& options) {
  std::mt19937_64 generator(options.seed);
  const uint64_t digits = static_cast<uint64_t>(options.highestDigit - options.lowestDigit) + 1;
  const auto digit = [&] {
    return options.lowestDigit + static_cast<int>(uniformBelow(generator, digits));
  };
  DrawHistory history;
  for (size_t i = 0; i < options.count; ++i) {
    const int year = options.firstYear + static_cast<int>(i) / options.drawsPerYear;
    const int sequence = static_cast<int>(i) % options.drawsPerYear + 1;
    std::string issue = std::to_string(year);
    std::string seq = std::to_string(sequence);
    issue += std::string(3 - std::min<size_t>(3, seq.size()), '0') + seq;
    std::string straight;
    for (int p = 0; p < 3; ++p) straight += static_cast<char>('0' + digit());
    history.append(makeDrawRecord(issue, straight));
  }
  return history;
}

inline DrawHistory generateHistory(uint64_t seed, size_t count) {
  DrawGeneratorOptions options;
  options.seed = seed;
  options.count = count;
  return generateHistory(options);
}

// The history in the history-file form: "[h]" then one "YYYY=" line a year.
inline std::string historyFileText(const DrawHistory& history) {
  std::string text = "[h]\r\n";
  std::string currentYear;
  for (const auto& draw : history.draws()) {
    const std::string year = draw.issue.substr(0, 4);
    if (year != currentYear) {
      if (!currentYear.empty()) text += "\r\n";
      text += year + "=";
      currentYear = year;
    }
    text += draw.straight;
  }
  if (!currentYear.empty()) text += "\r\n";
  return text;
}

}  // namespace tolvane::testing
