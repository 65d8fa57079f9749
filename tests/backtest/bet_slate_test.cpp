#include "backtest/bet_slate.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(BetSlate, ScoresEachKindWithItsFixedPrize) {
  const BetSlip straight = betSlipOf({"210", "555"}, false);
  const BetSlip group = betSlipOf({"012", "112"}, true);
  // Prizes worked by hand: 直选 1040, 组三 346, 组六 173 a bet.
  struct Case {
    const char* drawn;
    std::vector<const BetSlip*> slips;
    long long prize;
    long long winning;
    HitKind hit;
    WinCounts wins;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"210", {&group}, 173, 1, HitKind::GroupSix, {0, 0, 1}, "组六"},    // 组六: any order
      {"121", {&group}, 346, 1, HitKind::GroupThree, {0, 1, 0}, "组三"},  // 组三: any order
      {"111", {&group}, 0, 0, HitKind::None, {}, ""},     // a triple never wins a group bet
      {"201", {&straight}, 0, 0, HitKind::None, {}, ""},  // straight: order counts
      {"555", {&straight}, 1040, 1, HitKind::Straight, {1, 0, 0}, "直选"},  // a triple as straight
      // Both won: the best kind first, and both named.
      {"210", {&straight, &group}, 1213, 2, HitKind::Straight, {1, 0, 1}, "直选、组六"},
      // A number in two slips is bought twice and wins twice.
      {"210", {&straight, &straight}, 2080, 2, HitKind::Straight, {2, 0, 0}, "直选×2"},
      {"211", {&group, &group}, 692, 2, HitKind::GroupThree, {0, 2, 0}, "组三×2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawn);
    const IssueScore score = scoreSlips(c.slips, c.drawn);
    EXPECT_EQ(score.prize, c.prize);
    EXPECT_EQ(score.winningBets, c.winning);
    EXPECT_EQ(score.hit, c.hit);
    EXPECT_EQ(score.wins, c.wins);
    EXPECT_EQ(winsText(score.wins), c.shown);
  }
  const IssueScore both = scoreSlips({&straight, &group}, "999");
  EXPECT_EQ(both.bets, 4);
  EXPECT_EQ(both.straights, 2);
  EXPECT_EQ(both.groupPairs, 1);
  EXPECT_EQ(both.groupSixes, 1);
}

TEST(BetSlate, OptimiseKeepsNumbersInLoToHiSlips) {
  const BetSlip a = betSlipOf({"001", "002", "003"}, false);
  const BetSlip b = betSlipOf({"002", "003", "004"}, false);
  const BetSlip c = betSlipOf({"003", "005"}, false);
  const BetSlip twoOrMore = optimisedSlip({&a, &b, &c}, false, {2, 3});
  EXPECT_EQ(twoOrMore.straights, 2);
  EXPECT_TRUE(twoOrMore.numbers.test(2));
  EXPECT_TRUE(twoOrMore.numbers.test(3));
  EXPECT_EQ(optimisedSlip({&a, &b, &c}, false, {0, 0}).straights, 1000 - 5);
  // Group slips: the complement within the 210 group numbers.
  const BetSlip g = betSlipOf({"012", "112"}, true);
  const BetSlip rest = optimisedSlip({&g}, true, {0, 0});
  EXPECT_EQ(rest.groupSixes, 119);
  EXPECT_EQ(rest.groupPairs, 89);
}

TEST(BetSlate, PatternSlipsAreTheSavedSlipsNumbers) {
  SlipNumbersCache cache({});
  const BetSlip* triple = cache.slipFor("●豹子", "777", "123");
  ASSERT_NE(triple, nullptr);
  EXPECT_EQ(triple->straights, 1);
  EXPECT_TRUE(triple->numbers.test(777));
  // ◎奇偶分布 all even: the grid says 35, the slip lists the 30 non-triples.
  const BetSlip* even = cache.slipFor("◎奇偶分布", "偶偶偶", "123");
  ASSERT_NE(even, nullptr);
  EXPECT_TRUE(even->group);
  EXPECT_EQ(even->bets(), 30);
  EXPECT_EQ(cache.slipFor("●没有", "1", "123"), nullptr);
  // The same pattern again is the same slip.
  EXPECT_EQ(cache.slipFor("●豹子", "777", "456"), triple);
}

}  // namespace
}  // namespace tolvane
