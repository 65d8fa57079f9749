/*
 * Turns doubles into decimal text by way of a form with 15 significant digits, so the noise in the
 * last binary digits does not show. One function rebuilds plain notation from the digits and
 * exponent of a scientific form; the other rounds to whole hundredths on the 15-digit text and
 * then prints two decimals.
 */
#include "plans/plan_text.h"

#include <cmath>
#include <string>

#include "base/ascii_text.h"

namespace tolvane {

std::string plainNumberText(double value) {
  if (std::isnan(value)) return "0";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  if (value == 0) return "0";
  // A whole number below 10^15 has at most 15 digits and is shown exactly;
  // most cells of a plan are such numbers.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    return wholeNumberText(static_cast<std::int64_t>(value));
  }
  // 15 significant digits in scientific form: d.dddddddddddddde±x.
  const std::string scientific = scientificText(value, 15);
  std::string_view text(scientific);
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const size_t ePos = text.find('e');
  std::string digits;
  for (const char c : text.substr(0, ePos)) {
    if (isDigit(c)) digits.push_back(c);
  }
  const auto exponent = static_cast<int>(readWholeNumber(text.substr(ePos + 1)).value);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
  // The exponent places the point: digits "5" with -2 give "0.05", "12345" with 3 give "1234.5",
  // and "1" with 20 gains 20 zeros.
  if (exponent < 0) {
    out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
    out = digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
          digits.substr(static_cast<size_t>(exponent) + 1);
  }
  return negative ? "-" + out : out;
}

std::string twoDecimalText(double value) {
  if (!std::isfinite(value)) return "0.00";
  // 1.005 * 100 is 100.49999999999999 in binary and would round down; its 15-digit text reads back
  // as 100.5, which rounds to 101 and gives "1.01".
  double hundredths = std::round(readDecimal(generalText(value * 100, 15)).value_or(0));
  if (hundredths == 0) hundredths = 0;  // no "-0.00"
  return fixedDecimalText(hundredths / 100, 2);
}

}  // namespace tolvane
