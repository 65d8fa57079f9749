#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "plans/plan_table.h"

namespace tolvane {

inline constexpr std::string_view kIssueEditPrompt = "请输入调整后的期号";
inline constexpr std::string_view kIssueEditTitle = "请输入期号";
inline constexpr std::string_view kDateEditPrompt =
    "请输入调整后的日期，注意：日期必须是规定格式，中间以“-”分隔。";
inline constexpr std::string_view kDateEditTitle = "请输入日期";
// An issue is a number of seven digits and a date a day of the calendar; any
// other answer would renumber or redate every row below it into nonsense.
inline constexpr std::string_view kBadIssueAnswerMessage =
    "期号必须是7位数字，例如 2026301。计划没有改动！";
inline constexpr std::string_view kBadDateAnswerMessage =
    "日期必须是日历上真实的一天，按“年-月-日”输入，例如 2026-03-01。计划没有改动！";
// An edit of dates or issues needs a stored plan in the table to store it
// under; a table emptied by a slip click belongs to none.
inline constexpr std::string_view kNoPlanToEditMessage =
    "计划表中没有已保存的计划，请先制作或查看一个计划再调整！";

// The refusal of an answer to the issue question that cannot be used (it is
// not seven digits); not refused when it can.
Outcome issueAnswerRefusal(std::string_view answer);

// The refusal of an answer to the date question that cannot be used (it is
// not a real date written as 2026-03-01); not refused when it can.
Outcome dateAnswerRefusal(std::string_view answer);

// Renumbers the issues from a data row (counting from 0) on: that row gets
// the answer's number, the rows below it that number plus 1, plus 2, ... as
// plain numbers. Refused, and nothing changed, unless the answer is seven
// digits and the row exists. Done gives no cue: storing the plan gives it.
Outcome renumberPlanIssues(PlanTable& table, size_t fromRow, std::string_view answer);

// Redates from a data row on: that row gets the answer's date (characters
// 1-4 year, 6-7 month, 9-10 day), each row below it the next calendar day.
// Refused, and nothing changed, unless the answer is a real date written as
// 2026-03-01 and the row exists.
Outcome redatePlanRows(PlanTable& table, size_t fromRow, std::string_view answer);

}  // namespace tolvane
