#pragma once

#include <string>

namespace tolvane {

struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Today's date on the local clock.
CalendarDate localToday();

// The short date text printed on slips and reports: year/month/day without
// leading zeros ("2026/1/5"), the form of a Chinese system's short date.
std::string shortDateText(const CalendarDate& date);

}  // namespace tolvane
