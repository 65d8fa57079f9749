#pragma once

#include <QFrame>
#include <QPoint>

namespace tolvane {

// A panel that floats over the window: a press on its own background grabs
// it, moving with only the left button held drags it, and a right-button
// press (or release, for panels that close that way) hides it. Presses on the
// controls inside it go to those controls.
class FloatingPanel : public QFrame {
  Q_OBJECT

 public:
  enum class CloseOn { RightPress, RightRelease };

  explicit FloatingPanel(QWidget* parent, CloseOn closeOn = CloseOn::RightPress);

  // A panel that moves another one (the chart frame moves its outer panel).
  void setMovedWidget(QWidget* moved) { moved_ = moved; }

 signals:
  void closedByMouse();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void closeByMouse();

  CloseOn closeOn_;
  QWidget* moved_ = nullptr;
  QPoint grab_;
};

}  // namespace tolvane
