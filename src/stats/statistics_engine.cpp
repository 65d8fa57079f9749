/*
 * Turns the draw history into series of one value per draw and the patterns into bit matrices,
 * then finds which draws a pattern hit. A draw's value is a straight number, a group number or a
 * change code; it selects a matrix row whose set bits are the patterns containing that value.
 * Series and matrix must therefore use the same value space. Totals come from counts per value,
 * recent hits from a backward scan or a search over suffix counts, and complete hit lists from a
 * forward pass. Matrices are shared through a cache guarded by a mutex.
 */
#include "stats/statistics_engine.h"

#include <algorithm>
#include <bit>
#include <map>
#include <mutex>

namespace tolvane::detail {
namespace {

// A counting sort of the draws by value; values and valueCount must be set before the call. The
// draws of value v end up in postings from postingStart[v] up to postingStart[v + 1], oldest
// first. Values 5, -1, 5 give counts[5] = 2 and the postings 0 and 2, as a negative value belongs
// to no list.
void fillPostings(ValueSeries& series) {
  const auto valueCount = static_cast<size_t>(series.valueCount);
  series.counts.assign(valueCount, 0);
  for (const auto value : series.values)
    if (value >= 0) ++series.counts[static_cast<size_t>(value)];
  series.postingStart.assign(valueCount + 1, 0);
  for (size_t v = 0; v < valueCount; ++v)
    series.postingStart[v + 1] = series.postingStart[v] + series.counts[v];
  series.postings.assign(static_cast<size_t>(series.postingStart[valueCount]), 0);
  // Moving write cursors, copied so that postingStart keeps the list borders.
  std::vector<std::int32_t> next(series.postingStart.begin(), series.postingStart.end() - 1);
  for (size_t r = 0; r < series.values.size(); ++r) {
    const auto value = series.values[r];
    if (value >= 0)
      series.postings[static_cast<size_t>(next[static_cast<size_t>(value)]++)] =
          static_cast<std::int32_t>(r);
  }
}

// One jump series serves every digit class, so it has a slot of its own; the other change kinds
// are told apart by the class.
size_t changeSlot(const CombinationItem& item) {
  if (item.kind == ItemKind::JumpChange) return 3;
  return static_cast<size_t>(item.digitClass);
}

}  // namespace

// drawCount_ has to be declared before words_, whose initialiser reads it. The words are rounded
// up: 65 draws take (65 + 63) / 64 = 2.
DrawIndex::DrawIndex(const DrawHistory& history)
    : drawCount_(static_cast<int>(history.count())), words_((drawCount_ + 63) / 64) {
  numbers_.reserve(history.count());
  for (const auto& draw : history.draws()) numbers_.push_back(straightNumberValue(draw.straight));
  straights_.valueCount = 1000;
  straights_.values.reserve(numbers_.size());
  for (const int number : numbers_) straights_.values.push_back(static_cast<std::int16_t>(number));
  fillPostings(straights_);
}

const ValueSeries& DrawIndex::seriesFor(const CombinationItem& item) {
  if (!item.comparesWithPrevious()) return straights_;
  const size_t slot = changeSlot(item);
  ValueSeries& series = changes_[slot];
  if (!changesBuilt_[slot]) {
    series.valueCount = item.kind == ItemKind::JumpChange ? 125 : 8;
    // Draw 0 keeps the -1 because it has no previous draw to compare with.
    series.values.assign(numbers_.size(), -1);
    // The codes come from small tables made by the rule itself: a class
    // change is the change from 000 to one number against the change from
    // 000 to the other, and a jump code is three digit-pair jumps.
    const bool jumps = item.kind == ItemKind::JumpChange;
    std::array<std::int16_t, 1000> fromZero{};
    std::array<std::array<std::int16_t, 10>, 10> jump{};
    if (jumps) {
      // Only the hundreds digits differ in these calls, and their jump has weight 25 in the code,
      // so the division leaves that one jump.
      for (int p = 0; p < 10; ++p)
        for (int c = 0; c < 10; ++c)
          jump[static_cast<size_t>(p)][static_cast<size_t>(c)] = static_cast<std::int16_t>(
              changeCode(item.kind, item.digitClass, p * 100, c * 100) / 25);
    } else {
      for (int n = 0; n < 1000; ++n)
        fromZero[static_cast<size_t>(n)] =
            static_cast<std::int16_t>(changeCode(item.kind, item.digitClass, 0, n));
    }
    for (size_t r = 1; r < numbers_.size(); ++r) {
      const int previous = numbers_[r - 1];
      const int current = numbers_[r];
      // A draw without a number leaves two gaps: its own change and that of the draw after it.
      if (previous < 0 || current < 0) continue;
      if (jumps) {
        auto at = [&](int divisor) {
          return jump[static_cast<size_t>(previous / divisor % 10)]
                     [static_cast<size_t>(current / divisor % 10)];
        };
        // The three jumps are base-5 digits, hundreds first: 2, 0, 4 give (2 * 5 + 0) * 5 + 4 =
        // 54, and the largest code is 124.
        series.values[r] = static_cast<std::int16_t>((at(100) * 5 + at(10)) * 5 + at(1));
      } else {
        // The two changes from 000 cancel where they agree, leaving the bits in which the draws
        // differ: codes 5 and 3 give 6.
        series.values[r] = static_cast<std::int16_t>(fromZero[static_cast<size_t>(previous)] ^
                                                     fromZero[static_cast<size_t>(current)]);
      }
    }
    fillPostings(series);
    changesBuilt_[slot] = true;
  }
  return series;
}

// The matrix decides the value space: one built on group numbers needs the draws as group numbers
// too. That series is made on the first such request, a valueCount of 0 marking it as not yet
// built.
const ValueSeries& DrawIndex::seriesFor(const CombinationItem& item, const ItemMatrix& matrix) {
  if (matrix.space != ValueSpace::Groups) return seriesFor(item);
  if (groups_.valueCount == 0) {
    groups_.valueCount = kGroupNumberCount;
    groups_.values.reserve(numbers_.size());
    for (const int number : numbers_)
      groups_.values.push_back(static_cast<std::int16_t>(number < 0 ? -1 : groupNumberOf(number)));
    fillPostings(groups_);
  }
  return groups_;
}

// Fills one bitset of draws per position, start digit and width. Widths must be built in ascending
// order, because width w is read from the finished width w - 1.
void DrawIndex::buildWindows() {
  const auto words = static_cast<size_t>(words_);
  windows_.assign(3 * 10 * 10 * words, 0);
  // Width 1 holds the draws with that digit; each wider window adds the
  // next digit round the circle.
  for (size_t r = 0; r < numbers_.size(); ++r) {
    if (numbers_[r] < 0) continue;
    const int digits[3] = {numbers_[r] / 100, numbers_[r] / 10 % 10, numbers_[r] % 10};
    for (int p = 0; p < 3; ++p)
      windows_[windowAt(p, digits[p], 1) + r / 64] |= std::uint64_t{1} << (r % 64);
  }
  for (int p = 0; p < 3; ++p)
    for (int w = 2; w <= 10; ++w)
      for (int s = 0; s < 10; ++s) {
        const size_t to = windowAt(p, s, w);
        const size_t from = windowAt(p, s, w - 1);
        // The digit at the far end of the window: start 8 at width 4 adds (8 + 4 - 1) % 10 = 1 to
        // the draws already found for 8, 9 and 0.
        const size_t added = windowAt(p, (s + w - 1) % 10, 1);
        for (size_t i = 0; i < words; ++i)
          windows_[to + i] = windows_[from + i] | windows_[added + i];
      }
  windowsBuilt_ = true;
}

// Finds the draw of the n-th latest hit of pattern j without walking back over all later draws.
// Hit totals per block of 64 draws first narrow the place to one block, then that block is read
// draw by draw. The members must be the distinct values of pattern j in this matrix, or the block
// totals and the bit test would disagree.
std::int32_t DrawIndex::nthLatestHit(const ValueSeries& series, std::span<const int> members,
                                     const ItemMatrix& matrix, int j, std::int32_t n,
                                     std::int32_t hitCount) {
  const auto valueCount = static_cast<size_t>(series.valueCount);
  const auto blocks = static_cast<int>((series.values.size() + 63) / 64);
  // Kept under the address of the series, so a series must stay in place with unchanged values
  // once it has been searched.
  auto& suffix = blockSuffixes_[&series];
  if (suffix.empty()) {
    // The extra row after the last block stays zero; it starts the backward sums and answers for
    // "no draws left".
    suffix.assign((static_cast<size_t>(blocks) + 1) * valueCount, 0);
    for (int b = blocks - 1; b >= 0; --b) {
      std::int32_t* counts = suffix.data() + static_cast<size_t>(b) * valueCount;
      // Row b is row b + 1 plus the draws of block b, so it counts each value from block b to the
      // end.
      std::copy_n(counts + valueCount, valueCount, counts);
      const size_t last = std::min(series.values.size(), static_cast<size_t>(b + 1) * 64);
      for (size_t r = static_cast<size_t>(b) * 64; r < last; ++r)
        if (series.values[r] >= 0) ++counts[static_cast<size_t>(series.values[r])];
    }
  }
  // A draw has one value, so adding the totals of distinct members counts no draw twice.
  auto hitsFrom = [&](int block) {
    const std::int32_t* counts = suffix.data() + static_cast<size_t>(block) * valueCount;
    std::int32_t total = 0;
    for (const int value : members) total += counts[static_cast<size_t>(value)];
    return total;
  };
  int low = 0;        // block 0 on holds n hits
  int high = blocks;  // nothing from here on
  // With 10 blocks, 100 hits and n = 20 the guess is 10 * 80 / 100 = block 8.
  if (hitCount >= n && hitCount > 0 && blocks > 1) {
    // Hits spread evenly would put the n-th latest here; the search gallops
    // from there, which takes fewer sums over the members than halving the
    // whole range.
    const auto guess = static_cast<int>(std::clamp<std::int64_t>(
        static_cast<std::int64_t>(blocks) * (hitCount - n) / hitCount, 0, blocks - 1));
    if (hitsFrom(guess) >= n) {
      low = guess;
      // Steps double while enough hits remain, so low moves on by 1, 2, 4 blocks until a probe
      // falls short or would reach high.
      for (int step = 1; low + step < high; step *= 2) {
        if (hitsFrom(low + step) < n) {
          high = low + step;
          break;
        }
        low += step;
      }
    } else {
      high = guess;
      // The mirror case: high moves down until a probe holds n hits. If the steps run out first,
      // low is still 0, which holds n because hitCount does.
      for (int step = 1; high - step > low; step *= 2) {
        if (hitsFrom(high - step) >= n) {
          low = high - step;
          break;
        }
        high -= step;
      }
    }
  }
  // Halves what is left, keeping n hits from low on and fewer than n from high on.
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    if (hitsFrom(middle) >= n) {
      low = middle;
    } else {
      high = middle;
    }
  }
  // Hits in later blocks are already known: with n = 5 and 3 of them, the second hit from the end
  // of this block is the answer.
  std::int32_t seen = hitsFrom(low + 1);
  const auto word = static_cast<size_t>(j / 64);
  const std::uint64_t bit = std::uint64_t{1} << (j % 64);
  const auto first = static_cast<std::int32_t>(low) * 64;
  const auto last = std::min(static_cast<std::int32_t>(series.values.size()), first + 64) - 1;
  for (std::int32_t r = last; r >= first; --r) {
    const int value = series.values[static_cast<size_t>(r)];
    if (value < 0 || value >= matrix.valueCount) continue;
    if ((matrix.row(value)[word] & bit) != 0 && ++seen == n) return r;
  }
  return -1;  // fewer than n hits
}

// Bit n is set where the table of sorted group numbers has an entry that is not negative; sixteen
// words have room for 1024 bits.
const std::array<std::uint64_t, 16>& sortedNumberWords() {
  static const auto words = [] {
    std::array<std::uint64_t, 16> all{};
    const auto& groups = sortedGroupNumbers();
    for (size_t n = 0; n < groups.size(); ++n)
      if (groups[n] >= 0) all[n / 64] |= std::uint64_t{1} << (n % 64);
    return all;
  }();
  return words;
}

// Returns the matrix of a pattern list, with one row per value and one bit per pattern, building
// it if the cache has none for this very list. The first pattern alone decides whether the list
// holds changes and of which kind, so a list must not mix them.
std::shared_ptr<const ItemMatrix> itemMatrixFor(const PatternList& patterns) {
  auto build = [&] {
    auto matrix = std::make_shared<ItemMatrix>();
    const bool change = !patterns->empty() && patterns->front().change.has_value();
    // Patterns that hold every order of their digits are judged on the 220
    // group numbers: a smaller matrix, and fewer member values per pattern
    // where the T-th latest hit is looked for by suffix counts.
    const bool groups = !change && !patterns->empty() &&
                        std::all_of(patterns->begin(), patterns->end(),
                                    [](const Pattern& p) { return p.anyDigitOrder && !p.change; });
    matrix->space = change   ? ValueSpace::Changes
                    : groups ? ValueSpace::Groups
                             : ValueSpace::Straights;
    matrix->valueCount = change ? (patterns->front().change->kind == ItemKind::JumpChange ? 125 : 8)
                         : groups ? kGroupNumberCount
                                  : 1000;
    matrix->patternCount = static_cast<int>(patterns->size());
    matrix->words = (matrix->patternCount + 63) / 64;
    const auto values = static_cast<size_t>(matrix->valueCount);
    const auto words = static_cast<size_t>(matrix->words);
    matrix->rows.resize(values * words);
    // One word column (64 patterns) at a time in a small buffer, then spread
    // over the rows: setting each member's bit in place would touch a
    // different cache line of a matrix of up to half a megabyte every time.
    std::vector<std::uint64_t> column(values);
    // The leading 0 gives pattern j its members from memberStart[j] up to memberStart[j + 1], the
    // last pattern included; 3 patterns make 4 entries.
    if (groups) matrix->memberStart.assign(1, 0);
    for (size_t w = 0; w < words; ++w) {
      std::fill(column.begin(), column.end(), 0);
      const size_t last = std::min(patterns->size(), (w + 1) * 64);
      for (size_t j = w * 64; j < last; ++j) {
        forEachMemberValue((*patterns)[j], matrix->space, [&](int value) {
          column[static_cast<size_t>(value)] |= std::uint64_t{1} << (j % 64);
          if (groups) matrix->memberValues.push_back(value);
        });
        if (groups)
          matrix->memberStart.push_back(static_cast<std::int32_t>(matrix->memberValues.size()));
      }
      for (size_t v = 0; v < values; ++v) matrix->rows[v * words + w] = column[v];
    }
    matrix->weights.reserve(patterns->size());
    for (const Pattern& pattern : *patterns) matrix->weights.push_back(pattern.weight);
    // The union of the rows: a pattern whose bit stays 0 here contains no value and cannot be hit
    // by any draw.
    matrix->withMembers.assign(static_cast<size_t>(matrix->words), 0);
    for (int v = 0; v < matrix->valueCount; ++v)
      for (size_t w = 0; w < matrix->withMembers.size(); ++w)
        matrix->withMembers[w] |= matrix->row(v)[w];
    return std::shared_ptr<const ItemMatrix>(std::move(matrix));
  };
  // The catalogue keeps the pattern lists of the fixed items, so their
  // matrices are worth keeping too; an entry is only reused while its list
  // is the very same object.
  struct Entry {
    // Weak, so the cache does not keep a list alive; expiry also tells when the entry can go.
    std::weak_ptr<const std::vector<Pattern>> patterns;
    std::shared_ptr<const ItemMatrix> matrix;
  };
  static std::mutex mutex;
  static std::map<const void*, Entry> cache;
  static size_t insertsSinceSweep = 0;
  {
    std::lock_guard lock(mutex);
    const auto found = cache.find(patterns.get());
    // The address alone is not enough, since a new list may be allocated where a dead one lay. The
    // expired pointer then locks to null and the entry is not used.
    if (found != cache.end() && found->second.patterns.lock() == patterns)
      return found->second.matrix;
  }
  // Built outside the lock so that other threads need not wait. Two threads may build the same
  // matrix; the later one replaces the entry, and the earlier stays valid for its holder.
  auto matrix = build();
  std::lock_guard lock(mutex);
  // Lists built for one view die with it; their matrices go with them. A
  // run adds some 900 lists at once, and a sweep at every one of them walked
  // the whole cache each time; every sixteenth insert keeps at most sixteen
  // dead matrices for a while.
  if (++insertsSinceSweep >= 16) {
    std::erase_if(cache, [](const auto& entry) { return entry.second.patterns.expired(); });
    insertsSinceSweep = 0;
  }
  cache[patterns.get()] = Entry{patterns, matrix};
  return matrix;
}

// Works through values instead of draws: a value drawn 4 times adds 4 to each pattern in its row,
// however long the history is.
std::vector<std::int32_t> hitCounts(const ValueSeries& series, const ItemMatrix& matrix) {
  std::vector<std::int32_t> counts(static_cast<size_t>(matrix.patternCount), 0);
  const int values = std::min(series.valueCount, matrix.valueCount);
  for (int v = 0; v < values; ++v) {
    const std::int32_t count = series.counts[static_cast<size_t>(v)];
    if (count == 0) continue;
    const std::uint64_t* row = matrix.row(v);
    for (int w = 0; w < matrix.words; ++w) {
      // Clearing the lowest set bit each time visits the set bits alone; bit 5 of word 2 is
      // pattern 2 * 64 + 5 = 133.
      for (std::uint64_t bits = row[w]; bits != 0; bits &= bits - 1)
        counts[static_cast<size_t>(w * 64 + std::countr_zero(bits))] += count;
    }
  }
  return counts;
}

// Walks back from the newest draw until each pattern has its need[j] hits. With need 3 and hits at
// draws 90, 85, 70 and 60, latest is 90, needed is 70 and seen stops at 3. A pattern with need 0
// or less is not looked at and keeps -1 in both results; one with too few hits keeps -1 in needed.
void scanFromLatest(const ValueSeries& series, const ItemMatrix& matrix,
                    const std::vector<std::int32_t>& need, std::vector<std::int32_t>& latest,
                    std::vector<std::int32_t>& needed, std::vector<std::int32_t>& seen) {
  const auto patternCount = static_cast<size_t>(matrix.patternCount);
  latest.assign(patternCount, -1);
  needed.assign(patternCount, -1);
  std::vector<std::uint64_t> active(static_cast<size_t>(matrix.words), 0);
  size_t remaining = 0;
  for (size_t j = 0; j < patternCount; ++j) {
    if (need[j] <= 0) continue;
    active[j / 64] |= std::uint64_t{1} << (j % 64);
    ++remaining;
  }
  std::vector<int> activeWords;
  for (int w = 0; w < matrix.words; ++w)
    if (active[static_cast<size_t>(w)] != 0) activeWords.push_back(w);
  seen.assign(patternCount, 0);
  for (auto r = static_cast<std::int32_t>(series.values.size()) - 1; r >= 0 && remaining > 0; --r) {
    const int value = series.values[static_cast<size_t>(r)];
    if (value < 0 || value >= matrix.valueCount) continue;
    const std::uint64_t* row = matrix.row(value);
    bool wordEmptied = false;
    for (const int w : activeWords) {
      std::uint64_t& activeWord = active[static_cast<size_t>(w)];
      for (std::uint64_t bits = row[w] & activeWord; bits != 0; bits &= bits - 1) {
        const int bit = std::countr_zero(bits);
        const auto j = static_cast<size_t>(w * 64 + bit);
        const std::int32_t count = ++seen[j];
        if (count == 1) latest[j] = r;
        if (count == need[j]) {
          needed[j] = r;
          // The inner loop runs on its own copy of the bits, so a finished pattern can be dropped
          // from the active word at once.
          activeWord &= ~(std::uint64_t{1} << bit);
          --remaining;
          wordEmptied = wordEmptied || activeWord == 0;
        }
      }
    }
    // Done after the loop over activeWords, which erasing inside it would upset; later draws then
    // skip the finished words.
    if (wordEmptied)
      std::erase_if(activeWords, [&](int w) { return active[static_cast<size_t>(w)] == 0; });
  }
}

// Marks the draws one pattern hit, with bits numbered by draw instead of by pattern. It joins the
// posting lists of the member values, so neither a matrix nor a pass over the history is needed,
// and a value met twice does no harm.
std::vector<std::uint64_t> hitBits(const ValueSeries& series, const Pattern& pattern) {
  const size_t draws = series.values.size();
  std::vector<std::uint64_t> marks((draws + 63) / 64, 0);
  forEachMemberValue(pattern, [&](int value) {
    if (value < 0 || value >= series.valueCount) return;
    const auto v = static_cast<size_t>(value);
    for (auto at = series.postingStart[v]; at < series.postingStart[v + 1]; ++at) {
      const auto r = static_cast<size_t>(series.postings[static_cast<size_t>(at)]);
      marks[r / 64] |= std::uint64_t{1} << (r % 64);
    }
  });
  return marks;
}

// Lays the hit lists of the patterns end to end: counts fix where each list starts, then one
// forward pass fills them, leaving the draws of a pattern in ascending order.
AllHits allHitPositions(const ValueSeries& series, const ItemMatrix& matrix) {
  AllHits hits;
  const auto counts = hitCounts(series, matrix);
  hits.start.assign(counts.size() + 1, 0);
  for (size_t j = 0; j < counts.size(); ++j) hits.start[j + 1] = hits.start[j] + counts[j];
  // The memory starts uninitialised, so the pass below must write exactly as many hits per pattern
  // as hitCounts found.
  hits.positions =
      std::make_unique_for_overwrite<std::int32_t[]>(static_cast<size_t>(hits.start.back()));
  std::vector<std::int32_t> next(hits.start.begin(), hits.start.end() - 1);
  for (size_t r = 0; r < series.values.size(); ++r) {
    const int value = series.values[r];
    if (value < 0 || value >= matrix.valueCount) continue;
    const std::uint64_t* row = matrix.row(value);
    for (int w = 0; w < matrix.words; ++w)
      for (std::uint64_t bits = row[w]; bits != 0; bits &= bits - 1)
        hits.positions[static_cast<size_t>(
            next[static_cast<size_t>(w * 64 + std::countr_zero(bits))]++)] =
            static_cast<std::int32_t>(r);
  }
  return hits;
}

}  // namespace tolvane::detail
