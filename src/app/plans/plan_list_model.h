#pragma once

#include <QAbstractListModel>
#include <vector>

#include "plans/plan_file.h"

namespace tolvane {

// The plan list Listjh over the core list: a plan name with a check box a
// row; the check marks live in the core entries.
class PlanListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit PlanListModel(std::vector<PlanListEntry>& entries, QObject* parent = nullptr);

  void refresh();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::vector<PlanListEntry>& entries_;
};

}  // namespace tolvane
