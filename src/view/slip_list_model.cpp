/*
 * Adapts a SlipList to the checkable list base, with a CurrentRowLink passing the current row
 * between view and core.
 */
#include "view/slip_list_model.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace tolvane {

SlipListModel::SlipListModel(SlipList& list, QObject* parent)
    : CheckableListModel(parent),
      list_(list),
      link_(
          *this, [this] { return list_.current(); },
          [this](std::optional<size_t> row) { list_.setCurrent(row); }) {}

void SlipListModel::attach(QAbstractItemView* view) { link_.attach(view); }

void SlipListModel::refresh() {
  // The base class's refresh runs inside the link's wrapper, so both act as one step.
  link_.keepAcross([this] { CheckableListModel::refresh(); });
}

void SlipListModel::showCoreCurrent() { link_.showCoreCurrent(); }

}  // namespace tolvane
