/*
 * Measures how a backtest's hit count compares with random picking. Each kind of bet gives a
 * binomial distribution, held as a window of probabilities plus the count its first entry stands
 * for. The windows are combined into one distribution of the total, and the sums on either side of
 * the observed count become the two p-values. chanceSentence runs the whole chain: chanceTails for
 * the numbers, then pValueText for the wording. Nothing is kept between calls.
 */
#include "backtest/chance_baseline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace tolvane {
namespace {

// The probabilities of first..first + size - 1 successes of Binomial(n, p),
// the stretch outside which both tails are negligible (40 standard
// deviations and 50 more).
struct Masses {
  // The default is a count that is certainly 0. Convolving with it changes nothing, so a kind
  // without bets drops out of the sum.
  long long first = 0;
  std::vector<double> values{1.0};
};

Masses binomialMasses(long long n, double p) {
  Masses masses;
  if (n <= 0) return masses;
  const double mean = static_cast<double>(n) * p;
  // The extra 50 keeps the window wide when the mean is tiny. For n = 1000 and p = 0.001 the mean
  // is 1 and the spread about 89.98, so counts 0 to 90 are kept.
  const double spread = 40.0 * std::sqrt(mean * (1.0 - p)) + 50.0;
  masses.first = std::max<long long>(0, static_cast<long long>(mean - spread));
  const auto last = std::min<long long>(n, static_cast<long long>(mean + spread));
  masses.values.assign(static_cast<size_t>(last - masses.first) + 1, 0.0);
  // The terms are built as logarithms because the factorials would overflow a double and the
  // powers underflow. p must lie strictly between 0 and 1, or the logarithms become infinite.
  const double logN = std::lgamma(static_cast<double>(n) + 1.0);
  const double logP = std::log(p);
  const double logQ = std::log1p(-p);
  for (long long k = masses.first; k <= last; ++k) {
    const auto kk = static_cast<double>(k);
    const double logMass = logN - std::lgamma(kk + 1.0) -
                           std::lgamma(static_cast<double>(n - k) + 1.0) + kk * logP +
                           static_cast<double>(n - k) * logQ;
    masses.values[static_cast<size_t>(k - masses.first)] = std::exp(logMass);
  }
  return masses;
}

// Entry i + j gathers every way to split that total between a and b, so the offsets add up too.
// Both windows need at least one value, which binomialMasses provides.
Masses convolve(const Masses& a, const Masses& b) {
  Masses sum;
  sum.first = a.first + b.first;
  sum.values.assign(a.values.size() + b.values.size() - 1, 0.0);
  for (size_t i = 0; i < a.values.size(); ++i) {
    // Far from the mean std::exp underflows to exactly 0, and such a row adds nothing.
    if (a.values[i] == 0.0) continue;
    for (size_t j = 0; j < b.values.size(); ++j) sum.values[i + j] += a.values[i] * b.values[j];
  }
  return sum;
}

// Above this many products a convolution would take seconds.
constexpr double kLargestConvolution = 4e7;

std::string fixedText(double value, int precision) {
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision).ptr;
  return {buffer, end};
}

}  // namespace

// Averages add up whatever the mix of kinds: 1000 straight bets give 1000 * 0.001 * 1040 = 1040
// yuan.
double expectedChancePrize(const BetCounts& bets) {
  return static_cast<double>(bets.straights) * kStraightChance * 1040.0 +
         static_cast<double>(bets.groupPairs) * kGroupThreeChance * 346.0 +
         static_cast<double>(bets.groupSixes) * kGroupSixChance * 173.0;
}

ChanceTails chanceTails(const BetCounts& bets, long long hits) {
  Masses masses;
  const Masses straights = binomialMasses(bets.straights, kStraightChance);
  const Masses pairs = binomialMasses(bets.groupPairs, kGroupThreeChance);
  const Masses sixes = binomialMasses(bets.groupSixes, kGroupSixChance);
  const auto size = [](const Masses& m) { return static_cast<double>(m.values.size()); };
  // Estimates the products of both convolutions before doing them. Three windows of 4000 values
  // would need 16 million plus 32 million, which is over the limit.
  if (size(straights) * size(pairs) + (size(straights) + size(pairs)) * size(sixes) <=
      kLargestConvolution) {
    masses = convolve(convolve(straights, pairs), sixes);
  } else {
    // Hundreds of thousands of bets of mixed kinds: one binomial count with
    // the same number of trials and the same mean stands in for the sum.
    const long long trials = bets.straights + bets.groupPairs + bets.groupSixes;
    const double mean = static_cast<double>(bets.straights) * kStraightChance +
                        static_cast<double>(bets.groupPairs) * kGroupThreeChance +
                        static_cast<double>(bets.groupSixes) * kGroupSixChance;
    // trials is above 0 here, since without bets the windows hold one value each and the exact
    // branch is taken.
    masses = binomialMasses(trials, mean / static_cast<double>(trials));
  }
  ChanceTails tails{0.0, 0.0};
  for (size_t i = 0; i < masses.values.size(); ++i) {
    const long long k = masses.first + static_cast<long long>(i);
    // The count equal to hits goes into both tails, so together they exceed 1 by its probability.
    if (k >= hits) tails.atLeast += masses.values[i];
    if (k <= hits) tails.atMost += masses.values[i];
  }
  // The left-out stretches hold next to nothing, but a count outside the
  // kept stretch is certain on its far side.
  if (hits <= masses.first) tails.atLeast = 1.0;
  if (hits >= masses.first + static_cast<long long>(masses.values.size()) - 1) tails.atMost = 1.0;
  // Rounding in the long sums can carry a tail slightly past 1.
  tails.atLeast = std::clamp(tails.atLeast, 0.0, 1.0);
  tails.atMost = std::clamp(tails.atMost, 0.0, 1.0);
  return tails;
}

std::string pValueText(double p) {
  if (p < 0.0001) return "p < 0.0001";
  if (p >= 0.01) return "p = " + fixedText(p, 2);
  // Two significant digits for the small ones.
  const int decimals = 1 - static_cast<int>(std::floor(std::log10(p)));
  // For p = 0.0012 the logarithm is about -2.92 and its floor -3, which gives 4 decimals.
  return "p = " + fixedText(p, decimals);
}

std::string chanceSentence(const BetCounts& bets, long long hits) {
  if (bets.straights + bets.groupPairs + bets.groupSixes == 0)
    return "没有投注，无法与随机选号比较";
  const ChanceTails tails = chanceTails(bets, hits);
  // The tails overlap at hits and add up to about 1 or more, so at most one of these two tests can
  // succeed.
  if (tails.atLeast < 0.05) return "命中次数显著多于随机选号（" + pValueText(tails.atLeast) + "）";
  if (tails.atMost < 0.05) return "命中次数显著少于随机选号（" + pValueText(tails.atMost) + "）";
  return "命中率与随机选号无显著差异（" + pValueText(tails.atLeast) + "）";
}

}  // namespace tolvane
