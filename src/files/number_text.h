#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// Every number the program reads from or writes into text goes through
// here: std::from_chars and std::to_chars, which never consult the locale.
// The C functions (strtod, atoi, printf's %f) would read "1.5" as 1 and print
// "1,50" once the window has switched to a German or French locale, and the
// throwing ones (std::stoi) end the program on a damaged file.

// How reading a whole number went. A number that does not fit is told apart
// from text that is no number, so that it can be named as too large.
enum class NumberStatus { Ok, NotANumber, TooLarge, TooSmall };

struct WholeNumber {
  std::int64_t value = 0;
  NumberStatus status = NumberStatus::NotANumber;

  bool ok() const { return status == NumberStatus::Ok; }
};

// The whole text as a decimal integer: an optional sign, then digits only.
WholeNumber readWholeNumber(std::string_view text);

// The number a text starts with, as a settings value or a typed position is
// read: leading blanks skipped, an optional sign, digits; whatever follows
// the digits is ignored. No digits is NotANumber.
WholeNumber readLeadingWholeNumber(std::string_view text);

// The whole text as a decimal number: optional sign, digits with an optional
// fraction, an optional exponent. Nothing for anything else or a value out
// of the double range.
std::optional<double> readDecimal(std::string_view text);

// The number a text starts with, as a typed answer is read: leading spaces
// and tabs skipped, an optional sign, digits with an optional fraction and
// exponent (an "e" without digits after it is not part of the number). An
// empty or non-numeric text, or one whose number is out of range, counts
// as 0.
double leadingNumber(std::string_view text);

// Plain decimal text of a whole number.
std::string wholeNumberText(std::int64_t value);

// Exactly `decimals` digits after the point, rounded to nearest ("1.50").
std::string fixedDecimalText(double value, int decimals);

// `significant` digits in scientific form, as "d.ddde+x" ("1.50e+00").
std::string scientificText(double value, int significant);

// At most `significant` significant digits, in the shorter of the plain and
// the scientific form ("1.5", "1e+20").
std::string generalText(double value, int significant);

}  // namespace tolvane
