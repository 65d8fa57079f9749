/*
 * Checks the chance figures for random bets against numbers worked out separately: expected prizes
 * by hand, tail probabilities by a binomial formula built on lgamma. Bet counts are given as
 * straight, 组三 and 组六, which hit with probability 0.001, 0.003 and 0.006. The last test follows
 * bets and hits through to the Chinese verdict and its p-value.
 */
#include "backtest/chance_baseline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolvane {
namespace {

// Works in logarithms because the factorial of 5000 would overflow a double; the result is
// rounded, so it suits comparison within a tolerance only.
double choose(long long n, long long k) {
  return std::exp(std::lgamma(static_cast<double>(n) + 1) -
                  std::lgamma(static_cast<double>(k) + 1) -
                  std::lgamma(static_cast<double>(n - k) + 1));
}

// P(X >= k) of Binomial(n, p) by its formula, 1 - sum below k.
double upperTail(long long n, double p, long long k) {
  double below = 0;
  for (long long i = 0; i < k; ++i)
    below += choose(n, i) * std::pow(p, static_cast<double>(i)) *
             std::pow(1 - p, static_cast<double>(n - i));
  return 1 - below;
}

TEST(ChanceBaseline, ExpectedPrizeIsTheFairShareOfEachKind) {
  EXPECT_DOUBLE_EQ(expectedChancePrize({1000, 0, 0}), 1040.0);
  // 1000 bets x 0.003 x 346 = 1038; the 组六 line below reaches the same sum by 1000 x 0.006 x 173.
  EXPECT_DOUBLE_EQ(expectedChancePrize({0, 1000, 0}), 1038.0);
  EXPECT_DOUBLE_EQ(expectedChancePrize({0, 0, 1000}), 1038.0);
  // Random straight bets return 52 % of their 2 yuan.
  EXPECT_DOUBLE_EQ(expectedChancePrize({1, 0, 0}) / 2.0, 0.52);
}

TEST(ChanceBaseline, TailsAgainstTheBinomialFormula) {
  struct Case {
    BetCounts bets;
    double p;
    long long n;
  };
  const std::vector<Case> cases = {{{300, 0, 0}, 0.001, 300},
                                   {{5000, 0, 0}, 0.001, 5000},
                                   {{0, 800, 0}, 0.003, 800},
                                   {{0, 0, 2000}, 0.006, 2000}};
  for (const auto& c : cases) {
    for (const long long hits : {0LL, 1LL, 3LL, 7LL, 15LL}) {
      SCOPED_TRACE(std::to_string(c.n) + " bets, " + std::to_string(hits) + " hits");
      const ChanceTails tails = chanceTails(c.bets, hits);
      EXPECT_NEAR(tails.atLeast, upperTail(c.n, c.p, hits), 1e-9);
      // The hit count itself belongs to both tails, so atMost is the complement of "hits + 1 or
      // more".
      EXPECT_NEAR(tails.atMost, 1 - upperTail(c.n, c.p, hits + 1), 1e-9);
    }
  }
}

TEST(ChanceBaseline, MixedKindsAreTheSumOfTheirCounts) {
  // Two straight bets and one 组六 bet: no win at all has probability
  // 0.999^2 * 0.994.
  const ChanceTails tails = chanceTails({2, 0, 1}, 1);
  EXPECT_NEAR(tails.atLeast, 1 - 0.999 * 0.999 * 0.994, 1e-12);
  // Three wins need all three bets to hit, a chance of 6e-9, so the tolerance has to shrink with
  // it.
  EXPECT_NEAR(chanceTails({2, 0, 1}, 3).atLeast, 0.001 * 0.001 * 0.006, 1e-15);
}

TEST(ChanceBaseline, SentencesAndPValues) {
  EXPECT_EQ(pValueText(0.4321), "p = 0.43");
  EXPECT_EQ(pValueText(0.0123), "p = 0.01");
  EXPECT_EQ(pValueText(0.00123), "p = 0.0012");
  EXPECT_EQ(pValueText(0.00001), "p < 0.0001");
  // One hit is expected here, and P(X >= 1) = 1 - 0.999^1000 = 0.63.
  EXPECT_EQ(chanceSentence({1000, 0, 0}, 1), "命中率与随机选号无显著差异（p = 0.63）");
  EXPECT_EQ(chanceSentence({1000, 0, 0}, 5), "命中次数显著多于随机选号（p = 0.0036）");
  // Ten hits are expected, so two is judged by the lower tail, P(X <= 2) = 0.0028.
  EXPECT_EQ(chanceSentence({10000, 0, 0}, 2), "命中次数显著少于随机选号（p = 0.0028）");
  EXPECT_EQ(chanceSentence({0, 0, 0}, 0), "没有投注，无法与随机选号比较");
}

}  // namespace
}  // namespace tolvane
