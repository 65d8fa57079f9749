/*
 * Builds one static list of items on first use, family by family, and finds items by exact name
 * through a map whose keys view the names in that list. A name that isn't listed goes to a parser,
 * which picks digits and marks out by character position, so the functions that write names and
 * the parser must change together. The parser also takes ranges, mark choices and widths the list
 * leaves out, and such items get no run step here.
 */
#include <algorithm>
#include <unordered_map>
#include <utility>

#include "files/utf8_text.h"
#include "stats/catalogue.h"
#include "stats/catalogue_tables.h"

// The item list: every item of a run in run order with its progress step,
// and the reading of item names, the catalogue's and those the item view
// also accepts.

namespace tolvane {
using namespace catalogue_detail;

namespace {

std::string marksText(const std::array<bool, 3>& positions) {
  std::string marks;
  for (const bool chosen : positions) marks += chosen ? "●" : "○";
  return marks;
}

// The three pairs of positions come first and all three positions last. The ball difference items
// rely on this when they take only entries 0 to 2.
const std::array<std::array<bool, 3>, 4>& positionChoices() {
  static const std::array<std::array<bool, 3>, 4> choices = {{
      {true, true, false},
      {true, false, true},
      {false, true, true},
      {true, true, true},
  }};
  return choices;
}

// Width 10 becomes a star so that a width is always one character, which lets recogniseItemName
// ask for exactly six characters in a ●位码 name.
std::string widthText(int width) { return width == 10 ? "*" : std::to_string(width); }

// Groupings 1 to 6 are written 隔1 to 隔6, and 7 to 16 are written 随机1 to 随机10, so grouping 7 with
// width 4 and range 1-2 reads ●随机1分组4码出1-2.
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
  // The returned reference points into the growing vector and is good only until the next call, so
  // callers fill in the remaining fields at once. The step is raised before it is stored, so the
  // first item has step 1.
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
    // Bankers and tows share no digit, so one banker leaves at most nine tows and two bankers at
    // most eight.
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
        // Size 2 meets this for the ranges 3-3 and 2-3, which leaves 32 gaps in the steps over the
        // 16 groupings.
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
        // The limit is on the product of the widths: 7, 7 and 10 make 490 and stay, while 5, 10
        // and 10 make 500 and are left out. Unlike a skipped range above, a skipped window takes
        // no step.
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

// The keys are views of the names held by allItems, so that vector must not change once it is
// built. For a repeated name, emplace would keep the first item.
const std::unordered_map<std::string_view, size_t>& itemIndexByName() {
  static const std::unordered_map<std::string_view, size_t> index = [] {
    std::unordered_map<std::string_view, size_t> byName;
    const auto& items = allItems();
    for (size_t i = 0; i < items.size(); ++i) byName.emplace(items[i].name, i);
    return byName;
  }();
  return index;
}

std::optional<int> digitValue(std::string_view character) {
  if (character.size() != 1 || character[0] < '0' || character[0] > '9') return std::nullopt;
  return character[0] - '0';
}

// Fails when fewer than three characters remain or one of them is not a mark. The choice itself is
// not judged, so ●○○ is read although positionChoices lacks it.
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

// The pointer leads into the static list, so the caller doesn't own it; null means the name isn't
// listed.
const CombinationItem* findItem(std::string_view name) {
  const auto& index = itemIndexByName();
  const auto found = index.find(name);
  return found == index.end() ? nullptr : &allItems()[found->second];
}

// A listed item comes back as a copy, run step included. Otherwise the first branch that fits the
// name decides, and a failure inside it ends the search.
std::optional<CombinationItem> recogniseItemName(std::string_view name) {
  if (const CombinationItem* item = findItem(name)) return *item;
  const auto chars = utf8Characters(name);
  const size_t count = chars.size();
  CombinationItem item;
  item.name = std::string(name);
  // This test has to precede the one for 码出, since these names contain that text too but lack the
  // 组 looked for there. In ●不定位3码出1-2 the size is character 4, counted from 0, and the range is
  // read from the end.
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
    // The grouping is found by rebuilding the name for each number until one is equal. This also
    // covers ranges the list skips, such as ●隔3分组2码出3-3.
    for (int grouping = 1; grouping <= 16 && item.grouping == 0; ++grouping)
      if (regroupingName(grouping, *i, *m, *n) == name) item.grouping = grouping;
    return item;
  }
  if (name.starts_with("●和除")) {
    if (count < 8) return std::nullopt;
    const auto tens = digitValue(chars[3]);
    const auto ones = digitValue(chars[4]);
    const auto marks = readMarks(chars, 5);
    // The modulus takes two digits, so 7 must be written 07, and 00 is refused because nothing can
    // be divided by it.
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
  // The product limit of the list is not applied here, so ●位码*** is read as three widths of 10. A
  // width of 0 is refused.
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

}  // namespace tolvane
