/*
 * Fills the statistics grid's rows from bare cell texts and gives each cell a look that depends on
 * its column alone. Both setRows overloads drop the old rows and style the new ones through
 * standardStyle, which can also be asked for a column's normal look later on. cellTexts goes the
 * other way and copies the texts out without their styles.
 */
#include "grid/stats_grid.h"

namespace tolvane {
namespace {

constexpr std::array<Rgb, 8> kColumnBackgrounds = {0xFFFFFF, 0xFCE8DC, 0xFC6849, 0xA7FAAB,
                                                   0xDEE6FE, 0xFFFFC0, 0xEDFEED, 0xFAD7B4};

}  // namespace

CellStyle StatsGrid::standardStyle(size_t column) {
  CellStyle style;
  // A column past the eight backgrounds, such as the hidden order key in column 8, keeps the
  // default of CellStyle.
  if (column < kColumnBackgrounds.size()) style.background = kColumnBackgrounds[column];
  if (column == 0) {
    style.foreground = 0xFF0000;
    style.bold = true;
  } else if (column == 2) {
    style.foreground = 0xFFFF00;
    style.bold = true;
  }
  return style;
}

void StatsGrid::setRows(const std::vector<StatsRowCells>& rows) {
  rows_.clear();
  rows_.reserve(rows.size());
  for (const auto& cells : rows) {
    StatsGridRow row;
    row.cells = cells;
    for (size_t column = 0; column < kStatsColumnCount; ++column) {
      row.styles[column] = standardStyle(column);
    }
    rows_.push_back(std::move(row));
  }
}

void StatsGrid::setRows(std::vector<StatsRowCells>&& rows) {
  rows_.clear();
  rows_.reserve(rows.size());
  for (auto& cells : rows) {
    StatsGridRow& row = rows_.emplace_back();
    row.cells = std::move(cells);
    for (size_t column = 0; column < kStatsColumnCount; ++column)
      row.styles[column] = standardStyle(column);
  }
  // The moved-from elements are still in the caller's vector, so it is emptied rather than left
  // with rows of unspecified content.
  rows.clear();
}

std::vector<StatsRowCells> StatsGrid::cellTexts() const {
  std::vector<StatsRowCells> texts;
  texts.reserve(rows_.size());
  for (const auto& row : rows_) texts.push_back(row.cells);
  return texts;
}

}  // namespace tolvane
