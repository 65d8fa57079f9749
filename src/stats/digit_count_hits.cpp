/*
 * Finds the draws that have a wanted number of digits inside per-position digit sets, using
 * bitsets of 64 draws a word. words() gets one bitset per position from digitSet() and hands the
 * pointers to a DigitCountWords, which counts matches only when a word is read; compute() stores
 * those words. digitSet() builds from the index's single-digit windows and keeps results in sets_,
 * so that later calls can reuse or extend them.
 */
#include "stats/digit_count_hits.h"

#include <algorithm>
#include <bit>

namespace tolvane::detail {

DigitCountWords::DigitCountWords(const std::uint64_t* valid,
                                 std::array<const std::uint64_t*, 3> inSet,
                                 const DigitCountRule& rule)
    : valid_(valid), inSet_(inSet) {
  // A range of 1 to 2 gives 0, all ones, all ones, 0, so the range test becomes a plain AND per
  // word.
  for (int count = 0; count < 4; ++count)
    keep_[static_cast<size_t>(count)] =
        count >= rule.low && count <= rule.high ? ~std::uint64_t{0} : 0;
}

const std::vector<std::uint64_t>& DigitCountHits::digitSet(size_t position, unsigned mask) {
  auto& kept = sets_[position];
  if (const auto slot = kept.slotOfMask[mask]; slot >= 0)
    return kept.entries[static_cast<size_t>(slot)].bits;
  const DigitSet* smaller = nullptr;
  int added = -1;
  // Look for a kept set one digit short: for digits 0, 1 and 2 the sets {1,2}, {0,2} and {0,1} are
  // tried in that order, and a single OR then completes the new set.
  for (unsigned digits = mask; digits != 0; digits &= digits - 1) {
    const int digit = std::countr_zero(digits);
    if (const auto slot = kept.slotOfMask[mask & ~(1u << digit)]; slot >= 0) {
      smaller = &kept.entries[static_cast<size_t>(slot)];
      added = digit;
      break;
    }
  }
  const auto words = static_cast<size_t>(index_.words());
  const auto pos = static_cast<int>(position);
  std::vector<std::uint64_t> bits;
  if (smaller != nullptr) {
    // Copied, not moved: the smaller set stays kept under its own mask.
    bits = smaller->bits;
    const std::uint64_t* const digit = index_.window(pos, added, 1);
    for (size_t w = 0; w < words; ++w) bits[w] |= digit[w];
  } else {
    bits.assign(words, 0);
    // A set of more than five digits is the valid draws (width 10 from
    // digit 0) less the others.
    const bool complement = std::popcount(mask) > 5;
    const unsigned digits = complement ? ~mask & 0x3FFu : mask;
    for (int d = 0; d < 10; ++d) {
      if ((digits >> d & 1u) == 0) continue;
      const std::uint64_t* const digit = index_.window(pos, d, 1);
      for (size_t w = 0; w < words; ++w) bits[w] |= digit[w];
    }
    if (complement) {
      const std::uint64_t* const valid = index_.window(0, 0, 10);
      for (size_t w = 0; w < words; ++w) bits[w] = valid[w] & ~bits[w];
    }
  }
  DigitSet* slot = nullptr;
  if (kept.entries.size() < kKept) {
    kept.slotOfMask[mask] = static_cast<std::int16_t>(kept.entries.size());
    slot = &kept.entries.emplace_back();
  } else {
    slot = &kept.entries[kept.next];
    // Without this, a later lookup of the replaced mask would return the new set's bits.
    kept.slotOfMask[slot->mask] = -1;
    kept.slotOfMask[mask] = static_cast<std::int16_t>(kept.next);
    kept.next = (kept.next + 1) % kKept;
  }
  slot->mask = mask;
  slot->bits = std::move(bits);
  return slot->bits;
}

DigitCountWords DigitCountHits::words(const DigitCountRule& rule) {
  // Each position keeps its own sets: making one leaves the others' alone.
  std::array<const std::uint64_t*, 3> inSet{};
  // Cutting the mask to ten bits keeps the lookup inside the 1024 slots.
  for (size_t p = 0; p < 3; ++p) inSet[p] = digitSet(p, rule.digitMasks[p] & 0x3FFu).data();
  return DigitCountWords(index_.window(0, 0, 10), inSet, rule);
}

void DigitCountHits::compute(const DigitCountRule& rule, std::vector<std::uint64_t>& hits) {
  const DigitCountWords hitWords = words(rule);
  hits.resize(static_cast<size_t>(index_.words()));
  for (size_t w = 0; w < hits.size(); ++w) hits[w] = hitWords[w];
}

bool followDigitCounts(const std::vector<Pattern>& patterns) {
  // An empty list gives false, where all_of alone would give true.
  return !patterns.empty() && std::all_of(patterns.begin(), patterns.end(), [](const auto& p) {
    return p.digitCount.has_value() && !p.change;
  });
}

}  // namespace tolvane::detail
