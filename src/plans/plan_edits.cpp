#include "plans/plan_edits.h"

#include "plans/calendar_date.h"
#include "plans/plan_text.h"

namespace tolvane {

bool renumberPlanIssues(PlanTable& table, size_t fromRow, std::string_view answer) {
  if (characterCount(answer) != 7 || fromRow >= table.rowCount()) return false;
  double issue = leadingNumber(answer);
  for (size_t i = fromRow; i < table.rowCount(); ++i) {
    table.row(i).cells[kPlanIssue] = plainNumberText(issue);
    issue += 1;
  }
  return true;
}

bool redatePlanRows(PlanTable& table, size_t fromRow, std::string_view answer) {
  if (characterCount(answer) != 10 || fromRow >= table.rowCount()) return false;
  CalendarDate date = parsePlanDate(answer);
  for (size_t i = fromRow; i < table.rowCount(); ++i) {
    table.row(i).cells[kPlanDate] = planDateText(date);
    date = nextDay(date);
  }
  return true;
}

}  // namespace tolvane
