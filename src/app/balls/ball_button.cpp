#include "app/balls/ball_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "view/fonts.h"

namespace tolvane {

namespace {
constexpr QRgb kBallColour = 0xFF8000;
constexpr double kBallPoints = 15;
constexpr double kDigitPoints = 9;
}  // namespace

BallButton::BallButton(const QRect& ballRect, const QRect& digitRect, QWidget* parent)
    : QAbstractButton(parent), ballRect_(ballRect), digitRect_(digitRect) {
  setCheckable(true);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_NoSystemBackground);
}

void BallButton::showBall(bool lit, QChar digit, const QColor& digitColour,
                          const QString& accessibleName) {
  setChecked(lit);
  digit_ = digit;
  digitColour_ = digitColour;
  setText(QString(digit));
  setAccessibleName(accessibleName);
  update();
}

void BallButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  if (isChecked()) {
    painter.setFont(boldChineseFont(kBallPoints));
    painter.setPen(QColor::fromRgb(kBallColour));
    painter.drawText(ballRect_, Qt::AlignCenter | Qt::TextDontClip, QStringLiteral("●"));
  }
  painter.setFont(boldChineseFont(kDigitPoints));
  painter.setPen(digitColour_);
  painter.drawText(digitRect_, Qt::AlignCenter | Qt::TextDontClip, QString(digit_));
}

bool BallButton::hitButton(const QPoint& pos) const { return digitRect_.contains(pos); }

void BallButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint())) {
    QAbstractButton::mousePressEvent(event);
  }
  event->accept();
}

void BallButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) QAbstractButton::mouseReleaseEvent(event);
  event->accept();
}

}  // namespace tolvane
