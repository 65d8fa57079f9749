#include "app/floating_panel.h"

#include <QMouseEvent>

#include "app/main_window.h"

namespace tolvane {

FloatingPanel::FloatingPanel(QWidget* parent, CloseOn closeOn)
    : QFrame(parent), closeOn_(closeOn) {}

bool FloatingPanel::isOwnBackground(const QPoint& point) const {
  // A child that ignored the press passes it on to the panel; it is still
  // the child's press. Children that let the mouse through count as background.
  if (childAt(point) != nullptr) return false;
  return !paintedControls_ || !paintedControls_(point);
}

void FloatingPanel::mousePressEvent(QMouseEvent* event) {
  event->accept();
  grabbed_ = isOwnBackground(event->position().toPoint());
  if (!grabbed_) return;
  grab_ = event->position().toPoint();
  if (event->button() == Qt::RightButton && closeOn_ == CloseOn::RightPress) closeByUser();
}

void FloatingPanel::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!grabbed_ || event->buttons() != Qt::LeftButton) return;
  QWidget* target = moved_ != nullptr ? moved_ : this;
  const QPoint offset = event->position().toPoint() - grab_;
  target->move(target->pos() + offset);
}

void FloatingPanel::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::RightButton && closeOn_ == CloseOn::RightRelease &&
      isOwnBackground(event->position().toPoint())) {
    closeByUser();
  }
}

void FloatingPanel::closeByUser() {
  QWidget* target = moved_ != nullptr ? moved_ : this;
  target->hide();
  emit closedByMouse();
}

FloatingPanel* createColouredPanel(MainWindow& window, const QString& objectName,
                                   const QString& background, int left, int top, int width,
                                   int height) {
  auto* panel = new FloatingPanel(window.clientArea());
  panel->setObjectName(objectName);
  panel->setStyleSheet(
      QStringLiteral("QFrame#%1 { background-color: %2; }").arg(objectName, background));
  panel->setFrameShape(QFrame::NoFrame);
  window.placeTwips(panel, left, top, width, height);
  panel->hide();
  return panel;
}

}  // namespace tolvane
