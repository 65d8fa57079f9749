#pragma once

#include <QAbstractListModel>
#include <QPointer>

#include "slips/slip_list.h"

class QAbstractItemView;

namespace tolvane {

// The slip list's model over the core SlipList: one row per slip name with
// its check box. Checks and the current entry live in the core object; a
// click on a check box writes the core, and the attached view's current
// entry and the core's follow each other.
class SlipListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit SlipListModel(SlipList& list, QObject* parent = nullptr);

  SlipList& list() { return list_; }

  // Keeps the view's current index and the core's current entry in step.
  void attach(QAbstractItemView* view);

  // Call after the core list was changed outside the model (entries added or
  // removed, checks or the current entry set by an operation).
  void refresh();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void showCoreCurrent();

  SlipList& list_;
  QPointer<QAbstractItemView> view_;
  bool following_ = false;  // the view is being set from the core
};

}  // namespace tolvane
