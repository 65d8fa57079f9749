#include "app/items/item_list_controls.h"

#include <QListView>

#include "app/feature_services.h"
#include "view/cell_look.h"
#include "view/item_list_model.h"
#include "view/qt_text.h"

namespace tolvane {

QListView* createItemList(ControlLayout& layout, ItemListModel* model) {
  auto* list = new QListView(layout.clientArea());
  list->setObjectName(QStringLiteral("Listxm"));
  list->setAccessibleName(qtText("组合项目列表"));
  list->setModel(model);
  // One line of text an entry: the list lays out 1,800 entries after a run
  // without measuring each.
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A name too long for the narrow list keeps both ends, which tell the
  // many similar names apart, and shows whole as its tool tip.
  list->setTextElideMode(Qt::ElideMiddle);
  list->setItemDelegate(new CellLookDelegate(list));
  list->setResizeMode(QListView::Adjust);
  model->attach(list);
  list->setStyleSheet(
      QStringLiteral("QListView#Listxm { background-color: #FFD2C8; color: black; }"));
  layout.setDesignedTip(list, qtText("组合项目列表，点击查看具体项目情况"));
  layout.placeTwips(list, 2400, 900, 2025, 9060);
  return list;
}

}  // namespace tolvane
