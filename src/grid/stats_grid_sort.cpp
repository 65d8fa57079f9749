#include "grid/stats_grid_sort.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>

#include "files/gbk_text.h"
#include "files/number_text.h"
#include "files/utf8_text.h"

namespace tolvane {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

struct SortKey {
  std::optional<double> number;
  std::string_view text;
};

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code page 936 bytes of one character, each character converted once.
class Cp936Characters {
 public:
  const std::string& bytes(std::string_view character) {
    auto found = cache_.find(character);
    if (found == cache_.end()) {
      found = cache_.emplace(std::string(character), utf8ToGbk(character)).first;
    }
    return found->second;
  }

 private:
  std::map<std::string, std::string, std::less<>> cache_;
};

// Compares two UTF-8 texts as their code page 936 forms compare, without
// converting them: up to the first character that differs both forms agree,
// and there an ASCII character lies below any other in both; only two
// differing non-ASCII characters need their code page bytes.
int compareTexts(std::string_view left, std::string_view right, Cp936Characters& cp936) {
  const auto [l, r] = std::mismatch(left.begin(), left.end(), right.begin(), right.end());
  if (l == left.end() || r == right.end()) {
    return l == left.end() ? (r == right.end() ? 0 : -1) : 1;
  }
  const auto leftByte = static_cast<unsigned char>(*l);
  const auto rightByte = static_cast<unsigned char>(*r);
  if (leftByte < 0x80 || rightByte < 0x80) return leftByte < rightByte ? -1 : 1;
  // Both inside non-ASCII characters that begin at the same place.
  size_t start = static_cast<size_t>(l - left.begin());
  while (start > 0 && isContinuation(static_cast<unsigned char>(left[start]))) --start;
  const std::string_view leftCharacter = left.substr(start, utf8CharacterLength(left, start));
  const std::string_view rightCharacter = right.substr(start, utf8CharacterLength(right, start));
  const int order = cp936.bytes(leftCharacter).compare(cp936.bytes(rightCharacter));
  if (order != 0) return order < 0 ? -1 : 1;
  return leftByte < rightByte ? -1 : 1;  // two unreadable sequences: by their bytes
}

// Numbers first, then texts; a strict weak order even for a column that
// mixes both (a plain "number if both, else text" rule is not transitive).
int compareKeys(const SortKey& left, const SortKey& right, Cp936Characters& cp936) {
  if (left.number && right.number) {
    if (*left.number < *right.number) return -1;
    return *left.number > *right.number ? 1 : 0;
  }
  if (left.number) return -1;
  if (right.number) return 1;
  return compareTexts(left.text, right.text, cp936);
}

}  // namespace

std::optional<double> cellNumber(std::string_view cell) {
  size_t begin = 0;
  size_t end = cell.size();
  while (begin < end && isBlank(cell[begin])) ++begin;
  while (end > begin && isBlank(cell[end - 1])) --end;
  return readDecimal(cell.substr(begin, end - begin));
}

size_t sortKeyColumn(size_t clickedColumn) {
  return clickedColumn == kStatsItemColumn ? kStatsOrderKeyColumn : clickedColumn;
}

std::vector<size_t> sortStatsRows(StatsGrid& grid, size_t keyColumn, SortOrder order) {
  std::vector<StatsGridRow>& rows = grid.rows();
  std::vector<size_t> from(rows.size());
  std::iota(from.begin(), from.end(), size_t{0});
  if (keyColumn >= kStatsColumnCount || rows.size() < 2) return from;

  std::vector<SortKey> keys(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    keys[i] = {cellNumber(rows[i].cells[keyColumn]), rows[i].cells[keyColumn]};
  }
  Cp936Characters cp936;
  const bool ascending = order == SortOrder::Ascending;
  std::stable_sort(from.begin(), from.end(), [&](size_t left, size_t right) {
    const int comparison = compareKeys(keys[left], keys[right], cp936);
    return ascending ? comparison < 0 : comparison > 0;
  });

  std::vector<StatsGridRow> sorted;
  sorted.reserve(rows.size());
  for (const size_t index : from) sorted.push_back(std::move(rows[index]));
  rows = std::move(sorted);
  return from;
}

}  // namespace tolvane
