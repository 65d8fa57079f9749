/*
 * Reads the clock in the local time zone and writes dates as plain numbers.
 */
#include "slips/calendar_date.h"

#include <ctime>

namespace tolvane {

CalendarDate localToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 become 2026 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string shortDateText(const CalendarDate& date) {
  return std::to_string(date.year) + "/" + std::to_string(date.month) + "/" +
         std::to_string(date.day);
}

}  // namespace tolvane
