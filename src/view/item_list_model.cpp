#include "view/item_list_model.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace tolvane {

ItemListModel::ItemListModel(ItemList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {}

void ItemListModel::attach(QAbstractItemView* view) {
  view_ = view;
  connect(
      view->selectionModel(), &QItemSelectionModel::currentChanged, this,
      [this](const QModelIndex& current) {
        if (following_) return;
        list_.setCurrent(current.isValid() ? std::optional<size_t>(current.row()) : std::nullopt);
      });
  showCoreCurrent();
}

void ItemListModel::refresh() {
  // A reset forgets the view's current index; the core keeps its own.
  const std::optional<size_t> current = list_.current();
  beginResetModel();
  endResetModel();
  list_.setCurrent(current);
  showCoreCurrent();
}

void ItemListModel::showCoreCurrent() {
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

int ItemListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<size_t>(index.row()) >= list_.size()) return {};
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
