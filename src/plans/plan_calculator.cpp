#include "plans/plan_calculator.h"

#include <cmath>
#include <functional>

#include "plans/plan_text.h"

namespace tolvane {
namespace {

// Up to this many steps the search walks step by step, as the multiple
// is raised by hand; beyond it (a tiny step) it bisects, so that no step
// size can stall the calculation.
constexpr double kMaxWalkedSteps = 100000;

// The smallest multiple from m in steps of f that meets the condition, or the
// first one above the ceiling. f is positive.
double raiseMultiple(double m, double f, const std::function<bool(double)>& met) {
  if (m > kPlanMultipleCeiling || met(m)) return m;
  const double steps = (kPlanMultipleCeiling - m) / f;
  if (steps <= kMaxWalkedSteps) {
    while (m <= kPlanMultipleCeiling && !met(m)) m += f;
    return m;
  }
  // Steps k from 1 to last, where m + last * f is the first above the ceiling.
  double last = std::floor(steps) + 1;
  while (m + (last - 1) * f > kPlanMultipleCeiling) last -= 1;
  while (m + last * f <= kPlanMultipleCeiling) last += 1;
  double low = 0;  // known unmet
  double high = last;
  for (int round = 0; round < 200 && high - low > 1; ++round) {
    const double middle = std::floor((low + high) / 2);
    if (middle <= low || middle >= high) break;
    if (met(m + middle * f)) {
      high = middle;
    } else {
      low = middle;
    }
  }
  return m + high * f;
}

long long wholeIssue(double value) {
  constexpr double kLimit = 9e15;
  if (!(std::fabs(value) < kLimit)) return 0;
  return std::llround(value);
}

struct Inputs {
  double a, p, w, n, g0, f, s, h, d, e;
};

Inputs readInputs(const PlanParameters& parameters) {
  const auto& t = parameters.texts;
  return {leadingNumber(t[kFieldBetCount]),      leadingNumber(t[kFieldPrice]),
          leadingNumber(t[kFieldPrize]),         leadingNumber(t[kFieldIssueCount]),
          leadingNumber(t[kFieldFirstMultiple]), leadingNumber(t[kFieldStep]),
          leadingNumber(t[kFieldFirstIssue]),    leadingNumber(t[kFieldReturnRate]),
          leadingNumber(t[kFieldNetProfit]),     leadingNumber(t[kFieldPerIssue])};
}

Outcome firstRefusal(const PlanParameters& parameters, const Inputs& in, const PlanTable& current) {
  if (parameters.appendChecked && !current.holdsPlan()) {
    return Outcome::refusal(std::string(kAppendNeedsPlanMessage));
  }
  if (in.a == 0) return Outcome::refusal(std::string(kNoBetCountMessage));
  // A negative step would walk the multiple away from the ceiling for ever.
  if (in.f <= 0) return Outcome::refusal(std::string(kNoStepMessage));
  if (in.p == 0) return Outcome::refusal(std::string(kNoPriceMessage));
  // Only whole issues make rows; fewer than one would leave an empty plan.
  if (std::floor(in.n) < 1) return Outcome::refusal(std::string(kNoIssueCountMessage));
  if (in.w == 0) return Outcome::refusal(std::string(kNoPrizeMessage));
  const double kept = parameters.appendChecked ? static_cast<double>(current.rowCount()) : 0;
  if (kept + std::floor(in.n) > static_cast<double>(kMaxPlanRows)) {
    return Outcome::refusal(std::string(kTooManyIssuesMessage));
  }
  const std::pair<double, const char*> amounts[] = {{in.a, "投资(注)"},     {in.p, "每注金额(元)"},
                                                    {in.w, "每注奖金(元)"}, {in.g0, "起始倍数(倍)"},
                                                    {in.f, "递增倍数(倍)"}, {in.h, "回报率%>="},
                                                    {in.d, "纯利润(元)"},   {in.e, "每期赚(元)"}};
  for (const auto& [value, caption] : amounts) {
    if (!(std::fabs(value) <= kMaxPlanAmount)) {
      return Outcome::refusal(std::string(caption) + std::string(kOutOfRangeMessage));
    }
  }
  if (!parameters.appendChecked &&
      (in.s < 0 || in.s + std::floor(in.n) > static_cast<double>(kMaxPlanIssue))) {
    return Outcome::refusal("起始期号" + std::string(kOutOfRangeMessage));
  }
  return {};
}

std::string returnRateText(double netProfit, double cumulativeCost) {
  // No money spent yet: nothing gained or lost either.
  if (cumulativeCost == 0) return "0.00%";
  return twoDecimalText(netProfit / cumulativeCost * 100) + "%";
}

}  // namespace

std::string sevenDigitIssue(long long issue) {
  const bool negative = issue < 0;
  std::string digits = std::to_string(negative ? -issue : issue);
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

Result<PlanTable> calculatePlan(const PlanParameters& parameters, const PlanTable& current,
                                CalendarDate today) {
  const Inputs in = readInputs(parameters);
  if (Outcome refusal = firstRefusal(parameters, in, current); refusal.refused) return refusal;
  // One row per day: the last date must stay a four-digit year.
  if (today.year + static_cast<long long>(std::floor(in.n)) / 365 + 1 > kMaxPlanYear) {
    return Result<PlanTable>::refused("日期" + std::string(kOutOfRangeMessage));
  }

  std::vector<PlanRowCells> rows;
  CalendarDate date = today;
  long long issue = wholeIssue(in.s);
  double cumulative = 0;
  if (parameters.appendChecked) {
    rows = current.cellTexts();
    const PlanRowCells& last = rows.back();
    date = nextDay(parsePlanDate(last[kPlanDate]));
    issue = wholeIssue(leadingNumber(last[kPlanIssue])) + 1;
    cumulative = leadingNumber(last[kPlanCumulativeCost]);
  }

  const auto issueCount = static_cast<size_t>(std::floor(in.n));
  double m = in.g0;
  rows.reserve(rows.size() + issueCount);
  for (size_t added = 0; added < issueCount; ++added) {
    const double i = static_cast<double>(rows.size() + 1);
    const double before = cumulative;
    auto profit = [&](double multiple) {
      return multiple * in.w - before - multiple * in.p * in.a;
    };
    if (parameters.returnRateChecked) {
      m = raiseMultiple(m, in.f, [&](double multiple) {
        // An undefined rate (nothing spent) does not meet the target.
        return profit(multiple) / (before + multiple * in.p * in.a) >= in.h / 100;
      });
    }
    if (parameters.perIssueChecked) {
      m = raiseMultiple(m, in.f, [&](double multiple) { return profit(multiple) >= in.e * i; });
    }
    if (parameters.netProfitChecked) {
      m = raiseMultiple(m, in.f, [&](double multiple) { return profit(multiple) >= in.d; });
    }

    const double cost = m * in.p * in.a;
    cumulative = before + cost;
    const double netProfit = m * in.w - cumulative;
    rows.push_back({planDateText(date), sevenDigitIssue(issue), plainNumberText(m),
                    plainNumberText(m * in.a), plainNumberText(cost), plainNumberText(m * in.w),
                    plainNumberText(cumulative), plainNumberText(netProfit),
                    returnRateText(netProfit, cumulative)});
    date = nextDay(date);
    ++issue;
  }
  return PlanTable::fromCells(std::move(rows));
}

}  // namespace tolvane
