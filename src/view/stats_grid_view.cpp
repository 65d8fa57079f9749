#include "view/stats_grid_view.h"

#include <algorithm>

#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace tolvane {

namespace {

constexpr int kOneNotch = 120;

// Turns single wheel notches into pages of the grid.
class WheelPager : public QObject {
 public:
  WheelPager(QTableView* grid) : QObject(grid), grid_(grid) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // A turn with a key or a button held pages nothing (the scroll bar would
    // otherwise page on Ctrl or Shift by itself).
    if (wheel->modifiers() != Qt::NoModifier || wheel->buttons() != Qt::NoButton) return true;
    const int delta = wheel->angleDelta().y();
    if (delta != kOneNotch && delta != -kOneNotch) return QObject::eventFilter(watched, event);
    // One screen, as Page Down / Page Up on the grid's scroll bar; the usual
    // three-line scroll would come on top of it, so the turn ends here.
    grid_->verticalScrollBar()->triggerAction(delta < 0 ? QAbstractSlider::SliderPageStepAdd
                                                        : QAbstractSlider::SliderPageStepSub);
    return true;
  }

 private:
  QTableView* grid_;
};

}  // namespace

namespace {
constexpr int kFrozenColumns = 2;  // "选" and "组合形态"
}  // namespace

StatsGridView::StatsGridView(QWidget* parent) : FrozenColumnTableView(kFrozenColumns, parent) {}

StatsGridView::~StatsGridView() { removePager(); }

void StatsGridView::focusInEvent(QFocusEvent* event) {
  if (pager_ == nullptr) {
    pager_ = new WheelPager(this);
    viewport()->installEventFilter(pager_);
  }
  // A new run or item view resets the model and with it the current cell;
  // the view only picks one the first time it gets the focus. Coming in by
  // the keyboard, the user must see where the arrows and Space start.
  if (event->reason() != Qt::MouseFocusReason && !currentIndex().isValid() && model() != nullptr &&
      model()->rowCount() > 0) {
    const int top = std::max(rowAt(0), 0);
    selectionModel()->setCurrentIndex(model()->index(top, 1), QItemSelectionModel::NoUpdate);
  }
  FrozenColumnTableView::focusInEvent(event);
}

void StatsGridView::focusOutEvent(QFocusEvent* event) {
  removePager();
  FrozenColumnTableView::focusOutEvent(event);
}

void StatsGridView::removePager() {
  if (pager_ == nullptr) return;
  viewport()->removeEventFilter(pager_);
  delete pager_;
  pager_ = nullptr;
}

void StatsGridView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  FrozenColumnTableView::mousePressEvent(event);
  if (index.isValid()) emit rowPressed(index.row(), event->modifiers());
}

void StatsGridView::mouseReleaseEvent(QMouseEvent* event) {
  FrozenColumnTableView::mouseReleaseEvent(event);
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  if (event->button() == Qt::RightButton) {
    emit rightReleasedOnRow(event->globalPosition().toPoint());
  } else {
    emit cellReleased(index.row(), index.column(), event->button());
  }
}

}  // namespace tolvane
