#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// The fixed catalogue of combination items. Every caller that needs an item's
// patterns, their labels, membership, weights or required counts - the
// statistics run, the item view, bet-slip making and verification - asks
// this catalogue, so the rules exist once.

enum class ItemKind {
  Triple,             // ●豹子
  Sequence,           // ◎顺子
  Pair,               // ◎对子
  PairSingle,         // ◎对子配号
  Span,               // ●跨度
  ClassDistribution,  // ●奇偶分布, ●大小分布, ●质合分布
  ModDistribution,    // ●除三分布, ●除四分布, ●除五分布
  Jump,               // ●跳变分布
  ClassChange,        // ●前比奇偶, ●前比大小, ●前比质合 (needs the previous draw)
  JumpChange,         // ●前比跳变 (needs the previous draw)
  FeatureCode,        // ●特征位码
  DifferenceSum,      // ●差距和
  BallDifference,     // ●球值差距●●○ ...
  Compound,           // ●复式k码
  CompoundPair,       // ◎复式k码组三
  CompoundDistinct,   // ◎复式k码组六
  Banker,             // ●胆k拖l
  BankerPair,         // ◎胆1拖l组三
  BankerDistinct,     // ◎胆k拖l组六
  GroupClass,         // ◎奇偶分布, ◎质合分布
  GroupMod3,          // ◎除三分布
  GroupList,          // ◎横向G组, ◎纵向G组
  Presence,           // ●不定位i码出m-n
  SumRemainder,       // ●和除N + marks
  ResidueSum,         // ●除i和 + marks
  Regrouping,         // ●隔g分组..., ●随机r分组...
  PositionWindow,     // ●位码KLM
};

// The three digit classes; class 0 is the digit set given, class 1 the rest.
enum class DigitClass { OddEven, BigSmall, PrimeComposite };

struct CombinationItem {
  std::string name;
  ItemKind kind = ItemKind::Triple;
  // 1-based step of the run's 1845 progress steps; 0 for a name recognised
  // outside the catalogue.
  int runStep = 0;

  DigitClass digitClass = DigitClass::OddEven;  // class items
  int modulus = 0;        // q of ●除q分布, N of ●和除N, i of ●除i和
  int setSize = 0;        // k of the compound items, i of ●不定位 and of the regroupings
  int bankers = 0;        // banker items
  int tows = 0;           // banker items
  int groupCount = 0;     // G of ◎横向/◎纵向
  bool vertical = false;  // ◎纵向
  std::array<bool, 3> positions{};  // chosen positions (●球值差距, sum-remainder items)
  // Regroupings: 1..6 interval grouping g, 7..16 random grouping r = grouping - 6;
  // 0 for a name that matches none of them (empty digit sets).
  int grouping = 0;
  int low = 0;                  // m: fewest hits (●不定位, regroupings)
  int high = 0;                 // n: most hits
  std::array<int, 3> widths{};  // K, L, M of ●位码

  bool isStraight() const { return !name.empty() && name.rfind("●", 0) == 0; }
  // Membership of its patterns needs the previous draw ("●前比" items).
  bool comparesWithPrevious() const {
    return kind == ItemKind::ClassChange || kind == ItemKind::JumpChange;
  }
};

// Membership of a "●前比" pattern: per position, the class change (0/1) or
// the jump ((10 + previous - current) mod 10) div 2 from the previous draw.
struct ChangeRule {
  ItemKind kind = ItemKind::ClassChange;  // ClassChange or JumpChange
  DigitClass digitClass = DigitClass::OddEven;
  std::array<int, 3> codes{};
};

// Membership by how many positions have their digit in that position's set:
// a number belongs when the count is within low..high. The statistics run
// judges such patterns on bitsets of the draws by digit instead of one
// draw at a time.
struct DigitCountRule {
  std::array<std::uint16_t, 3> digitMasks{};  // bit d: digit d is in the set
  int low = 0;
  int high = 0;
};

struct Pattern {
  std::string label;
  std::int64_t weight = 0;
  std::int64_t required = 0;
  // The straight numbers 000-999 (bit n for number n) that belong; unused
  // for patterns that look at the previous draw.
  std::bitset<1000> straights;
  std::optional<ChangeRule> change;
  // Set for the patterns whose straights follow such a rule (regroupings).
  std::optional<DigitCountRule> digitCount;
  // Membership holds for every order of the digits: the pattern can be
  // judged on the draws' group numbers.
  bool anyDigitOrder = false;
};

// The 220 group numbers (the digits as a set, repeats kept), numbered in the
// order of their sorted straight numbers: the one of a straight number
// 0..999, and the sorted straight number of one.
constexpr int kGroupNumberCount = 220;
// The group number of every straight number, -1 for the ones whose digits
// are not in ascending order: a pattern that holds every order of its digits
// holds a group number exactly when it holds its sorted straight number.
const std::array<std::int16_t, 1000>& sortedGroupNumbers();
int groupNumberOf(int number);

using PatternList = std::shared_ptr<const std::vector<Pattern>>;

// The ten random groupings as stored under "随1".."随10" (three 10-digit
// sequences joined by "-"); an empty text is a missing grouping.
struct RandomGroupings {
  std::array<std::string, 10> values;
};

// All items of a statistics run in run order (1813 items).
std::span<const CombinationItem> catalogueItems();

// The item with exactly this name, or null.
const CombinationItem* findItem(std::string_view name);

// The item an item-view name stands for, by the view's recognition rules:
// every catalogue name, and also names outside the catalogue that those
// rules still read (other widths or hit ranges of ●不定位, regroupings,
// sum-remainder items and ●位码). Empty for "★全部形态" and for names no
// rule reads.
std::optional<CombinationItem> recogniseItemName(std::string_view name);

// The patterns of an item in candidate order. Regroupings take their digit
// sequences from groupings. ●和除 items list every remainder, those with
// table count 0 as weight-0 patterns without members (a run never tries
// them); ●位码 items list a single window for a width of 10.
PatternList patternsOf(const CombinationItem& item, const RandomGroupings& groupings = {});

// The pattern with this label, or null.
const Pattern* findPattern(const std::vector<Pattern>& patterns, std::string_view label);

// Whether a draw belongs to a pattern. straight is the three-digit number;
// patterns that look at the previous draw need previousStraight and never
// hold a draw without one.
bool belongs(const Pattern& pattern, std::string_view straight,
             std::optional<std::string_view> previousStraight = std::nullopt);

// The value a "●前比" pattern compares: per position flags (class change,
// codes 0..7 as a*4+b*2+c) or jumps (0..124 as a*25+b*5+c).
int changeCode(const ChangeRule& rule, int previousNumber, int number);
int changeCode(ItemKind kind, DigitClass digitClass, int previousNumber, int number);
int changeCode(const ChangeRule& rule);

// The doubled digit sequences of the three positions of a regrouping (20
// characters each, empty for a missing grouping).
std::array<std::string, 3> regroupingSequences(int grouping, const RandomGroupings& groupings);

// The digits of a position window: the width characters of
// "01234567890123456789" starting at start (1..10).
std::string positionWindow(int start, int width);

// The label of a ●位码 pattern with window starts 1..10 and widths 1..10:
// the three windows joined by "-", a full window "0123456789" shown as "*".
std::string positionWindowLabel(const std::array<int, 3>& starts, const std::array<int, 3>& widths);

// Straight number text "000".."999" to 0..999; -1 when it is not one.
int straightNumberValue(std::string_view straight);

}  // namespace tolvane
