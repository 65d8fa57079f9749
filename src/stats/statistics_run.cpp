#include "stats/statistics_run.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "files/elapsed_text.h"
#include "files/gbk_text.h"
#include "files/text_file.h"
#include "stats/omission_legend.h"
#include "stats/regrouping_settings.h"
#include "stats/statistics_engine.h"

namespace tolvane {
namespace {

using detail::DrawIndex;

struct Choice {
  int pattern = -1;
  std::int64_t key = 0;  // what the patterns are compared by
  std::int64_t omissionSum = 0;
  std::int64_t currentOmission = 0;
};

// A later pattern replaces the best only when strictly ahead: by the key,
// then by the current omission; otherwise the earlier one stays.
void offer(Choice& best, int pattern, std::int64_t key, std::int64_t omissionSum,
           std::int64_t currentOmission) {
  if (best.pattern < 0 || key > best.key ||
      (key == best.key && currentOmission > best.currentOmission))
    best = {pattern, key, omissionSum, currentOmission};
}

// Up to this T the scan from the latest draw counts the hits itself.
constexpr int kScanToCountLimit = 64;

// "●不定位" and regrouping items compare the omission sum itself.
bool comparesOmissionSum(const CombinationItem& item) {
  return item.kind == ItemKind::Presence || item.kind == ItemKind::Regrouping;
}

// "●和除" and "●除i和" items skip remainders of table count 0 and drop
// repeated rows.
bool isSumRemainder(const CombinationItem& item) {
  return item.kind == ItemKind::SumRemainder || item.kind == ItemKind::ResidueSum;
}

// The place of the n-th highest set bit (n from 1 to the bits set), found
// by halves.
int nthHighestBit(std::uint64_t bits, int n) {
  int base = 0;
  for (int width = 32; width >= 1; width /= 2) {
    const std::uint64_t upper = bits >> width;
    const int above = std::popcount(upper);
    if (n <= above) {
      bits = upper;
      base += width;
    } else {
      n -= above;
      bits &= (std::uint64_t{1} << width) - 1;
    }
  }
  return base;
}

// The latest hit of a pattern: the latest draw of any of its values.
std::int32_t latestHitOf(const detail::ValueSeries& series, const Pattern& pattern) {
  std::int32_t latest = -1;
  detail::forEachMemberValue(pattern, [&](int value) {
    if (value < 0 || value >= series.valueCount) return;
    const auto v = static_cast<size_t>(value);
    if (series.counts[v] > 0)
      latest =
          std::max(latest, series.postings[static_cast<size_t>(series.postingStart[v + 1] - 1)]);
  });
  return latest;
}

// For T < 1 or a large T the hit counts come first. A pattern with fewer
// than T hits (every pattern when T < 1) then has its omission sum at once;
// one with T hits or more has at most draws - T, so its T-th latest hit is
// only looked for when that bound could still beat the best known. The
// latest hit, which only breaks ties, is taken for the tied patterns alone.
Choice chooseByCounts(DrawIndex& index, const CombinationItem& item, const PatternList& patterns,
                      const detail::ItemMatrix& matrix, const std::vector<bool>& tried,
                      int omissionCount) {
  const auto& series = index.seriesFor(item);
  const std::int64_t draws = index.drawCount();
  const size_t patternCount = patterns->size();
  const std::int64_t examined = item.comparesWithPrevious() ? draws - 1 : draws;
  const bool bySum = comparesOmissionSum(item);
  const auto counts = detail::hitCounts(series, matrix);
  auto keyOf = [&](size_t j, std::int64_t omissionSum) {
    return bySum ? omissionSum : omissionSum * (*patterns)[j].weight;
  };
  constexpr std::int64_t kUnknown = std::numeric_limits<std::int64_t>::min();
  std::vector<std::int64_t> omissionSums(patternCount, kUnknown);
  std::int64_t bestKey = kUnknown;
  bool anyExact = false;
  std::vector<size_t> deepCandidates;
  for (size_t j = 0; j < patternCount; ++j) {
    if (!tried[j]) continue;
    if (omissionCount < 1 || counts[j] < omissionCount) {
      omissionSums[j] = examined - counts[j];
      const std::int64_t key = keyOf(j, omissionSums[j]);
      if (!anyExact || key > bestKey) bestKey = key;
      anyExact = true;
    } else {
      deepCandidates.push_back(j);
    }
  }
  // The T-th latest hit of the patterns whose bound reaches the best key.
  std::vector<std::int32_t> need(patternCount, 0);
  std::vector<size_t> deep;
  std::vector<std::vector<int>> deepMembers;
  bool scanNeeded = false;
  const std::int64_t highest = draws - omissionCount;
  for (const size_t j : deepCandidates) {
    const std::int64_t bound = std::max(keyOf(j, 0), keyOf(j, highest));
    if (anyExact && bound < bestKey) continue;
    const Pattern& pattern = (*patterns)[j];
    const size_t members = pattern.change ? 1 : pattern.straights.count();
    // A pattern with few members finds its T-th latest hit cheaper by the
    // suffix counts per 64 draws than by a scan that meets T of its hits.
    if (8 * members + 64 < 4 * static_cast<size_t>(omissionCount)) {
      std::vector<int> values;
      values.reserve(members);
      detail::forEachMemberValue(pattern, [&](int value) {
        if (value >= 0 && value < series.valueCount) values.push_back(value);
      });
      deep.push_back(j);
      deepMembers.push_back(std::move(values));
    } else {
      need[j] = omissionCount;
      scanNeeded = true;
    }
  }
  std::vector<std::int32_t> latest;
  std::vector<std::int32_t> needed;
  std::vector<std::int32_t> seen;
  if (scanNeeded) detail::scanFromLatest(series, matrix, need, latest, needed, seen);
  for (size_t j = 0; j < patternCount; ++j)
    if (need[j] == omissionCount && needed[j] >= 0) omissionSums[j] = highest - needed[j];
  for (size_t d = 0; d < deep.size(); ++d) {
    const size_t j = deep[d];
    const std::int32_t at = index.nthLatestHit(series, deepMembers[d], matrix, static_cast<int>(j),
                                               omissionCount, counts[j]);
    omissionSums[j] = highest - at;
  }
  bool anyKnown = false;
  std::int64_t greatest = 0;
  for (size_t j = 0; j < patternCount; ++j) {
    if (omissionSums[j] == kUnknown) continue;
    const std::int64_t key = keyOf(j, omissionSums[j]);
    if (!anyKnown || key > greatest) greatest = key;
    anyKnown = true;
  }
  Choice best;
  for (size_t j = 0; j < patternCount; ++j) {
    if (omissionSums[j] == kUnknown || keyOf(j, omissionSums[j]) != greatest) continue;
    const std::int32_t at = latestHitOf(series, (*patterns)[j]);
    const std::int64_t current = at >= 0 ? draws - 1 - at : draws;
    if (best.pattern < 0 || current > best.currentOmission)
      best = {static_cast<int>(j), greatest, omissionSums[j], current};
  }
  return best;
}

Choice chooseFromPatterns(DrawIndex& index, const CombinationItem& item,
                          const PatternList& patterns, int omissionCount) {
  const auto& series = index.seriesFor(item);
  const auto matrix = detail::itemMatrixFor(patterns);
  const std::int64_t draws = index.drawCount();
  const size_t patternCount = patterns->size();
  // Sum-remainder patterns whose table count is 0 are not tried at all.
  std::vector<bool> tried(patternCount, true);
  if (isSumRemainder(item))
    for (size_t j = 0; j < patternCount; ++j) tried[j] = (*patterns)[j].weight != 0;
  // For a small T the scan itself finds out whether a pattern has T hits:
  // it stops at the T-th or reaches the oldest draw, having counted them
  // all. For a large T (and T < 1) most scans would reach the oldest draw,
  // so the hit counts come first.
  if (omissionCount < 1 || omissionCount > kScanToCountLimit)
    return chooseByCounts(index, item, patterns, *matrix, tried, omissionCount);
  // A pattern without members (a regrouping of a missing random grouping)
  // needs no scan at all: with nothing to find, the scan would run through
  // every draw.
  std::vector<std::int32_t> need(patternCount, 0);
  for (size_t j = 0; j < patternCount; ++j)
    if (tried[j] && (matrix->withMembers[j / 64] >> (j % 64) & 1u) != 0) need[j] = omissionCount;
  std::vector<std::int32_t> latest;
  std::vector<std::int32_t> needed;
  std::vector<std::int32_t> seen;
  detail::scanFromLatest(series, *matrix, need, latest, needed, seen);
  // The "●前比" items examine draws 2..N only.
  const std::int64_t examined = item.comparesWithPrevious() ? draws - 1 : draws;
  const bool bySum = comparesOmissionSum(item);
  Choice best;
  for (size_t j = 0; j < patternCount; ++j) {
    if (!tried[j]) continue;
    // A pattern that was not met T times was counted whole by the scan.
    const std::int64_t omissionSum =
        needed[j] >= 0 ? draws - needed[j] - omissionCount : examined - seen[j];
    const std::int64_t current = latest[j] >= 0 ? draws - 1 - latest[j] : draws;
    offer(best, static_cast<int>(j), bySum ? omissionSum : omissionSum * (*patterns)[j].weight,
          omissionSum, current);
  }
  return best;
}

// The row of a pattern: columns 0 to 7.
StatsRowCells makeRow(const std::string& name, const std::string& label, std::int64_t due,
                      std::int64_t required, const std::vector<std::uint64_t>& hits, int draws) {
  std::int64_t hitCount = 0;
  std::int64_t latest = -1;
  for (size_t w = 0; w < hits.size(); ++w) {
    hitCount += std::popcount(hits[w]);
    if (hits[w] != 0) latest = static_cast<std::int64_t>(w * 64) + 63 - std::countl_zero(hits[w]);
  }
  StatsRowCells row;
  row[1] = name;
  row[2] = label;
  row[3] = decimalText(due);
  row[4] = decimalText(required);
  row[5] = decimalText(hitCount);
  row[6] = decimalText(latest < 0 ? draws : draws - 1 - latest);
  row[7] = omissionLegendOfBits(hits, draws);
  return row;
}

// ●位码 items: 1000 window positions each, so they work on bitsets of the
// draws per position window instead of a pattern list.
class PositionWindows {
 public:
  PositionWindows(DrawIndex& index, int omissionCount)
      : index_(index), omissionCount_(omissionCount), words_(index.words()) {
    const auto& counts = index.straightCounts();
    for (size_t n = 0; n < 1000; ++n) counts_.perNumber[n] = counts[n];
    latest_.perNumber.fill(-1);
    const auto& numbers = index.numbers();
    for (size_t r = 0; r < numbers.size(); ++r)
      if (numbers[r] >= 0)
        latest_.perNumber[static_cast<size_t>(numbers[r])] = static_cast<std::int32_t>(r);
  }

  struct Result {
    std::array<int, 3> starts{};  // 1..10
    std::int64_t omissionSum = 0;
    std::vector<std::uint64_t> hits;
  };

  Result choose(const std::array<int, 3>& widths) {
    const int draws = index_.drawCount();
    const int k = widths[0];
    const int l = widths[1];
    const int m = widths[2];
    // A full-width window has one start only.
    const int startsA = k == 10 ? 1 : 10;
    const int startsB = l == 10 ? 1 : 10;
    const int startsC = m == 10 ? 1 : 10;
    const std::vector<int>& positions = positionsWithStarts(startsA, startsB, startsC);
    cornerA_ = static_cast<int>(kSide * kSide) * k;
    cornerB_ = static_cast<int>(kSide) * l;
    cornerC_ = m;

    // Every position of an item has the same weight, so the best has the
    // greatest omission sum, then the greatest current omission (the
    // earliest latest hit), then the lowest index.
    int best = -1;
    std::int64_t omissionSum = 0;
    if (omissionCount_ == 1) {
      // The omission sum is the current omission.
      best = earliestLatest(positions, widths);
      omissionSum = currentOmission(latestHitAt(best, widths));
    } else {
      counts_.box(widths, box_);
      std::int32_t fewest = box_[static_cast<size_t>(positions.front())];
      for (const int position : positions)
        fewest = std::min(fewest, box_[static_cast<size_t>(position)]);
      if (omissionCount_ < 1 || fewest < omissionCount_) {
        // The omission sum is draws - hits for a position with fewer than T
        // hits (and for every position when T < 1); it is never smaller
        // than draws - T + 1, while a position with T hits or more has at
        // most draws - T. So the fewest hits win.
        candidates_.clear();
        for (const int position : positions)
          if (box_[static_cast<size_t>(position)] == fewest) candidates_.push_back(position);
        best = earliestLatest(candidates_, widths);
        omissionSum = draws - fewest;
      } else {
        // Every position has T hits or more: the omission sum is
        // draws - (T-th latest hit) - T, greatest for the deepest T-th latest
        // hit. The superblock that holds it is found by suffix counts; only
        // the positions in the lowest such superblock are looked at draw by
        // draw.
        const int block = lowestHoldingBlock(positions);
        std::int32_t deepest = std::numeric_limits<std::int32_t>::max();
        candidates_.clear();
        for (const int position : holders_) {
          const std::int32_t needed = nthLatestHitIn(block, position, widths);
          if (needed < deepest) {
            deepest = needed;
            candidates_.clear();
          }
          if (needed == deepest) candidates_.push_back(position);
        }
        best = earliestLatest(candidates_, widths);
        omissionSum = static_cast<std::int64_t>(draws) - deepest - omissionCount_;
      }
    }
    Result result;
    const int a = best / 100;
    const int b = best / 10 % 10;
    const int c = best % 10;
    result.starts = {a + 1, b + 1, c + 1};
    result.omissionSum = omissionSum;
    const std::uint64_t* windowA = index_.window(0, a, k);
    const std::uint64_t* windowB = index_.window(1, b, l);
    const std::uint64_t* windowC = index_.window(2, c, m);
    result.hits.resize(static_cast<size_t>(words_));
    for (int w = 0; w < words_; ++w)
      result.hits[static_cast<size_t>(w)] = windowA[w] & windowB[w] & windowC[w];
    return result;
  }

 private:
  std::int64_t currentOmission(std::int32_t latest) const {
    const int draws = index_.drawCount();
    return latest < 0 ? draws : draws - 1 - latest;
  }

  // Of positions in ascending order, the first with the earliest latest hit
  // (none at all counts as earliest).
  int earliestLatest(const std::vector<int>& positions, const std::array<int, 3>& widths) {
    if (positions.size() == 1) return positions.front();
    latest_.box(widths, latestBox_);
    int best = positions.front();
    for (const int position : positions)
      if (latestBox_[static_cast<size_t>(position)] < latestBox_[static_cast<size_t>(best)])
        best = position;
    return best;
  }

  // The latest hit of one window position.
  std::int32_t latestHitAt(int position, const std::array<int, 3>& widths) {
    const std::uint64_t* windowA = index_.window(0, position / 100, widths[0]);
    const std::uint64_t* windowB = index_.window(1, position / 10 % 10, widths[1]);
    const std::uint64_t* windowC = index_.window(2, position % 10, widths[2]);
    for (int w = words_ - 1; w >= 0; --w)
      if (const std::uint64_t bits = windowA[w] & windowB[w] & windowC[w]; bits != 0)
        return w * 64 + 63 - std::countl_zero(bits);
    return -1;
  }

  // The window positions (a * 100 + b * 10 + c) of an item, in ascending
  // order, for the number of starts of each window (10, or 1 for a window
  // of all ten digits).
  static const std::vector<int>& positionsWithStarts(int startsA, int startsB, int startsC) {
    static const std::array<std::vector<int>, 8> lists = [] {
      std::array<std::vector<int>, 8> all;
      for (size_t full = 0; full < all.size(); ++full) {
        const int lastA = (full & 4u) != 0 ? 1 : 10;
        const int lastB = (full & 2u) != 0 ? 1 : 10;
        const int lastC = (full & 1u) != 0 ? 1 : 10;
        for (int a = 0; a < lastA; ++a)
          for (int b = 0; b < lastB; ++b)
            for (int c = 0; c < lastC; ++c) all[full].push_back((a * 10 + b) * 10 + c);
      }
      return all;
    }();
    return lists[(startsA == 1 ? 4u : 0u) | (startsB == 1 ? 2u : 0u) | (startsC == 1 ? 1u : 0u)];
  }

  // Where a window position's counts start in a superblock's cube.
  static int cubeBase(int position) {
    static const std::array<int, 1000> bases = [] {
      std::array<int, 1000> all{};
      for (int n = 0; n < 1000; ++n)
        all[static_cast<size_t>(n)] =
            (n / 100 * static_cast<int>(kSide) + n / 10 % 10) * static_cast<int>(kSide) + n % 10;
      return all;
    }();
    return bases[static_cast<size_t>(position)];
  }

  // The lowest superblock that holds the T-th latest hit of any position
  // (every position has T hits); holders_ gets the positions whose T-th
  // latest hit lies in it, in ascending order. A position is first tested
  // against the best block so far, which settles most of them with one or
  // two suffix counts.
  int lowestHoldingBlock(const std::vector<int>& positions) {
    if (!cubesBuilt_) buildSuffixCubes();
    int lowest = blocks_;
    holders_.clear();
    for (const int position : positions) {
      const int base = cubeBase(position);
      if (lowest < blocks_ && boxCount(lowest + 1, base) >= omissionCount_) continue;
      if (lowest < blocks_ && boxCount(lowest, base) >= omissionCount_) {
        holders_.push_back(position);
        continue;
      }
      lowest = deepestBlockHolding(omissionCount_, base, lowest);
      holders_.assign(1, position);
    }
    return lowest;
  }

  // The T-th latest hit of a position whose T-th latest hit lies in the
  // given superblock.
  std::int32_t nthLatestHitIn(int block, int position, const std::array<int, 3>& widths) {
    const int a = position / 100;
    const int b = position / 10 % 10;
    const int c = position % 10;
    const std::uint64_t* windowA = index_.window(0, a, widths[0]);
    const std::uint64_t* windowB = index_.window(1, b, widths[1]);
    const std::uint64_t* windowC = index_.window(2, c, widths[2]);
    std::int32_t seen = boxCount(block + 1, cubeBase(position));
    const int top = std::min(words_ - 1, (block + 1) * kSpan - 1);
    for (int w = top; w >= 0; --w) {
      const std::uint64_t bits = windowA[w] & windowB[w] & windowC[w];
      const int found = std::popcount(bits);
      if (seen + found >= omissionCount_)
        return w * 64 + nthHighestBit(bits, omissionCount_ - seen);
      seen += found;
    }
    return -1;  // not reached: the superblock holds the T-th latest hit
  }

 private:
  // Words of draws per superblock of the suffix counts.
  static constexpr int kSpan = 2;
  static constexpr size_t kSide = 21;  // the digit circle twice, and a zero edge
  static constexpr size_t kCube = kSide * kSide * kSide;

  // Suffix counts: for superblock s (draws from s * 64 * kSpan on), the
  // draws per straight number summed over the doubled digit cube, so that a
  // window position's count in that suffix takes eight lookups.
  void buildSuffixCubes() {
    const auto& numbers = index_.numbers();
    blocks_ = (words_ + kSpan - 1) / kSpan;
    cubes_.assign((static_cast<size_t>(blocks_) + 1) * kCube, 0);
    std::array<std::int32_t, 1000> suffix{};
    const size_t drawsPerBlock = static_cast<size_t>(64 * kSpan);
    for (int s = blocks_ - 1; s >= 0; --s) {
      const size_t first = static_cast<size_t>(s) * drawsPerBlock;
      const size_t last = std::min(numbers.size(), first + drawsPerBlock);
      for (size_t r = first; r < last; ++r)
        if (numbers[r] >= 0) ++suffix[static_cast<size_t>(numbers[r])];
      std::int32_t* p = cubes_.data() + static_cast<size_t>(s) * kCube;
      auto at = [](size_t i, size_t j, size_t k) { return (i * kSide + j) * kSide + k; };
      for (size_t i = 1; i < kSide; ++i)
        for (size_t j = 1; j < kSide; ++j)
          for (size_t k = 1; k < kSide; ++k)
            p[at(i, j, k)] = suffix[(i - 1) % 10 * 100 + (j - 1) % 10 * 10 + (k - 1) % 10] +
                             p[at(i - 1, j, k)] + p[at(i, j - 1, k)] + p[at(i, j, k - 1)] -
                             p[at(i - 1, j - 1, k)] - p[at(i - 1, j, k - 1)] -
                             p[at(i, j - 1, k - 1)] + p[at(i - 1, j - 1, k - 1)];
    }
    cubesBuilt_ = true;
  }

  // Hits of a window position (its cube base) of the current widths in the
  // draws of superblock s and later: eight corners of the box.
  std::int32_t boxCount(int s, int base) const {
    if (s >= blocks_) return 0;
    const std::int32_t* p = cubes_.data() + static_cast<size_t>(s) * kCube + base;
    const int a = cornerA_;
    const int b = cornerB_;
    const int c = cornerC_;
    return p[a + b + c] - p[b + c] - p[a + c] - p[a + b] + p[c] + p[b] + p[a] - p[0];
  }

  // The last superblock below limit whose suffix still holds need hits
  // (the first always does when the position has that many).
  int deepestBlockHolding(std::int32_t need, int base, int limit) const {
    int low = 0;       // holds
    int high = limit;  // holds too few
    while (high - low > 1) {
      const int middle = (low + high) / 2;
      if (boxCount(middle, base) >= need) {
        low = middle;
      } else {
        high = middle;
      }
    }
    return low;
  }

  std::vector<std::int32_t> cubes_;
  int blocks_ = 0;
  // Corner offsets in the cube of the current item's widths.
  int cornerA_ = 0;
  int cornerB_ = 0;
  int cornerC_ = 0;
  bool cubesBuilt_ = false;

  // A figure of every window position from a figure per straight number,
  // gathered one position at a time: the hit count (the sum of the numbers'
  // counts) or the latest hit (the greatest of the numbers' latest draws).
  // The gathers along positions 3 and 2 depend only on (M) and (L, M) and
  // are kept for the items that share them.
  using Table = std::array<std::int32_t, 1000>;

  template <bool Latest>
  class BoxTables {
   public:
    Table perNumber{};

    // The figure of every window position (a * 100 + b * 10 + c).
    void box(const std::array<int, 3>& widths, Table& out) {
      const Table& base = alongB(widths[1], widths[2]);
      out = base;
      for (int j = 1; j < widths[0]; ++j)
        for (int a = 0; a < 10; ++a) {
          const std::int32_t* from = base.data() + static_cast<size_t>((a + j) % 10) * 100;
          std::int32_t* to = out.data() + static_cast<size_t>(a) * 100;
          for (size_t bc = 0; bc < 100; ++bc) to[bc] = join(to[bc], from[bc]);
        }
    }

   private:
    static std::int32_t join(std::int32_t x, std::int32_t y) {
      return Latest ? std::max(x, y) : x + y;
    }

    const Table& alongC(int m) {
      if (!alongCBuilt_[static_cast<size_t>(m)]) {
        Table& table = alongC_[static_cast<size_t>(m)];
        for (int xy = 0; xy < 100; ++xy)
          for (int c = 0; c < 10; ++c) {
            const std::int32_t added = perNumber[static_cast<size_t>(xy * 10 + (c + m - 1) % 10)];
            table[static_cast<size_t>(xy * 10 + c)] =
                m == 1 ? added : join(alongC(m - 1)[static_cast<size_t>(xy * 10 + c)], added);
          }
        alongCBuilt_[static_cast<size_t>(m)] = true;
      }
      return alongC_[static_cast<size_t>(m)];
    }

    const Table& alongB(int l, int m) {
      const auto slot = static_cast<size_t>(l * 11 + m);
      if (!alongBBuilt_[slot]) {
        const Table& base = alongC(m);
        Table& table = alongB_[slot];
        for (int x = 0; x < 10; ++x)
          for (int b = 0; b < 10; ++b)
            for (int c = 0; c < 10; ++c) {
              const auto at = static_cast<size_t>((x * 10 + b) * 10 + c);
              const std::int32_t added =
                  base[static_cast<size_t>((x * 10 + (b + l - 1) % 10) * 10 + c)];
              table[at] = l == 1 ? added : join(alongB(l - 1, m)[at], added);
            }
        alongBBuilt_[slot] = true;
      }
      return alongB_[slot];
    }

    std::array<Table, 11> alongC_{};
    std::array<bool, 11> alongCBuilt_{};
    std::vector<Table> alongB_ = std::vector<Table>(121);
    std::array<bool, 121> alongBBuilt_{};
  };

  DrawIndex& index_;
  int omissionCount_;
  int words_;
  BoxTables<false> counts_;
  BoxTables<true> latest_;
  Table box_{};
  Table latestBox_{};
  std::vector<int> candidates_;
  std::vector<int> holders_;
};

std::string orderKey(size_t value) {
  std::string key = std::to_string(value);
  if (key.size() < 5) key.insert(0, 5 - key.size(), '0');
  return key;
}

}  // namespace

std::vector<StatsRowCells> computeStatisticsRows(const DrawHistory& history, int omissionCount,
                                                 const RandomGroupings& groupings,
                                                 const RunProgress& progress) {
  DrawIndex index(history);
  const int draws = index.drawCount();
  PositionWindows windows(index, omissionCount);
  std::vector<StatsRowCells> rows;
  rows.reserve(static_cast<size_t>(kRunProgressSteps));
  std::unordered_set<std::string> sumRemainderLegends;
  for (const CombinationItem& item : catalogueItems()) {
    bool stepShown = true;
    if (item.kind == ItemKind::PositionWindow) {
      auto chosen = windows.choose(item.widths);
      const std::int64_t weight =
          static_cast<std::int64_t>(item.widths[0]) * item.widths[1] * item.widths[2];
      rows.push_back(makeRow(item.name, positionWindowLabel(chosen.starts, item.widths),
                             chosen.omissionSum * weight, weight, chosen.hits, draws));
    } else {
      const PatternList patterns = patternsOf(item, groupings);
      const Choice best = chooseFromPatterns(index, item, patterns, omissionCount);
      if (best.pattern >= 0) {
        const Pattern& pattern = (*patterns)[static_cast<size_t>(best.pattern)];
        const auto hits = detail::hitBits(index.seriesFor(item), pattern);
        const bool sumRemainder = isSumRemainder(item);
        // Presence, regrouping and sum-remainder rows show S times the
        // required count; for them it equals the weight.
        const std::int64_t due =
            best.omissionSum *
            (comparesOmissionSum(item) || sumRemainder ? pattern.required : pattern.weight);
        StatsRowCells row = makeRow(item.name, pattern.label, due, pattern.required, hits, draws);
        if (item.kind == ItemKind::Presence) {
          if (best.omissionSum != 0) {
            rows.push_back(std::move(row));
          } else {
            stepShown = false;
          }
        } else if (sumRemainder) {
          // A sum-remainder row is left out when nothing hit or when its
          // legend repeats a sum-remainder row already written.
          if (row[5] != "0" && sumRemainderLegends.insert(row[7]).second)
            rows.push_back(std::move(row));
        } else {
          rows.push_back(std::move(row));
        }
      }
    }
    if (progress && stepShown) progress(item.runStep);
  }
  if (progress) progress(kRunProgressSteps);
  for (size_t i = 0; i < rows.size(); ++i) rows[i][8] = orderKey(rows.size() - i);
  return rows;
}

std::string allPatternsFileText(const std::vector<StatsRowCells>& rows) {
  size_t size = 0;
  for (const auto& row : rows)
    for (const auto& cell : row) size += cell.size() + 1;
  std::string text;
  text.reserve(size + rows.size());
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text += '|';
      text += row[c];
    }
    text += kCrLf;
  }
  return text;
}

// A legend is digits and stars only, and most of the file's bytes: it is
// translated eight bytes at a time, the digits before the next star copied
// with one store and the star written as its two GBK bytes. Anything else in
// it goes through the general encoder.
void appendLegendAsGbk(std::string& out, const std::string& legend) {
  static constexpr std::string_view kStar = "★";
  static const std::string starGbk = utf8ToGbk(kStar);
  if (starGbk.size() != 2 || std::endian::native != std::endian::little) {
    appendUtf8AsGbk(out, legend);
    return;
  }
  constexpr size_t kWord = sizeof(std::uint64_t);
  const size_t start = out.size();
  // Room for a whole word stored past the last byte.
  out.resize(start + legend.size() + kWord);
  char* to = out.data() + start;
  const char* from = legend.data();
  const char* const end = from + legend.size();
  while (from != end) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, std::min<size_t>(kWord, static_cast<size_t>(end - from)));
    const std::uint64_t high = word & 0x8080808080808080u;
    // Digits up to the first byte with its high bit set (little endian: the
    // lowest set bit is the first such byte), or the whole word.
    const auto ascii =
        std::min<size_t>(high == 0 ? kWord : static_cast<size_t>(std::countr_zero(high)) / 8,
                         static_cast<size_t>(end - from));
    std::memcpy(to, &word, kWord);
    to += ascii;
    from += ascii;
    if (from == end || ascii == kWord) continue;
    if (end - from >= 3 && from[0] == kStar[0] && from[1] == kStar[1] && from[2] == kStar[2]) {
      to[0] = starGbk[0];
      to[1] = starGbk[1];
      to += 2;
      from += 3;
    } else {
      out.resize(start);
      appendUtf8AsGbk(out, legend);
      return;
    }
  }
  out.resize(static_cast<size_t>(to - out.data()));
}

namespace {

void appendRowAsGbk(std::string& bytes, const StatsRowCells& row) {
  for (size_t c = 0; c < row.size(); ++c) {
    if (c > 0) bytes += '|';
    if (c == 7) {
      appendLegendAsGbk(bytes, row[c]);
    } else {
      appendUtf8AsGbk(bytes, row[c]);
    }
  }
  bytes += kCrLf;
}

}  // namespace

std::string allPatternsFileBytes(const std::vector<StatsRowCells>& rows) {
  // The UTF-8 size is a bound for these texts in GBK (a star or a Chinese
  // character takes three bytes in UTF-8 and two in GBK); pages reserved but
  // never written cost no memory.
  size_t size = 0;
  for (const auto& row : rows)
    for (const auto& cell : row) size += cell.size() + 1;
  std::string bytes;
  bytes.reserve(size + rows.size());
  for (const auto& row : rows) appendRowAsGbk(bytes, row);
  return bytes;
}

WriteResult writeAllPatternsFile(const std::filesystem::path& file,
                                 const std::vector<StatsRowCells>& rows) {
  // Encoded and written a megabyte at a time: the whole file is some ten
  // megabytes that a run would otherwise hold in memory once more.
  constexpr size_t kPart = size_t{1} << 20;
  AtomicFileWrite write(file);
  std::string part;
  part.reserve(kPart + (kPart >> 2));
  for (const auto& row : rows) {
    appendRowAsGbk(part, row);
    if (part.size() >= kPart) {
      if (!write.append(part)) return write.result();
      part.clear();
    }
  }
  // Every run makes this file again from the history, so the write does not
  // wait for the disk (a tenth of a second and more on some): the rename
  // still shows readers the old file or the whole new one, and after a power
  // cut at the worst an old or empty file that the next run replaces.
  write.write(part, false);
  return write.commit();
}

std::string shownItemStatus(std::string_view what, size_t rows) {
  return "▲当前显示项目：" + std::string(what) + " 共" + std::to_string(rows) + "条";
}

StatisticsRunResult runStatistics(const ProgramFolder& folder, const DrawHistory& history,
                                  int omissionCount, const RunProgress& progress) {
  StatisticsRunResult result;
  if (omissionCount == 0) {
    result.refused = true;
    result.refusal = kRunZeroCountRefusal;
    return result;
  }
  if (history.empty()) {
    result.refused = true;
    result.refusal = kRunEmptyHistoryRefusal;
    return result;
  }
  const auto start = std::chrono::steady_clock::now();
  const RandomGroupings groupings = readRandomGroupings(folder.settingsFile());
  result.rows = computeStatisticsRows(history, omissionCount, groupings, progress);
  result.itemList.reserve(result.rows.size() + 1);
  result.itemList.emplace_back(kAllPatternsEntry);
  for (const auto& row : result.rows) result.itemList.push_back(row[1]);
  if (!folder.createDataFolders()) {
    result.allPatternsWritten =
        WriteResult::failure("cannot create the folder " + folder.slipFolder().string());
  } else {
    result.allPatternsWritten = writeAllPatternsFile(folder.allPatternsFile(), result.rows);
  }
  result.issueStatus = "★统计截止期号：" + history.latest().issue;
  result.itemStatus = shownItemStatus(kAllPatternsEntry, result.rows.size());
  result.timeStatus = "■统计用时：" + elapsedText(start, std::chrono::steady_clock::now());
  return result;
}

}  // namespace tolvane
