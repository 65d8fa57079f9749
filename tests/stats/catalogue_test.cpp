/*
 * The catalogue's items, their patterns and the numbers that belong to them are pinned down here.
 * An item is found by name or recognised from it, patternsOf expands it to patterns, and belongs
 * decides whether a straight number is a member. Some tests compare fixed examples; others walk
 * the catalogue and recount weights from the member bits. Items that compare with the previous
 * draw have no fixed members, and regroupings from settings need a RandomGroupings value.
 */
#include "stats/catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "history/draw.h"

namespace tolvane {
namespace {

// Pads to three digits, so 7 becomes 007. The argument must stay below 1000, since the first
// character is '0' + n / 100.
std::string numberText(size_t n) {
  return std::string{static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10),
                     static_cast<char>('0' + n % 10)};
}

// The static map holds on to each PatternList, so the returned reference and pointers into it stay
// valid between calls. Its transparent comparison lets a string_view be looked up without building
// a string.
const std::vector<Pattern>& patternsNamed(std::string_view name) {
  static std::map<std::string, PatternList, std::less<>> kept;
  auto found = kept.find(name);
  if (found == kept.end()) {
    const CombinationItem* item = findItem(name);
    EXPECT_NE(item, nullptr) << name;
    found = kept.emplace(std::string(name), patternsOf(*item)).first;
  }
  return *found->second;
}

// Without a previous draw, std::nullopt is passed on to belongs, which the change items treat as
// no match. An unknown label is reported and then counts as no member.
bool inPattern(std::string_view item, std::string_view label, std::string_view straight,
               std::optional<std::string_view> previous = std::nullopt) {
  const Pattern* pattern = findPattern(patternsNamed(item), label);
  EXPECT_NE(pattern, nullptr) << item << " " << label;
  return pattern != nullptr && belongs(*pattern, straight, previous);
}

TEST(Catalogue, RunOrderNamesAndSteps) {
  const auto items = catalogueItems();
  ASSERT_EQ(items.size(), 1813u);
  std::set<std::string> names;
  // insert returns false in second for a name already in the set, so this line fails on any
  // duplicate.
  for (const auto& item : items) EXPECT_TRUE(names.insert(item.name).second) << item.name;
  EXPECT_EQ(items[0].name, "●豹子");
  EXPECT_EQ(items[5].name, "●奇偶分布");
  EXPECT_EQ(items[18].name, "●球值差距●●○");
  EXPECT_EQ(items[40].name, "●胆1拖1");
  EXPECT_EQ(items[49].name, "●胆2拖1");
  EXPECT_EQ(items[66].name, "◎胆1拖3组六");
  EXPECT_EQ(items[90].name, "◎纵向30组");
  EXPECT_EQ(items[91].name, "●不定位1码出0-0");
  EXPECT_EQ(items[119].name, "●不定位8码出3-3");
  EXPECT_EQ(items[120].name, "●和除10●●○");
  EXPECT_EQ(items[123].name, "●和除10●●●");
  EXPECT_EQ(items[204].name, "●除2和●●○");
  EXPECT_EQ(items[236].name, "●隔1分组2码出0-0");
  EXPECT_EQ(items[240].name, "●隔1分组3码出0-0");
  EXPECT_EQ(items[876].name, "●位码111");
  EXPECT_EQ(items.back().name, "●位码**4");
  // Run steps start at 1 and also count skipped ranges. The last item has index 1812 and would
  // have step 1813 without gaps; 1845 means 32 steps were skipped before it.
  EXPECT_EQ(items.back().runStep, 1845);
  EXPECT_EQ(items[236].runStep, 237);
  EXPECT_EQ(items[240].runStep, 243);  // two skipped ranges of width 2
  size_t windows = 0;
  std::string lastFullPair;
  for (const auto& item : items) {
    if (item.kind != ItemKind::PositionWindow) continue;
    ++windows;
    // Overwritten on each match, so it ends as the last window whose first two positions are both
    // ten digits wide.
    if (item.widths[0] == 10 && item.widths[1] == 10) lastFullPair = item.name;
  }
  // 1813 - 876 = 937, the number of items from ●位码111 at index 876 to the end.
  EXPECT_EQ(windows, 937u);
  EXPECT_EQ(lastFullPair, "●位码**4");
  EXPECT_EQ(findItem("●位码**5"), nullptr);
}

TEST(Catalogue, WeightsAndRequiredCountsAgreeWithMembers) {
  // Most weights count the straight numbers of the pattern and most group
  // items' required counts count its group numbers; the exceptions are the
  // group distributions, whose weights leave out triples or are products.
  for (const auto& item : catalogueItems()) {
    // A window item can have 1000 patterns, so only those whose run step is a multiple of 17 are
    // recounted.
    if (item.kind == ItemKind::PositionWindow && item.runStep % 17 != 0) continue;
    if (item.kind == ItemKind::Regrouping && item.grouping > 6) continue;  // needs settings
    const auto patterns = patternsOf(item);
    ASSERT_FALSE(patterns->empty()) << item.name;
    for (const auto& pattern : *patterns) {
      // Membership here depends on two draws, so there is no member set to count; the pattern only
      // has to carry its change.
      if (item.comparesWithPrevious()) {
        EXPECT_TRUE(pattern.change.has_value());
        continue;
      }
      const auto members = static_cast<std::int64_t>(pattern.straights.count());
      if (item.kind == ItemKind::GroupClass) {
        int triples = 0;
        // 111 * t runs through 000, 111 and so on to 999, the ten triples.
        for (int t = 0; t <= 9; ++t)
          triples += pattern.straights.test(static_cast<size_t>(111 * t));
        EXPECT_EQ(pattern.weight, members - triples) << item.name << " " << pattern.label;
      } else if (item.kind != ItemKind::GroupMod3) {
        EXPECT_EQ(pattern.weight, members) << item.name << " " << pattern.label;
      }
      // On a straight item each member has to be covered by itself, so the required count equals
      // the weight.
      if (item.isStraight()) {
        EXPECT_EQ(pattern.required, pattern.weight) << item.name;
      } else {
        // The set folds the orders of the same digits into one entry. For ◎顺子 012 the six straight
        // numbers 012, 021, 102, 120, 201 and 210 give one group, so one is required.
        std::set<std::string> groups;
        for (size_t n = 0; n < 1000; ++n)
          if (pattern.straights.test(n)) groups.insert(groupFormOf(numberText(n)));
        EXPECT_EQ(pattern.required, static_cast<std::int64_t>(groups.size()))
            << item.name << " " << pattern.label;
      }
    }
  }
}

TEST(Catalogue, PatternCountsAndLabels) {
  // Counts follow from the choices. ●胆2拖4 has 45 pairs times 70 sets of four from the other eight
  // digits, 3150; ◎胆1拖3组三 has 10 times 84, 840. ●位码1*4 has 10 digits times 10 starts, and its sets
  // wrap past 9, hence 9012. First and last labels fix the order as well as the number.
  const struct {
    const char* item;
    size_t count;
    const char* first;
    const char* last;
  } cases[] = {
      {"●豹子", 10, "000", "999"},
      {"◎顺子", 10, "012", "019"},
      {"◎对子", 10, "00", "99"},
      {"●奇偶分布", 8, "偶偶偶", "奇奇奇"},
      {"●质合分布", 8, "合合合", "质质质"},
      {"●除四分布", 64, "000", "333"},
      {"●跳变分布", 25, "00", "44"},
      {"●前比大小", 8, "000", "111"},
      {"●前比跳变", 125, "000", "444"},
      {"●特征位码", 100, "00", "99"},
      {"●差距和", 19, "0", "18"},
      {"●复式5码", 252, "01234", "56789"},
      {"●胆2拖4", 3150, "01-2345", "89-4567"},
      {"●胆1拖9", 10, "0-123456789", "9-012345678"},
      {"◎胆1拖3组三", 840, "0-123", "9-678"},
      {"◎除三分布", 27, "000", "222"},
      {"●不定位3码出0-0", 120, "012", "789"},
      {"●和除20●●○", 20, "0", "19"},
      {"●除2和●●○", 3, "0", "2"},
      {"●除2和●●●", 4, "0", "3"},
      {"●隔3分组4码出1-2", 10, "0369-0369-0369", "8036-8036-8036"},
      {"●位码111", 1000, "0-0-0", "9-9-9"},
      {"●位码1*4", 100, "0-*-0123", "9-*-9012"},
      {"●位码**1", 10, "*-*-0", "*-*-9"},
  };
  for (const auto& c : cases) {
    const auto& patterns = patternsNamed(c.item);
    ASSERT_EQ(patterns.size(), c.count) << c.item;
    EXPECT_EQ(patterns.front().label, c.first) << c.item;
    EXPECT_EQ(patterns.back().label, c.last) << c.item;
  }
  // These labels list the group numbers and end with a space, which is part of the text compared.
  EXPECT_EQ(patternsNamed("◎横向6组")[0].label,
            "001 002 003 004 005 006 007 008 009 011 012 013 014 015 016 017 018 019 022 023 024 "
            "025 026 027 028 029 033 034 035 036 037 038 044 055 066 ");
  EXPECT_EQ(patternsNamed("◎纵向30组")[0].label, "001 012 067 166 169 356 445 ");
  const auto& sums = patternsNamed("●和除20●●○");
  // Two digits add up to at most 18, so remainder 19 has no member. The pattern is still listed
  // with weight 0, which keeps its index equal to its remainder.
  EXPECT_EQ(sums[19].weight, 0);
  EXPECT_TRUE(sums[19].straights.none());
  // Numbers made only of 3 and 4 are 2 * 2 * 2 = 8; 444 lacks the banker 3, which leaves 7.
  EXPECT_EQ(findPattern(patternsNamed("●胆1拖1"), "3-4")->weight, 7);
}

TEST(Catalogue, MembershipExamples) {
  // Near misses sit beside hits to mark each rule's edge. ●胆2拖1 12-3 wants both 1 and 2 and no
  // digit outside 1, 2 and 3, so 112 belongs and 133 does not. For ●跳变分布, 190 gives (10 + 1 - 9)
  // mod 10 div 2 = 1 and (10 + 9 - 0) mod 10 div 2 = 4, label 14. With 0369 in every position, 012
  // has one matching digit, inside 1-2, and 036 has three, outside it.
  const struct {
    const char* item;
    const char* label;
    const char* straight;
    bool member;
  } cases[] = {
      {"●豹子", "555", "555", true},
      {"◎奇偶分布", "奇奇奇", "555", true},
      {"◎除三分布", "222", "555", true},
      {"◎对子", "55", "555", false},
      {"◎对子配号", "5", "555", false},
      {"◎对子", "55", "535", true},
      {"◎对子配号", "3", "535", true},
      {"◎顺子", "089", "890", true},
      {"◎顺子", "089", "908", true},
      {"◎顺子", "089", "980", true},
      {"●跨度", "8", "919", true},
      {"●跳变分布", "14", "190", true},
      {"●特征位码", "05", "105", true},
      {"●特征位码", "05", "050", true},
      {"●特征位码", "05", "095", true},
      {"●特征位码", "05", "500", false},
      {"●特征位码", "55", "550", true},
      {"●特征位码", "55", "155", true},
      {"●复式3码", "123", "111", true},
      {"●复式3码", "123", "321", true},
      {"◎复式3码组三", "123", "112", true},
      {"◎复式3码组三", "123", "123", false},
      {"◎复式3码组三", "123", "111", false},
      {"●胆2拖1", "12-3", "123", true},
      {"●胆2拖1", "12-3", "312", true},
      {"●胆2拖1", "12-3", "112", true},
      {"●胆2拖1", "12-3", "122", true},
      {"●胆2拖1", "12-3", "133", false},
      {"◎胆1拖3组六", "0-123", "021", true},
      {"◎胆1拖3组六", "0-123", "123", false},
      {"●不定位3码出0-0", "012", "345", true},
      {"●不定位3码出0-0", "012", "349", true},
      {"●不定位3码出0-0", "012", "342", false},
      {"●球值差距●○●", "7", "305", false},
      {"●球值差距●○●", "8", "305", true},
      {"●和除11●●●", "10", "993", true},
      {"●除3和○●●", "4", "058", true},
      {"●隔3分组4码出1-2", "0369-0369-0369", "012", true},
      {"●隔3分组4码出1-2", "0369-0369-0369", "036", false},
      {"●位码345", "012-3456-78901", "235", false},
      {"●位码345", "012-3456-78901", "237", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(inPattern(c.item, c.label, c.straight), c.member)
        << c.item << " " << c.label << " " << c.straight;
  // 0 must come somewhere before 5. The forms x05, 0x5 and 05x give 30 numbers, but 005 and 055
  // are each counted twice, which leaves 28. 500 is out because its 5 comes first.
  EXPECT_EQ(findPattern(patternsNamed("●特征位码"), "05")->straights.count(), 28u);
  // Each position may hold any of the seven digits other than 0, 1 and 2, so 7 * 7 * 7 = 343.
  EXPECT_EQ(findPattern(patternsNamed("●不定位3码出0-0"), "012")->straights.count(), 343u);
}

TEST(Catalogue, ChangeItemsNeedThePreviousDraw) {
  EXPECT_FALSE(inPattern("●前比奇偶", "000", "123"));
  EXPECT_TRUE(inPattern("●前比奇偶", "000", "123", "345"));
  // A 1 marks a position whose class changed: 1 against 2 and 3 against 4 differ in parity, while
  // 2 against 2 does not, giving 101.
  EXPECT_TRUE(inPattern("●前比奇偶", "101", "123", "224"));
  EXPECT_TRUE(inPattern("●前比质合", "000", "023", "457"));  // 0 counts composite, 1 prime
  EXPECT_TRUE(inPattern("●前比大小", "010", "151", "111"));
  // ((10 + previous - current) mod 10) div 2 per position: 9->0 gives 4, 0->9 gives 0.
  EXPECT_TRUE(inPattern("●前比跳变", "403", "093", "900"));
}

TEST(Catalogue, RegroupingsFromSettings) {
  RandomGroupings groupings;
  // Three ten-digit sequences, one per position, joined by hyphens.
  groupings.values[0] = "3907512846-1283406975-6025718439";
  const CombinationItem* item = findItem("●随机1分组3码出3-3");
  ASSERT_NE(item, nullptr);
  const auto patterns = patternsOf(*item, groupings);
  EXPECT_EQ(patterns->front().label, "390-128-602");
  // Windows slide along the sequence and wrap at its end: starting from the last digits 6, 5 and 9
  // they read 639, 512 and 960.
  EXPECT_EQ(patterns->back().label, "639-512-960");
  // 3 is in 390, 1 in 128 and 2 in 602, three matches as 3-3 asks. Three digits in each position
  // give the weight 3 * 3 * 3 = 27.
  EXPECT_TRUE(belongs(patterns->front(), "312"));
  EXPECT_EQ(patterns->front().weight, 27);
  // A missing grouping has empty sets: only the range 0-0 has members.
  const auto missing = patternsOf(*findItem("●随机2分组3码出1-1"), groupings);
  EXPECT_EQ(missing->front().label, "--");
  EXPECT_TRUE(missing->front().straights.none());
  // With empty sets no digit can match, so zero matches is true of all 1000 numbers.
  const auto none = patternsOf(*findItem("●随机2分组3码出0-0"), groupings);
  EXPECT_EQ(none->front().straights.count(), 1000u);
  // The fixed interval groupings.
  const std::string expected[6] = {"01234567890123456789", "02468135790246813579",
                                   "03691472580369147258", "04815926370481592637",
                                   "05162738490516273849", "06172839450617283945"};
  // The groupings are numbered from 1, hence the g - 1 when indexing the array.
  for (int g = 1; g <= 6; ++g)
    for (const auto& sequence : regroupingSequences(g, groupings))
      EXPECT_EQ(sequence, expected[g - 1]);
}

TEST(Catalogue, RecognisesNames) {
  for (const auto& item : catalogueItems()) {
    const auto recognised = recogniseItemName(item.name);
    ASSERT_TRUE(recognised.has_value()) << item.name;
    // Equal run steps show that the very same item was recognised, not just one of the same kind.
    EXPECT_EQ(recognised->runStep, item.runStep);
  }
  const auto presence = recogniseItemName("●不定位9码出0-1");
  ASSERT_TRUE(presence);
  EXPECT_EQ(presence->kind, ItemKind::Presence);
  EXPECT_EQ(presence->setSize, 9);
  EXPECT_EQ(presence->high, 1);
  // A number above the usual groupings is still accepted, but the item comes back with grouping 0.
  // Its kind and set size are read from the name all the same.
  const auto regrouping = recogniseItemName("●随机11分组3码出1-1");
  ASSERT_TRUE(regrouping);
  EXPECT_EQ(regrouping->kind, ItemKind::Regrouping);
  EXPECT_EQ(regrouping->grouping, 0);
  EXPECT_EQ(regrouping->setSize, 3);
  const auto window = recogniseItemName("●位码**9");
  ASSERT_TRUE(window);
  // Each * is read as width 10. Such a position has one choice, while the nine-digit last position
  // has ten starting digits, which makes the ten patterns.
  EXPECT_EQ(window->widths, (std::array<int, 3>{10, 10, 9}));
  EXPECT_EQ(patternsOf(*window)->size(), 10u);
  // The rejected names include a window width of 0, a window with only two positions and a sum
  // item whose divisor is not a number.
  for (const char* unknown : {"", "★全部形态", "●位码0*1", "hello", "●和除xx●●○", "●位码12"})
    EXPECT_FALSE(recogniseItemName(unknown).has_value()) << unknown;
}

// The statistics run judges such patterns on the draws' group numbers; a
// pattern marked so that looked at digit positions would get wrong rows.
TEST(Catalogue, PatternsForAnyDigitOrderHoldEveryOrder) {
  // Returns all six orders of the three digits. Repeated digits only make some entries equal,
  // which does no harm to the check.
  auto orders = [](int n) {
    const int a = n / 100, b = n / 10 % 10, c = n % 10;
    return std::array<int, 6>{a * 100 + b * 10 + c, a * 100 + c * 10 + b, b * 100 + a * 10 + c,
                              b * 100 + c * 10 + a, c * 100 + a * 10 + b, c * 100 + b * 10 + a};
  };
  // Collects the kinds that had a marked pattern. Without the check at the end, the loop would
  // also pass if no pattern were marked at all.
  std::set<ItemKind> marked;
  for (const auto& item : catalogueItems()) {
    if (item.kind == ItemKind::PositionWindow) continue;
    for (const auto& pattern : *patternsOf(item)) {
      if (!pattern.anyDigitOrder) continue;
      marked.insert(item.kind);
      for (int n = 0; n < 1000; ++n) {
        if (!pattern.straights.test(static_cast<size_t>(n))) continue;
        for (const int other : orders(n))
          ASSERT_TRUE(pattern.straights.test(static_cast<size_t>(other)))
              << item.name << " " << pattern.label << " " << n << " " << other;
      }
    }
  }
  for (const ItemKind kind :
       {ItemKind::Banker, ItemKind::BankerPair, ItemKind::BankerDistinct, ItemKind::Compound,
        ItemKind::CompoundDistinct, ItemKind::Presence, ItemKind::GroupList, ItemKind::Span})
    EXPECT_TRUE(marked.count(kind)) << static_cast<int>(kind);
  // The group numbers: one per set of digits, the sorted number first.
  EXPECT_EQ(groupNumberOf(0), 0);
  EXPECT_EQ(groupNumberOf(999), kGroupNumberCount - 1);
  EXPECT_EQ(groupNumberOf(321), groupNumberOf(123));
  // How often a digit occurs counts too: 112 and 122 use the same digits but are different groups.
  EXPECT_NE(groupNumberOf(112), groupNumberOf(122));
  EXPECT_EQ(sortedGroupNumbers()[123], groupNumberOf(123));
  // Only sorted numbers have an entry in this table; others hold -1, while groupNumberOf takes the
  // digits in any order.
  EXPECT_EQ(sortedGroupNumbers()[321], -1);
}

}  // namespace
}  // namespace tolvane
