#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grid/stats_grid.h"

namespace tolvane {

// Columns of the plan table; a data row holds one issue of a plan.
enum PlanColumn : size_t {
  kPlanDate = 0,        // 年-月-日
  kPlanIssue,           // 期号
  kPlanMultiple,        // 倍数
  kPlanBets,            // 本期注数
  kPlanCost,            // 本期投资
  kPlanPrize,           // 本期奖金
  kPlanCumulativeCost,  // 累计投资
  kPlanNetProfit,       // 截止当期纯利
  kPlanReturnRate,      // 投资回报率
};
inline constexpr size_t kPlanColumnCount = 9;

using PlanRowCells = std::array<std::string, kPlanColumnCount>;

inline constexpr Rgb kPastRowBackground = 0xC0C0C0;

struct PlanTableRow {
  PlanRowCells cells;
  std::array<CellStyle, kPlanColumnCount> styles;
};

// The working state behind the plan table: its data rows (index 0 is the
// table's data row 1) with texts and colours. The window displays it.
class PlanTable {
 public:
  static const PlanRowCells& header();

  // What the table shows after a slip has been clicked: one empty data row.
  static PlanTable withOneEmptyRow();

  static PlanTable fromCells(const std::vector<PlanRowCells>& rows);
  static PlanTable fromCells(std::vector<PlanRowCells>&& rows);

  size_t rowCount() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const PlanTableRow& row(size_t index) const { return rows_.at(index); }
  PlanTableRow& row(size_t index) { return rows_.at(index); }
  const std::vector<PlanTableRow>& rows() const { return rows_; }
  std::vector<PlanTableRow>& rows() { return rows_; }

  // A plan is in the table when the first data row has a date.
  bool holdsPlan() const;

  std::vector<PlanRowCells> cellTexts() const;

  // One data row a line, its nine cells joined by "|".
  std::string text() const;

 private:
  std::vector<PlanTableRow> rows_;
};

// The data row of the coming issue: the first whose date cell is not
// coloured as past. Nothing when every row is past.
std::optional<size_t> comingIssueRow(const PlanTable& table);

// One row of the numbers grid: a number of the plan and the multiple chosen
// for it, as text.
struct PlanNumberRow {
  std::string number;
  std::string multiple;

  friend bool operator==(const PlanNumberRow&, const PlanNumberRow&) = default;
};

// The numbers grid: a plan's numbers (three characters each) with their
// multiples. A slip may hold millions of numbers, so the texts are kept
// end to end and each multiple as an index into the few different multiple
// texts there are, rather than two strings a row; while every number has the
// same length and every row the same multiple (a grid just made from a slip),
// nothing is kept per row at all. Rows are read as values; a multiple is
// changed through setMultiple, never through a row.
class PlanNumbersGrid {
 public:
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = PlanNumberRow;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = PlanNumberRow;

    const_iterator() = default;
    const_iterator(const PlanNumbersGrid* grid, size_t row) : grid_(grid), row_(row) {}
    PlanNumberRow operator*() const { return (*grid_)[row_]; }
    const_iterator& operator++() {
      ++row_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++row_;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.row_ == b.row_;
    }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.row_) - static_cast<difference_type>(b.row_);
    }

   private:
    const PlanNumbersGrid* grid_ = nullptr;
    size_t row_ = 0;
  };
  using iterator = const_iterator;
  using value_type = PlanNumberRow;

  PlanNumbersGrid() = default;
  PlanNumbersGrid(std::initializer_list<PlanNumberRow> rows);

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  void reserveText(size_t bytes) { texts_.reserve(bytes); }

  // Appends a row, or the same row a number of times.
  void add(std::string_view number, std::string_view multiple, size_t times = 1);

  std::string_view number(size_t row) const;
  const std::string& multiple(size_t row) const {
    return multiples_[multipleOf_.empty() ? 0 : multipleOf_[row]];
  }
  PlanNumberRow operator[](size_t row) const { return {std::string(number(row)), multiple(row)}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // A row past the end changes nothing (callers check the row first, see
  // setNumberMultiple).
  void setMultiple(size_t row, std::string_view multiple);
  void setAllMultiples(std::string_view multiple);

  // The grid with its rows in the given order (a permutation of the rows).
  PlanNumbersGrid reordered(const std::vector<size_t>& order) const;

  friend bool operator==(const PlanNumbersGrid& a, const PlanNumbersGrid& b);

 private:
  uint32_t multipleIndex(std::string_view multiple);

  size_t count_ = 0;
  std::string texts_;                   // every number's text, end to end
  size_t width_ = 0;                    // every number's length while ends_ is empty
  std::vector<size_t> ends_;            // else the end of each number in texts_
  std::vector<std::string> multiples_;  // the different multiple texts
  std::vector<uint32_t> multipleOf_;    // each row's index into multiples_; empty: all 0
};

// A numbers grid of the given numbers, each at multiple "1".
PlanNumbersGrid numbersGridOf(const std::vector<std::string>& numbers);

// Number rows are red on pale pink in "黑体" 12 bold.
CellStyle planNumberRowStyle();
inline constexpr std::string_view kPlanNumbersHeader[2] = {"号 码", "倍数"};

}  // namespace tolvane
