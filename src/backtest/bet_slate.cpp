/*
 * Turns chosen rows into slips of concrete numbers and scores slips against a draw. A slip keeps
 * its numbers as bits indexed by number value, beside its bet counts by kind, so a win is found
 * with one lookup. SlipNumbersCache supplies the slips of single patterns, optimisedSlip combines
 * several into one, and scoreSlips accepts either sort.
 */
#include "backtest/bet_slate.h"

#include <charconv>

#include "history/draw.h"
#include "slips/pattern_membership.h"
#include "slips/slip_optimiser.h"

namespace tolvane {

BetSlip betSlipOf(const std::vector<std::string>& numbers, bool group) {
  BetSlip slip;
  slip.group = group;
  for (const std::string& number : numbers) {
    const int value = straightNumberValue(number);
    if (value < 0) continue;
    // A pattern slip never lists a number twice; a duplicate is one bet.
    if (slip.numbers.test(static_cast<size_t>(value))) continue;
    slip.numbers.set(static_cast<size_t>(value));
    if (!group) {
      ++slip.straights;
    } else if (groupTypeOf(number) == GroupType::Pair) {
      ++slip.groupPairs;
    } else {
      ++slip.groupSixes;
    }
  }
  return slip;
}

const BetSlip* SlipNumbersCache::slipFor(const std::string& itemName, const std::string& label,
                                         const std::string& previousDraw) {
  // The separator keeps different pairs apart: "ab" with "c" and "a" with "bc" would otherwise
  // share a key.
  std::string key = itemName + "\x1f" + label;
  const std::optional<CombinationItem> item = recogniseItemName(itemName);
  // Only "●前比" patterns depend on the draw before the issue.
  if (item && item->comparesWithPrevious()) key += "\x1f" + previousDraw;
  auto found = slips_.find(key);
  if (found == slips_.end()) {
    // Stays empty when the pattern cannot be resolved. That is cached as well, so the next request
    // returns null without trying again.
    std::optional<BetSlip> slip;
    if (const auto membership = PatternMembership::resolve(itemName, label, groupings_)) {
      const auto numbers = patternSlipNumbers(
          *membership,
          previousDraw.empty() ? std::nullopt : std::optional<std::string_view>(previousDraw));
      slip = betSlipOf(numbers, membership->isGroupItem());
    }
    found = slips_.emplace(std::move(key), std::move(slip)).first;
  }
  return found->second ? &*found->second : nullptr;
}

BetSlip optimisedSlip(const std::vector<const BetSlip*>& slips, bool group, OptimiseRange range) {
  const std::vector<std::string> kept =
      optimisedNumbers(group, range.low, range.high, [&slips](const std::string& candidate) {
        const auto value = static_cast<size_t>(straightNumberValue(candidate));
        // Counts the slips that hold the candidate: a number on 2 of 3 slips gives 2, which is
        // weighed against the range.
        size_t holding = 0;
        for (const BetSlip* slip : slips) holding += slip->numbers.test(value) ? 1 : 0;
        return holding;
      });
  return betSlipOf(kept, group);
}

IssueScore scoreSlips(const std::vector<const BetSlip*>& slips, std::string_view drawn) {
  IssueScore score;
  const int straight = straightNumberValue(drawn);
  // Straight slips are tested with the number as drawn, group slips with its group form.
  const std::string group = groupFormOf(drawn);
  const int groupValue = straightNumberValue(group);
  const GroupType type = groupTypeOf(drawn);
  for (const BetSlip* slip : slips) {
    score.straights += slip->straights;
    score.groupPairs += slip->groupPairs;
    score.groupSixes += slip->groupSixes;
    // The bets are counted before this, so a draw that cannot be read still costs its bets and
    // wins nothing.
    if (straight < 0) continue;
    if (!slip->group) {
      if (slip->numbers.test(static_cast<size_t>(straight))) {
        ++score.winningBets;
        score.prize += kStraightPrize;
        score.hit = HitKind::Straight;
        ++score.wins.straights;
      }
    } else if (type != GroupType::Triple && slip->numbers.test(static_cast<size_t>(groupValue))) {
      ++score.winningBets;
      const bool pair = type == GroupType::Pair;
      score.prize += pair ? kGroupThreePrize : kGroupSixPrize;
      ++(pair ? score.wins.groupThrees : score.wins.groupSixes);
      // A straight win is the best hit and is not overwritten by a later group slip.
      if (score.hit != HitKind::Straight)
        score.hit = pair ? HitKind::GroupThree : HitKind::GroupSix;
    }
  }
  score.bets = score.straights + score.groupPairs + score.groupSixes;
  return score;
}

std::string_view hitKindText(HitKind kind) {
  switch (kind) {
    case HitKind::Straight:
      return "直选";
    case HitKind::GroupThree:
      return "组三";
    case HitKind::GroupSix:
      return "组六";
    case HitKind::None:
      break;
  }
  return "";
}

// Kinds without a win are left out and a single win shows no count: two straights and one group
// six give "直选×2、组六".
std::string winsText(const WinCounts& wins) {
  std::string text;
  const auto add = [&text](HitKind kind, long long count) {
    if (count <= 0) return;
    if (!text.empty()) text += "、";
    text += hitKindText(kind);
    if (count > 1) {
      char digits[24];
      text += "×";
      text.append(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
    }
  };
  add(HitKind::Straight, wins.straights);
  add(HitKind::GroupThree, wins.groupThrees);
  add(HitKind::GroupSix, wins.groupSixes);
  return text;
}

}  // namespace tolvane
