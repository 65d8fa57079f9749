#pragma once

#include <QAbstractTableModel>

#include "plans/plan_table.h"

namespace tolvane {

// The plan table syjh over the core table: texts and colours come from the
// rows (the recolouring sets them); headers, alignment and widths are the
// grid's design.
class PlanTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit PlanTableModel(const PlanTable& table, QObject* parent = nullptr);

  // Call after the core replaced or edited the rows.
  void refresh();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  static int columnWidthTwips(int column);

 private:
  const PlanTable& table_;
};

}  // namespace tolvane
