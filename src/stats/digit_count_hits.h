#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "stats/catalogue.h"
#include "stats/statistics_engine.h"

// The hits of digit-count patterns, made from the draws by digit a word of
// 64 draws at a time. A regrouping's patterns hold hundreds of numbers each,
// so gathering their hits number by number (or scanning the draws for the
// T-th latest of them) costs many times more. Not part of the public
// interface.
namespace tolvane::detail {

// The hits of one rule, a word at a time.
class DigitCountWords {
 public:
  DigitCountWords(const std::uint64_t* valid, std::array<const std::uint64_t*, 3> inSet,
                  const DigitCountRule& rule);

  std::uint64_t operator[](size_t w) const {
    const std::uint64_t a = inSet_[0][w];
    const std::uint64_t b = inSet_[1][w];
    const std::uint64_t c = inSet_[2][w];
    // Per draw, how many of the three positions are in their sets.
    const std::uint64_t any = a | b | c;
    const std::uint64_t two = (a & b) | (c & (a | b));
    const std::uint64_t three = a & b & c;
    return (keep_[0] & valid_[w] & ~any) | (keep_[1] & any & ~two) | (keep_[2] & two & ~three) |
           (keep_[3] & three);
  }

 private:
  const std::uint64_t* valid_;
  std::array<const std::uint64_t*, 3> inSet_;
  std::array<std::uint64_t, 4> keep_{};  // all ones for a count kept
};

class DigitCountHits {
 public:
  explicit DigitCountHits(DrawIndex& index) : index_(index) {}

  // The words of a rule's hits; they hold until the next call.
  DigitCountWords words(const DigitCountRule& rule);

  // Bit r of word r / 64 set for every draw r whose number follows the rule.
  void compute(const DigitCountRule& rule, std::vector<std::uint64_t>& hits);

 private:
  // The draws whose digit at a position is in a set of digits.
  struct DigitSet {
    unsigned mask = 0;
    std::vector<std::uint64_t> bits;
  };
  // The latest few sets of a position, the oldest replaced first: the
  // regroupings that differ only in the hit range share their sets and come
  // one after the other, and the next digit count's sets are these with one
  // digit more.
  struct KeptSets {
    std::vector<DigitSet> entries;
    size_t next = 0;
    std::array<std::int16_t, 1024> slotOfMask = emptySlots();  // -1: not kept
  };
  static std::array<std::int16_t, 1024> emptySlots() {
    std::array<std::int16_t, 1024> slots{};
    slots.fill(-1);
    return slots;
  }
  static constexpr size_t kKept = 32;

  const std::vector<std::uint64_t>& digitSet(size_t position, unsigned mask);

  DrawIndex& index_;
  std::array<KeptSets, 3> sets_;  // per position
};

// Whether every pattern of a list follows a digit-count rule.
bool followDigitCounts(const std::vector<Pattern>& patterns);

}  // namespace tolvane::detail
