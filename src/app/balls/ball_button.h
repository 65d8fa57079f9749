#pragma once

#include <QAbstractButton>
#include <QColor>

namespace tolvane {

// One ball of the ball panel and its digit label in front of it: the ball
// "●" shows while it is lit; the digit is the click target. Presses anywhere
// on it (any button) stay with it, so they never move or close the panel.
// Checked = lit, so a screen reader can tell the state.
class BallButton : public QAbstractButton {
  Q_OBJECT

 public:
  // `ballRect` and `digitRect` in the widget's own pixels.
  BallButton(const QRect& ballRect, const QRect& digitRect, QWidget* parent);

  void showBall(bool lit, QChar digit, const QColor& digitColour, const QString& accessibleName);
  QChar digit() const { return digit_; }
  QColor digitColour() const { return digitColour_; }
  QRect digitRect() const { return digitRect_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRect ballRect_;
  QRect digitRect_;
  QChar digit_;
  QColor digitColour_;
};

}  // namespace tolvane
