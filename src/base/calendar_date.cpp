/*
 * Does calendar arithmetic by turning dates into day counts and back, and reads and writes their
 * texts. normalisedDate is the centre: it folds the month into the year, then adds the day as a
 * plain offset, so values out of range roll over. nextDay and parsePlanDate rely on that rolling,
 * while parseExactPlanDate uses it to detect dates that do not exist.
 */
#include "base/calendar_date.h"

#include <ctime>

#include "files/number_text.h"
#include "files/utf8_text.h"

namespace tolvane {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// algorithm), valid for every month 1-12 and any day offset.
long long daysFromCivil(long long year, long long month, long long day) {
  // The year is taken to start in March, which puts the leap day at its end. January and February
  // belong to the year before.
  year -= month <= 2 ? 1 : 0;
  // Integer division rounds towards zero, so negative years are shifted first to round down: year
  // -1 falls in era -1.
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yearOfEra = year - era * 400;
  // With March as month 0, (153 * m + 2) / 5 gives the days before month m: 0, 31, 61, 92 and so
  // on.
  const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  return era * 146097 + dayOfEra - 719468;
}

CalendarDate civilFromDays(long long days) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  // Takes the leap days out first, so that dividing by 365 gives the right year even on its last
  // day.
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
  const long long day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const long long month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

std::string twoDigits(int value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

// Keeps typed nonsense ("99999999" as a year) inside what the arithmetic
// and an int can hold.
long long clampPart(double value) {
  // The limit is applied before the cast, because converting a double too large for the integer
  // type is undefined.
  constexpr double kLimit = 1e7;
  if (value > kLimit) return static_cast<long long>(kLimit);
  if (value < -kLimit) return static_cast<long long>(-kLimit);
  return static_cast<long long>(value);
}

}  // namespace

CalendarDate normalisedDate(long long year, long long month, long long day) {
  const long long monthIndex = month - 1;
  // Month 0 gives index -1 and a shift of -1, hence December of the year before.
  const long long yearShift = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
  year += yearShift;
  month = monthIndex - yearShift * 12 + 1;
  // Starting from the first of the month lets any day roll over: 2023-02-30 is February 1 plus 29
  // days, March 2.
  return civilFromDays(daysFromCivil(year, month, 1) + day - 1);
}

CalendarDate nextDay(CalendarDate date) {
  return normalisedDate(date.year, date.month, static_cast<long long>(date.day) + 1);
}

std::string planDateText(CalendarDate date) {
  return std::to_string(date.year) + "-" + twoDigits(date.month) + "-" + twoDigits(date.day);
}

CalendarDate parsePlanDate(std::string_view text) {
  // Positions count from 1, as in "2026-03-05". The separators are not looked at, and numbers out
  // of range roll over.
  return normalisedDate(clampPart(leadingNumber(middleCharacters(text, 1, 4))),
                        clampPart(leadingNumber(middleCharacters(text, 6, 2))),
                        clampPart(leadingNumber(middleCharacters(text, 9, 2))));
}

std::optional<CalendarDate> parseExactPlanDate(std::string_view text) {
  // The length is tested first, so the fixed indices below stay inside the text.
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
  // 2026-03-05 becomes 20260305, so comparing the numbers compares the dates.
  return static_cast<long long>(date.year) * 10000 + date.month * 100 + date.day;
}

std::string shortDateText(CalendarDate date) {
  return std::to_string(date.year) + "/" + std::to_string(date.month) + "/" +
         std::to_string(date.day);
}

CalendarDate localToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0, unlike CalendarDate.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace tolvane
