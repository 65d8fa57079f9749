#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backtest/backtest_plan.h"
#include "stats/catalogue.h"

namespace tolvane {

// The official fixed prizes per bet, in yuan.
inline constexpr long long kStraightPrize = 1040;
inline constexpr long long kGroupThreePrize = 346;
inline constexpr long long kGroupSixPrize = 173;

// The numbers of one slip as a backtest buys them: a straight slip holds
// straight numbers, a group slip group numbers (digits ascending, never a
// triple), both as values 0..999.
struct BetSlip {
  bool group = false;
  std::bitset<1000> numbers;
  long long straights = 0;   // bets on straight numbers
  long long groupPairs = 0;  // 组三 bets
  long long groupSixes = 0;  // 组六 bets

  long long bets() const { return straights + groupPairs + groupSixes; }
};

// Makes the numbers of a row's pattern as saving it as a slip does, and
// keeps them: a backtest asks for the same few patterns again and again.
class SlipNumbersCache {
 public:
  explicit SlipNumbersCache(RandomGroupings groupings) : groupings_(std::move(groupings)) {}

  // Nothing when the item or the label is unknown. previousDraw is the
  // latest draw before the issue, which "●前比" patterns compare with.
  const BetSlip* slipFor(const std::string& itemName, const std::string& label,
                         const std::string& previousDraw);

 private:
  RandomGroupings groupings_;
  std::map<std::string, std::optional<BetSlip>> slips_;
};

// Builds a slip from number texts ("000".."999"); group marks the kind.
BetSlip betSlipOf(const std::vector<std::string>& numbers, bool group);

// "投单优选" over the slips of one issue: the numbers found in lo to hi of
// them, of the one kind they all share. The candidates are those the
// optimisation tries (every straight number, or the 210 group numbers).
BetSlip optimisedSlip(const std::vector<const BetSlip*>& slips, bool group, OptimiseRange range);

enum class HitKind { None, Straight, GroupThree, GroupSix };

// The winning bets of one issue by prize.
struct WinCounts {
  long long straights = 0;
  long long groupThrees = 0;
  long long groupSixes = 0;
  friend bool operator==(const WinCounts&, const WinCounts&) = default;
};

// What a set of slips won on one draw, at multiple 1: every slip is bought
// as it is, so a number in two slips is two bets and wins twice.
struct IssueScore {
  long long bets = 0;
  long long straights = 0;
  long long groupPairs = 0;
  long long groupSixes = 0;
  long long winningBets = 0;
  long long prize = 0;
  HitKind hit = HitKind::None;  // the best kind won
  WinCounts wins;
};
IssueScore scoreSlips(const std::vector<const BetSlip*>& slips, std::string_view drawn);

// "直选", "组三", "组六" or empty.
std::string_view hitKindText(HitKind kind);

// Every prize won, the best first, with "×N" when one was won N times:
// "直选、组六", "组三×2"; empty when nothing was won.
std::string winsText(const WinCounts& wins);

}  // namespace tolvane
