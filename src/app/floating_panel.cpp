#include "app/floating_panel.h"

#include <QMouseEvent>

namespace tolvane {

FloatingPanel::FloatingPanel(QWidget* parent, CloseOn closeOn)
    : QFrame(parent), closeOn_(closeOn) {}

void FloatingPanel::mousePressEvent(QMouseEvent* event) {
  grab_ = event->position().toPoint();
  if (event->button() == Qt::RightButton && closeOn_ == CloseOn::RightPress) closeByMouse();
  event->accept();
}

void FloatingPanel::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() != Qt::LeftButton) return;
  QWidget* target = moved_ != nullptr ? moved_ : this;
  const QPoint offset = event->position().toPoint() - grab_;
  target->move(target->pos() + offset);
  event->accept();
}

void FloatingPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && closeOn_ == CloseOn::RightRelease) closeByMouse();
  event->accept();
}

void FloatingPanel::closeByMouse() {
  QWidget* target = moved_ != nullptr ? moved_ : this;
  target->hide();
  emit closedByMouse();
}

}  // namespace tolvane
