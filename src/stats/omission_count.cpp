/*
 * Reads a whole number from free text and tells an unreadable text from one whose number is too
 * large. Both public functions run the same reader: parseOmissionCount() takes its value, which is
 * 0 in either case, and omissionCountRangeRefusal() takes its outOfRange flag.
 */
#include "stats/omission_count.h"

#include <cstdint>
#include <limits>
#include <string>

#include "files/setting_keys.h"

namespace tolvane {

namespace {

struct OmissionCountText {
  std::int64_t value = 0;
  bool outOfRange = false;
};

OmissionCountText readOmissionCountText(std::string_view text) {
  std::string compact;
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
  size_t at = 0;
  bool negative = false;
  if (at < compact.size() && (compact[at] == '+' || compact[at] == '-')) {
    negative = compact[at] == '-';
    ++at;
  }
  std::string whole;
  while (at < compact.size() && compact[at] >= '0' && compact[at] <= '9') whole += compact[at++];
  std::string fraction;
  if (at < compact.size() && compact[at] == '.') {
    ++at;
    while (at < compact.size() && compact[at] >= '0' && compact[at] <= '9')
      fraction += compact[at++];
  }
  if (whole.empty() && fraction.empty()) return {};

  // Exact decimal arithmetic: a double would round 2.5000000000000001 wrongly.
  const size_t firstDigit = whole.find_first_not_of('0');
  // More than 12 digits after leading zeros is far outside 32 bits; stopping here also keeps the
  // 64-bit sum below from overflowing.
  if (firstDigit != std::string::npos && whole.size() - firstDigit > 12) return {0, true};
  std::int64_t magnitude = 0;
  for (const char c : whole) magnitude = magnitude * 10 + (c - '0');
  if (!fraction.empty()) {
    const char first = fraction[0];
    const bool restNonZero = fraction.find_first_not_of('0', 1) != std::string::npos;
    // 2.5 stays 2 because 2 is even, 3.5 becomes 4, and 2.51 becomes 3 because a digit after the 5
    // is not zero.
    if (first > '5' || (first == '5' && restNonZero) || (first == '5' && magnitude % 2 == 1))
      ++magnitude;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // Tested after rounding and with the sign applied: 2147483647.5 rounds up to 2147483648 and is
  // refused, while -2147483648 still fits.
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return {0, true};
  return {value, false};
}

}  // namespace

int parseOmissionCount(std::string_view text) {
  return static_cast<int>(readOmissionCountText(text).value);
}

Outcome omissionCountRangeRefusal(std::string_view text) {
  if (!readOmissionCountText(text).outOfRange) return {};
  return Outcome::refusal(outOfRangeText(
      settings::kOmissionCount.name, settings::kOmissionCount.meaning, text,
      std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace tolvane
