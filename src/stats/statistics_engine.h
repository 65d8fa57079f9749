#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "history/draw_history.h"
#include "stats/catalogue.h"

// The machinery shared by the statistics run and the item view: the draws
// prepared as value series and bitsets, and the per-item matrix of which
// patterns hold which value. Not part of the public interface.
namespace tolvane::detail {

// One value per draw (oldest first) with the positions of every value.
struct ValueSeries {
  int valueCount = 0;
  std::vector<std::int16_t> values;  // -1: the draw belongs to no pattern
  std::vector<std::int32_t> counts;
  std::vector<std::int32_t> postingStart;  // valueCount + 1 offsets into postings
  std::vector<std::int32_t> postings;      // ascending draw positions per value
};

struct ItemMatrix;

// What the values of a series stand for: straight numbers, group numbers
// (for patterns that hold every order of their digits) or change codes.
enum class ValueSpace { Straights, Groups, Changes };

class DrawIndex {
 public:
  explicit DrawIndex(const DrawHistory& history);

  int drawCount() const { return drawCount_; }
  int words() const { return words_; }

  // The series a pattern of this item is judged on: the straight number,
  // or for the "●前比" items the change code from the previous draw.
  const ValueSeries& seriesFor(const CombinationItem& item);

  // The series the matrix's values are of.
  const ValueSeries& seriesFor(const CombinationItem& item, const ItemMatrix& matrix);

  // Bitset over the draws (bit r of word r / 64 for draw r, oldest 0) of
  // draws whose digit at position (0..2) lies in the window of width digits
  // starting at digit start (0..9), wrapping after 9.
  const std::uint64_t* window(int position, int start, int width) {
    if (!windowsBuilt_) buildWindows();
    return windows_.data() + windowAt(position, start, width);
  }

  // The position of the n-th latest hit of pattern j of the matrix, whose
  // member values are given, found by suffix counts per 64 draws; the
  // pattern must have at least n hits.
  // hitCount: the pattern's hits when known (-1 when not), to start the
  // search where they would put it.
  std::int32_t nthLatestHit(const ValueSeries& series, std::span<const int> members,
                            const ItemMatrix& matrix, int j, std::int32_t n,
                            std::int32_t hitCount = -1);

  // The straight number of every draw (oldest first), -1 for none.
  const std::vector<int>& numbers() const { return numbers_; }

  // Number of draws per straight number.
  const std::vector<std::int32_t>& straightCounts() const { return straights_.counts; }

 private:
  int drawCount_ = 0;
  int words_ = 0;
  std::vector<int> numbers_;
  ValueSeries straights_;
  ValueSeries groups_;
  std::array<ValueSeries, 4> changes_;  // 奇偶, 大小, 质合, 跳变
  std::array<bool, 4> changesBuilt_{};
  std::vector<std::uint64_t> windows_;  // [position][start][width - 1][word]
  // Per series: [block][value], the draws of that value from block * 64 on.
  std::map<const ValueSeries*, std::vector<std::int32_t>> blockSuffixes_;
  bool windowsBuilt_ = false;

  size_t windowAt(int position, int start, int width) const {
    return ((static_cast<size_t>(position) * 10 + static_cast<size_t>(start)) * 10 +
            static_cast<size_t>(width - 1)) *
           static_cast<size_t>(words_);
  }
  void buildWindows();
};

// For every value of an item's series, the patterns that hold it.
struct ItemMatrix {
  ValueSpace space = ValueSpace::Straights;
  int patternCount = 0;
  int words = 0;
  int valueCount = 0;
  std::vector<std::uint64_t> rows;  // valueCount * words
  // The patterns that hold any value at all (pattern j: bit j % 64 of word
  // j / 64); one without members can never hit.
  std::vector<std::uint64_t> withMembers;
  // The patterns' weights, kept apart from the patterns (some hundred bytes
  // each) for the loops that compare them all.
  std::vector<std::int64_t> weights;
  // Group-number matrices only: the values of pattern j are
  // memberValues[memberStart[j] .. memberStart[j + 1]).
  std::vector<std::int32_t> memberStart;
  std::vector<int> memberValues;

  std::span<const int> membersOf(size_t j) const {
    return {memberValues.data() + memberStart[j],
            static_cast<size_t>(memberStart[j + 1] - memberStart[j])};
  }

  const std::uint64_t* row(int value) const {
    return rows.data() + static_cast<size_t>(value) * static_cast<size_t>(words);
  }
};

// Built once per pattern list and kept while the list lives.
std::shared_ptr<const ItemMatrix> itemMatrixFor(const PatternList& patterns);

// Hit counts of every pattern over the whole series.
std::vector<std::int32_t> hitCounts(const ValueSeries& series, const ItemMatrix& matrix);

// Scans from the latest draw down until every pattern has been seen need[j]
// times (need 0: not at all). latest[j] gets the position of its latest hit,
// needed[j] the position of its need[j]-th latest hit (-1 when not reached)
// and seen[j] the hits met, which is the hit count when needed[j] is -1.
void scanFromLatest(const ValueSeries& series, const ItemMatrix& matrix,
                    const std::vector<std::int32_t>& need, std::vector<std::int32_t>& latest,
                    std::vector<std::int32_t>& needed, std::vector<std::int32_t>& seen);

// The hits of one pattern over all draws as a bitset (bit r of word r / 64).
std::vector<std::uint64_t> hitBits(const ValueSeries& series, const Pattern& pattern);

// Ascending hit positions of every pattern over all draws, in one block:
// pattern j's positions are positions[start[j] .. start[j + 1]).
struct AllHits {
  std::vector<std::int32_t> start;
  // Megabytes for an item of thousands of patterns, every one written once:
  // not cleared first.
  std::unique_ptr<std::int32_t[]> positions;
};
AllHits allHitPositions(const ValueSeries& series, const ItemMatrix& matrix);

// The value a pattern holds in its series (for "●前比" patterns, one code).
template <typename F>
void forEachMemberValue(const Pattern& pattern, F&& f) {
  if (pattern.change) {
    f(changeCode(*pattern.change));
    return;
  }
#ifdef __GLIBCXX__
  // libstdc++ keeps bit n in bit n % 64 of word n / 64; walking the words is
  // several times faster than _Find_next.
  static_assert(sizeof(pattern.straights) == 16 * sizeof(std::uint64_t));
  std::uint64_t words[16];
  std::memcpy(words, &pattern.straights, sizeof words);
  for (int w = 0; w < 16; ++w)
    for (std::uint64_t bits = words[w]; bits != 0; bits &= bits - 1)
      f(w * 64 + std::countr_zero(bits));
#else
  for (size_t n = 0; n < 1000; ++n)
    if (pattern.straights.test(n)) f(static_cast<int>(n));
#endif
}

// The sorted straight numbers as the words of a std::bitset<1000>.
const std::array<std::uint64_t, 16>& sortedNumberWords();

// The values of a matrix's space a pattern holds.
template <typename F>
void forEachMemberValue(const Pattern& pattern, ValueSpace space, F&& f) {
  if (space != ValueSpace::Groups) {
    forEachMemberValue(pattern, f);
    return;
  }
  const auto& groups = sortedGroupNumbers();
#ifdef __GLIBCXX__
  // Only the sorted straight numbers (220 of the 1000 bits) are looked at.
  const auto& sorted = sortedNumberWords();
  std::uint64_t words[16];
  std::memcpy(words, &pattern.straights, sizeof words);
  for (int w = 0; w < 16; ++w)
    for (std::uint64_t bits = words[w] & sorted[static_cast<size_t>(w)]; bits != 0;
         bits &= bits - 1)
      f(groups[static_cast<size_t>(w * 64 + std::countr_zero(bits))]);
#else
  forEachMemberValue(pattern, [&](int number) {
    const int group = groups[static_cast<size_t>(number)];
    if (group >= 0) f(group);
  });
#endif
}

}  // namespace tolvane::detail
