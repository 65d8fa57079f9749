/*
 * Serves the result of a backtest to a Qt view, one row per issue and one column per heading.
 * setRows points the model at the rows and resets the views; rowCount, columnCount, data and
 * headerData then answer from that pointer on demand. No text is cached, so the rows must stay in
 * place while a view may ask.
 */
#include "app/backtest/backtest_table_model.h"

#include "backtest/backtest_report.h"
#include "files/number_text.h"

namespace tolvane {
namespace {

// In column order: each heading must keep the same index as its case in data(), the last one
// falling to the default branch there.
constexpr const char* kHeadings[] = {"期号", "开奖号码", "注数",       "投入",    "命中",
                                     "奖金", "累计投入", "累计净收益", "所选组合"};
constexpr int kColumns = static_cast<int>(std::size(kHeadings));

// {"12", "34"} gives "12，34"; an empty list gives an empty text.
std::string joinedChoices(const std::vector<std::string>& chosen) {
  std::string text;
  for (size_t i = 0; i < chosen.size(); ++i) {
    if (i > 0) text += "，";
    text += chosen[i];
  }
  return text;
}

}  // namespace

// Keeps the pointer and copies nothing, so a changed vector needs another call. The reset pair
// makes attached views drop their old indexes and read the counts again.
void BacktestTableModel::setRows(const std::vector<BacktestIssueRow>* rows) {
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

// A valid parent means a cell, and cells of a flat table have no children.
int BacktestTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || rows_ == nullptr) return 0;
  return static_cast<int>(rows_->size());
}

int BacktestTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant BacktestTableModel::data(const QModelIndex& index, int role) const {
  if (rows_ == nullptr || !index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::TextAlignmentRole)
    return index.column() == kColumns - 1 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                          : QVariant(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  const BacktestIssueRow& row = (*rows_)[static_cast<size_t>(index.row())];
  std::string text;
  switch (index.column()) {
    case 0:
      text = row.issue;
      break;
    case 1:
      text = row.drawn;
      break;
    case 2:
      text = wholeNumberText(row.bets);
      break;
    case 3:
      text = wholeNumberText(row.cost);
      break;
    case 4:
      text = winsText(row.wins);
      break;
    case 5:
      text = wholeNumberText(row.prize);
      break;
    case 6:
      text = wholeNumberText(row.totalCost);
      break;
    case 7:
      text = wholeNumberText(row.totalNet);
      break;
    default:
      text = joinedChoices(row.chosen);
      break;
  }
  return QString::fromStdString(text);
}

QVariant BacktestTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= kColumns) return {};
  return QString::fromUtf8(kHeadings[section]);
}

}  // namespace tolvane
