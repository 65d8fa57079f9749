#pragma once

class QListView;
class QTextEdit;

namespace tolvane {

class MainWindow;
class SlipListModel;

// The slip list Listtzd over its model and the slip viewer tzh below it, in
// the window's client area at their designed places. A right click on
// either goes to the window (its event filter), which opens its own menu.
QListView* createSlipList(MainWindow& window, SlipListModel* model);
QTextEdit* createSlipViewer(MainWindow& window);

}  // namespace tolvane
