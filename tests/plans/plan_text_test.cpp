/*
 * Checks the number, text and date helpers with tables of inputs and expected results. Numbers are
 * read leniently from the start of a text and written back in plain decimal form. Text is cut by
 * UTF-8 character rather than by byte, and dates step, parse and print by the Gregorian calendar.
 * The helpers are called directly, with no shared state, so the cases can stand in any order.
 */
#include "plans/plan_text.h"

#include <gtest/gtest.h>

#include "calendar/calendar_date.h"

namespace tolvane {
namespace {

TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"16", 16},   {"", 0},       {"abc", 0}, {" 2.5元", 2.5}, {"-3x", -3},
               {".5", 0.5},  {"1e3", 1000}, {"2e", 2},  {"1,000", 1},    {"+7", 7},
               {"1e999", 0}, {"12 34", 12}, {"-", 0},   {"0.", 0}};
  // Reading stops where the number ends, so "1,000" gives 1 and "2e" gives 2, its exponent having
  // no digits. Text without a number gives 0, and so does "1e999", which is too large for a
  // double.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << c.text;
}

TEST(PlainNumberText, NoTrailingZerosNoExponentAtMost15Digits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{6, "6"},
               {1040, "1040"},
               {0.5, "0.5"},
               {0.1 + 0.2, "0.3"},
               {-16, "-16"},
               {-0.0, "0"},
               {1e20, "100000000000000000000"},
               {0.00001, "0.00001"},
               {20000.5, "20000.5"},
               {1.0 / 3, "0.333333333333333"},
               {123456789012345678.0, "123456789012346000"}};
  // Rounding to 15 significant digits hides binary noise: 0.1 + 0.2 prints as 0.3. Longer whole
  // numbers are filled up with zeros.
  for (const auto& c : cases) EXPECT_EQ(plainNumberText(c.value), c.text) << c.value;
}

TEST(TwoDecimalText, RoundsHalvesAwayFromZeroOnTheDecimalForm) {
  EXPECT_EQ(twoDecimalText(3150), "3150.00");
  EXPECT_EQ(twoDecimalText(12.345), "12.35");
  EXPECT_EQ(twoDecimalText(-12.345), "-12.35");
  // A negative value that rounds to zero loses its minus sign.
  EXPECT_EQ(twoDecimalText(-0.001), "0.00");
  EXPECT_EQ(twoDecimalText(100.0 * 16 / 992), "1.61");
}

TEST(Utf8Characters, CountsAndCutsByCharacter) {
  const std::string name = "2026001期●复式组六→0123";
  EXPECT_EQ(characterCount(name), 18u);
  EXPECT_EQ(dropCharacters(name, 8), "●复式组六→0123");
  EXPECT_EQ(firstCharacters(name, 7), "2026001");
  // The start position counts from 1, so 8 means the character 期, while dropCharacters takes a
  // count and removes that same character.
  EXPECT_EQ(middleCharacters(name, 8, 2), "期●");
  EXPECT_EQ(dropCharacters("短", 8), "");
}

TEST(CalendarDate, NextDayAcrossMonthYearAndLeapDay) {
  const struct {
    CalendarDate from, to;
  } cases[] = {{{2024, 2, 28}, {2024, 2, 29}}, {{2024, 2, 29}, {2024, 3, 1}},
               {{2023, 2, 28}, {2023, 3, 1}},  {{1900, 2, 28}, {1900, 3, 1}},
               {{2000, 2, 28}, {2000, 2, 29}}, {{2026, 12, 31}, {2027, 1, 1}},
               {{2026, 4, 30}, {2026, 5, 1}}};
  // 1900 is not a leap year but 2000 is: a century year needs to divide by 400.
  for (const auto& c : cases) EXPECT_EQ(nextDay(c.from), c.to) << planDateText(c.from);
}

TEST(CalendarDate, TextsAndParsing) {
  EXPECT_EQ(planDateText({2026, 3, 1}), "2026-03-01");
  EXPECT_EQ(parsePlanDate("2024-02-29"), (CalendarDate{2024, 2, 29}));
  // Out-of-range parts roll over as calendar arithmetic does.
  EXPECT_EQ(parsePlanDate("2026-13-01"), (CalendarDate{2027, 1, 1}));
  EXPECT_EQ(parsePlanDate("2023-02-29"), (CalendarDate{2023, 3, 1}));
  // The digits are year x 10000 + month x 100 + day, so these numbers sort in date order.
  EXPECT_EQ(dateNumber({2026, 3, 1}), 20260301);
  EXPECT_EQ(shortDateText({2026, 3, 1}), "2026/3/1");
}

}  // namespace
}  // namespace tolvane
