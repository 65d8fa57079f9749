#include "plans/plan_edits.h"

#include <algorithm>

#include "base/calendar_date.h"
#include "plans/plan_text.h"

namespace tolvane {

std::optional<std::string> issueAnswerRefusal(std::string_view answer) {
  const bool sevenDigits =
      answer.size() == 7 &&
      std::all_of(answer.begin(), answer.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (sevenDigits) return std::nullopt;
  return std::string(kBadIssueAnswerMessage);
}

std::optional<std::string> dateAnswerRefusal(std::string_view answer) {
  if (parseExactPlanDate(answer)) return std::nullopt;
  return std::string(kBadDateAnswerMessage);
}

bool renumberPlanIssues(PlanTable& table, size_t fromRow, std::string_view answer) {
  if (issueAnswerRefusal(answer) || fromRow >= table.rowCount()) return false;
  double issue = leadingNumber(answer);
  for (size_t i = fromRow; i < table.rowCount(); ++i) {
    table.row(i).cells[kPlanIssue] = plainNumberText(issue);
    issue += 1;
  }
  return true;
}

bool redatePlanRows(PlanTable& table, size_t fromRow, std::string_view answer) {
  const std::optional<CalendarDate> first = parseExactPlanDate(answer);
  if (!first || fromRow >= table.rowCount()) return false;
  CalendarDate date = *first;
  for (size_t i = fromRow; i < table.rowCount(); ++i) {
    table.row(i).cells[kPlanDate] = planDateText(date);
    date = nextDay(date);
  }
  return true;
}

}  // namespace tolvane
