#pragma once

#include <optional>
#include <string>

#include "calendar/calendar_date.h"
#include "plans/plan_table.h"

namespace tolvane {

inline constexpr Rgb kPlanRowWhite = 0xFFFFFF;
inline constexpr Rgb kPlanRowGreen = 0xCEFBC1;
inline constexpr Rgb kPlanRowYellow = 0xFFFFC0;
inline constexpr Rgb kPlanTextRed = 0xFF0000;
inline constexpr Rgb kPlanTextBlue = 0x0000FF;

// What decides whether a row is past: today's date and the issue of the
// latest draw in the history (empty when the history is empty).
struct PlanClock {
  CalendarDate today;
  std::string latestDrawIssue;
};

// A row is past when its date lies before today, or is today and its issue
// has already been drawn.
bool isPastPlanRow(const PlanRowCells& cells, const PlanClock& clock);

struct PlanRecolouring {
  // The data row (counting from 1) to show at the top and make current.
  size_t topRow = 1;
  // The coming issue's row (counting from 0), when there is one.
  std::optional<size_t> comingRow;
};

// Colours every cell of the table: past rows grey, the others white or
// banded by changes of multiple; profit red or blue. Every number of the
// grid gets the coming issue's multiple as a whole number.
PlanRecolouring recolourPlanTable(PlanTable& table, PlanNumbersGrid& numbers,
                                  const PlanClock& clock);

}  // namespace tolvane
