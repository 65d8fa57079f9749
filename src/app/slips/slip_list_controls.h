#pragma once

#include <QListView>

class QTextEdit;

namespace tolvane {

// The slip list for the keyboard as for the mouse: an arrow key makes an
// entry current as a press does, and the list tells so, for the entry to be
// shown as a click shows it; Enter and Space check or uncheck the current
// entry as a click on its box does.
class SlipListView : public QListView {
  Q_OBJECT

 public:
  using QListView::QListView;

 signals:
  void currentMovedByKey();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class ControlLayout;
class SlipListModel;

// The slip list Listtzd over its model and the slip viewer tzh below it, in
// the window's client area at their designed places. A right click on
// either goes to the window (the event filter it installs), which opens its own menu.
SlipListView* createSlipList(ControlLayout& layout, SlipListModel* model);
QTextEdit* createSlipViewer(ControlLayout& layout);

}  // namespace tolvane
