/*
 * Lists the patterns of items whose membership can be read from a number's digits, in place or
 * sorted. addDigitPatterns runs through the candidates of the item's kind and hands each label,
 * its weight and a predicate to the PatternBuilder; the loop order becomes the order of the list.
 * Predicates given to addByGroup look only at the group text or the sorted digits, so the order of
 * the digits must not matter to them. The two change kinds store a ChangeRule instead, as their
 * members depend on the previous draw.
 */
#include <string>
#include <vector>

#include "stats/catalogue_tables.h"

// The families read off the digits at their positions: triples, sequences,
// pairs, span, class and remainder distributions, jumps, the changes from
// the previous draw, feature codes and digit differences.

namespace tolvane::catalogue_detail {
namespace {

std::string flagDigits(int code) {
  std::string label;
  // Leading zeros are kept: 3 becomes "011" and 5 becomes "101".
  for (int bit = 2; bit >= 0; --bit) label += static_cast<char>('0' + ((code >> bit) & 1));
  return label;
}

}  // namespace

void addDigitPatterns(const CombinationItem& item, PatternBuilder& out) {
  switch (item.kind) {
    case ItemKind::Triple:
      for (int t = 0; t <= 9; ++t)
        out.add(std::string(3, static_cast<char>('0' + t)), 1, 1,
                [t](const NumberInfo& x) { return x.d[0] == t && x.d[1] == t && x.d[2] == t; });
      break;
    case ItemKind::Sequence:
      // The texts are compared with the sorted group, so the runs that wrap past 9 are written in
      // ascending order as 089 and 019. Each has six orders of its digits in one group, hence 6
      // and 1.
      for (const char* text :
           {"012", "123", "234", "345", "456", "567", "678", "789", "089", "019"})
        out.addByGroup(text, 6, 1, [text](const NumberInfo& x) { return x.group == text; });
      break;
    case ItemKind::Pair:
      for (int t = 0; t <= 9; ++t) {
        const std::string label(2, static_cast<char>('0' + t));
        // Equal digits stand side by side in the sorted group, so a text search finds the pair;
        // the second test keeps triples out. Nine other digits in three places each give 27
        // numbers in 9 groups.
        out.addByGroup(label, 27, 9, [label](const NumberInfo& x) {
          return x.group.find(label) != std::string::npos && x.s[0] != x.s[2];
        });
      }
      break;
    case ItemKind::PairSingle:
      for (int t = 0; t <= 9; ++t)
        out.addByGroup(std::to_string(t), 27, 9, [t](const NumberInfo& x) {
          // The label is the digit beside the pair, which sorts either after it or before it: 557
          // belongs to 7 and 255 to 2.
          return (x.s[0] == x.s[1] && x.s[2] != x.s[0] && x.s[2] == t) ||
                 (x.s[1] == x.s[2] && x.s[1] != x.s[0] && x.s[0] == t);
        });
      break;
    case ItemKind::Span: {
      // The count of numbers for each span. Span 0 has the ten triples; for t above 0 it is 6 * t
      // * (10 - t), so span 1 has 54 and span 5 has 150.
      const int weights[10] = {10, 54, 96, 126, 144, 150, 144, 126, 96, 54};
      for (int t = 0; t <= 9; ++t)
        out.addByGroup(std::to_string(t), weights[t], weights[t],
                       [t](const NumberInfo& x) { return x.s[2] - x.s[0] == t; });
      break;
    }
    case ItemKind::ClassDistribution:
      for (int code = 0; code < 8; ++code)
        out.add(classLabel(item.digitClass, code), 125, 125, [&, code](const NumberInfo& x) {
          int got = 0;
          // Packs the classes with the first position as the highest bit, so classes 1, 0, 1 make
          // code 5.
          for (int p = 0; p < 3; ++p) got = got * 2 + classOf(item.digitClass, x.d[p]);
          return got == code;
        });
      break;
    case ItemKind::ModDistribution: {
      const int q = item.modulus;
      auto size = [q](int residue) {
        int count = 0;
        for (int digit = 0; digit <= 9; ++digit) count += digit % q == residue;
        return count;
      };
      for (int a = 0; a < q; ++a)
        for (int b = 0; b < q; ++b)
          for (int c = 0; c < q; ++c) {
            // The weight multiplies how many digits leave each remainder. For q = 3 those are 4, 3
            // and 3, so the label 012 weighs 4 * 3 * 3 = 36.
            const int weight = size(a) * size(b) * size(c);
            std::string label = std::to_string(a) + std::to_string(b) + std::to_string(c);
            out.add(label, weight, weight, [=](const NumberInfo& x) {
              return x.d[0] % q == a && x.d[1] % q == b && x.d[2] % q == c;
            });
          }
      break;
    }
    case ItemKind::Jump:
      for (int a = 0; a <= 4; ++a)
        for (int b = 0; b <= 4; ++b)
          out.add(std::to_string(a) + std::to_string(b), 40, 40, [=](const NumberInfo& x) {
            // Halving puts two neighbouring differences in one step: 183 gives 3 and 5, so its
            // label is "12". Ten first digits and two differences for each jump make 40 numbers.
            return (10 + x.d[0] - x.d[1]) % 10 / 2 == a && (10 + x.d[1] - x.d[2]) % 10 / 2 == b;
          });
      break;
    case ItemKind::ClassChange:
      for (int code = 0; code < 8; ++code) {
        ChangeRule rule;
        rule.kind = ItemKind::ClassChange;
        rule.digitClass = item.digitClass;
        // Splits the code in the same bit order as flagDigits, so the label and the rule name the
        // same positions.
        rule.codes = {code >> 2, (code >> 1) & 1, code & 1};
        out.addChange(flagDigits(code), 125, rule);
      }
      break;
    case ItemKind::JumpChange:
      for (int a = 0; a <= 4; ++a)
        for (int b = 0; b <= 4; ++b)
          for (int c = 0; c <= 4; ++c) {
            ChangeRule rule;
            rule.kind = ItemKind::JumpChange;
            rule.codes = {a, b, c};
            // Two differences at each of three positions leave 2 * 2 * 2 = 8 numbers for a given
            // previous draw.
            out.addChange(std::to_string(a) + std::to_string(b) + std::to_string(c), 8, rule);
          }
      break;
    case ItemKind::FeatureCode:
      for (int x = 0; x <= 9; ++x)
        for (int y = 0; y <= 9; ++y) {
          const std::string code = std::to_string(x) + std::to_string(y);
          out.add(code, 28, 28, [=](const NumberInfo& n) {
            // The two digits must stand in this order, side by side or first and last. Three
            // placements with ten free digits make 30, less 2 counted twice: for code 12 these are
            // 122 and 112.
            return n.text.find(code) != std::string::npos || (n.d[0] == x && n.d[2] == y);
          });
        }
      break;
    case ItemKind::DifferenceSum:
      for (int t = 0; t <= 18; ++t) {
        // Counts the pairs of differences from 0 to 9 that add up to t, times ten first digits.
        // For t = 12 the pairs run from 3 + 9 to 9 + 3, seven in all, so the weight is 70.
        const int weight = t <= 9 ? 10 * (t + 1) : 10 * (19 - t);
        out.add(std::to_string(t), weight, weight, [t](const NumberInfo& x) {
          return (10 + x.d[0] - x.d[1]) % 10 + (10 + x.d[1] - x.d[2]) % 10 == t;
        });
      }
      break;
    case ItemKind::BallDifference: {
      std::vector<int> chosen;
      for (int p = 0; p < 3; ++p)
        if (item.positions[static_cast<size_t>(p)]) chosen.push_back(p);
      // A difference needs exactly two positions; any other choice leaves the item without
      // patterns.
      if (chosen.size() != 2) break;
      const int a = chosen[0];
      const int b = chosen[1];
      for (int t = 0; t <= 9; ++t)
        out.add(std::to_string(t), 100, 100, [=](const NumberInfo& x) {
          // The later position is taken from the earlier one, and adding 10 keeps the result
          // positive: 3 and 7 give 6.
          return (x.d[static_cast<size_t>(a)] - x.d[static_cast<size_t>(b)] + 10) % 10 == t;
        });
      break;
    }
    default:
      break;
  }
}

}  // namespace tolvane::catalogue_detail
