#pragma once

class QListView;

namespace tolvane {

class ControlLayout;
class ItemListModel;

// The combination-item list Listxm over its model, in the window's client
// area at its designed place. A released mouse button over it goes to the
// window (the event filter it installs), which shows the entry then current in the grid.
QListView* createItemList(ControlLayout& layout, ItemListModel* model);

}  // namespace tolvane
