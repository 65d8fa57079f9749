#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

class QListView;
class QTimer;
class QWidget;

namespace tolvane {

class FloatingPanel;

// The controls the keyboard paths go through, in Tab order, and the panels
// Esc closes (children of the client area, which stands them in order).
struct KeyboardPathControls {
  QWidget* history = nullptr;  // CPhistory
  QListView* items = nullptr;  // Listxm
  QWidget* stats = nullptr;    // CPtjsj
  QWidget* slips = nullptr;    // Listtzd
  QWidget* slipViewer = nullptr;
  QWidget* clientArea = nullptr;
  FloatingPanel* chartPanel = nullptr;  // frameZST
  FloatingPanel* chartArea = nullptr;   // Frame4, which closes frameZST
  FloatingPanel* ballPanel = nullptr;   // Frame3
};

// The window's keyboard paths that are not a single control's: Enter in the
// item list shows the item, and so does a selection the arrow keys moved
// once they rest for a moment; Esc closes the uppermost floating panel
// wherever the focus is; End and Home in the history grid go to the newest
// and the oldest draw; Tab goes from the history grid through the item list,
// the statistics grid and the slip list to the slip viewer. The mouse works
// as before.
class KeyboardPaths : public QObject {
  Q_OBJECT

 public:
  // showSelectedItem builds the view of the item list's selected entry; Esc
  // is watched on the window.
  KeyboardPaths(QWidget& window, const KeyboardPathControls& controls,
                std::function<void()> showSelectedItem);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool closeUppermostPanel();
  void moveHistoryToEnd(bool newest);

  QWidget& window_;
  KeyboardPathControls controls_;
  std::function<void()> showSelectedItem_;
  QTimer* itemPause_ = nullptr;
  QPointer<QWidget> lastFocus_;
};

// The text of "关于软件" → "快捷键".
std::string keyboardHelpText();

}  // namespace tolvane
