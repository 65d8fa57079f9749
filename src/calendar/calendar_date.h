#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// A day of the proleptic Gregorian calendar.
struct CalendarDate {
  int year = 2000;
  int month = 1;
  int day = 1;

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The date of a year, month and day that may lie outside their ranges: month
// 13 is January of the next year, day 0 the last day of the month before,
// as a calendar's date arithmetic counts.
CalendarDate normalisedDate(long long year, long long month, long long day);

// The next calendar day (month ends, year ends and 29 February included).
CalendarDate nextDay(CalendarDate date);

// "2026-03-01": year, "-", month in two digits, "-", day in two digits.
std::string planDateText(CalendarDate date);

// Reads a date text the way the plan panel does: the year from characters
// 1-4, the month from 6-7, the day from 9-10, each as its leading number;
// the result is normalised.
CalendarDate parsePlanDate(std::string_view text);

// A real calendar date written exactly as planDateText writes it
// ("2026-03-01"); nothing for anything else (2026-02-30, 2026-3-1, words).
std::optional<CalendarDate> parseExactPlanDate(std::string_view text);

// Year, month and day as one eight-digit number (20260301).
long long dateNumber(CalendarDate date);

// The system's short date text of a Chinese desktop: "2026/3/1".
std::string shortDateText(CalendarDate date);

// Today by the local clock.
CalendarDate localToday();

}  // namespace tolvane
