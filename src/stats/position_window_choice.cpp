#include "stats/position_window_choice.h"

#include <algorithm>
#include <limits>

namespace tolvane::detail {

class PositionWindows::Chooser {
 public:
  Chooser(DrawIndex& index, int omissionCount)
      : index_(index), omissionCount_(omissionCount), words_(index.words()) {
    const auto& counts = index.straightCounts();
    for (size_t n = 0; n < 1000; ++n) counts_.perNumber[n] = counts[n];
    latest_.perNumber.fill(-1);
    const auto& numbers = index.numbers();
    for (size_t r = 0; r < numbers.size(); ++r)
      if (numbers[r] >= 0)
        latest_.perNumber[static_cast<size_t>(numbers[r])] = static_cast<std::int32_t>(r);
  }

  using Result = PositionWindows::Result;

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
      const Table& countBox = counts_.box(widths);
      std::int32_t fewest = countBox[static_cast<size_t>(positions.front())];
      for (const int position : positions)
        fewest = std::min(fewest, countBox[static_cast<size_t>(position)]);
      if (omissionCount_ < 1 || fewest < omissionCount_) {
        // The omission sum is draws - hits for a position with fewer than T
        // hits (and for every position when T < 1); it is never smaller
        // than draws - T + 1, while a position with T hits or more has at
        // most draws - T. So the fewest hits win.
        candidates_.clear();
        for (const int position : positions)
          if (countBox[static_cast<size_t>(position)] == fewest) candidates_.push_back(position);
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
          const std::int32_t needed = nthLatestHitIn(block, position, widths, deepest);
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
    if (positions.size() <= kFewPositions) {
      // A few tied positions: their latest hits, each found from the latest
      // draw down, cost less than the latest hits of all positions.
      int best = positions.front();
      std::int32_t earliest = latestHitAt(best, widths);
      for (size_t i = 1; i < positions.size(); ++i) {
        const std::int32_t latest = latestHitAt(positions[i], widths);
        if (latest < earliest) {
          earliest = latest;
          best = positions[i];
        }
      }
      return best;
    }
    const Table& latestBox = latest_.box(widths);
    if (positions.size() == latestBox.size()) {
      // Every position, in order: the least value first (a loop the
      // compiler makes wide), then its first place.
      std::int32_t least = latestBox.front();
      for (const std::int32_t latest : latestBox) least = std::min(least, latest);
      return static_cast<int>(std::find(latestBox.begin(), latestBox.end(), least) -
                              latestBox.begin());
    }
    int best = positions.front();
    for (const int position : positions)
      if (latestBox[static_cast<size_t>(position)] < latestBox[static_cast<size_t>(best)])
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
  // given superblock; any draw above `deepest` when it lies in a word wholly
  // above that draw (the caller keeps only the deepest, so the place within
  // the word is not needed).
  std::int32_t nthLatestHitIn(int block, int position, const std::array<int, 3>& widths,
                              std::int32_t deepest) {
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
      if (seen + found >= omissionCount_) {
        if (w * 64 > deepest) return w * 64;
        return w * 64 + nthHighestBit(bits, omissionCount_ - seen);
      }
      seen += found;
    }
    return -1;  // not reached: the superblock holds the T-th latest hit
  }

 private:
  // Up to this many tied positions are compared by their own latest hits.
  static constexpr size_t kFewPositions = 16;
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
      auto row = [p](size_t i, size_t j) { return p + (i * kSide + j) * kSide; };
      // The sums over the box from the corner, one axis at a time: along
      // position 3 within each row, then whole rows added along positions 2
      // and 1 (loops the compiler makes wide).
      for (size_t i = 1; i < kSide; ++i)
        for (size_t j = 1; j < kSide; ++j) {
          const std::int32_t* from = suffix.data() + (i - 1) % 10 * 100 + (j - 1) % 10 * 10;
          std::int32_t* to = row(i, j);
          std::int32_t running = 0;
          for (size_t k = 0; k < 10; ++k) to[k + 1] = running += from[k];
          for (size_t k = 0; k < 10; ++k) to[k + 11] = running += from[k];
        }
      for (size_t i = 1; i < kSide; ++i)
        for (size_t j = 2; j < kSide; ++j) {
          std::int32_t* to = row(i, j);
          const std::int32_t* below = row(i, j - 1);
          for (size_t k = 1; k < kSide; ++k) to[k] += below[k];
        }
      for (size_t i = 2; i < kSide; ++i) {
        std::int32_t* to = row(i, 0);
        const std::int32_t* below = row(i - 1, 0);
        for (size_t jk = 0; jk < kSide * kSide; ++jk) to[jk] += below[jk];
      }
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
  // The gathers along positions 1 and 2 depend only on (K) and (K, L) and
  // are kept for the items that share them; the items come with M growing
  // for the same K and L, so the last box grows by one digit along
  // position 3 when it can.
  using Table = std::array<std::int32_t, 1000>;

  template <bool Latest>
  class BoxTables {
   public:
    Table perNumber{};

    // The figure of every window position (a * 100 + b * 10 + c); it holds
    // until the next call.
    const Table& box(const std::array<int, 3>& widths) {
      const int k = widths[0];
      const int l = widths[1];
      const int m = widths[2];
      const Table& base = alongAB(k, l);
      const bool sameAB = lastM_ > 0 && lastK_ == k && lastL_ == l;
      if (!sameAB || lastM_ > m) {
        last_ = base;
        lastM_ = 1;
      }
      for (int j = lastM_; j < m; ++j) {
        // Digit c + j (round the circle) joins the window starting at c.
        for (size_t ab = 0; ab < 1000; ab += 10) {
          std::int32_t* to = last_.data() + ab;
          const std::int32_t* from = base.data() + ab;
          const int wrap = 10 - j;
          for (int c = 0; c < wrap; ++c) to[c] = join(to[c], from[c + j]);
          for (int c = wrap; c < 10; ++c) to[c] = join(to[c], from[c - wrap]);
        }
      }
      lastK_ = k;
      lastL_ = l;
      lastM_ = m;
      return last_;
    }

   private:
    static std::int32_t join(std::int32_t x, std::int32_t y) {
      return Latest ? std::max(x, y) : x + y;
    }

    const Table& alongA(int k) {
      if (!alongABuilt_[static_cast<size_t>(k)]) {
        Table& table = alongA_[static_cast<size_t>(k)];
        for (int a = 0; a < 10; ++a)
          for (int bc = 0; bc < 100; ++bc) {
            const auto at = static_cast<size_t>(a * 100 + bc);
            const std::int32_t added = perNumber[static_cast<size_t>((a + k - 1) % 10 * 100 + bc)];
            table[at] = k == 1 ? added : join(alongA(k - 1)[at], added);
          }
        alongABuilt_[static_cast<size_t>(k)] = true;
      }
      return alongA_[static_cast<size_t>(k)];
    }

    const Table& alongAB(int k, int l) {
      const auto slot = static_cast<size_t>(k * 11 + l);
      if (!alongABBuilt_[slot]) {
        const Table& base = alongA(k);
        Table& table = alongAB_[slot];
        for (int a = 0; a < 10; ++a)
          for (int b = 0; b < 10; ++b)
            for (int c = 0; c < 10; ++c) {
              const auto at = static_cast<size_t>((a * 10 + b) * 10 + c);
              const std::int32_t added =
                  base[static_cast<size_t>((a * 10 + (b + l - 1) % 10) * 10 + c)];
              table[at] = l == 1 ? added : join(alongAB(k, l - 1)[at], added);
            }
        alongABBuilt_[slot] = true;
      }
      return alongAB_[slot];
    }

    std::array<Table, 11> alongA_{};
    std::array<bool, 11> alongABuilt_{};
    std::vector<Table> alongAB_ = std::vector<Table>(121);
    std::array<bool, 121> alongABBuilt_{};
    Table last_{};
    int lastK_ = 0;
    int lastL_ = 0;
    int lastM_ = 0;  // 0: none yet
  };

  DrawIndex& index_;
  int omissionCount_;
  int words_;
  BoxTables<false> counts_;
  BoxTables<true> latest_;
  std::vector<int> candidates_;
  std::vector<int> holders_;
};

PositionWindows::PositionWindows(DrawIndex& index, int omissionCount)
    : chooser_(std::make_unique<Chooser>(index, omissionCount)) {}

PositionWindows::~PositionWindows() = default;

PositionWindows::Result PositionWindows::choose(const std::array<int, 3>& widths) {
  return chooser_->choose(widths);
}

}  // namespace tolvane::detail
