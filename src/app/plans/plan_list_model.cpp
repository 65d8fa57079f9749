#include "app/plans/plan_list_model.h"

namespace tolvane {

PlanListModel::PlanListModel(std::vector<PlanListEntry>& entries, QObject* parent)
    : QAbstractListModel(parent), entries_(entries) {}

void PlanListModel::refresh() {
  beginResetModel();
  endResetModel();
}

int PlanListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant PlanListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<size_t>(index.row()) >= entries_.size()) return {};
  const PlanListEntry& entry = entries_[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QString::fromStdString(entry.name);
    case Qt::CheckStateRole:
      return entry.checked ? Qt::Checked : Qt::Unchecked;
    default:
      return {};
  }
}

bool PlanListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() ||
      static_cast<size_t>(index.row()) >= entries_.size()) {
    return false;
  }
  entries_[static_cast<size_t>(index.row())].checked =
      static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags PlanListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

}  // namespace tolvane
