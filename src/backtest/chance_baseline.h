#pragma once

#include <string>

namespace tolvane {

// How the same bets would do if every number were picked at random: a
// straight bet wins 1040 with chance 1/1000, a 组三 bet 346 with 3/1000 (the
// three orders of its digits), a 组六 bet 173 with 6/1000, so a random bet
// returns 1.04 or 1.038 yuan of its 2 (52 % and 51.9 %).
inline constexpr double kStraightChance = 1.0 / 1000.0;
inline constexpr double kGroupThreeChance = 3.0 / 1000.0;
inline constexpr double kGroupSixChance = 6.0 / 1000.0;

struct BetCounts {
  long long straights = 0;
  long long groupPairs = 0;
  long long groupSixes = 0;
};

// The prize random bets of these kinds win on average, at multiple 1.
double expectedChancePrize(const BetCounts& bets);

// P(X >= hits) and P(X <= hits) for X the number of winning bets when every
// bet is an independent trial with its kind's chance: the sum of three
// binomial counts, computed exactly (up to rounding) by convolving their
// distributions. Terms beyond 40 standard deviations are left out.
struct ChanceTails {
  double atLeast = 1.0;
  double atMost = 1.0;
};
ChanceTails chanceTails(const BetCounts& bets, long long hits);

// "p = 0.43", "p = 0.0012", "p < 0.0001".
std::string pValueText(double p);

// The one plain sentence a result is never shown without: whether the hits
// differ from random picks, at the 5 % level, one-sided each way.
std::string chanceSentence(const BetCounts& bets, long long hits);

}  // namespace tolvane
