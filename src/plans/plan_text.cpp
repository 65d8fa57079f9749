#include "plans/plan_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tolvane {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the UTF-8 sequence that starts with this byte.
size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Byte offset of character `index` (counting from 0), or the text's size.
size_t byteOffsetOf(std::string_view utf8, size_t index) {
  size_t offset = 0;
  for (size_t i = 0; i < index && offset < utf8.size(); ++i) {
    offset += sequenceLength(static_cast<unsigned char>(utf8[offset]));
  }
  return offset < utf8.size() ? offset : utf8.size();
}

}  // namespace

std::string plainNumberText(double value) {
  if (std::isnan(value)) return "0";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  if (value == 0) return "0";
  // A whole number below 10^15 has at most 15 digits and is shown exactly;
  // most cells of a plan are such numbers.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    return std::to_string(static_cast<long long>(value));
  }
  // 15 significant digits in scientific form: d.dddddddddddddde±x.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14e", value);
  std::string_view text(buffer);
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const size_t ePos = text.find('e');
  std::string digits;
  for (const char c : text.substr(0, ePos)) {
    if (isDigit(c)) digits.push_back(c);
  }
  const int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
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
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value * 100);
  double hundredths = std::round(std::strtod(buffer, nullptr));
  if (hundredths == 0) hundredths = 0;  // no "-0.00"
  std::snprintf(buffer, sizeof buffer, "%.2f", hundredths / 100);
  return buffer;
}

size_t characterCount(std::string_view utf8) {
  size_t count = 0;
  for (size_t offset = 0; offset < utf8.size(); ++count) {
    offset += sequenceLength(static_cast<unsigned char>(utf8[offset]));
  }
  return count;
}

std::string dropCharacters(std::string_view utf8, size_t count) {
  return std::string(utf8.substr(byteOffsetOf(utf8, count)));
}

std::string firstCharacters(std::string_view utf8, size_t count) {
  return std::string(utf8.substr(0, byteOffsetOf(utf8, count)));
}

std::string middleCharacters(std::string_view utf8, size_t first, size_t count) {
  if (first == 0) first = 1;
  const std::string rest = dropCharacters(utf8, first - 1);
  return firstCharacters(rest, count);
}

}  // namespace tolvane
