#include "grid/stats_grid_sort.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <string>

#include "files/gbk_text.h"

namespace tolvane {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

struct SortKey {
  std::optional<double> number;
  std::string text;  // code page 936 bytes, for texts only
};

// Numbers first, then texts; a strict weak order even for a column that
// mixes both (a plain "number if both, else text" rule is not transitive).
int compareKeys(const SortKey& left, const SortKey& right) {
  if (left.number && right.number) {
    if (*left.number < *right.number) return -1;
    return *left.number > *right.number ? 1 : 0;
  }
  if (left.number) return -1;
  if (right.number) return 1;
  const int order = left.text.compare(right.text);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Code page 936 bytes of a text, converting each distinct character once:
// a legend column repeats "★" hundreds of times a row.
class Cp936Keys {
 public:
  std::string bytes(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
      const auto lead = static_cast<unsigned char>(utf8[i]);
      if (lead < 0x80) {
        out.push_back(static_cast<char>(lead));
        ++i;
        continue;
      }
      size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      length = std::min(length, utf8.size() - i);
      const std::string_view character = utf8.substr(i, length);
      auto found = cache_.find(character);
      if (found == cache_.end()) {
        found = cache_.emplace(std::string(character), utf8ToGbk(character)).first;
      }
      out += found->second;
      i += length;
    }
    return out;
  }

 private:
  std::map<std::string, std::string, std::less<>> cache_;
};

SortKey sortKey(std::string_view cell, Cp936Keys& cp936) {
  SortKey key;
  key.number = cellNumber(cell);
  if (!key.number) key.text = cp936.bytes(cell);
  return key;
}

}  // namespace

std::optional<double> cellNumber(std::string_view cell) {
  size_t begin = 0;
  size_t end = cell.size();
  while (begin < end && isBlank(cell[begin])) ++begin;
  while (end > begin && isBlank(cell[end - 1])) --end;
  const std::string_view text = cell.substr(begin, end - begin);
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  const std::string number(text);
  errno = 0;
  const double value = std::strtod(number.c_str(), nullptr);
  if (errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

int compareCells(std::string_view left, std::string_view right) {
  Cp936Keys cp936;
  return compareKeys(sortKey(left, cp936), sortKey(right, cp936));
}

size_t sortKeyColumn(size_t clickedColumn) {
  constexpr size_t kItemNameColumn = 1;
  constexpr size_t kOrderKeyColumn = 8;
  return clickedColumn == kItemNameColumn ? kOrderKeyColumn : clickedColumn;
}

std::vector<size_t> sortStatsRows(StatsGrid& grid, size_t keyColumn, SortOrder order) {
  std::vector<StatsGridRow>& rows = grid.rows();
  std::vector<size_t> from(rows.size());
  std::iota(from.begin(), from.end(), size_t{0});
  if (keyColumn >= kStatsColumnCount || rows.size() < 2) return from;

  std::vector<SortKey> keys;
  keys.reserve(rows.size());
  Cp936Keys cp936;
  for (const StatsGridRow& row : rows) keys.push_back(sortKey(row.cells[keyColumn], cp936));
  const bool ascending = order == SortOrder::Ascending;
  std::stable_sort(from.begin(), from.end(), [&](size_t left, size_t right) {
    const int comparison = compareKeys(keys[left], keys[right]);
    return ascending ? comparison < 0 : comparison > 0;
  });

  std::vector<StatsGridRow> sorted;
  sorted.reserve(rows.size());
  for (const size_t index : from) sorted.push_back(std::move(rows[index]));
  rows = std::move(sorted);
  return from;
}

}  // namespace tolvane
