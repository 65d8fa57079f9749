#pragma once

namespace tolvane {

class FrozenColumnTableView;
class HistoryTableModel;
class ControlLayout;

// The history grid CPhistory over its model, in the window's client area at
// its designed place: fixed rows and columns, the issue column frozen.
FrozenColumnTableView* createHistoryGrid(ControlLayout& layout, HistoryTableModel* model);

}  // namespace tolvane
