#pragma once

#include <iterator>

#include "plans/plan_table.h"
#include "view/core_models.h"

namespace tolvane {

// The numbers grid tzhm over the core numbers: a number and its multiple a
// row, red on pale pink in bold "黑体" 12, everything centred.
class PlanNumbersModel : public CoreTableModel {
  Q_OBJECT

 public:
  explicit PlanNumbersModel(const PlanNumbersGrid& numbers, QObject* parent = nullptr);

  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  static int columnWidthTwips(int column);

 protected:
  size_t coreRowCount() const override { return numbers_.size(); }
  size_t coreColumnCount() const override { return std::size(kPlanNumbersHeader); }

 private:
  const PlanNumbersGrid& numbers_;
};

}  // namespace tolvane
