/*
 * Turns mouse, key and resize events into dragging, closing and keeping the close button in its
 * corner. A press decides through isOwnBackground whether the panel is grabbed, and later moves
 * rely on that result and on the grab point. Right button, Esc and the close button all end in
 * closeByUser, which hides the target and then emits closedByMouse. Dragging and hiding act on the
 * widget in moved_ when one is set, otherwise on the panel itself.
 */
#include "app/floating_panel.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>

#include "app/feature_services.h"

namespace tolvane {

FloatingPanel::FloatingPanel(QWidget* parent, CloseOn closeOn) : QFrame(parent), closeOn_(closeOn) {
  // A click on the background takes the focus, so that Esc reaches the panel.
  setFocusPolicy(Qt::ClickFocus);
}

// May be called again: the button and its connection are made once, and later calls only update
// its texts, size and place. Set the panel's object name first, as the button's name is derived
// from it at creation.
QToolButton* FloatingPanel::addCloseButton(const QString& panelName, int side, int inset,
                                           std::optional<QPoint> topLeft) {
  if (closeButton_ == nullptr) {
    closeButton_ = new QToolButton(this);
    closeButton_->setObjectName(objectName() + QStringLiteral("Close"));
    closeButton_->setText(QStringLiteral("×"));
    closeButton_->setStyleSheet(QStringLiteral(
        "QToolButton { background-color: #F0F0F0; color: black; border: 1px solid #404040;"
        " font-weight: bold; padding: 0px; }"
        "QToolButton:hover { background-color: #FF6060; color: white; }"));
    connect(closeButton_, &QToolButton::clicked, this, &FloatingPanel::closeByUser);
  }
  closeButton_->setAccessibleName(QStringLiteral("关闭") + panelName);
  closeButton_->setToolTip(QStringLiteral("关闭%1（Esc）").arg(panelName));
  closeButton_->setFixedSize(side, side);
  closeInset_ = inset;
  closeTopLeft_ = topLeft;
  // Comes after setFixedSize because the corner is worked out from the button's width.
  placeCloseButton();
  closeButton_->raise();
  return closeButton_;
}

void FloatingPanel::moveCloseButton(const QPoint& topLeft) {
  // Kept for later resizes too: from here on the button no longer follows the right edge.
  closeTopLeft_ = topLeft;
  placeCloseButton();
}

void FloatingPanel::placeCloseButton() {
  if (closeButton_ == nullptr) return;
  // With a width of 400, an inset of 4 and a side of 20, the default corner is (376, 4).
  closeButton_->move(
      closeTopLeft_.value_or(QPoint(width() - closeInset_ - closeButton_->width(), closeInset_)));
}

void FloatingPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  placeCloseButton();
}

void FloatingPanel::childEvent(QChildEvent* event) {
  QFrame::childEvent(event);
  // Controls added after the button would cover it (the chart's canvas
  // spans the whole panel); it stays on top of them.
  if (closeButton_ != nullptr && event->added() && event->child() != closeButton_ &&
      event->child()->isWidgetType()) {
    closeButton_->raise();
  }
}

void FloatingPanel::keyPressEvent(QKeyEvent* event) {
  // Esc with a modifier, like other keys, goes on to QFrame.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    closeByUser();
    return;
  }
  QFrame::keyPressEvent(event);
}

bool FloatingPanel::isOwnBackground(const QPoint& point) const {
  // A child that ignored the press passes it on to the panel; it is still
  // the child's press. Children that let the mouse through count as background.
  if (childAt(point) != nullptr) return false;
  return !paintedControls_ || !paintedControls_(point);
}

void FloatingPanel::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // Judged afresh on each press, whichever button it is, so a press on a control also cancels an
  // earlier grab.
  grabbed_ = isOwnBackground(event->position().toPoint());
  if (!grabbed_) return;
  grab_ = event->position().toPoint();
  if (event->button() == Qt::RightButton && closeOn_ == CloseOn::RightPress) closeByUser();
}

void FloatingPanel::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!grabbed_ || event->buttons() != Qt::LeftButton) return;
  QWidget* target = moved_ != nullptr ? moved_ : this;
  // grab_ needs no update, since the panel travels with the pointer. Grabbed at (10, 10) with the
  // pointer now at (15, 12), the target moves by (5, 2) and the pointer is at (10, 10) of the
  // panel again. This requires a widget in moved_ to carry this panel along.
  const QPoint offset = event->position().toPoint() - grab_;
  target->move(target->pos() + offset);
}

void FloatingPanel::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // Tests the point of release, so a right button let go over a control closes nothing.
  if (event->button() == Qt::RightButton && closeOn_ == CloseOn::RightRelease &&
      isOwnBackground(event->position().toPoint())) {
    closeByUser();
  }
}

void FloatingPanel::closeByUser() {
  QWidget* target = moved_ != nullptr ? moved_ : this;
  // Hidden before the signal, so receivers find it already gone. A plain hide() from other code
  // emits nothing.
  target->hide();
  emit closedByMouse();
}

FloatingPanel* createColouredPanel(ControlLayout& layout, const QString& objectName,
                                   const QString& background, int left, int top, int width,
                                   int height) {
  auto* panel = new FloatingPanel(layout.clientArea());
  panel->setObjectName(objectName);
  // The name becomes part of the selector, so it must be valid as a style sheet identifier.
  panel->setStyleSheet(
      QStringLiteral("QFrame#%1 { background-color: %2; }").arg(objectName, background));
  panel->setFrameShape(QFrame::NoFrame);
  layout.placeTwips(panel, left, top, width, height);
  // An explicit hide keeps the panel from appearing together with its parent.
  panel->hide();
  return panel;
}

}  // namespace tolvane
