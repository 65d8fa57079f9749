#pragma once

#include <string>

#include "base/outcome.h"
#include "calendar/calendar_date.h"
#include "plans/plan_record.h"
#include "plans/plan_table.h"

namespace tolvane {

// The multiple search gives up once the multiple exceeds this.
inline constexpr double kPlanMultipleCeiling = 20000;

// The most issues a plan table holds. Far beyond any real plan; it keeps a
// mistyped issue count from exhausting the memory.
inline constexpr long long kMaxPlanRows = 10000;

inline constexpr std::string_view kAppendNeedsPlanMessage = "追加方式必须事先已经制作了计划！";
inline constexpr std::string_view kNoBetCountMessage = "投资注数不能为空！";
inline constexpr std::string_view kNoStepMessage = "递增倍数不能为空！";
inline constexpr std::string_view kNoPriceMessage = "每注金额不能为空！";
inline constexpr std::string_view kNoIssueCountMessage = "投资天数不能为空！";
inline constexpr std::string_view kNoPrizeMessage = "每注奖金不能为空！";
inline constexpr std::string_view kTooManyIssuesMessage = "计划期数太多，一个计划最多10000期！";
// Values past these bounds would print as "inf", as hundreds of digits or as
// a negative issue in the table and the plan file; they are refused first.
inline constexpr double kMaxPlanAmount = 1e9;  // bets, yuan and multiples
inline constexpr long long kMaxPlanIssue = 9'999'999;
inline constexpr int kMaxPlanYear = 9999;
inline constexpr std::string_view kOutOfRangeMessage = "超出合理范围，请重新输入！";

// Computes the plan table from the parameters, or refuses them (cue
// "error"; the table shown stays as it is). `current` is the table now
// shown (its rows are kept in append mode); `today` is the first date of a
// new plan. The result has no colours yet.
Result<PlanTable> calculatePlan(const PlanParameters& parameters, const PlanTable& current,
                                CalendarDate today);

// An issue number as seven digits with leading zeros ("0000000", "2026001").
std::string sevenDigitIssue(long long issue);

}  // namespace tolvane
