#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "slips/stats_grid.h"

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
using PlanNumbersGrid = std::vector<PlanNumberRow>;

// Number rows are red on pale pink in "黑体" 12 bold.
CellStyle planNumberRowStyle();
inline constexpr std::string_view kPlanNumbersHeader[2] = {"号 码", "倍数"};

// A numbers grid of the given numbers, each at multiple "1".
PlanNumbersGrid numbersGridOf(const std::vector<std::string>& numbers);

}  // namespace tolvane
