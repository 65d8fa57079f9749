#pragma once

class QListView;
class QTextEdit;

namespace tolvane {

class ControlLayout;
class SlipListModel;

// The slip list Listtzd over its model and the slip viewer tzh below it, in
// the window's client area at their designed places. A right click on
// either goes to the window (the event filter it installs), which opens its own menu.
QListView* createSlipList(ControlLayout& layout, SlipListModel* model);
QTextEdit* createSlipViewer(ControlLayout& layout);

}  // namespace tolvane
