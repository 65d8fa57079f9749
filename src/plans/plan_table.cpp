/*
 * Holds the rows behind the plan table and the compact store behind the numbers grid. The grid
 * begins in a form without any per-row data and changes form when a row needs it: ends_ is filled
 * at the first number of another length, multipleOf_ at the first differing multiple. An empty
 * vector therefore means "the same for every row", and each method that reads or changes the grid
 * has to handle both forms.
 */
#include "plans/plan_table.h"

#include <algorithm>

namespace tolvane {

// Kept for the whole run, so a reference to it stays valid; recolouring uses it as the row above
// the first.
const PlanRowCells& PlanTable::header() {
  static const PlanRowCells kHeader = {"年-月-日", "期号",         "倍数",
                                       "本期注数", "本期投资",     "本期奖金",
                                       "累计投资", "截止当期纯利", "投资回报率"};
  return kHeader;
}

PlanTable PlanTable::withOneEmptyRow() {
  PlanTable table;
  table.rows_.push_back({});
  return table;
}

PlanTable PlanTable::fromCells(const std::vector<PlanRowCells>& rows) {
  PlanTable table;
  table.rows_.reserve(rows.size());
  for (const auto& cells : rows) table.rows_.push_back({cells, {}});
  return table;
}

PlanTable PlanTable::fromCells(std::vector<PlanRowCells>&& rows) {
  PlanTable table;
  table.rows_.reserve(rows.size());
  for (auto& cells : rows) table.rows_.push_back({std::move(cells), {}});
  return table;
}

bool PlanTable::holdsPlan() const {
  return !rows_.empty() && !rows_.front().cells[kPlanDate].empty();
}

std::vector<PlanRowCells> PlanTable::cellTexts() const {
  std::vector<PlanRowCells> texts;
  texts.reserve(rows_.size());
  for (const auto& row : rows_) texts.push_back(row.cells);
  return texts;
}

std::string PlanTable::text() const {
  std::string out;
  for (const auto& row : rows_) {
    for (size_t column = 0; column < kPlanColumnCount; ++column) {
      if (column > 0) out += "|";
      out += row.cells[column];
    }
    out += "\n";
  }
  return out;
}

std::optional<size_t> comingIssueRow(const PlanTable& table) {
  // Goes by colour and not by date, so the table must have been recoloured first.
  for (size_t i = 0; i < table.rowCount(); ++i) {
    if (table.row(i).styles[kPlanDate].background != kPastRowBackground) return i;
  }
  return std::nullopt;
}

CellStyle planNumberRowStyle() { return CellStyle{0xFEEFFE, 0xFF0000, true}; }

PlanNumbersGrid::PlanNumbersGrid(std::initializer_list<PlanNumberRow> rows) {
  for (const auto& row : rows) add(row.number, row.multiple);
}

void PlanNumbersGrid::add(std::string_view number, std::string_view multiple, size_t times) {
  if (times == 0) return;
  // The first row sets the common length and the common multiple, replacing whatever an empty grid
  // held.
  if (count_ == 0) {
    width_ = number.size();
    multiples_.assign(1, std::string(multiple));
    multipleOf_.clear();
  }
  // The earlier rows get their ends first: after "012" and "345", adding "67" makes ends_ 3, 6 and
  // then 8.
  if (ends_.empty() && number.size() != width_) {
    ends_.reserve(count_ + times);
    for (size_t row = 1; row <= count_; ++row) ends_.push_back(row * width_);
  }
  // Earlier rows all used text 0 and must be given that index before the new ones follow: three
  // rows at "1" and one at "2" become 0, 0, 0, 1.
  if (multipleOf_.empty() && multiples_.front() != multiple) multipleOf_.assign(count_, 0);
  if (!multipleOf_.empty()) multipleOf_.insert(multipleOf_.end(), times, multipleIndex(multiple));

  const size_t start = texts_.size();
  texts_.resize(start + times * number.size());
  for (size_t i = 0; i < times; ++i) {
    number.copy(texts_.data() + start + i * number.size(), number.size());
    if (!ends_.empty()) ends_.push_back(start + (i + 1) * number.size());
  }
  count_ += times;
}

std::string_view PlanNumbersGrid::number(size_t row) const {
  if (ends_.empty()) return std::string_view(texts_).substr(row * width_, width_);
  const size_t start = row == 0 ? 0 : ends_[row - 1];
  return std::string_view(texts_).substr(start, ends_[row] - start);
}

// Finds the text or appends it. Texts no longer used stay in place, so indexes already handed out
// remain right. The search is linear, which suits a few different texts.
uint32_t PlanNumbersGrid::multipleIndex(std::string_view multiple) {
  for (size_t i = 0; i < multiples_.size(); ++i) {
    if (multiples_[i] == multiple) return static_cast<uint32_t>(i);
  }
  multiples_.emplace_back(multiple);
  return static_cast<uint32_t>(multiples_.size() - 1);
}

void PlanNumbersGrid::setMultiple(size_t row, std::string_view multiple) {
  if (row >= count_) return;  // no such row: nothing to change
  if (multipleOf_.empty()) {
    // The row check above ensures that there is a first text. Setting the multiple all rows
    // already share keeps the compact form.
    if (multiples_.front() == multiple) return;
    multipleOf_.assign(count_, 0);
  }
  multipleOf_[row] = multipleIndex(multiple);
}

void PlanNumbersGrid::setAllMultiples(std::string_view multiple) {
  // Returns to the compact form, whatever rows were set singly before.
  multiples_.assign(1, std::string(multiple));
  multipleOf_.clear();
}

PlanNumbersGrid PlanNumbersGrid::reordered(const std::vector<size_t>& order) const {
  PlanNumbersGrid grid;
  grid.count_ = order.size();
  grid.width_ = width_;
  // The texts are copied in their old order, so each row's index can be taken over unchanged.
  grid.multiples_ = multiples_;
  grid.texts_.reserve(texts_.size());
  if (!ends_.empty()) grid.ends_.reserve(order.size());
  if (!multipleOf_.empty()) grid.multipleOf_.reserve(order.size());
  // Each entry names an old row: order 2, 0, 1 turns A, B, C into C, A, B.
  for (const size_t row : order) {
    grid.texts_ += number(row);
    if (!ends_.empty()) grid.ends_.push_back(grid.texts_.size());
    if (!multipleOf_.empty()) grid.multipleOf_.push_back(multipleOf_[row]);
  }
  return grid;
}

bool operator==(const PlanNumbersGrid& a, const PlanNumbersGrid& b) {
  if (a.size() != b.size() || a.texts_ != b.texts_) return false;
  // Equal joined texts are not enough, as "01", "234" and "012", "34" join alike. Multiples are
  // compared as texts because equal grids may index them differently.
  for (size_t row = 0; row < a.size(); ++row) {
    if (a.number(row) != b.number(row) || a.multiple(row) != b.multiple(row)) return false;
  }
  return true;
}

PlanNumbersGrid numbersGridOf(const std::vector<std::string>& numbers) {
  PlanNumbersGrid grid;
  grid.reserveText(3 * numbers.size());
  for (const auto& number : numbers) grid.add(number, "1");
  return grid;
}

}  // namespace tolvane
