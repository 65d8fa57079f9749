#pragma once

#include <QFrame>
#include <QPoint>
#include <functional>
#include <optional>

class QToolButton;

namespace tolvane {

// A panel that floats over the window: a press on its own background grabs
// it, moving with only the left button held drags it, and a right-button
// press (or release, for panels that close that way) hides it. Presses on the
// controls inside it belong to those controls: they neither drag nor close
// the panel, also when the control itself ignores the press. Its visible
// close button and Esc (pressed on the panel or on a control inside it that
// has no use for the key) close it as the right button does.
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

  // Adds the close button "×" (object name: the panel's + "Close"), a square
  // of the given side in pixels whose top right corner lies `inset` pixels
  // in from the panel's, or at `topLeft` when given.
  QToolButton* addCloseButton(const QString& panelName, int side, int inset,
                              std::optional<QPoint> topLeft = std::nullopt);
  QToolButton* closeButton() const { return closeButton_; }
  // Moves a close button that was given its top left corner.
  void moveCloseButton(const QPoint& topLeft);

  // Hides the panel as the right button does (the close button and Esc come
  // here too).
  void closeByUser();

 signals:
  // Closed by the user: right button, close button or Esc.
  void closedByMouse();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void childEvent(QChildEvent* event) override;

 private:
  void placeCloseButton();

  QToolButton* closeButton_ = nullptr;
  int closeInset_ = 0;
  std::optional<QPoint> closeTopLeft_;

  CloseOn closeOn_;
  QWidget* moved_ = nullptr;
  std::function<bool(const QPoint&)> paintedControls_;
  QPoint grab_;
  bool grabbed_ = false;
};

class ControlLayout;

// A hidden panel of the window's client area at its designed place (in
// twips), with no frame and its own background in the colour given (by a
// style sheet that names only the panel, so its children keep their look).
FloatingPanel* createColouredPanel(ControlLayout& layout, const QString& objectName,
                                   const QString& background, int left, int top, int width,
                                   int height);

}  // namespace tolvane
