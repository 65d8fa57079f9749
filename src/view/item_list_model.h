#pragma once

#include <QAbstractListModel>
#include <optional>

#include "stats/item_list.h"
#include "view/current_row_link.h"

class QAbstractItemView;

namespace tolvane {

// The combination-item list's model over the core ItemList: one row per
// entry. The current entry lives in the core object; the attached view's
// current index and the core's follow each other.
class ItemListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit ItemListModel(ItemList& list, QObject* parent = nullptr);

  ItemList& list() { return list_; }
  const ItemList& list() const { return list_; }

  // Keeps the view's current index and the core's current entry in step.
  void attach(QAbstractItemView* view);

  // Call after the core's entries were replaced.
  void refresh();
  // Call after the core's current entry was set by an operation: the view
  // selects it and scrolls it into sight, or selects nothing.
  void showCoreCurrent();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  // The number of entries the views were last told (see core_models.h).
  size_t announcedCount() const;

  ItemList& list_;
  mutable std::optional<size_t> count_;
  CurrentRowLink link_;
};

}  // namespace tolvane
