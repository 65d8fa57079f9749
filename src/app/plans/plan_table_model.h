#pragma once

#include "plans/plan_table.h"
#include "view/core_models.h"

namespace tolvane {

// The plan table syjh over the core table: texts and colours come from the
// rows (the recolouring sets them); headers, alignment and widths are the
// grid's design.
class PlanTableModel : public CoreTableModel {
  Q_OBJECT

 public:
  explicit PlanTableModel(const PlanTable& table, QObject* parent = nullptr);

  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  static int columnWidthTwips(int column);

 protected:
  size_t coreRowCount() const override { return table_.rowCount(); }
  size_t coreColumnCount() const override { return kPlanColumnCount; }

 private:
  const PlanTable& table_;
};

}  // namespace tolvane
