/*
 * Paints one ball with its digit and decides which keys and presses toggle it. showBall stores
 * what to show and paintEvent draws from that. The mouse handlers pass only left-button events on
 * to QAbstractButton, which then emits clicked.
 */
#include "app/balls/ball_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "view/fonts.h"

namespace tolvane {

namespace {
constexpr QRgb kBallColour = 0xFF8000;
constexpr double kDigitPoints = 10;
}  // namespace

BallButton::BallButton(const QRect& ballRect, const QRect& digitRect, QWidget* parent)
    : QAbstractButton(parent), ballRect_(ballRect), digitRect_(digitRect) {
  setCheckable(true);
  // Reached by Tab and lit or put out by Space or Enter; a click leaves the
  // focus where it was.
  setFocusPolicy(Qt::TabFocus);
  // Qt fills no background, so around the digit of an unlit ball the panel shows through.
  setAttribute(Qt::WA_NoSystemBackground);
}

void BallButton::showBall(bool lit, QChar digit, const QColor& digitColour,
                          const QString& accessibleName) {
  setChecked(lit);
  digit_ = digit;
  digitColour_ = digitColour;
  setText(QString(digit));
  setAccessibleName(accessibleName);
  // setChecked repaints only when the state flips; a new digit or colour alone needs this call.
  update();
}

void BallButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QRect ball = ballRect_.adjusted(1, 1, -1, -1);
  if (isChecked()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(kBallColour));
    painter.drawEllipse(ball);
  }
  painter.setFont(boldChineseFont(kDigitPoints));
  // A light digit on the orange ball gets a dark edge to stand out from it.
  if (isChecked() && digitColour_.lightness() > 160) {
    // lightness() runs from 0 to 255 on the HSL scale: white gives 255 and gets the edge, pure
    // yellow about 127 and does not.
    painter.setPen(QColor(0x40, 0x20, 0x00));
    painter.drawText(digitRect_.translated(1, 1), Qt::AlignCenter, QString(digit_));
  }
  painter.setPen(digitColour_);
  painter.drawText(digitRect_, Qt::AlignCenter, QString(digit_));
  if (hasFocus()) {
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0x00), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void BallButton::keyPressEvent(QKeyEvent* event) {
  // The base class handles Space by itself; plain Enter is turned into a click here.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier) {
    click();
    event->accept();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

bool BallButton::hitButton(const QPoint& pos) const {
  return ballRect_.united(digitRect_).contains(pos);
}

void BallButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint())) {
    QAbstractButton::mousePressEvent(event);
  }
  // Accepted last, because the base class may ignore the event and an ignored press would travel
  // on to the parent.
  event->accept();
}

void BallButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) QAbstractButton::mouseReleaseEvent(event);
  event->accept();
}

}  // namespace tolvane
