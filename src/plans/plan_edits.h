#pragma once

#include <cstddef>
#include <string_view>

#include "plans/plan_table.h"

namespace tolvane {

inline constexpr std::string_view kIssueEditPrompt = "请输入调整后的期号";
inline constexpr std::string_view kIssueEditTitle = "请输入期号";
inline constexpr std::string_view kDateEditPrompt =
    "请输入调整后的日期，注意：日期必须是规定格式，中间以“-”分隔。";
inline constexpr std::string_view kDateEditTitle = "请输入日期";

// Renumbers the issues from a data row (counting from 0) on: that row gets
// the answer's number, the rows below it that number plus 1, plus 2, ... as
// plain numbers. False, and nothing changed, unless the answer is exactly
// seven characters long or the row does not exist.
bool renumberPlanIssues(PlanTable& table, size_t fromRow, std::string_view answer);

// Redates from a data row on: that row gets the answer's date (characters
// 1-4 year, 6-7 month, 9-10 day), each row below it the next calendar day.
// False, and nothing changed, unless the answer is exactly ten characters
// long or the row does not exist.
bool redatePlanRows(PlanTable& table, size_t fromRow, std::string_view answer);

}  // namespace tolvane
