#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// Who made a slip and when, as printed in its footer lines: the stored user
// name and the system's short date text. Both come from the caller.
struct SlipAuthor {
  std::string userName;
  std::string dateText;
};

inline constexpr std::string_view kSlipRule = "==============================";

// The number block layout: blocks of 5 lines by 10 columns, filled column by
// column; a line is 40 characters with one space between numbers and two
// between the fifth and the sixth. `blocks` blocks are laid out; a line place
// holding no number is skipped and every block ends in one empty line.
std::vector<std::string> numberBlockLines(const std::vector<std::string>& numbers, size_t blocks);

// The optimised-slip form: 41-character lines and every line place written,
// also one holding no number.
std::vector<std::string> optimisedNumberBlockLines(const std::vector<std::string>& numbers);

// Blocks needed for a count: count divided by 50, rounded up.
size_t blocksFor(size_t count);

// A pattern or position-compound slip. The count is the figure printed in
// the amount line; the layout holds every number even when there are more
// numbers than the count says.
struct SlipFileContent {
  std::string issue;     // target issue, seven characters
  std::string itemText;  // after "投注项目："
  bool straight = true;
  long long count = 0;
  std::vector<std::string> numbers;
};
std::string slipFileText(const SlipFileContent& content, const SlipAuthor& author);

// A slip made by straight/group conversion: no title line, count = numbers.
struct ConvertedSlipContent {
  std::string issue;
  std::string itemText;
  bool straight = true;
  std::vector<std::string> numbers;
};
std::string convertedSlipFileText(const ConvertedSlipContent& content, const SlipAuthor& author);

// "投注金额：" + n + "注×2元/注=" + 2n + "元" and its siblings.
std::string amountText(long long count);

}  // namespace tolvane
