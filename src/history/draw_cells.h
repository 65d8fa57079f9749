#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "history/draw_history.h"

namespace tolvane {

// One cell of a table of draws read as an issue or a number.

// The cell without the blanks around it: ASCII blanks and those a
// spreadsheet or a web page leaves (U+FEFF, U+00A0, U+200B, U+3000).
std::string_view trimmedCell(std::string_view cell);

// A seven-digit issue with a sequence from 001 ("2026001"; "第2026001期"
// and a trailing "期" allowed), else nothing.
std::optional<uint32_t> parseIssueCell(std::string_view cell);

// A straight number written in one cell: "073", "0 7 3", "9,4,8", "7-8-9",
// "['9', '4', '8']": exactly three digits, either side by side or each on
// its own among blanks, commas, dashes, brackets and quotes.
std::optional<std::array<char, 3>> parseNumberCell(std::string_view cell);

// One or two digits ("85", "7") as the number with its leading zeros (085,
// 007): how a spreadsheet keeps a number. Only for a column known to hold
// the numbers.
std::optional<std::array<char, 3>> shortNumberCell(std::string_view cell);

// One digit alone, for a column of hundreds, tens or ones.
std::optional<char> oneDigitCell(std::string_view cell);

// The draws a history already has, by issue: what a table is checked against.
class KnownDraws {
 public:
  KnownDraws() = default;
  explicit KnownDraws(const DrawHistory& history);
  const std::array<char, 3>* find(uint32_t issue) const;
  bool empty() const { return draws_.empty(); }

 private:
  std::vector<std::pair<uint32_t, std::array<char, 3>>> draws_;  // by issue
};

}  // namespace tolvane
