/*
 * Turns a combination item into its list of patterns and decides whether a draw belongs to one of
 * them. patternsOf sends the item by kind to one of three builder families and shares the
 * finished, read-only list through a cache under a mutex. belongs then reads the bitset made at
 * build time, except for patterns with a change rule: there it compares two packed codes, so the
 * changeCode overloads must pack their digits in the same way.
 */
#include "stats/catalogue.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "stats/catalogue_tables.h"

namespace tolvane {
using namespace catalogue_detail;

namespace {

// The pattern count of the larger kinds, so their list is allocated once.
size_t expectedPatternCount(const CombinationItem& item) {
  // These numbers only size the reservation; a wrong one costs memory or a reallocation, not
  // patterns. One banker with two tows gives 10 * 9 * 8 / 2 = 360.
  switch (item.kind) {
    case ItemKind::Compound:
    case ItemKind::CompoundPair:
    case ItemKind::CompoundDistinct:
      return static_cast<size_t>(choose(10, item.setSize));
    case ItemKind::Presence:
      return static_cast<size_t>(std::max(choose(10, item.setSize), 1));
    case ItemKind::Banker:
    case ItemKind::BankerDistinct:
      return static_cast<size_t>(choose(10, item.bankers) * choose(10 - item.bankers, item.tows));
    case ItemKind::BankerPair:
      return static_cast<size_t>(10 * choose(9, item.tows));
    case ItemKind::PositionWindow:
      return 1000;
    default:
      return 0;
  }
}

std::vector<Pattern> buildPatterns(const CombinationItem& item, const RandomGroupings& groupings) {
  PatternBuilder out;
  out.patterns.reserve(expectedPatternCount(item));
  // The switch has no default: a kind that is not listed in it yields an empty list.
  switch (item.kind) {
    case ItemKind::Triple:
    case ItemKind::Sequence:
    case ItemKind::Pair:
    case ItemKind::PairSingle:
    case ItemKind::Span:
    case ItemKind::ClassDistribution:
    case ItemKind::ModDistribution:
    case ItemKind::Jump:
    case ItemKind::ClassChange:
    case ItemKind::JumpChange:
    case ItemKind::FeatureCode:
    case ItemKind::DifferenceSum:
    case ItemKind::BallDifference:
      addDigitPatterns(item, out);
      break;
    case ItemKind::Compound:
    case ItemKind::CompoundPair:
    case ItemKind::CompoundDistinct:
    case ItemKind::Banker:
    case ItemKind::BankerPair:
    case ItemKind::BankerDistinct:
    case ItemKind::GroupClass:
    case ItemKind::GroupMod3:
    case ItemKind::GroupList:
      addDigitSetPatterns(item, out);
      break;
    case ItemKind::Presence:
    case ItemKind::SumRemainder:
    case ItemKind::ResidueSum:
    case ItemKind::Regrouping:
    case ItemKind::PositionWindow:
      addCountPatterns(item, groupings, out);
      break;
  }
  return std::move(out.patterns);
}

std::string cacheKey(const CombinationItem& item, const RandomGroupings& groupings) {
  std::string key = item.name;
  // Groupings 7 to 16 read values[0] to values[9]. Their digits join the key because the same item
  // name stands for other patterns once the grouping has changed; without them a stale list would
  // be returned.
  if (item.kind == ItemKind::Regrouping && item.grouping > 6)
    key += "|" + groupings.values[static_cast<size_t>(item.grouping - 7)];
  return key;
}

bool cachable(const CombinationItem& item) {
  return item.runStep > 0 && item.kind != ItemKind::PositionWindow;
}

}  // namespace

PatternList patternsOf(const CombinationItem& item, const RandomGroupings& groupings) {
  if (!cachable(item))
    return std::make_shared<const std::vector<Pattern>>(buildPatterns(item, groupings));
  static std::mutex mutex;
  static std::map<std::string, PatternList> cache;
  const std::string key = cacheKey(item, groupings);
  {
    std::lock_guard lock(mutex);
    if (const auto found = cache.find(key); found != cache.end()) return found->second;
  }
  // Built without holding the lock, so a slow build does not stop callers that ask for other
  // items. Two threads may build the same list at once; emplace keeps the one stored first, and
  // both callers get that one.
  auto built = std::make_shared<const std::vector<Pattern>>(buildPatterns(item, groupings));
  std::lock_guard lock(mutex);
  // Random groupings change with every regrouping; keep the cache from
  // growing without bound over a long session.
  if (cache.size() > 4000) cache.clear();
  // Clearing the cache drops only its own share of each list; lists already handed out live on
  // with their holders.
  return cache.emplace(key, std::move(built)).first->second;
}

const Pattern* findPattern(const std::vector<Pattern>& patterns, std::string_view label) {
  for (const auto& pattern : patterns)
    if (pattern.label == label) return &pattern;
  // A pointer returned above points into the caller's vector, so the PatternList must be kept for
  // as long as the pattern is used.
  return nullptr;
}

int changeCode(ItemKind kind, DigitClass digitClass, int previousNumber, int number) {
  const int previous[3] = {previousNumber / 100, previousNumber / 10 % 10, previousNumber % 10};
  const int current[3] = {number / 100, number / 10 % 10, number % 10};
  int code = 0;
  for (size_t p = 0; p < 3; ++p) {
    if (kind == ItemKind::JumpChange) {
      // The 10 keeps the difference from going negative before the remainder is taken. From 123 to
      // 456 each position gives (10 - 3) % 10 / 2 = 3, so the code is 3 * 25 + 3 * 5 + 3 = 93.
      code = code * 5 + (10 + previous[p] - current[p]) % 10 / 2;
    } else {
      code = code * 2 + (classOf(digitClass, previous[p]) != classOf(digitClass, current[p]));
    }
  }
  return code;
}

int changeCode(const ChangeRule& rule, int previousNumber, int number) {
  return changeCode(rule.kind, rule.digitClass, previousNumber, number);
}

int changeCode(const ChangeRule& rule) {
  const int base = rule.kind == ItemKind::JumpChange ? 5 : 2;
  // Must match the packing above: codes {3, 3, 3} of a jump rule give 93, and codes {1, 0, 1} of a
  // class rule give 5.
  return (rule.codes[0] * base + rule.codes[1]) * base + rule.codes[2];
}

bool belongs(const Pattern& pattern, std::string_view straight,
             std::optional<std::string_view> previousStraight) {
  const int number = straightNumberValue(straight);
  // Text that is no straight number belongs nowhere; the check must come first, since a -1 turned
  // into size_t would make test throw.
  if (number < 0) return false;
  if (!pattern.change) return pattern.straights.test(static_cast<size_t>(number));
  if (!previousStraight) return false;
  const int previous = straightNumberValue(*previousStraight);
  if (previous < 0) return false;
  return changeCode(*pattern.change, previous, number) == changeCode(*pattern.change);
}

}  // namespace tolvane
