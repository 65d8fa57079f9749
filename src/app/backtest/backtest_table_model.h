/*
 * Adapts a vector of issue rows held elsewhere to Qt's read-only table interface: setRows swaps
 * the source and the overrides answer from it.
 */
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "backtest/backtest_run.h"

namespace tolvane {

// The per-issue rows of a finished backtest, one table row each.
class BacktestTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void setRows(const std::vector<BacktestIssueRow>* rows);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  // Not owned; null until setRows is called, which reads as an empty table.
  const std::vector<BacktestIssueRow>* rows_ = nullptr;
};

}  // namespace tolvane
