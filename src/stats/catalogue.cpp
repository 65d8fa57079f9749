#include "stats/catalogue.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>

#include "files/text_file.h"
#include "files/utf8_text.h"
#include "history/draw.h"
#include "stats/reference_tables.h"

namespace tolvane {
namespace {

// What the membership rules read of a straight number: the digits in drawn
// order, sorted, the draw kind and the set of digits present.
struct NumberInfo {
  int number = 0;
  std::array<int, 3> d{};
  std::array<int, 3> s{};
  GroupType kind = GroupType::Triple;
  unsigned mask = 0;
  std::string text;
  std::string group;
};

const std::array<NumberInfo, 1000>& numberInfos() {
  static const std::array<NumberInfo, 1000> infos = [] {
    std::array<NumberInfo, 1000> all;
    for (int n = 0; n < 1000; ++n) {
      NumberInfo& info = all[static_cast<size_t>(n)];
      info.number = n;
      info.d = {n / 100, n / 10 % 10, n % 10};
      info.s = info.d;
      std::sort(info.s.begin(), info.s.end());
      for (const int digit : info.d) info.mask |= 1u << digit;
      for (const int digit : info.d) info.text += static_cast<char>('0' + digit);
      info.group = 组选(info.text);
      info.kind = groupTypeOf(info.text);
    }
    return all;
  }();
  return infos;
}

// The straight numbers of one group number: 1, 3 or 6 orderings of its
// digits, the first the sorted one.
struct GroupClass {
  std::array<size_t, 6> numbers{};
  size_t count = 0;
};

const std::vector<GroupClass>& groupClasses() {
  static const std::vector<GroupClass> classes = [] {
    std::vector<GroupClass> all;
    std::array<int, 1000> classOfNumber{};
    classOfNumber.fill(-1);
    const auto& infos = numberInfos();
    for (size_t n = 0; n < infos.size(); ++n) {
      const auto& s = infos[n].s;
      const auto sorted = static_cast<size_t>(s[0] * 100 + s[1] * 10 + s[2]);
      if (classOfNumber[sorted] < 0) {
        classOfNumber[sorted] = static_cast<int>(all.size());
        all.emplace_back().numbers[0] = sorted;
        all.back().count = 1;
      }
      GroupClass& group = all[static_cast<size_t>(classOfNumber[sorted])];
      if (n != sorted) group.numbers[group.count++] = n;
    }
    return all;
  }();
  return classes;
}

// The group number of every straight number.
const std::array<std::int16_t, 1000>& groupNumbers() {
  static const auto table = [] {
    std::array<std::int16_t, 1000> groups{};
    const auto& classes = groupClasses();
    for (size_t g = 0; g < classes.size(); ++g)
      for (size_t k = 0; k < classes[g].count; ++k)
        groups[classes[g].numbers[k]] = static_cast<std::int16_t>(g);
    return groups;
  }();
  return table;
}

// Straight numbers by the digit at one position: [position][digit].
const std::array<std::array<std::bitset<1000>, 10>, 3>& numbersByDigit() {
  static const auto table = [] {
    std::array<std::array<std::bitset<1000>, 10>, 3> byDigit{};
    for (size_t n = 0; n < 1000; ++n) {
      byDigit[0][n / 100][n] = true;
      byDigit[1][n / 10 % 10][n] = true;
      byDigit[2][n % 10][n] = true;
    }
    return byDigit;
  }();
  return table;
}

// Straight numbers by the digits they use, for the compound and banker
// families, whose rules read nothing else: within[m] holds the numbers all
// of whose digits lie in the digit mask m, containing[d] those with the digit
// d somewhere, pairs and distinct the numbers of those draw kinds.
struct DigitSetTables {
  std::array<std::bitset<1000>, 1024> within;
  std::array<std::bitset<1000>, 10> containing;
  std::bitset<1000> pairs;
  std::bitset<1000> distinct;
};

const DigitSetTables& digitSetTables() {
  static const std::unique_ptr<const DigitSetTables> tables = [] {
    auto built = std::make_unique<DigitSetTables>();
    const auto& infos = numberInfos();
    for (size_t n = 0; n < infos.size(); ++n) {
      const NumberInfo& x = infos[n];
      for (unsigned d = 0; d < 10; ++d)
        if (x.mask >> d & 1u) built->containing[d][n] = true;
      built->pairs[n] = x.kind == GroupType::Pair;
      built->distinct[n] = x.kind == GroupType::Distinct;
    }
    for (unsigned m = 0; m < 1024; ++m) {
      std::bitset<1000> outside;
      for (unsigned d = 0; d < 10; ++d)
        if (!(m >> d & 1u)) outside |= built->containing[d];
      built->within[m] = ~outside;
    }
    return std::unique_ptr<const DigitSetTables>(std::move(built));
  }();
  return *tables;
}

constexpr std::string_view classZeroDigits(DigitClass digitClass) {
  switch (digitClass) {
    case DigitClass::OddEven:
      return "02468";
    case DigitClass::BigSmall:
      return "01234";
    case DigitClass::PrimeComposite:
      return "04689";
  }
  return {};
}

std::array<std::string_view, 2> classWords(DigitClass digitClass) {
  switch (digitClass) {
    case DigitClass::OddEven:
      return {"偶", "奇"};
    case DigitClass::BigSmall:
      return {"小", "大"};
    case DigitClass::PrimeComposite:
      return {"合", "质"};
  }
  return {};
}

std::string_view className(DigitClass digitClass) {
  switch (digitClass) {
    case DigitClass::OddEven:
      return "奇偶";
    case DigitClass::BigSmall:
      return "大小";
    case DigitClass::PrimeComposite:
      return "质合";
  }
  return {};
}

// Class 0 digits as bits: the change series of a run ask for the classes of
// some ten thousand draws.
constexpr unsigned classZeroMask(DigitClass digitClass) {
  unsigned mask = 0;
  for (const char digit : classZeroDigits(digitClass)) mask |= 1u << (digit - '0');
  return mask;
}

constexpr std::array<unsigned, 3> kClassZeroMasks = {classZeroMask(DigitClass::OddEven),
                                                     classZeroMask(DigitClass::BigSmall),
                                                     classZeroMask(DigitClass::PrimeComposite)};

constexpr int classOf(DigitClass digitClass, int digit) {
  return (kClassZeroMasks[static_cast<size_t>(digitClass)] >> digit & 1u) != 0 ? 0 : 1;
}

std::vector<std::string> digitSets(int size) {
  const std::string list = CompoundTable("复式", size);
  std::vector<std::string> sets;
  if (size < 1) return sets;
  for (size_t at = 0; at + static_cast<size_t>(size) <= list.size();
       at += static_cast<size_t>(size))
    sets.push_back(list.substr(at, static_cast<size_t>(size)));
  return sets;
}

unsigned maskOf(std::string_view digits) {
  unsigned mask = 0;
  for (const char c : digits)
    if (c >= '0' && c <= '9') mask |= 1u << (c - '0');
  return mask;
}

int choose(int n, int k) {
  if (k < 0 || k > n) return 0;
  long long result = 1;
  for (int i = 1; i <= k; ++i) result = result * (n - k + i) / i;
  return static_cast<int>(result);
}

std::vector<int> tableCounts(const std::string& text) {
  std::vector<int> counts;
  std::string piece;
  for (const char c : text) {
    if (c == '|') {
      counts.push_back(std::atoi(piece.c_str()));
      piece.clear();
    } else {
      piece += c;
    }
  }
  return counts;
}

std::string marksText(const std::array<bool, 3>& positions) {
  std::string marks;
  for (const bool chosen : positions) marks += chosen ? "●" : "○";
  return marks;
}

int chosenCount(const std::array<bool, 3>& positions) {
  return static_cast<int>(std::count(positions.begin(), positions.end(), true));
}

const std::array<std::array<bool, 3>, 4>& positionChoices() {
  static const std::array<std::array<bool, 3>, 4> choices = {{
      {true, true, false},
      {true, false, true},
      {false, true, true},
      {true, true, true},
  }};
  return choices;
}

std::string widthText(int width) { return width == 10 ? "*" : std::to_string(width); }

std::string intervalSequence(int g) {
  std::string sequence;
  for (int residue = 0; residue < g; ++residue)
    for (int digit = residue; digit <= 9; digit += g) sequence += static_cast<char>('0' + digit);
  return sequence;
}

// Characters start.. (1-based) of text, at most count of them, fewer at the
// end of the text.
std::string midText(const std::string& text, int start, int count) {
  if (start < 1 || count <= 0 || static_cast<size_t>(start) > text.size()) return {};
  return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

std::string regroupingName(int grouping, int width, int low, int high) {
  std::string name =
      grouping <= 6 ? "●隔" + std::to_string(grouping) : "●随机" + std::to_string(grouping - 6);
  return name + "分组" + std::to_string(width) + "码出" + std::to_string(low) + "-" +
         std::to_string(high);
}

std::string presenceName(int size, int low, int high) {
  return "●不定位" + std::to_string(size) + "码出" + std::to_string(low) + "-" +
         std::to_string(high);
}

std::vector<CombinationItem> buildCatalogue() {
  std::vector<CombinationItem> items;
  int step = 0;
  auto add = [&](std::string name, ItemKind kind) -> CombinationItem& {
    CombinationItem item;
    item.name = std::move(name);
    item.kind = kind;
    item.runStep = ++step;
    items.push_back(std::move(item));
    return items.back();
  };
  const DigitClass classes[3] = {DigitClass::OddEven, DigitClass::BigSmall,
                                 DigitClass::PrimeComposite};

  add("●豹子", ItemKind::Triple);
  add("◎顺子", ItemKind::Sequence);
  add("◎对子", ItemKind::Pair);
  add("◎对子配号", ItemKind::PairSingle);
  add("●跨度", ItemKind::Span);
  for (const DigitClass c : classes)
    add("●" + std::string(className(c)) + "分布", ItemKind::ClassDistribution).digitClass = c;
  const char* moduli[3] = {"三", "四", "五"};
  for (int q = 3; q <= 5; ++q)
    add(std::string("●除") + moduli[q - 3] + "分布", ItemKind::ModDistribution).modulus = q;
  add("●跳变分布", ItemKind::Jump);
  for (const DigitClass c : classes)
    add("●前比" + std::string(className(c)), ItemKind::ClassChange).digitClass = c;
  add("●前比跳变", ItemKind::JumpChange);
  add("●特征位码", ItemKind::FeatureCode);
  add("●差距和", ItemKind::DifferenceSum);
  for (int choice = 0; choice < 3; ++choice) {
    const auto& positions = positionChoices()[static_cast<size_t>(choice)];
    add("●球值差距" + marksText(positions), ItemKind::BallDifference).positions = positions;
  }
  for (int k = 2; k <= 7; ++k)
    add("●复式" + std::to_string(k) + "码", ItemKind::Compound).setSize = k;
  for (int k = 2; k <= 8; ++k)
    add("◎复式" + std::to_string(k) + "码组三", ItemKind::CompoundPair).setSize = k;
  for (int k = 3; k <= 8; ++k)
    add("◎复式" + std::to_string(k) + "码组六", ItemKind::CompoundDistinct).setSize = k;
  for (int k = 1; k <= 2; ++k) {
    for (int l = 1; l <= (k == 1 ? 9 : 8); ++l) {
      auto& item = add("●胆" + std::to_string(k) + "拖" + std::to_string(l), ItemKind::Banker);
      item.bankers = k;
      item.tows = l;
    }
  }
  for (int l = 1; l <= 9; ++l) {
    auto& item = add("◎胆1拖" + std::to_string(l) + "组三", ItemKind::BankerPair);
    item.bankers = 1;
    item.tows = l;
  }
  for (int k = 1; k <= 2; ++k) {
    for (int l = (k == 1 ? 3 : 2); l <= (k == 1 ? 9 : 8); ++l) {
      auto& item = add("◎胆" + std::to_string(k) + "拖" + std::to_string(l) + "组六",
                       ItemKind::BankerDistinct);
      item.bankers = k;
      item.tows = l;
    }
  }
  add("◎奇偶分布", ItemKind::GroupClass).digitClass = DigitClass::OddEven;
  add("◎质合分布", ItemKind::GroupClass).digitClass = DigitClass::PrimeComposite;
  add("◎除三分布", ItemKind::GroupMod3).modulus = 3;
  for (const int g : {6, 10, 15, 30}) {
    for (const bool vertical : {false, true}) {
      auto& item = add(std::string(vertical ? "◎纵向" : "◎横向") + std::to_string(g) + "组",
                       ItemKind::GroupList);
      item.groupCount = g;
      item.vertical = vertical;
    }
  }
  for (int i = 1; i <= 8; ++i) {
    for (int m = 0; m <= std::min(i, 3); ++m) {
      auto& item = add(presenceName(i, m, m), ItemKind::Presence);
      item.setSize = i;
      item.low = m;
      item.high = m;
    }
  }
  for (int n = 10; n <= 30; ++n) {
    for (const auto& positions : positionChoices()) {
      auto& item = add("●和除" + std::to_string(n) + marksText(positions), ItemKind::SumRemainder);
      item.modulus = n;
      item.positions = positions;
    }
  }
  for (int i = 2; i <= 9; ++i) {
    for (const auto& positions : positionChoices()) {
      auto& item =
          add("●除" + std::to_string(i) + "和" + marksText(positions), ItemKind::ResidueSum);
      item.modulus = i;
      item.positions = positions;
    }
  }
  const std::array<std::pair<int, int>, 6> ranges = {
      {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {1, 2}, {2, 3}}};
  for (int grouping = 1; grouping <= 16; ++grouping) {
    for (int i = 2; i <= 8; ++i) {
      for (const auto& [m, n] : ranges) {
        if (n > i) {
          ++step;  // a skipped range still takes its progress step
          continue;
        }
        auto& item = add(regroupingName(grouping, i, m, n), ItemKind::Regrouping);
        item.grouping = grouping;
        item.setSize = i;
        item.low = m;
        item.high = n;
      }
    }
  }
  for (int k = 1; k <= 10; ++k) {
    for (int l = 1; l <= 10; ++l) {
      for (int m = 1; m <= 10; ++m) {
        if (k * l * m > 499) continue;
        auto& item =
            add("●位码" + widthText(k) + widthText(l) + widthText(m), ItemKind::PositionWindow);
        item.widths = {k, l, m};
      }
    }
  }
  return items;
}

const std::vector<CombinationItem>& allItems() {
  static const std::vector<CombinationItem> items = buildCatalogue();
  return items;
}

const std::unordered_map<std::string_view, size_t>& itemIndexByName() {
  static const std::unordered_map<std::string_view, size_t> index = [] {
    std::unordered_map<std::string_view, size_t> byName;
    const auto& items = allItems();
    for (size_t i = 0; i < items.size(); ++i) byName.emplace(items[i].name, i);
    return byName;
  }();
  return index;
}

// Collects patterns whose members follow from a rule over the straight number.
class PatternBuilder {
 public:
  std::vector<Pattern> patterns;

  template <typename Rule>
  void add(std::string label, std::int64_t weight, std::int64_t required, Rule&& rule) {
    Pattern& pattern = start(std::move(label), weight, required);
    const auto& infos = numberInfos();
    for (size_t n = 0; n < infos.size(); ++n)
      if (rule(infos[n])) pattern.straights[n] = true;
  }

  // For a rule that reads the digits only as a set (sorted digits, draw
  // kind, digit mask, group number), never their positions: it is judged once
  // per group number and holds for every order of its digits. The families
  // with thousands of patterns are all of this sort, and 220 group numbers
  // are far fewer than 1000 straight numbers.
  template <typename Rule>
  void addByGroup(std::string label, std::int64_t weight, std::int64_t required, Rule&& rule) {
    Pattern& pattern = start(std::move(label), weight, required);
    const auto& infos = numberInfos();
    for (const GroupClass& group : groupClasses()) {
      const bool holds = rule(infos[group.numbers[0]]);
#ifndef NDEBUG
      // A rule that does look at positions would be judged wrongly here.
      for (size_t k = 1; k < group.count; ++k)
        if (rule(infos[group.numbers[k]]) != holds) std::abort();
#endif
      if (!holds) continue;
      for (size_t k = 0; k < group.count; ++k) pattern.straights[group.numbers[k]] = true;
    }
    pattern.anyDigitOrder = true;
  }

  Pattern& addMembers(std::string label, std::int64_t weight, std::int64_t required,
                      const std::bitset<1000>& members) {
    Pattern& pattern = start(std::move(label), weight, required);
    pattern.straights = members;
    return pattern;
  }

  void addChange(std::string label, std::int64_t weight, const ChangeRule& rule) {
    start(std::move(label), weight, weight).change = rule;
  }

 private:
  Pattern& start(std::string label, std::int64_t weight, std::int64_t required) {
    Pattern& pattern = patterns.emplace_back();
    pattern.label = std::move(label);
    pattern.weight = weight;
    pattern.required = required;
    return pattern;
  }
};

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
        const int run = size / groups;
        for (int at = g * run; at < (g + 1) * run; ++at)
          numbers.push_back(list[static_cast<size_t>(at)]);
      }
    };
    take(z6);
    take(z3);
    std::sort(numbers.begin(), numbers.end());
    std::string text;
    for (const auto& number : numbers) text += number + " ";
    texts.push_back(std::move(text));
  }
  return texts;
}

std::string classLabel(DigitClass digitClass, int code) {
  const auto words = classWords(digitClass);
  std::string label;
  for (int bit = 2; bit >= 0; --bit) label += words[static_cast<size_t>((code >> bit) & 1)];
  return label;
}

std::string flagDigits(int code) {
  std::string label;
  for (int bit = 2; bit >= 0; --bit) label += static_cast<char>('0' + ((code >> bit) & 1));
  return label;
}

// The pattern count of the larger kinds, so their list is allocated once.
size_t expectedPatternCount(const CombinationItem& item) {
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
  switch (item.kind) {
    case ItemKind::Triple:
      for (int t = 0; t <= 9; ++t)
        out.add(std::string(3, static_cast<char>('0' + t)), 1, 1,
                [t](const NumberInfo& x) { return x.d[0] == t && x.d[1] == t && x.d[2] == t; });
      break;
    case ItemKind::Sequence:
      for (const char* text :
           {"012", "123", "234", "345", "456", "567", "678", "789", "089", "019"})
        out.addByGroup(text, 6, 1, [text](const NumberInfo& x) { return x.group == text; });
      break;
    case ItemKind::Pair:
      for (int t = 0; t <= 9; ++t) {
        const std::string label(2, static_cast<char>('0' + t));
        out.addByGroup(label, 27, 9, [label](const NumberInfo& x) {
          return x.group.find(label) != std::string::npos && x.s[0] != x.s[2];
        });
      }
      break;
    case ItemKind::PairSingle:
      for (int t = 0; t <= 9; ++t)
        out.addByGroup(std::to_string(t), 27, 9, [t](const NumberInfo& x) {
          return (x.s[0] == x.s[1] && x.s[2] != x.s[0] && x.s[2] == t) ||
                 (x.s[1] == x.s[2] && x.s[1] != x.s[0] && x.s[0] == t);
        });
      break;
    case ItemKind::Span: {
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
            return (10 + x.d[0] - x.d[1]) % 10 / 2 == a && (10 + x.d[1] - x.d[2]) % 10 / 2 == b;
          });
      break;
    case ItemKind::ClassChange:
      for (int code = 0; code < 8; ++code) {
        ChangeRule rule;
        rule.kind = ItemKind::ClassChange;
        rule.digitClass = item.digitClass;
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
            out.addChange(std::to_string(a) + std::to_string(b) + std::to_string(c), 8, rule);
          }
      break;
    case ItemKind::FeatureCode:
      for (int x = 0; x <= 9; ++x)
        for (int y = 0; y <= 9; ++y) {
          const std::string code = std::to_string(x) + std::to_string(y);
          out.add(code, 28, 28, [=](const NumberInfo& n) {
            return n.text.find(code) != std::string::npos || (n.d[0] == x && n.d[2] == y);
          });
        }
      break;
    case ItemKind::DifferenceSum:
      for (int t = 0; t <= 18; ++t) {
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
      if (chosen.size() != 2) break;
      const int a = chosen[0];
      const int b = chosen[1];
      for (int t = 0; t <= 9; ++t)
        out.add(std::to_string(t), 100, 100, [=](const NumberInfo& x) {
          return (x.d[static_cast<size_t>(a)] - x.d[static_cast<size_t>(b)] + 10) % 10 == t;
        });
      break;
    }
    case ItemKind::Compound:
    case ItemKind::CompoundPair:
    case ItemKind::CompoundDistinct: {
      const int k = item.setSize;
      const DigitSetTables& tables = digitSetTables();
      for (const auto& set : digitSets(k)) {
        // Every digit of the number lies in the set, of any kind, or a pair,
        // or three different digits.
        const std::bitset<1000>& within = tables.within[maskOf(set)];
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
        weight = std::atoll(CompoundTable("注数", 10 * k + l).c_str());
        required = weight;
      } else if (item.kind == ItemKind::BankerPair) {
        weight = 6 * l;
        required = 2 * l;
      } else {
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
      const int weight = 990 / g;
      const int required = 210 / g;
      for (const auto& text : groupListTexts(g, item.vertical))
        out.addByGroup(text, weight, required, [&text](const NumberInfo& x) {
          return x.kind != GroupType::Triple && text.find(x.group + " ") != std::string::npos;
        });
      break;
    }
    case ItemKind::Presence: {
      const int weight = PresenceCount(item.setSize, item.low, item.high);
      for (const auto& set : digitSets(item.setSize)) {
        const unsigned mask = maskOf(set);
        out.addByGroup(set, weight, weight, [&, mask](const NumberInfo& x) {
          const int present = std::popcount(x.mask & mask);
          return present >= item.low && present <= item.high;
        });
      }
      break;
    }
    case ItemKind::SumRemainder: {
      const int n = item.modulus;
      if (n < 1) break;
      const auto counts =
          tableCounts(SumRemainderTable("和除" + std::to_string(n), chosenCount(item.positions)));
      // Every number falls in one remainder: sort them once.
      std::vector<std::bitset<1000>> byRemainder(static_cast<size_t>(n));
      for (const auto& x : numberInfos()) {
        int sum = 0;
        for (size_t p = 0; p < 3; ++p)
          if (item.positions[p]) sum += x.d[p];
        byRemainder[static_cast<size_t>(sum % n)][static_cast<size_t>(x.number)] = true;
      }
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
        if (count == 0) continue;
        out.addMembers(std::to_string(t), count, count, byTotal[static_cast<size_t>(t)]);
      }
      break;
    }
    case ItemKind::Regrouping: {
      const auto sequences = regroupingSequences(item.grouping, groupings);
      const std::string hits = std::to_string(item.low) + std::to_string(item.high);
      const int weight = WindowHitCount(item.setSize, hits);
      for (int offset = 1; offset <= 10; ++offset) {
        std::array<std::string, 3> sets;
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
            if (c >= '0' && c <= '9') {
              inSet[p] |= numbersByDigit()[p][static_cast<size_t>(c - '0')];
              rule.digitMasks[p] |= static_cast<std::uint16_t>(1u << (c - '0'));
            }
        const std::bitset<1000> any = inSet[0] | inSet[1] | inSet[2];
        const std::bitset<1000> two =
            (inSet[0] & inSet[1]) | (inSet[0] & inSet[2]) | (inSet[1] & inSet[2]);
        const std::bitset<1000> three = inSet[0] & inSet[1] & inSet[2];
        const std::array<std::bitset<1000>, 4> exactly = {~any, any & ~two, two & ~three, three};
        std::bitset<1000> members;
        for (int count = std::max(item.low, 0); count <= std::min(item.high, 3); ++count)
          members |= exactly[static_cast<size_t>(count)];
        out.addMembers(sets[0] + "-" + sets[1] + "-" + sets[2], weight, weight, members)
            .digitCount = rule;
      }
      break;
    }
    case ItemKind::PositionWindow: {
      const auto& w = item.widths;
      const std::int64_t weight = static_cast<std::int64_t>(w[0]) * w[1] * w[2];
      auto starts = [](int width) { return width == 10 ? 1 : 10; };
      for (int a = 1; a <= starts(w[0]); ++a)
        for (int b = 1; b <= starts(w[1]); ++b)
          for (int c = 1; c <= starts(w[2]); ++c) {
            const std::array<unsigned, 3> masks = {maskOf(positionWindow(a, w[0])),
                                                   maskOf(positionWindow(b, w[1])),
                                                   maskOf(positionWindow(c, w[2]))};
            out.add(positionWindowLabel({a, b, c}, w), weight, weight,
                    [&masks](const NumberInfo& x) {
                      for (size_t p = 0; p < 3; ++p)
                        if (!(masks[p] >> x.d[p] & 1u)) return false;
                      return true;
                    });
          }
      break;
    }
  }
  return std::move(out.patterns);
}

std::string cacheKey(const CombinationItem& item, const RandomGroupings& groupings) {
  std::string key = item.name;
  if (item.kind == ItemKind::Regrouping && item.grouping > 6)
    key += "|" + groupings.values[static_cast<size_t>(item.grouping - 7)];
  return key;
}

bool cachable(const CombinationItem& item) {
  return item.runStep > 0 && item.kind != ItemKind::PositionWindow;
}

std::optional<int> digitValue(std::string_view character) {
  if (character.size() != 1 || character[0] < '0' || character[0] > '9') return std::nullopt;
  return character[0] - '0';
}

std::optional<std::array<bool, 3>> readMarks(const std::vector<std::string_view>& chars,
                                             size_t first) {
  if (first + 3 > chars.size()) return std::nullopt;
  std::array<bool, 3> positions{};
  for (size_t p = 0; p < 3; ++p) {
    if (chars[first + p] == "●") {
      positions[p] = true;
    } else if (chars[first + p] != "○") {
      return std::nullopt;
    }
  }
  return positions;
}

}  // namespace

std::span<const CombinationItem> catalogueItems() { return allItems(); }

const CombinationItem* findItem(std::string_view name) {
  const auto& index = itemIndexByName();
  const auto found = index.find(name);
  return found == index.end() ? nullptr : &allItems()[found->second];
}

std::optional<CombinationItem> recogniseItemName(std::string_view name) {
  if (const CombinationItem* item = findItem(name)) return *item;
  const auto chars = utf8Characters(name);
  const size_t count = chars.size();
  CombinationItem item;
  item.name = std::string(name);
  if (name.starts_with("●不定位")) {
    if (count < 8) return std::nullopt;
    const auto i = digitValue(chars[4]);
    const auto m = digitValue(chars[count - 3]);
    const auto n = digitValue(chars[count - 1]);
    if (!i || !m || !n) return std::nullopt;
    item.kind = ItemKind::Presence;
    item.setSize = *i;
    item.low = *m;
    item.high = *n;
    return item;
  }
  if (name.find("码出") != std::string_view::npos) {
    const auto group = std::find(chars.begin(), chars.end(), std::string_view("组"));
    if (group == chars.end() || group + 1 == chars.end() || count < 3) return std::nullopt;
    const auto i = digitValue(*(group + 1));
    const auto m = digitValue(chars[count - 3]);
    const auto n = digitValue(chars[count - 1]);
    if (!i || !m || !n) return std::nullopt;
    item.kind = ItemKind::Regrouping;
    item.setSize = *i;
    item.low = *m;
    item.high = *n;
    for (int grouping = 1; grouping <= 16 && item.grouping == 0; ++grouping)
      if (regroupingName(grouping, *i, *m, *n) == name) item.grouping = grouping;
    return item;
  }
  if (name.starts_with("●和除")) {
    if (count < 8) return std::nullopt;
    const auto tens = digitValue(chars[3]);
    const auto ones = digitValue(chars[4]);
    const auto marks = readMarks(chars, 5);
    if (!tens || !ones || !marks || *tens * 10 + *ones == 0) return std::nullopt;
    item.kind = ItemKind::SumRemainder;
    item.modulus = *tens * 10 + *ones;
    item.positions = *marks;
    return item;
  }
  if (count >= 7 && name.starts_with("●除") && chars[3] == "和") {
    const auto i = digitValue(chars[2]);
    const auto marks = readMarks(chars, 4);
    if (!i || !marks) return std::nullopt;
    item.kind = ItemKind::ResidueSum;
    item.modulus = *i;
    item.positions = *marks;
    return item;
  }
  if (count == 6 && name.starts_with("●位码")) {
    for (size_t p = 0; p < 3; ++p) {
      const auto width = chars[3 + p];
      if (width == "*") {
        item.widths[p] = 10;
      } else if (const auto digit = digitValue(width); digit && *digit >= 1) {
        item.widths[p] = *digit;
      } else {
        return std::nullopt;
      }
    }
    item.kind = ItemKind::PositionWindow;
    return item;
  }
  return std::nullopt;
}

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
  auto built = std::make_shared<const std::vector<Pattern>>(buildPatterns(item, groupings));
  std::lock_guard lock(mutex);
  // Random groupings change with every regrouping; keep the cache from
  // growing without bound over a long session.
  if (cache.size() > 4000) cache.clear();
  return cache.emplace(key, std::move(built)).first->second;
}

const Pattern* findPattern(const std::vector<Pattern>& patterns, std::string_view label) {
  for (const auto& pattern : patterns)
    if (pattern.label == label) return &pattern;
  return nullptr;
}

std::optional<PatternRef> lookupPattern(std::string_view itemName, std::string_view label,
                                        const RandomGroupings& groupings) {
  const auto item = recogniseItemName(itemName);
  if (!item) return std::nullopt;
  PatternRef ref;
  ref.list = patternsOf(*item, groupings);
  ref.pattern = findPattern(*ref.list, label);
  if (ref.pattern == nullptr) return std::nullopt;
  return ref;
}

std::vector<std::string> patternNumbers(const Pattern& pattern,
                                        std::optional<std::string_view> previousStraight) {
  std::vector<std::string> numbers;
  for (const auto& info : numberInfos())
    if (belongs(pattern, info.text, previousStraight)) numbers.push_back(info.text);
  return numbers;
}

int groupNumberOf(int number) { return groupNumbers()[static_cast<size_t>(number)]; }

const std::array<std::int16_t, 1000>& sortedGroupNumbers() {
  static const auto table = [] {
    std::array<std::int16_t, 1000> groups{};
    groups.fill(-1);
    const auto& classes = groupClasses();
    for (size_t g = 0; g < classes.size(); ++g)
      groups[classes[g].numbers[0]] = static_cast<std::int16_t>(g);
    return groups;
  }();
  return table;
}

int straightNumberValue(std::string_view straight) {
  if (straight.size() != 3) return -1;
  int value = 0;
  for (const char c : straight) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

int changeCode(ItemKind kind, DigitClass digitClass, int previousNumber, int number) {
  const int previous[3] = {previousNumber / 100, previousNumber / 10 % 10, previousNumber % 10};
  const int current[3] = {number / 100, number / 10 % 10, number % 10};
  int code = 0;
  for (size_t p = 0; p < 3; ++p) {
    if (kind == ItemKind::JumpChange) {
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
  return (rule.codes[0] * base + rule.codes[1]) * base + rule.codes[2];
}

bool belongs(const Pattern& pattern, std::string_view straight,
             std::optional<std::string_view> previousStraight) {
  const int number = straightNumberValue(straight);
  if (number < 0) return false;
  if (!pattern.change) return pattern.straights.test(static_cast<size_t>(number));
  if (!previousStraight) return false;
  const int previous = straightNumberValue(*previousStraight);
  if (previous < 0) return false;
  return changeCode(*pattern.change, previous, number) == changeCode(*pattern.change);
}

std::array<std::string, 3> regroupingSequences(int grouping, const RandomGroupings& groupings) {
  std::array<std::string, 3> sequences;
  if (grouping >= 1 && grouping <= 6) {
    const std::string sequence = intervalSequence(grouping);
    sequences.fill(sequence + sequence);
  } else if (grouping >= 7 && grouping <= 16) {
    const std::string& value = groupings.values[static_cast<size_t>(grouping - 7)];
    if (value.empty()) return sequences;
    const auto parts = splitText(value, '-');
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
    label += window == "0123456789" ? std::string("*") : window;
  }
  return label;
}

std::string positionWindow(int start, int width) {
  return midText("01234567890123456789", start, width);
}

}  // namespace tolvane
