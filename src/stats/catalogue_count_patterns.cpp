/*
 * Builds the patterns of items that count or add over the three positions. addCountPatterns works
 * out the members of each candidate, either as a finished bitset or as a predicate, and appends
 * them to the caller's PatternBuilder with a label and weight. Regroupings and position windows
 * cut their digits from a sequence written twice in a row, so a window that starts near the end
 * runs on into the first digits again. The helpers that make those sequences, windows and labels
 * are also open to other callers.
 */
#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "base/ascii_text.h"
#include "files/text_file.h"
#include "stats/catalogue_tables.h"
#include "stats/reference_tables.h"

// The families that count or add over the positions: digits present from a
// set, sum remainders, residue sums, the regroupings and the position
// windows.

namespace tolvane {
namespace catalogue_detail {
namespace {

int chosenCount(const std::array<bool, 3>& positions) {
  return static_cast<int>(std::count(positions.begin(), positions.end(), true));
}

// Lists the digits by their remainder modulo g, so each digit appears once for g from 1 to 6. For
// g = 3 the result is 0369147258.
std::string intervalSequence(int g) {
  std::string sequence;
  for (int residue = 0; residue < g; ++residue)
    for (int digit = residue; digit <= 9; digit += g) sequence += static_cast<char>('0' + digit);
  return sequence;
}

// Characters start.. (1-based) of text, at most count of them, fewer at the
// end of the text.
std::string midText(const std::string& text, int start, int count) {
  // An empty text gives an empty result for every start, which is how a missing grouping passes
  // through; substr would throw for a start too far past the end.
  if (start < 1 || count <= 0 || static_cast<size_t>(start) > text.size()) return {};
  return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

}  // namespace

void addCountPatterns(const CombinationItem& item, const RandomGroupings& groupings,
                      PatternBuilder& out) {
  switch (item.kind) {
    case ItemKind::Presence: {
      const int weight = PresenceCount(item.setSize, item.low, item.high);
      for (const auto& set : digitSets(item.setSize)) {
        const unsigned mask = maskOf(set);
        out.addByGroup(set, weight, weight, [&, mask](const NumberInfo& x) {
          // The masks hold one bit per digit, so a repeated digit counts once: 112 against a set
          // with 1 and 2 gives 2, not 3.
          const int present = std::popcount(x.mask & mask);
          return present >= item.low && present <= item.high;
        });
      }
      break;
    }
    case ItemKind::SumRemainder: {
      const int n = item.modulus;
      // A modulus below 1 would size the vector wrongly and divide by zero, so the item gets no
      // patterns.
      if (n < 1) break;
      const auto counts =
          tableCounts(SumRemainderTable("和除" + std::to_string(n), chosenCount(item.positions)));
      // Every number falls in one remainder: sort them once.
      std::vector<std::bitset<1000>> byRemainder(static_cast<size_t>(n));
      for (const auto& x : numberInfos()) {
        int sum = 0;
        for (size_t p = 0; p < 3; ++p)
          if (item.positions[p]) sum += x.d[p];
        // With N = 4 and the first and third positions chosen, 507 adds up to 12 and sets bit 507
        // under remainder 0.
        byRemainder[static_cast<size_t>(sum % n)][static_cast<size_t>(x.number)] = true;
      }
      // Every remainder is added, even one with a count of 0 or past the end of the table, so the
      // pattern's index equals its remainder.
      for (int t = 0; t < n; ++t) {
        const int count =
            static_cast<size_t>(t) < counts.size() ? counts[static_cast<size_t>(t)] : 0;
        out.addMembers(std::to_string(t), count, count, byRemainder[static_cast<size_t>(t)]);
      }
      break;
    }
    case ItemKind::ResidueSum: {
      const int i = item.modulus;
      if (i < 1) break;
      // The table's length sets the range of totals; a number whose total lies beyond it is left
      // out of every pattern.
      const auto counts = tableCounts(ModSumTable(i, chosenCount(item.positions)));
      // Every number has one total of residues: sort them once.
      std::vector<std::bitset<1000>> byTotal(counts.size());
      for (const auto& x : numberInfos()) {
        int sum = 0;
        for (size_t p = 0; p < 3; ++p)
          if (item.positions[p]) sum += x.d[p] % i;
        if (static_cast<size_t>(sum) < byTotal.size())
          byTotal[static_cast<size_t>(sum)][static_cast<size_t>(x.number)] = true;
      }
      for (int t = 0; t < static_cast<int>(counts.size()); ++t) {
        const int count = counts[static_cast<size_t>(t)];
        // Unlike the sum remainders, totals with a count of 0 are skipped, so a label cannot be
        // used as an index here.
        if (count == 0) continue;
        out.addMembers(std::to_string(t), count, count, byTotal[static_cast<size_t>(t)]);
      }
      break;
    }
    case ItemKind::Regrouping: {
      const auto sequences = regroupingSequences(item.grouping, groupings);
      // The hit range as two digits: 1 to 2 hits become "12".
      const std::string hits = std::to_string(item.low) + std::to_string(item.high);
      const int weight = WindowHitCount(item.setSize, hits);
      for (int offset = 1; offset <= 10; ++offset) {
        std::array<std::string, 3> sets;
        // Interval grouping 3 with offset 9 and size 4 takes characters 9 to 12 of the doubled
        // sequence, which gives "5803".
        for (size_t p = 0; p < 3; ++p) sets[p] = midText(sequences[p], offset, item.setSize);
        // A number belongs when the count of positions whose digit lies in
        // that position's set is within low..high; the counts are taken
        // for all numbers at once from the numbers by digit.
        DigitCountRule rule;
        rule.low = item.low;
        rule.high = item.high;
        std::array<std::bitset<1000>, 3> inSet;
        for (size_t p = 0; p < 3; ++p)
          for (const char c : sets[p])
            if (isDigit(c)) {
              // The bitset and the mask are filled from the same digit, so both describe the same
              // set; characters that are no digits appear in the label only.
              inSet[p] |= numbersByDigit()[p][static_cast<size_t>(c - '0')];
              rule.digitMasks[p] |= static_cast<std::uint16_t>(1u << (c - '0'));
            }
        // any, two and three mean at least one, two and three positions hit; removing the next
        // level leaves the exact counts. A number hit at the first and third positions is in any
        // and two but not in three, so it lands in exactly[2].
        const std::bitset<1000> any = inSet[0] | inSet[1] | inSet[2];
        const std::bitset<1000> two =
            (inSet[0] & inSet[1]) | (inSet[0] & inSet[2]) | (inSet[1] & inSet[2]);
        const std::bitset<1000> three = inSet[0] & inSet[1] & inSet[2];
        const std::array<std::bitset<1000>, 4> exactly = {~any, any & ~two, two & ~three, three};
        std::bitset<1000> members;
        // The clamp keeps the index within the four exact counts; a low above high leaves the
        // pattern without members.
        for (int count = std::max(item.low, 0); count <= std::min(item.high, 3); ++count)
          members |= exactly[static_cast<size_t>(count)];
        // The rule goes along with the bitset as a second way to judge the same membership, so a
        // change to one must be made to the other.
        out.addMembers(sets[0] + "-" + sets[1] + "-" + sets[2], weight, weight, members)
            .digitCount = rule;
      }
      break;
    }
    case ItemKind::PositionWindow: {
      const auto& w = item.widths;
      // The weight is the count of numbers inside the windows: widths 5, 4 and 3 give 60.
      const std::int64_t weight = static_cast<std::int64_t>(w[0]) * w[1] * w[2];
      // A window of width 10 holds every digit wherever it starts, so further starts would only
      // repeat the same members.
      auto starts = [](int width) { return width == 10 ? 1 : 10; };
      for (int a = 1; a <= starts(w[0]); ++a)
        for (int b = 1; b <= starts(w[1]); ++b)
          for (int c = 1; c <= starts(w[2]); ++c) {
            const std::array<unsigned, 3> masks = {maskOf(positionWindow(a, w[0])),
                                                   maskOf(positionWindow(b, w[1])),
                                                   maskOf(positionWindow(c, w[2]))};
            // The predicate borrows masks, which ends with this pass of the loop, so it may run
            // only during the call to add.
            out.add(positionWindowLabel({a, b, c}, w), weight, weight,
                    [&masks](const NumberInfo& x) {
                      for (size_t p = 0; p < 3; ++p)
                        if (!(masks[p] >> x.d[p] & 1u)) return false;
                      return true;
                    });
          }
      break;
    }
    default:
      break;
  }
}

}  // namespace catalogue_detail

using namespace catalogue_detail;

std::array<std::string, 3> regroupingSequences(int grouping, const RandomGroupings& groupings) {
  std::array<std::string, 3> sequences;
  if (grouping >= 1 && grouping <= 6) {
    const std::string sequence = intervalSequence(grouping);
    // Twenty characters let a window of up to ten digits start at any offset from 1 to 10 without
    // being cut short.
    sequences.fill(sequence + sequence);
  } else if (grouping >= 7 && grouping <= 16) {
    const std::string& value = groupings.values[static_cast<size_t>(grouping - 7)];
    if (value.empty()) return sequences;
    const auto parts = splitText(value, '-');
    // A text with fewer than three parts leaves the remaining sequences empty, and parts after the
    // third are ignored.
    for (size_t p = 0; p < 3 && p < parts.size(); ++p) sequences[p] = parts[p] + parts[p];
  }
  return sequences;
}

std::string positionWindowLabel(const std::array<int, 3>& starts,
                                const std::array<int, 3>& widths) {
  std::string label;
  for (size_t p = 0; p < 3; ++p) {
    if (p > 0) label += "-";
    const std::string window = positionWindow(starts[p], widths[p]);
    // Only a full window from start 1 becomes a star. Starts {1, 9, 1} with widths {3, 4, 10} give
    // "012-8901-*".
    label += window == "0123456789" ? std::string("*") : window;
  }
  return label;
}

std::string positionWindow(int start, int width) {
  return midText("01234567890123456789", start, width);
}

}  // namespace tolvane
