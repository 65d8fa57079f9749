/*
 * Checks a typed answer, then rewrites the issue or date cells of a plan table from one row down
 * to the last. Both edits test the answer and the row before touching a cell, so a refusal leaves
 * the table as it was. Storing and recolouring are left to the caller.
 */
#include "plans/plan_edits.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "calendar/calendar_date.h"
#include "plans/plan_text.h"

namespace tolvane {

Outcome issueAnswerRefusal(std::string_view answer) {
  // all_of alone would accept an empty answer; the size test rules it out.
  const bool sevenDigits = answer.size() == 7 && std::all_of(answer.begin(), answer.end(), isDigit);
  if (sevenDigits) return {};
  return Outcome::refusal(std::string(kBadIssueAnswerMessage));
}

Outcome dateAnswerRefusal(std::string_view answer) {
  if (parseExactPlanDate(answer)) return {};
  return Outcome::refusal(std::string(kBadDateAnswerMessage));
}

Outcome renumberPlanIssues(PlanTable& table, size_t fromRow, std::string_view answer) {
  if (Outcome refusal = issueAnswerRefusal(answer); refusal.refused) return refusal;
  if (fromRow >= table.rowCount()) return Outcome::refusal(std::string(kNoPlanToEditMessage));
  // Answer 2026301 at row 2 of a five-row table gives rows 2, 3 and 4 the numbers 2026301, 2026302
  // and 2026303.
  double issue = leadingNumber(answer);
  for (size_t i = fromRow; i < table.rowCount(); ++i) {
    table.row(i).cells[kPlanIssue] = plainNumberText(issue);
    issue += 1;
  }
  return {};
}

Outcome redatePlanRows(PlanTable& table, size_t fromRow, std::string_view answer) {
  const std::optional<CalendarDate> first = parseExactPlanDate(answer);
  if (!first) return Outcome::refusal(std::string(kBadDateAnswerMessage));
  if (fromRow >= table.rowCount()) return Outcome::refusal(std::string(kNoPlanToEditMessage));
  CalendarDate date = *first;
  for (size_t i = fromRow; i < table.rowCount(); ++i) {
    table.row(i).cells[kPlanDate] = planDateText(date);
    date = nextDay(date);
  }
  return {};
}

}  // namespace tolvane
