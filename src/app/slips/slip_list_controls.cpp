/*
 * Creates the slip list and the slip viewer, and gives the list its keyboard behaviour. Each
 * factory function makes its widget a child of the layout's client area, which therefore owns it,
 * then styles and places it. In the list, the check keys change the model's check state directly,
 * while other keys go to QListView and lead to a signal if the current entry moved.
 */
#include "app/slips/slip_list_controls.h"

#include <QKeyEvent>
#include <QTextEdit>

#include "app/feature_services.h"
#include "view/cell_look.h"
#include "view/qt_text.h"
#include "view/slip_list_model.h"

namespace tolvane {

void SlipListView::keyPressEvent(QKeyEvent* event) {
  const bool checks = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                      event->key() == Qt::Key_Space;
  // With a modifier held, as in Ctrl+Space, the key goes to QListView instead.
  if (checks && event->modifiers() == Qt::NoModifier) {
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
      const bool checked = current.data(Qt::CheckStateRole).toInt() == Qt::Checked;
      model()->setData(current, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    // The key is consumed even when there is no current entry, so it does not travel on to the
    // parent widget.
    event->accept();
    return;
  }
  // A persistent index stays correct if rows shift while the key is handled. Pressing Down on the
  // last entry leaves the index equal, so no signal is sent.
  const QPersistentModelIndex before = currentIndex();
  QListView::keyPressEvent(event);
  if (currentIndex().isValid() && currentIndex() != before) emit currentMovedByKey();
}

SlipListView* createSlipList(ControlLayout& layout, SlipListModel* model) {
  auto* list = new SlipListView(layout.clientArea());
  list->setObjectName(QStringLiteral("Listtzd"));
  list->setAccessibleName(qtText("投注单列表"));
  list->setModel(model);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The view measures one entry and uses that size for the rest, so entries must stay equally
  // high.
  list->setUniformItemSizes(true);
  // On a narrow screen the list is narrower too: a long slip name keeps both
  // ends and shows whole as its tool tip.
  list->setTextElideMode(Qt::ElideMiddle);
  list->setItemDelegate(new CellLookDelegate(list));
  list->setResizeMode(QListView::Adjust);
  model->attach(list);
  // The selector matches the object name set above; changing one without the other loses the
  // colours.
  list->setStyleSheet(
      QStringLiteral("QListView#Listtzd { background-color: #FFFF80; color: #FF0000; }"));
  layout.setDesignedTip(list, qtText("你的投注单，点击查看投单内容"));
  list->setContextMenuPolicy(Qt::NoContextMenu);
  layout.placeTwips(list, 15300, 900, 5220, 5550);
  return list;
}

QTextEdit* createSlipViewer(ControlLayout& layout) {
  auto* viewer = new QTextEdit(layout.clientArea());
  viewer->setObjectName(QStringLiteral("tzh"));
  viewer->setReadOnly(true);
  viewer->setAccessibleName(qtText("投注单内容"));
  viewer->setContextMenuPolicy(Qt::NoContextMenu);
  layout.setDesignedTip(viewer, qtText("点击上面一份投注单，在此查看该投注单中的投注号码"));
  // Shares the list's left edge and width; its top at 6480 lies 30 twips below the list's bottom,
  // 900 + 5550 = 6450.
  layout.placeTwips(viewer, 15300, 6480, 5220, 1740);
  return viewer;
}

}  // namespace tolvane
