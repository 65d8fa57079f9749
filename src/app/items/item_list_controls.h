#pragma once

class QListView;

namespace tolvane {

class MainWindow;
class ItemListModel;

// The combination-item list Listxm over its model, in the window's client
// area at its designed place. A released mouse button over it goes to the
// window (its event filter), which shows the entry then current in the grid.
QListView* createItemList(MainWindow& window, ItemListModel* model);

}  // namespace tolvane
