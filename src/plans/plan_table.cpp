#include "plans/plan_table.h"

namespace tolvane {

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
  for (size_t i = 0; i < table.rowCount(); ++i) {
    if (table.row(i).styles[kPlanDate].background != kPastRowBackground) return i;
  }
  return std::nullopt;
}

CellStyle planNumberRowStyle() { return CellStyle{0xFEEFFE, 0xFF0000, true}; }

PlanNumbersGrid numbersGridOf(const std::vector<std::string>& numbers) {
  PlanNumbersGrid grid;
  grid.reserve(numbers.size());
  for (const auto& number : numbers) grid.push_back({number, "1"});
  return grid;
}

}  // namespace tolvane
