#include "view/slip_list_model.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace tolvane {

SlipListModel::SlipListModel(SlipList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {}

void SlipListModel::attach(QAbstractItemView* view) {
  view_ = view;
  connect(
      view->selectionModel(), &QItemSelectionModel::currentChanged, this,
      [this](const QModelIndex& current) {
        if (following_) return;
        list_.setCurrent(current.isValid() ? std::optional<size_t>(current.row()) : std::nullopt);
      });
  showCoreCurrent();
}

void SlipListModel::refresh() {
  // A reset forgets the view's current index; the core keeps its own.
  const std::optional<size_t> current = list_.current();
  beginResetModel();
  endResetModel();
  list_.setCurrent(current);
  showCoreCurrent();
}

void SlipListModel::showCoreCurrent() {
  if (view_ == nullptr) return;
  following_ = true;
  const std::optional<size_t> current = list_.current();
  if (current) {
    const QModelIndex index = this->index(static_cast<int>(*current));
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
  } else {
    view_->selectionModel()->clear();
  }
  following_ = false;
}

int SlipListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

QVariant SlipListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<size_t>(index.row()) >= list_.size()) return {};
  const SlipEntry& entry = list_.entry(static_cast<size_t>(index.row()));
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

bool SlipListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() ||
      static_cast<size_t>(index.row()) >= list_.size()) {
    return false;
  }
  const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
  list_.setChecked(static_cast<size_t>(index.row()), checked);
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags SlipListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
         Qt::ItemNeverHasChildren;
}

}  // namespace tolvane
