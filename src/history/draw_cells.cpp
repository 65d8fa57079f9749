/*
 * Reads single table cells as issues, three-digit numbers or lone digits, and keeps a history's
 * draws in a sorted list for lookup by issue. The cell readers strip the surrounding blanks
 * through trimmedCell and return nothing when the rest does not fit. KnownDraws reads the
 * history's issues with the same parseIssueCell, so a table's issue and a stored one compare as
 * equal numbers.
 */
#include "history/draw_cells.h"

#include <algorithm>
#include <charconv>

#include "base/ascii_text.h"

namespace tolvane {
namespace {

// Blanks a spreadsheet or a web page leaves beside a value besides the
// ASCII ones: the byte-order mark, the no-break, zero-width and
// ideographic spaces.
constexpr std::array<std::string_view, 4> kWideBlanks = {"\xEF\xBB\xBF", "\xC2\xA0", "\xE2\x80\x8B",
                                                         "\xE3\x80\x80"};

}  // namespace

std::string_view trimmedCell(std::string_view text) {
  // Runs until a pass removes no wide blank, since taking one off can uncover another kind: a
  // no-break space followed by a plain space needs a second pass for the plain one.
  for (bool more = true; more;) {
    more = false;
    text = trimmed(text);
    for (const std::string_view wide : kWideBlanks) {
      if (text.starts_with(wide)) {
        text.remove_prefix(wide.size());
        more = true;
      }
      if (text.ends_with(wide)) {
        text.remove_suffix(wide.size());
        more = true;
      }
    }
  }
  return text;
}

std::optional<char> oneDigitCell(std::string_view cell) {
  cell = trimmedCell(cell);
  if (cell.size() == 1 && isDigit(cell[0])) return cell[0];
  return std::nullopt;
}

// "85" for 085, "7" for 007: a number a spreadsheet kept as a number.
std::optional<std::array<char, 3>> shortNumberCell(std::string_view cell) {
  cell = trimmedCell(cell);
  if (cell.empty() || cell.size() > 2 || !std::all_of(cell.begin(), cell.end(), isDigit))
    return std::nullopt;
  std::array<char, 3> number{'0', '0', '0'};
  // Copied to the right end over the zeros, so "85" gives 085 and "7" gives 007.
  std::copy(cell.begin(), cell.end(), number.end() - static_cast<std::ptrdiff_t>(cell.size()));
  return number;
}

std::optional<uint32_t> parseIssueCell(std::string_view cell) {
  cell = trimmedCell(cell);
  if (cell.starts_with("第")) cell.remove_prefix(std::string_view("第").size());
  // Cuts a 期 only when it is all that follows the first seven bytes; any other tail fails the
  // length check below.
  if (cell.size() > 7 && cell.substr(7) == "期") cell = cell.substr(0, 7);
  if (cell.size() != 7 || !std::all_of(cell.begin(), cell.end(), isDigit)) return std::nullopt;
  uint32_t issue = 0;
  std::from_chars(cell.data(), cell.data() + cell.size(), issue);
  // Refuses sequence 000, as in 2026000, and years below 1000, as in 0999001. Seven digits always
  // fit in 32 bits, so the conversion cannot overflow.
  if (issue % 1000 == 0 || issue < 1000000) return std::nullopt;
  return issue;
}

std::optional<std::array<char, 3>> parseNumberCell(std::string_view cell) {
  cell = trimmedCell(cell);
  std::array<size_t, 3> at{};
  size_t digits = 0;
  for (size_t i = 0; i < cell.size(); ++i) {
    if (isDigit(cell[i])) {
      // A fourth digit means the cell holds something else, so no three of them are picked out.
      if (digits == 3) return std::nullopt;
      at[digits++] = i;
      continue;
    }
    const char c = cell[i];
    if (!(c == ' ' || c == ',' || c == '-' || c == '|' || c == '[' || c == ']' || c == '(' ||
          c == ')' || c == '\'' || c == '"' || c == '\t' || c == '/'))
      return std::nullopt;
  }
  if (digits != 3) return std::nullopt;
  const std::array<char, 3> number{cell[at[0]], cell[at[1]], cell[at[2]]};
  if (at[1] == at[0] + 1 && at[2] == at[1] + 1) return number;
  // Each digit on its own, the two separators alike.
  if (at[1] == at[0] + 1 || at[2] == at[1] + 1) return std::nullopt;
  // The separators are compared as whole strings: "9, 4, 8" has ", " twice and passes, "9,4-8"
  // does not.
  if (cell.substr(at[0] + 1, at[1] - at[0] - 1) != cell.substr(at[1] + 1, at[2] - at[1] - 1))
    return std::nullopt;
  return number;
}

KnownDraws::KnownDraws(const DrawHistory& history) {
  draws_.reserve(history.count());
  for (const DrawRecord& draw : history.draws()) {
    const auto issue = parseIssueCell(draw.issue);
    // Draws whose issue cannot be read are left out, and the length check guards the three
    // accesses below.
    if (!issue || draw.straight.size() != 3) continue;
    draws_.push_back({*issue, {draw.straight[0], draw.straight[1], draw.straight[2]}});
  }
  // Pairs order by issue first, which the binary search in find relies on.
  std::sort(draws_.begin(), draws_.end());
}

// The pointer leads into this object's own list, so it must not outlive the object. Null means the
// issue is not held.
const std::array<char, 3>* KnownDraws::find(uint32_t issue) const {
  const auto found =
      std::lower_bound(draws_.begin(), draws_.end(), issue,
                       [](const auto& draw, uint32_t key) { return draw.first < key; });
  return found != draws_.end() && found->first == issue ? &found->second : nullptr;
}

}  // namespace tolvane
