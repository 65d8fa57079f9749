#pragma once

#include <QObject>
#include <string>

class QTimer;

namespace tolvane {

class MainWindow;

// The window's keyboard paths that are not a single control's: Enter in the
// item list shows the item, and so does a selection the arrow keys moved
// once they rest for a moment; Esc closes the uppermost of the trend chart
// and the ball panel; Tab goes from the history grid through the item list,
// the statistics grid and the slip list to the slip viewer. The mouse works
// as before.
class KeyboardPaths : public QObject {
  Q_OBJECT

 public:
  explicit KeyboardPaths(MainWindow& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool closeUppermostPanel();

  MainWindow& window_;
  QTimer* itemPause_ = nullptr;
};

// The text of "关于软件" → "快捷键".
std::string keyboardHelpText();

}  // namespace tolvane
