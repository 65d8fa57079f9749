#include "view/slip_list_model.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace tolvane {

SlipListModel::SlipListModel(SlipList& list, QObject* parent)
    : CheckableListModel(parent), list_(list) {}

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
  CheckableListModel::refresh();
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

}  // namespace tolvane
