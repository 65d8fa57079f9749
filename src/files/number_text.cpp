/*
 * Turns text into numbers and back with the charconv functions, adding the checks these leave to
 * the caller. Whole numbers are read by signedDigits, which takes its entire input or nothing; the
 * leading form first cuts out the part to hand it. Decimals take two steps: decimalLength measures
 * what counts as a plain decimal, and parseDecimal converts exactly that stretch, so it must not
 * be called on unmeasured text.
 */
#include "files/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "base/ascii_text.h"

namespace tolvane {
namespace {

WholeNumber signedDigits(std::string_view text) {
  // from_chars takes a minus but no plus.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // With the plus gone, from_chars would accept "+-5" as -5.
    if (!text.empty() && text.front() == '-') return {};
  }
  WholeNumber number;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number.value);
  if (error == std::errc::result_out_of_range) {
    number.value = 0;
    number.status =
        !text.empty() && text.front() == '-' ? NumberStatus::TooSmall : NumberStatus::TooLarge;
    return number;
  }
  // Empty text and a lone sign fail with an error, while "12a" stops early at "a"; both end as
  // NotANumber.
  if (error != std::errc() || stop != end) return {};
  number.status = NumberStatus::Ok;
  return number;
}

// The length of the decimal number at the start of text (sign, digits,
// fraction, exponent with digits), 0 when there is none.
size_t decimalLength(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  // Digits on either side of the point are enough: "5." measures 2 and "-.5" measures 3, but "."
  // and "-" measure 0.
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // The exponent is tried with k, and i moves only once a digit is found: "1.5e+2" measures 6,
    // "1.5e+" stays at 3.
    size_t k = i + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    if (k < text.size() && isDigit(text[k])) {
      while (k < text.size() && isDigit(text[k])) ++k;
      i = k;
    }
  }
  return i;
}

std::optional<double> parseDecimal(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  // from_chars reads "inf", "nan" and hexadecimal; only plain decimals get
  // this far, checked by decimalLength.
  double value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // A number too large for a double, such as 1e999, ends here as no value.
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

template <typename... Format>
std::string charsText(double value, Format... format) {
  // The largest double has 309 digits before the point in fixed form, so with sign and point 89
  // decimals still fit. A text that does not fit comes back as "0".
  char buffer[400];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}

}  // namespace

WholeNumber readWholeNumber(std::string_view text) { return signedDigits(text); }

WholeNumber readLeadingWholeNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  size_t end = i;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
  while (end < text.size() && isDigit(text[end])) ++end;
  // For "  -12px" i is 2 and end is 5, which passes on "-12". Without digits the piece is empty or
  // a lone sign, which signedDigits refuses.
  return signedDigits(text.substr(i, end - i));
}

std::optional<double> readDecimal(std::string_view text) {
  // Blanks are not skipped here, and "1.5e" is refused because only 3 of its 4 characters count;
  // leadingNumber reads it as 1.5.
  if (text.empty() || decimalLength(text) != text.size()) return std::nullopt;
  return parseDecimal(text);
}

double leadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  text.remove_prefix(i);
  const size_t length = decimalLength(text);
  if (length == 0) return 0;
  return parseDecimal(text.substr(0, length)).value_or(0);
}

std::string wholeNumberText(std::int64_t value) {
  // The longest value, the lowest 64-bit one, takes 20 characters with its sign, so the conversion
  // cannot run out of room.
  char buffer[24];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

std::string fixedDecimalText(double value, int decimals) {
  return charsText(value, std::chars_format::fixed, decimals);
}

std::string scientificText(double value, int significant) {
  // In this form the precision counts digits after the point, hence one less: 3 significant digits
  // give "1.50e+00".
  return charsText(value, std::chars_format::scientific, significant - 1);
}

std::string generalText(double value, int significant) {
  return charsText(value, std::chars_format::general, significant);
}

}  // namespace tolvane
