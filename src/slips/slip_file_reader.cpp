/*
 * Reads the count and the numbers back out of a slip's text, and tells the slip's kind from its
 * name. The number readers all start from the same section after the last equals sign, ignore line
 * breaks and spaces, and group what remains in threes. The count is found separately through its
 * label, so it is not compared with the numbers present. Text that does not fit gives an empty
 * optional or fewer numbers.
 */
#include "slips/slip_file_reader.h"

#include <charconv>

#include "files/utf8_text.h"
#include "slips/slip_name.h"

namespace tolvane {
namespace {

std::optional<long long> countAfterLabel(std::string_view text, std::string_view label) {
  const size_t at = text.find(label);
  if (at == std::string_view::npos) return std::nullopt;
  const size_t start = at + label.size();
  const size_t end = text.find("注", start);
  // The search starts behind the label because the label "投注金额：" itself contains "注".
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view digits = text.substr(start, end - start);
  long long value = 0;
  const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole span must be consumed: "投注金额：12注" gives 12, while "12 注" or "12.5注" gives nothing,
  // as does a value too large for long long.
  if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

std::string_view numberSection(std::string_view slipText) {
  const size_t lastEquals = slipText.rfind('=');
  // Without an equals line the whole text is taken as numbers.
  if (lastEquals == std::string_view::npos) return slipText;
  // Two characters (the CR LF) after the "=", counted as characters so that
  // no character after them is cut.
  size_t start = lastEquals + 1;
  start += utf8CharacterLength(slipText, start);
  start += utf8CharacterLength(slipText, start);
  if (start >= slipText.size()) return {};
  return slipText.substr(start);
}

}  // namespace

std::string slipNumberSection(std::string_view slipText) {
  return std::string(numberSection(slipText));
}

std::optional<std::array<size_t, 1000>> plainSlipNumberCounts(std::string_view slipText) {
  std::array<size_t, 1000> counts{};
  int value = 0;
  int digitsInValue = 0;
  for (const char c : numberSection(slipText)) {
    // Skipping happens inside a number as well, so "01", a line break and "2" still form 012.
    if (c == '\r' || c == '\n' || c == ' ') continue;
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (++digitsInValue == 3) {
      // Three decimal digits give at most 999, so the index stays inside the array. One or two
      // digits left at the end are never counted, which matches slipNumbers.
      ++counts[static_cast<size_t>(value)];
      value = 0;
      digitsInValue = 0;
    }
  }
  return counts;
}

std::vector<std::string> slipNumbers(std::string_view slipText) {
  std::string digits;
  for (const char c : numberSection(slipText)) {
    if (c != '\r' && c != '\n' && c != ' ') digits.push_back(c);
  }
  std::vector<std::string> numbers;
  numbers.reserve(digits.size() / 3);
  // Equal character and byte counts mean that every character is one byte, so plain byte slices
  // are enough and the split into characters is avoided.
  if (isValidUtf8(digits) && characterCount(digits) == digits.size()) {
    for (size_t i = 0; i + 3 <= digits.size(); i += 3) numbers.push_back(digits.substr(i, 3));
    return numbers;
  }
  // Three characters to a number, never three bytes.
  const std::vector<std::string_view> characters = utf8Characters(digits);
  for (size_t i = 0; i + 3 <= characters.size(); i += 3) {
    numbers.push_back(std::string(characters[i]) + std::string(characters[i + 1]) +
                      std::string(characters[i + 2]));
  }
  return numbers;
}

std::optional<long long> slipCount(std::string_view slipText) {
  // The second label is tried when the first is absent and also when no whole number follows it.
  if (auto count = countAfterLabel(slipText, "投注金额：")) return count;
  return countAfterLabel(slipText, "实际投注：");
}

bool isGroupSlipName(std::string_view slipName) {
  return slipName.find("◎") != std::string_view::npos;
}

}  // namespace tolvane
