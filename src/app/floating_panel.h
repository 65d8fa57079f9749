#pragma once

#include <QFrame>
#include <QPoint>
#include <functional>

namespace tolvane {

// A panel that floats over the window: a press on its own background grabs
// it, moving with only the left button held drags it, and a right-button
// press (or release, for panels that close that way) hides it. Presses on the
// controls inside it belong to those controls: they neither drag nor close
// the panel, also when the control itself ignores the press.
class FloatingPanel : public QFrame {
  Q_OBJECT

 public:
  enum class CloseOn { RightPress, RightRelease };

  explicit FloatingPanel(QWidget* parent, CloseOn closeOn = CloseOn::RightPress);

  // A panel that moves another one (the chart frame moves its outer panel).
  void setMovedWidget(QWidget* moved) { moved_ = moved; }

  // Places painted on the panel that count as controls of their own (the
  // chart's value labels): presses there do nothing.
  void setPaintedControls(std::function<bool(const QPoint&)> covers) {
    paintedControls_ = std::move(covers);
  }
  bool isOwnBackground(const QPoint& point) const;

  // Hides the panel as the right button does (Esc comes here too).
  void closeByUser();

 signals:
  // The user closed the panel (right button or Esc).
  void closedByMouse();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  CloseOn closeOn_;
  QWidget* moved_ = nullptr;
  std::function<bool(const QPoint&)> paintedControls_;
  QPoint grab_;
  bool grabbed_ = false;
};

class MainWindow;

// A hidden panel of the window's client area at its designed place (in
// twips), with no frame and its own background in the colour given (by a
// style sheet that names only the panel, so its children keep their look).
FloatingPanel* createColouredPanel(MainWindow& window, const QString& objectName,
                                   const QString& background, int left, int top, int width,
                                   int height);

}  // namespace tolvane
