/*
 * Passes the current row both ways between a view and the core through the read and write
 * callbacks, with a flag that stops the view's own update from being written back.
 */
#include "view/current_row_link.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace tolvane {

CurrentRowLink::CurrentRowLink(QAbstractItemModel& model, Read read, Write write)
    : model_(model), read_(std::move(read)), write_(std::move(write)) {}

void CurrentRowLink::attach(QAbstractItemView* view) {
  view_ = view;
  // The view needs its model first: setModel() installs a new selection model, which this
  // connection would not follow.
  QObject::connect(
      view->selectionModel(), &QItemSelectionModel::currentChanged, &model_,
      [this](const QModelIndex& current) {
        if (following_) return;
        write_(current.isValid() ? std::optional<size_t>(current.row()) : std::nullopt);
      });
  showCoreCurrent();
}

void CurrentRowLink::showCoreCurrent() {
  if (view_ == nullptr) return;
  following_ = true;
  const std::optional<size_t> current = read_();
  if (current) {
    const QModelIndex index = model_.index(static_cast<int>(*current), 0);
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
  } else {
    view_->selectionModel()->clear();
  }
  following_ = false;
}

}  // namespace tolvane
