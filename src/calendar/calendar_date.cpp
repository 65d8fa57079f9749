#include "calendar/calendar_date.h"

#include <chrono>
#include <ctime>

#include "files/number_text.h"
#include "files/utf8_text.h"
#include "platform/local_time.h"

namespace tolvane {
namespace {

long long floorDivision(long long value, long long divisor) {
  return value >= 0 ? value / divisor : (value - divisor + 1) / divisor;
}

// The Gregorian calendar repeats every 400 years of 146,097 days.
// std::chrono's years end at +-32,767, while a typed date may roll far past
// that; whole cycles are taken off before the calendar arithmetic and put
// back after it.
constexpr long long kCycleYears = 400;
constexpr long long kCycleDays = 146097;

std::string twoDigits(int value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

// Keeps typed nonsense ("99999999" as a year) inside what the arithmetic
// and an int can hold.
long long clampPart(double value) {
  constexpr double kLimit = 1e7;
  if (value > kLimit) return static_cast<long long>(kLimit);
  if (value < -kLimit) return static_cast<long long>(-kLimit);
  return static_cast<long long>(value);
}

}  // namespace

CalendarDate normalisedDate(long long year, long long month, long long day) {
  const long long yearShift = floorDivision(month - 1, 12);
  const long long dayCycles = floorDivision(day - 1, kCycleDays);
  year += yearShift + dayCycles * kCycleYears;
  const long long yearCycles = floorDivision(year, kCycleYears);
  const std::chrono::year_month_day first{
      std::chrono::year(static_cast<int>(year - yearCycles * kCycleYears)),
      std::chrono::month(static_cast<unsigned>(month - 1 - yearShift * 12 + 1)),
      std::chrono::day(1)};
  const std::chrono::year_month_day date{std::chrono::sys_days(first) +
                                         std::chrono::days(day - 1 - dayCycles * kCycleDays)};
  return {static_cast<int>(static_cast<int>(date.year()) + yearCycles * kCycleYears),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

CalendarDate nextDay(CalendarDate date) {
  return normalisedDate(date.year, date.month, static_cast<long long>(date.day) + 1);
}

std::string planDateText(CalendarDate date) {
  return std::to_string(date.year) + "-" + twoDigits(date.month) + "-" + twoDigits(date.day);
}

CalendarDate parsePlanDate(std::string_view text) {
  return normalisedDate(clampPart(leadingNumber(middleCharacters(text, 1, 4))),
                        clampPart(leadingNumber(middleCharacters(text, 6, 2))),
                        clampPart(leadingNumber(middleCharacters(text, 9, 2))));
}

std::optional<CalendarDate> parseExactPlanDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (const size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  const CalendarDate date = parsePlanDate(text);
  // Normalising moves a day that does not exist (02-30, 13th month) elsewhere.
  if (planDateText(date) != text) return std::nullopt;
  return date;
}

long long dateNumber(CalendarDate date) {
  return static_cast<long long>(date.year) * 10000 + date.month * 100 + date.day;
}

std::string shortDateText(CalendarDate date) {
  return std::to_string(date.year) + "/" + std::to_string(date.month) + "/" +
         std::to_string(date.day);
}

CalendarDate localToday() {
  const std::tm local = platform::localCalendarTime(std::time(nullptr));
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace tolvane
