/*
 * Computes statistics rows from plain strings. Both entry points first turn the history into a
 * matrix with draw 1 at index 1 and the latest draw at index N. The run scans it pattern by
 * pattern, keeps the pattern of an item with the greatest due value and writes one row for it,
 * while the item view writes a row for every pattern. Both hand literalRow a string with a 0 or 1
 * per draw, from which it derives the legend, the hit count and the current omission. No state
 * outlives a call.
 */
#pragma once

// A deliberately plain second implementation of the statistics run and the
// item view: the history matrix of texts, a scan from the latest draw down
// for every pattern, the membership test of the catalogue for every draw.
// It is slow on purpose and exists only to check the fast engine.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "history/draw_history.h"
#include "stats/catalogue.h"
#include "stats/stats_row.h"

namespace tolvane::testing {

struct LiteralDraw {
  std::string d1, d2, d3, straight, kind, group;
};

inline std::vector<LiteralDraw> literalHistoryMatrix(const DrawHistory& history) {
  std::vector<LiteralDraw> hm(history.count() + 1);  // row 0 unused: draws 1..N
  for (size_t r = 1; r <= history.count(); ++r) {
    const std::string& s = history.row(r).straight;
    LiteralDraw& draw = hm[r];
    draw.d1 = s.substr(0, 1);
    draw.d2 = s.substr(1, 1);
    draw.d3 = s.substr(2, 1);
    draw.straight = s;
    // The test for three equal digits must come first, because 555 would pass the pair test as
    // well. So 555 gives 0, 565 gives 2 and 567 gives 1.
    if (s[0] == s[1] && s[1] == s[2]) {
      draw.kind = "0";
    } else if (s[0] == s[1] || s[1] == s[2] || s[0] == s[2]) {
      draw.kind = "2";
    } else {
      draw.kind = "1";
    }
    draw.group = history.row(r).group;
  }
  return hm;
}

inline bool literalHit(const Pattern& pattern, const std::vector<LiteralDraw>& hm, size_t r) {
  // Draw 1 has no draw before it and hm[0] is an empty placeholder, so belongs gets nullopt as the
  // previous number.
  if (r == 1) return belongs(pattern, hm[r].straight, std::nullopt);
  return belongs(pattern, hm[r].straight, std::string_view(hm[r - 1].straight));
}

inline std::string literalHitString(const Pattern& pattern, const std::vector<LiteralDraw>& hm) {
  std::string hits;
  for (size_t r = 1; r < hm.size(); ++r) hits += literalHit(pattern, hm, r) ? "1" : "0";
  return hits;
}

// A run of misses becomes its length and a hit becomes a star: 0010 gives 2★1, and 11 gives ★★,
// since flush writes nothing for an empty run.
inline std::string literalLegend(const std::string& hitString) {
  std::string legend;
  std::string piece;
  auto flush = [&] {
    if (!piece.empty()) legend += std::to_string(piece.size());
    piece.clear();
  };
  for (const char c : hitString) {
    if (c == '1') {
      flush();
      legend += "★";
    } else {
      piece += c;
    }
  }
  // Misses after the last hit are still in piece here; without this call the current omission
  // would be lost.
  flush();
  return legend;
}

// Undoes literalLegend, with a 0 where no number stands beside a star: 2★1 gives 2 and 1, ★★ gives
// 0, 0 and 0. An empty legend gives a single 0, so back() can be called on any result.
inline std::vector<long long> literalLegendPieces(const std::string& legend) {
  std::vector<long long> pieces;
  std::string piece;
  for (size_t at = 0; at <= legend.size();) {
    if (at == legend.size() || legend.compare(at, 3, "★") == 0) {
      pieces.push_back(piece.empty() ? 0 : std::stoll(piece));
      piece.clear();
      if (at == legend.size()) break;
      // The star takes three bytes in UTF-8.
      at += 3;
    } else {
      piece += legend[at++];
    }
  }
  return pieces;
}

// due comes from the caller, because the run and the item view weight it differently. Cell 8 is
// left empty, as the order key depends on the finished list.
inline StatsRowCells literalRow(const CombinationItem& item, const Pattern& pattern, long long due,
                                const std::string& hitString) {
  const std::string legend = literalLegend(hitString);
  long long hitCount = 0;
  for (const char c : hitString) hitCount += c == '1';
  StatsRowCells row;
  row[1] = item.name;
  row[2] = pattern.label;
  row[3] = std::to_string(due);
  row[4] = std::to_string(pattern.required);
  row[5] = std::to_string(hitCount);
  row[6] = std::to_string(literalLegendPieces(legend).back());
  row[7] = legend;
  return row;
}

// A ●位码 item of the run: the windows of "01234567890123456789", a, b and
// c from 1 to 10 each, whatever the widths.
inline StatsRowCells literalPositionWindowRow(const CombinationItem& item,
                                              const std::vector<LiteralDraw>& hm, long long T) {
  // Ten digits twice over let a window wrap past 9 with a plain substr: a = 9 and width 4 give
  // 8901.
  const std::string circle = "01234567890123456789";
  const long long N = static_cast<long long>(hm.size()) - 1;
  const int K = item.widths[0];
  const int L = item.widths[1];
  const int M = item.widths[2];
  long long bestDue = -1;
  long long bestOmission = 0;
  std::string bestWindows[3];
  for (int a = 1; a <= 10; ++a) {
    const std::string w1 = circle.substr(static_cast<size_t>(a - 1), static_cast<size_t>(K));
    for (int b = 1; b <= 10; ++b) {
      const std::string w2 = circle.substr(static_cast<size_t>(b - 1), static_cast<size_t>(L));
      for (int c = 1; c <= 10; ++c) {
        const std::string w3 = circle.substr(static_cast<size_t>(c - 1), static_cast<size_t>(M));
        long long hits = 0;
        long long currentOmission = N;
        long long S = 0;
        bool reached = false;
        for (long long r = N; r >= 1; --r) {
          const auto& d = hm[static_cast<size_t>(r)];
          if (w1.find(d.d1[0]) == std::string::npos || w2.find(d.d2[0]) == std::string::npos ||
              w3.find(d.d3[0]) == std::string::npos)
            continue;
          ++hits;
          if (hits == 1) currentOmission = N - r;
          if (hits == T) {
            // Draws r to N are N - r + 1, of which T are hits, so S counts the misses among them.
            // With N = 10, T = 2 and hits at draws 9 and 6, S is 10 - 6 - 2 + 1 = 3, for draws 10,
            // 8 and 7.
            S = N - r - T + 1;
            reached = true;
            break;
          }
        }
        // With fewer than T hits, or with T at 0 or below, which hits cannot equal, all misses of
        // the history count.
        if (!reached) S = N - hits;
        const long long due = S * K * L * M;
        // A tie in due goes to the longer current omission, and a full tie keeps the earlier
        // window. A window of width 10 holds the same digits at all ten starts, so it ends up as
        // 0123456789 and can be shown as *.
        if (bestDue < 0 || due > bestDue || (due == bestDue && currentOmission > bestOmission)) {
          bestDue = due;
          bestOmission = currentOmission;
          bestWindows[0] = w1;
          bestWindows[1] = w2;
          bestWindows[2] = w3;
        }
      }
    }
  }
  std::string hitString;
  for (long long r = 1; r <= N; ++r) {
    const auto& d = hm[static_cast<size_t>(r)];
    const bool hit = bestWindows[0].find(d.d1) != std::string::npos &&
                     bestWindows[1].find(d.d2) != std::string::npos &&
                     bestWindows[2].find(d.d3) != std::string::npos;
    hitString += hit ? "1" : "0";
  }
  std::string label;
  for (int p = 0; p < 3; ++p) {
    if (p > 0) label += "-";
    label += bestWindows[p] == "0123456789" ? "*" : bestWindows[p];
  }
  Pattern shown;
  shown.label = label;
  shown.required = static_cast<long long>(K) * L * M;
  return literalRow(item, shown, bestDue, hitString);
}

// The run, item by item in run order. includeItem limits the work to some
// items (their rows come out as in a full run, without the order keys,
// which depend on the row count; a full run gets its keys).
inline std::vector<StatsRowCells> literalStatisticsRun(
    const DrawHistory& history, int T, const RandomGroupings& groupings,
    const std::function<bool(const CombinationItem&)>& includeItem = {}) {
  const auto hm = literalHistoryMatrix(history);
  const long long N = static_cast<long long>(history.count());
  std::vector<StatsRowCells> rows;
  std::vector<std::string> sumRemainderLegends;  // column 7 of the rows 统计和除 wrote
  for (const CombinationItem& item : catalogueItems()) {
    const bool sumRemainder =
        item.kind == ItemKind::SumRemainder || item.kind == ItemKind::ResidueSum;
    // Items of these two kinds are worked out even when includeItem refuses them, since their
    // legends decide whether a later one is a repeat. The filter reaches them further down, once
    // the legend is recorded.
    if (includeItem && !sumRemainder && !includeItem(item)) continue;
    if (item.kind == ItemKind::PositionWindow) {
      rows.push_back(literalPositionWindowRow(item, hm, T));
      continue;
    }
    const auto patterns = patternsOf(item, groupings);
    const bool previous = item.comparesWithPrevious();
    const bool bySum = item.kind == ItemKind::Presence || item.kind == ItemKind::Regrouping;
    int best = -1;
    long long bestDue = 0;
    long long bestOmission = 0;
    long long bestS = 0;
    for (size_t j = 0; j < patterns->size(); ++j) {
      const Pattern& pattern = (*patterns)[j];
      if (sumRemainder && pattern.weight == 0) continue;  // count text "0": not tried
      long long hits = 0;
      long long currentOmission = N;
      long long S = 0;
      bool reached = false;
      // A pattern that compares with the previous draw cannot be judged at draw 1, so the scan
      // ends at draw 2 and the misses are counted out of N - 1.
      const long long lowest = previous ? 2 : 1;
      for (long long r = N; r >= lowest; --r) {
        if (!literalHit(pattern, hm, static_cast<size_t>(r))) continue;
        ++hits;
        if (hits == 1) currentOmission = N - r;
        if (hits == T) {
          S = N - r - T + 1;
          reached = true;
          break;
        }
      }
      if (!reached) S = previous ? N - 1 - hits : N - hits;
      long long due = 0;
      if (bySum) {
        due = S;  // chosen by S alone
      } else {
        due = S * pattern.weight;
      }
      if (best < 0 || due > bestDue || (due == bestDue && currentOmission > bestOmission)) {
        best = static_cast<int>(j);
        bestDue = due;
        bestOmission = currentOmission;
        bestS = S;
      }
    }
    if (best < 0) continue;
    const Pattern& chosen = (*patterns)[static_cast<size_t>(best)];
    const std::string hitString = literalHitString(chosen, hm);
    long long shownDue = bestDue;
    // The value shown can differ from the one used for the choice: S = 12 with required 54 shows
    // 648, whatever the weight.
    if (bySum || sumRemainder) shownDue = bestS * chosen.required;
    StatsRowCells row = literalRow(item, chosen, shownDue, hitString);
    if (item.kind == ItemKind::Presence && bestS == 0) continue;
    if (sumRemainder) {
      if (hitString.find('1') == std::string::npos) continue;
      bool repeated = false;
      // Only rows kept so far are compared, so the first item in run order with a given legend
      // wins.
      for (const auto& legend : sumRemainderLegends) repeated = repeated || legend == row[7];
      if (repeated) continue;
      sumRemainderLegends.push_back(row[7]);
      if (includeItem && !includeItem(item)) continue;
    }
    rows.push_back(std::move(row));
  }
  if (!includeItem) {
    for (size_t i = 1; i <= rows.size(); ++i) {
      // Keys fall from the row count to 1: with 120 rows the first gets 00120 and the last 00001.
      std::string key = std::to_string(rows.size() + 1 - i);
      while (key.size() < 5) key = "0" + key;
      rows[i - 1][8] = key;
    }
  }
  return rows;
}

// The item view of one recognised item.
inline std::vector<StatsRowCells> literalItemView(const DrawHistory& history, int T,
                                                  const CombinationItem& item,
                                                  const RandomGroupings& groupings) {
  const auto hm = literalHistoryMatrix(history);
  std::vector<StatsRowCells> rows;
  const PatternList patterns = patternsOf(item, groupings);
  for (const Pattern& pattern : *patterns) {
    std::string hitString = literalHitString(pattern, hm);
    // Draw 1 has nothing to compare with, so it is set to a miss whatever belongs returned.
    if (item.comparesWithPrevious() && !hitString.empty()) hitString[0] = '0';
    const auto pieces = literalLegendPieces(literalLegend(hitString));
    long long S = 0;
    if (T > 0) {
      // The last T pieces hold the misses since the T-th latest hit: pieces 4, 2, 1 with T = 2
      // give 3, as the run's scan would. T at 0 or below leaves S at 0 here, unlike in the run.
      const size_t take = std::min(pieces.size(), static_cast<size_t>(T));
      for (size_t i = 0; i < take; ++i) S += pieces[pieces.size() - 1 - i];
    }
    rows.push_back(literalRow(item, pattern, S * pattern.weight, hitString));
  }
  return rows;
}

}  // namespace tolvane::testing
