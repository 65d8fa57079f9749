#pragma once

#include <QAbstractTableModel>

#include "plans/plan_table.h"

namespace tolvane {

// The numbers grid tzhm over the core numbers: a number and its multiple a
// row, red on pale pink in bold "黑体" 12, everything centred.
class PlanNumbersModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit PlanNumbersModel(const PlanNumbersGrid& numbers, QObject* parent = nullptr);

  void refresh();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  static int columnWidthTwips(int column);

 private:
  const PlanNumbersGrid& numbers_;
};

}  // namespace tolvane
