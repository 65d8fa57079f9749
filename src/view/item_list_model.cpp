/*
 * Exposes a core ItemList as a flat, selectable Qt list and leaves the current row to a
 * CurrentRowLink, which reaches the core through two callbacks. Views see a cached row count that
 * refresh() renews inside a model reset.
 */
#include "view/item_list_model.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace tolvane {

ItemListModel::ItemListModel(ItemList& list, QObject* parent)
    : QAbstractListModel(parent),
      list_(list),
      link_(
          *this, [this] { return list_.current(); },
          [this](std::optional<size_t> row) { list_.setCurrent(row); }) {}

void ItemListModel::attach(QAbstractItemView* view) { link_.attach(view); }

void ItemListModel::refresh() {
  // A model reset clears a view's current index, hence the wrapper around it.
  link_.keepAcross([this] {
    beginResetModel();
    count_ = list_.size();
    endResetModel();
  });
}

size_t ItemListModel::announcedCount() const {
  if (!count_) count_ = list_.size();
  return *count_;
}

void ItemListModel::showCoreCurrent() { link_.showCoreCurrent(); }

int ItemListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(announcedCount());
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  // The core may have changed since the last refresh: with 5 rows announced and 3 left, row 4
  // yields nothing.
  if (!index.isValid() || static_cast<size_t>(index.row()) >= list_.size() ||
      static_cast<size_t>(index.row()) >= announcedCount()) {
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QString::fromStdString(list_.entry(static_cast<size_t>(index.row())));
    default:
      return {};
  }
}

Qt::ItemFlags ItemListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace tolvane
