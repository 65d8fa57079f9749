#include "stats/statistics_run.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <limits>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "files/elapsed_text.h"
#include "files/number_text.h"
#include "files/system_failure.h"
#include "files/text_file.h"
#include "platform/utf8_path.h"
#include "stats/all_patterns_file.h"
#include "stats/digit_count_hits.h"
#include "stats/omission_legend.h"
#include "stats/position_window_choice.h"
#include "stats/statistics_engine.h"

namespace tolvane {
namespace {

using detail::DrawIndex;
using detail::PositionWindows;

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
// Patterns judged on group numbers have a few dozen member values at most:
// above this T the suffix counts find the T-th latest hit of most of them
// cheaper than the scan (measured: about even at 40).
constexpr int kGroupScanToCountLimit = 40;

// "●不定位" and regrouping items compare the omission sum itself.
bool comparesOmissionSum(const CombinationItem& item) {
  return item.kind == ItemKind::Presence || item.kind == ItemKind::Regrouping;
}

// "●和除" and "●除i和" items skip remainders of table count 0 and drop
// repeated rows.
bool isSumRemainder(const CombinationItem& item) {
  return item.kind == ItemKind::SumRemainder || item.kind == ItemKind::ResidueSum;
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
  const auto& series = index.seriesFor(item, matrix);
  const std::int64_t draws = index.drawCount();
  const size_t patternCount = patterns->size();
  const std::int64_t examined = item.comparesWithPrevious() ? draws - 1 : draws;
  const bool bySum = comparesOmissionSum(item);
  const auto counts = detail::hitCounts(series, matrix);
  auto keyOf = [&](size_t j, std::int64_t omissionSum) {
    return bySum ? omissionSum : omissionSum * matrix.weights[j];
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
  std::vector<std::span<const int>> deepMembers;
  std::vector<std::vector<int>> gathered;  // member values not kept by the matrix
  bool scanNeeded = false;
  const std::int64_t highest = draws - omissionCount;
  for (const size_t j : deepCandidates) {
    const std::int64_t bound = std::max(keyOf(j, 0), keyOf(j, highest));
    if (anyExact && bound < bestKey) continue;
    const Pattern& pattern = (*patterns)[j];
    // A pattern with few members finds its T-th latest hit cheaper by the
    // suffix counts per 64 draws than by a scan that meets T of its hits.
    const bool groups = matrix.space == detail::ValueSpace::Groups;
    const size_t members = groups           ? matrix.membersOf(j).size()
                           : pattern.change ? 1
                                            : pattern.straights.count();
    if (8 * members + 64 < 4 * static_cast<size_t>(omissionCount)) {
      if (groups) {
        deepMembers.push_back(matrix.membersOf(j));
      } else {
        // A moved vector keeps its elements where they are.
        auto& values = gathered.emplace_back();
        values.reserve(members);
        detail::forEachMemberValue(pattern, [&](int value) {
          if (value >= 0 && value < series.valueCount) values.push_back(value);
        });
        deepMembers.push_back(values);
      }
      deep.push_back(j);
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
    const std::int32_t at = latestHitOf(index.seriesFor(item), (*patterns)[j]);
    const std::int64_t current = at >= 0 ? draws - 1 - at : draws;
    if (best.pattern < 0 || current > best.currentOmission)
      best = {static_cast<int>(j), greatest, omissionSums[j], current};
  }
  return best;
}

Choice chooseFromPatterns(DrawIndex& index, const CombinationItem& item,
                          const PatternList& patterns, int omissionCount) {
  const auto matrix = detail::itemMatrixFor(patterns);
  const auto& series = index.seriesFor(item, *matrix);
  const std::int64_t draws = index.drawCount();
  const size_t patternCount = patterns->size();
  // Sum-remainder patterns whose table count is 0 are not tried at all.
  std::vector<bool> tried(patternCount, true);
  if (isSumRemainder(item))
    for (size_t j = 0; j < patternCount; ++j) tried[j] = matrix->weights[j] != 0;
  // For a small T the scan itself finds out whether a pattern has T hits:
  // it stops at the T-th or reaches the oldest draw, having counted them
  // all. For a large T (and T < 1) most scans would reach the oldest draw,
  // so the hit counts come first.
  if (omissionCount < 1 || omissionCount > kScanToCountLimit ||
      (matrix->space == detail::ValueSpace::Groups && omissionCount > kGroupScanToCountLimit))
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
    offer(best, static_cast<int>(j), bySum ? omissionSum : omissionSum * matrix->weights[j],
          omissionSum, current);
  }
  return best;
}

// Items whose patterns all follow digit-count rules: a pattern's hits are
// made a word at a time from the draws by digit, from the latest down to
// its T-th latest hit (or the oldest draw, having counted them all); only
// the chosen pattern's hits are made whole, for its row. The choice is the
// one the scans make.
Choice chooseFromDigitCounts(detail::DigitCountHits& digitCounts, const CombinationItem& item,
                             const std::vector<Pattern>& patterns, int words, std::int64_t draws,
                             int omissionCount, std::vector<std::uint64_t>& chosenHits) {
  const std::int64_t examined = item.comparesWithPrevious() ? draws - 1 : draws;
  const bool bySum = comparesOmissionSum(item);
  Choice best;
  for (size_t j = 0; j < patterns.size(); ++j) {
    const detail::DigitCountWords hits = digitCounts.words(*patterns[j].digitCount);
    std::int64_t count = 0;  // from the latest draw down
    std::int64_t latest = -1;
    std::int64_t needed = -1;  // the T-th latest hit
    for (auto w = static_cast<size_t>(words); w-- > 0;) {
      const std::uint64_t word = hits[w];
      if (word == 0) continue;
      const auto first = static_cast<std::int64_t>(w * 64);
      if (latest < 0) latest = first + 63 - std::countl_zero(word);
      const int found = std::popcount(word);
      if (omissionCount >= 1 && count + found >= omissionCount) {
        needed = first + detail::nthHighestBit(word, static_cast<int>(omissionCount - count));
        break;
      }
      count += found;
    }
    const std::int64_t omissionSum =
        needed >= 0 ? draws - needed - omissionCount : examined - count;
    const std::int64_t current = latest >= 0 ? draws - 1 - latest : draws;
    offer(best, static_cast<int>(j), bySum ? omissionSum : omissionSum * patterns[j].weight,
          omissionSum, current);
  }
  if (best.pattern >= 0)
    digitCounts.compute(*patterns[static_cast<size_t>(best.pattern)].digitCount, chosenHits);
  return best;
}

// The rows of different items often show the same hits (a regrouping and
// the one over the complementary digit sets, say): about a fifth of a run's
// legend text. The rows written are found again by their hits, and a later
// row with the same hits takes their hit count, current omission and legend.
class RowsByHits {
 public:
  static std::uint64_t keyOf(const std::vector<std::uint64_t>& hits) {
    std::uint64_t key = hits.size();
    for (const std::uint64_t word : hits) key = std::rotl((key ^ word) * 0x9E3779B97F4A7C15u, 29);
    return key;
  }

  const StatsRowCells* find(std::uint64_t key, const std::vector<std::uint64_t>& hits,
                            const std::vector<StatsRowCells>& rows) const {
    const auto [first, last] = written_.equal_range(key);
    for (auto it = first; it != last; ++it)
      if (it->second.hits == hits) return &rows[it->second.row];
    return nullptr;
  }

  void add(std::uint64_t key, std::vector<std::uint64_t> hits, size_t row) {
    written_.emplace(key, Written{std::move(hits), row});
  }

 private:
  struct Written {
    std::vector<std::uint64_t> hits;
    size_t row = 0;
  };
  std::unordered_multimap<std::uint64_t, Written> written_;
};

// The row of a pattern: columns 0 to 7; columns 5 to 7 from a row with the
// same hits when there is one.
StatsRowCells makeRow(const std::string& name, const std::string& label, std::int64_t due,
                      std::int64_t required, const std::vector<std::uint64_t>& hits, int draws,
                      const StatsRowCells* sameHits) {
  StatsRowCells row;
  row[1] = name;
  row[2] = label;
  row[3] = wholeNumberText(due);
  row[4] = wholeNumberText(required);
  if (sameHits != nullptr) {
    for (size_t c = 5; c <= 7; ++c) row[c] = (*sameHits)[c];
    return row;
  }
  std::int64_t hitCount = 0;
  std::int64_t latest = -1;
  for (size_t w = 0; w < hits.size(); ++w) {
    hitCount += std::popcount(hits[w]);
    if (hits[w] != 0) latest = static_cast<std::int64_t>(w * 64) + 63 - std::countl_zero(hits[w]);
  }
  row[5] = wholeNumberText(hitCount);
  row[6] = wholeNumberText(latest < 0 ? draws : draws - 1 - latest);
  row[7] = omissionLegendOfBits(hits, draws);
  return row;
}

std::string orderKey(size_t value) {
  std::string key = std::to_string(value);
  if (key.size() < 5) key.insert(0, 5 - key.size(), '0');
  return key;
}

}  // namespace

std::vector<StatsRowCells> computeStatisticsRows(const DrawHistory& history, int omissionCount,
                                                 const RandomGroupings& groupings,
                                                 const TaskControl& control) {
  DrawIndex index(history);
  const int draws = index.drawCount();
  PositionWindows windows(index, omissionCount);
  detail::DigitCountHits digitCounts(index);
  std::vector<StatsRowCells> rows;
  rows.reserve(static_cast<size_t>(kRunProgressSteps));
  RowsByHits rowsByHits;
  auto write = [&](StatsRowCells&& row, std::uint64_t key, std::vector<std::uint64_t>&& hits) {
    rows.push_back(std::move(row));
    rowsByHits.add(key, std::move(hits), rows.size() - 1);
  };
  std::unordered_set<std::string> sumRemainderLegends;
  for (const CombinationItem& item : catalogueItems()) {
    if (control.isCancelled()) return {};
    bool stepShown = true;
    if (item.kind == ItemKind::PositionWindow) {
      auto chosen = windows.choose(item.widths);
      const std::int64_t weight =
          static_cast<std::int64_t>(item.widths[0]) * item.widths[1] * item.widths[2];
      const auto key = RowsByHits::keyOf(chosen.hits);
      write(makeRow(item.name, positionWindowLabel(chosen.starts, item.widths),
                    chosen.omissionSum * weight, weight, chosen.hits, draws,
                    rowsByHits.find(key, chosen.hits, rows)),
            key, std::move(chosen.hits));
    } else {
      const PatternList patterns = patternsOf(item, groupings);
      const bool byDigitCounts = !isSumRemainder(item) && detail::followDigitCounts(*patterns);
      std::vector<std::uint64_t> chosenHits;
      const Choice best = byDigitCounts
                              ? chooseFromDigitCounts(digitCounts, item, *patterns, index.words(),
                                                      draws, omissionCount, chosenHits)
                              : chooseFromPatterns(index, item, patterns, omissionCount);
      if (best.pattern >= 0) {
        const Pattern& pattern = (*patterns)[static_cast<size_t>(best.pattern)];
        auto hits =
            byDigitCounts ? std::move(chosenHits) : detail::hitBits(index.seriesFor(item), pattern);
        const auto key = RowsByHits::keyOf(hits);
        const bool sumRemainder = isSumRemainder(item);
        // Presence, regrouping and sum-remainder rows show S times the
        // required count; for them it equals the weight.
        const std::int64_t due =
            best.omissionSum *
            (comparesOmissionSum(item) || sumRemainder ? pattern.required : pattern.weight);
        StatsRowCells row = makeRow(item.name, pattern.label, due, pattern.required, hits, draws,
                                    rowsByHits.find(key, hits, rows));
        if (item.kind == ItemKind::Presence) {
          if (best.omissionSum != 0) {
            write(std::move(row), key, std::move(hits));
          } else {
            stepShown = false;
          }
        } else if (sumRemainder) {
          // A sum-remainder row is left out when nothing hit or when its
          // legend repeats a sum-remainder row already written.
          if (row[5] != "0" && sumRemainderLegends.insert(row[7]).second)
            write(std::move(row), key, std::move(hits));
        } else {
          write(std::move(row), key, std::move(hits));
        }
      }
    }
    if (stepShown) control.report(item.runStep, kRunProgressSteps);
  }
  control.report(kRunProgressSteps, kRunProgressSteps);
  for (size_t i = 0; i < rows.size(); ++i) rows[i][8] = orderKey(rows.size() - i);
  return rows;
}

std::string shownItemStatus(std::string_view what, size_t rows) {
  return "▲当前显示项目：" + std::string(what) + " 共" + std::to_string(rows) + "条";
}

Outcome statisticsRunRefusal(const DrawHistory& history, int omissionCount) {
  if (omissionCount == 0) return Outcome::refusal(std::string(kRunZeroCountRefusal));
  if (history.empty()) return Outcome::refusal(std::string(kRunEmptyHistoryRefusal));
  return {};
}

StatisticsRunResult runStatistics(const ProgramFolder& folder, const DrawHistory& history,
                                  int omissionCount, const RandomGroupings& groupings,
                                  const TaskControl& control) {
  StatisticsRunResult result;
  result.outcome = statisticsRunRefusal(history, omissionCount);
  if (result.outcome.refused) return result;
  const auto start = std::chrono::steady_clock::now();
  result.rows = computeStatisticsRows(history, omissionCount, groupings, control);
  if (control.isCancelled()) {
    // The last run's file and item list stay as they were.
    result.rows.clear();
    result.outcome = Outcome::stopped();
    return result;
  }
  result.itemList.reserve(result.rows.size() + 1);
  result.itemList.emplace_back(kAllPatternsEntry);
  for (const auto& row : result.rows) result.itemList.push_back(row[1]);
  std::error_code made;
  std::filesystem::create_directories(folder.slipFolder(), made);
  if (std::error_code looked; !std::filesystem::is_directory(folder.slipFolder(), looked)) {
    const bool taken = std::filesystem::exists(folder.slipFolder(), looked);
    result.allPatternsWritten =
        WriteResult::failure("无法建立文件夹 " + platform::utf8Text(folder.slipFolder()) + "：" +
                             (taken ? std::string("这个名字已被一个文件占用")
                                    : systemFailureText(made ? made.value() : EIO)));
  } else {
    result.allPatternsWritten = writeAllPatternsFile(folder.allPatternsFile(), result.rows);
  }
  result.issueStatus = "★统计截止期号：" + history.latest().issue;
  result.itemStatus = shownItemStatus(kAllPatternsEntry, result.rows.size());
  result.timeStatus = "■统计用时：" + elapsedText(start, std::chrono::steady_clock::now());
  result.outcome = Outcome::done(SoundCue::Success);
  if (!result.allPatternsWritten)
    result.outcome.message = "全部形态文件未能保存：" + result.allPatternsWritten.message();
  return result;
}

}  // namespace tolvane
