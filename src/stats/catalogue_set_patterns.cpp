/*
 * Turns an item of the compound, banker or group families into patterns, one for each digit set,
 * banker and tow pairing, class code or list. Compounds and bankers intersect bitsets prepared in
 * digitSetTables, while the group families hand a rule to addByGroup. Either way membership
 * doesn't depend on the order of the digits, and the patterns are flagged so. Items of other kinds
 * add nothing.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "stats/catalogue_tables.h"
#include "stats/reference_tables.h"

// The families read off the digits as a set: compounds, bankers and tows,
// and the group distributions and lists.

namespace tolvane::catalogue_detail {
namespace {

// Keeping just the numbers that equal their own group form leaves one per group, 120 here and 90
// in z3List, in ascending order.
const std::vector<std::string>& z6List() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> numbers;
    for (const auto& info : numberInfos())
      if (info.kind == GroupType::Distinct && info.text == info.group) numbers.push_back(info.text);
    return numbers;
  }();
  return list;
}

const std::vector<std::string>& z3List() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> numbers;
    for (const auto& info : numberInfos())
      if (info.kind == GroupType::Pair && info.text == info.group) numbers.push_back(info.text);
    return numbers;
  }();
  return list;
}

// Deals out each list separately, then sorts the two shares together. With 6 groups, the vertical
// form gives group 0 the entries 0, 6, 12 and so on, while the horizontal form gives it entries 0
// to 19 of z6 and 0 to 14 of z3.
std::vector<std::string> groupListTexts(int groups, bool vertical) {
  std::vector<std::string> texts;
  const auto& z6 = z6List();
  const auto& z3 = z3List();
  for (int g = 0; g < groups; ++g) {
    std::vector<std::string> numbers;
    auto take = [&](const std::vector<std::string>& list) {
      const int size = static_cast<int>(list.size());
      if (vertical) {
        for (int at = g; at < size; at += groups) numbers.push_back(list[static_cast<size_t>(at)]);
      } else {
        // The division drops a remainder, so the group count has to divide both list sizes, as 6,
        // 10, 15 and 30 do.
        const int run = size / groups;
        for (int at = g * run; at < (g + 1) * run; ++at)
          numbers.push_back(list[static_cast<size_t>(at)]);
      }
    };
    take(z6);
    take(z3);
    std::sort(numbers.begin(), numbers.end());
    std::string text;
    // The space keeps neighbours apart for the text search in the group list rule: run together,
    // 012 and 013 would also contain 120.
    for (const auto& number : numbers) text += number + " ";
    texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace

void addDigitSetPatterns(const CombinationItem& item, PatternBuilder& out) {
  switch (item.kind) {
    case ItemKind::Compound:
    case ItemKind::CompoundPair:
    case ItemKind::CompoundDistinct: {
      const int k = item.setSize;
      const DigitSetTables& tables = digitSetTables();
      for (const auto& set : digitSets(k)) {
        // Every digit of the number lies in the set, of any kind, or a pair,
        // or three different digits.
        const std::bitset<1000>& within = tables.within[maskOf(set)];
        // For k = 4 the weights are 64, 36 and 24 numbers. The pair and distinct items require
        // groups instead, 12 and 4, since a pair group has 3 orderings and a distinct one 6.
        // addMembers leaves anyDigitOrder alone, so it is set here.
        if (item.kind == ItemKind::Compound) {
          out.addMembers(set, k * k * k, k * k * k, within).anyDigitOrder = true;
        } else if (item.kind == ItemKind::CompoundPair) {
          out.addMembers(set, 3 * k * (k - 1), k * (k - 1), within & tables.pairs).anyDigitOrder =
              true;
        } else {
          out.addMembers(set, 6 * choose(k, 3), choose(k, 3), within & tables.distinct)
              .anyDigitOrder = true;
        }
      }
      break;
    }
    case ItemKind::Banker:
    case ItemKind::BankerPair:
    case ItemKind::BankerDistinct: {
      const int k = item.bankers;
      const int l = item.tows;
      // ◎胆1拖l组三 has one banker too, so its banker sets are the single digits.
      const auto bankerSets = digitSets(k);
      std::int64_t weight = 0;
      std::int64_t required = 0;
      if (item.kind == ItemKind::Banker) {
        // The table key is the banker count followed by the tow count, so 1 banker and 5 tows ask
        // for 15.
        weight = std::atoll(CompoundTable("注数", 10 * k + l).c_str());
        required = weight;
      } else if (item.kind == ItemKind::BankerPair) {
        // Each tow t makes two pair groups with the banker b, bbt and btt, of 3 orderings each: 4
        // tows give 8 groups and 24 numbers.
        weight = 6 * l;
        required = 2 * l;
      } else {
        // One banker needs two of the tows and two bankers need one, so 4 tows give 6 groups or 4.
        required = k == 1 ? choose(l, 2) : l;
        weight = 6 * required;
      }
      // A number belongs when it holds every banker, uses no digit outside
      // the bankers and tows and, for the group items, is of the item's kind.
      const DigitSetTables& tables = digitSetTables();
      const std::bitset<1000>* kindSet = item.kind == ItemKind::Banker       ? nullptr
                                         : item.kind == ItemKind::BankerPair ? &tables.pairs
                                                                             : &tables.distinct;
      const auto towSets = digitSets(l);
      for (const auto& bankers : bankerSets) {
        const unsigned bankerMask = maskOf(bankers);
        // Worked out once per banker set, as only the within mask changes with the tows. For 3-45,
        // the numbers 334 and 345 belong, 445 lacks the banker and 346 has a digit outside.
        std::bitset<1000> holdingBankers;
        holdingBankers.set();
        for (unsigned d = 0; d < 10; ++d)
          if (bankerMask >> d & 1u) holdingBankers &= tables.containing[d];
        if (kindSet != nullptr) holdingBankers &= *kindSet;
        for (const auto& tows : towSets) {
          const unsigned towMask = maskOf(tows);
          if (towMask & bankerMask) continue;
          out.addMembers(bankers + "-" + tows, weight, required,
                         holdingBankers & tables.within[bankerMask | towMask])
              .anyDigitOrder = true;
        }
      }
      break;
    }
    case ItemKind::GroupClass: {
      static const int oddWeights[8] = {120, 165, 120, 165, 90, 120, 90, 120};
      static const int oddRequired[8] = {35, 35, 20, 35, 20, 20, 20, 35};
      static const int primeWeights[8] = {120, 48, 144, 90, 183, 60, 225, 120};
      static const int primeRequired[8] = {35, 12, 24, 19, 39, 10, 46, 35};
      const bool odd = item.digitClass == DigitClass::OddEven;
      for (int code = 0; code < 8; ++code)
        out.addByGroup(
            classLabel(item.digitClass, code), odd ? oddWeights[code] : primeWeights[code],
            odd ? oddRequired[code] : primeRequired[code], [&, code](const NumberInfo& x) {
              int got = 0;
              // The smallest digit gives the highest bit. For odd and even, 421 sorts to 1, 2, 4,
              // whose classes 1, 0, 0 make code 4, with weight 90 and 20 required.
              for (int p = 0; p < 3; ++p) got = got * 2 + classOf(item.digitClass, x.s[p]);
              return got == code;
            });
      break;
    }
    case ItemKind::GroupMod3: {
      static const int weights[27] = {64, 48, 48, 48, 36, 36, 48, 36, 36, 48, 36, 36, 36, 27,
                                      27, 36, 27, 27, 48, 36, 36, 36, 27, 27, 36, 27, 27};
      static const int required[27] = {20, 10, 10, 10, 10, 10, 10, 4, 10, 10, 4,  4, 10, 10,
                                       10, 10, 4,  10, 10, 4,  4,  4, 4,  4,  10, 4, 10};
      // The code is three base 3 digits: 641 sorts to 1, 4, 6, whose remainders 1, 1, 0 make code
      // 12 and label 110.
      for (int code = 0; code < 27; ++code) {
        const int a = code / 9;
        const int b = code / 3 % 3;
        const int c = code % 3;
        out.addByGroup(std::to_string(a) + std::to_string(b) + std::to_string(c), weights[code],
                       required[code], [=](const NumberInfo& x) {
                         return x.s[0] % 3 == a && x.s[1] % 3 == b && x.s[2] % 3 == c;
                       });
      }
      break;
    }
    case ItemKind::GroupList: {
      const int g = item.groupCount;
      if (g <= 0) break;
      // The 120 distinct groups have 6 orderings and the 90 pair groups 3, so 990 numbers in 210
      // groups are shared out: with 6 lists, 165 and 35 each.
      const int weight = 990 / g;
      const int required = 210 / g;
      for (const auto& text : groupListTexts(g, item.vertical))
        out.addByGroup(text, weight, required, [&text](const NumberInfo& x) {
          return x.kind != GroupType::Triple && text.find(x.group + " ") != std::string::npos;
        });
      break;
    }
    default:
      break;
  }
}

}  // namespace tolvane::catalogue_detail
