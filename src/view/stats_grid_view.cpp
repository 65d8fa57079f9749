#include "view/stats_grid_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace tolvane {

namespace {

constexpr int kOneNotch = 120;

// Turns single wheel notches into page keys for the grid.
class WheelPager : public QObject {
 public:
  WheelPager(QTableView* grid) : QObject(grid), grid_(grid) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() != Qt::NoModifier || wheel->buttons() != Qt::NoButton) {
      return QObject::eventFilter(watched, event);
    }
    const int delta = wheel->angleDelta().y();
    if (delta != kOneNotch && delta != -kOneNotch) return QObject::eventFilter(watched, event);
    QKeyEvent key(QEvent::KeyPress, delta < 0 ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(grid_, &key);
    // The page key has done the scrolling; the usual three-line scroll would
    // overshoot it.
    return true;
  }

 private:
  QTableView* grid_;
};

}  // namespace

StatsGridView::StatsGridView(QWidget* parent) : QTableView(parent) {}

StatsGridView::~StatsGridView() { removePager(); }

void StatsGridView::focusInEvent(QFocusEvent* event) {
  if (pager_ == nullptr) {
    pager_ = new WheelPager(this);
    viewport()->installEventFilter(pager_);
  }
  QTableView::focusInEvent(event);
}

void StatsGridView::focusOutEvent(QFocusEvent* event) {
  removePager();
  QTableView::focusOutEvent(event);
}

void StatsGridView::removePager() {
  if (pager_ == nullptr) return;
  viewport()->removeEventFilter(pager_);
  delete pager_;
  pager_ = nullptr;
}

void StatsGridView::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (event->button() == Qt::RightButton && indexAt(event->position().toPoint()).isValid()) {
    emit rightReleasedOnRow(event->globalPosition().toPoint());
  }
}

}  // namespace tolvane
