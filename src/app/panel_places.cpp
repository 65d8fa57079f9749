/*
 * Computes starting places and sizes for floating panels from the client area's landmarks, and
 * applies them when a panel shows. The free functions only calculate; PanelPlacer calls them from
 * its event filter. On a show event it takes fresh landmarks, resizes the panel, moves it if it
 * still stands at its designed place, then pushes it inside the area. When the client area is
 * resized, visible panels are only pushed inside.
 */
#include "app/panel_places.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace tolvane {

namespace {

// Below the grid's headings, at its left or right edge, resting on its bottom
// when the grid is taller than the panel.
int rowsTop(const QSize& panel, const PanelLandmarks& landmarks) {
  const int top = landmarks.statsGrid.top() + landmarks.statsHeadingHeight;
  // QRect::bottom() is the last row inside, hence the + 1. With headings ending at 120 and
  // bottom() at 499, a panel 150 high starts at 350; one 450 high would start at 50 and is held at
  // 120, reaching below the grid.
  return std::max(top, landmarks.statsGrid.bottom() + 1 - panel.height());
}

}  // namespace

QPoint parameterPanelStart(const QSize& panel, const PanelLandmarks& landmarks) {
  return {landmarks.statsGrid.right() + 1 - panel.width(), rowsTop(panel, landmarks)};
}

QPoint ballPanelStart(const QSize& panel, const PanelLandmarks& landmarks) {
  return {landmarks.statsGrid.left(), rowsTop(panel, landmarks)};
}

QPoint chartPanelStart(const QSize& panel, const PanelLandmarks& landmarks) {
  const int left = std::max(0, landmarks.statsGrid.right() + 1 - panel.width());
  const int belowHeadings = landmarks.statsGrid.top() + landmarks.statsHeadingHeight;
  // Above the ball panel when there is room; below the headings otherwise.
  const int aboveBalls = landmarks.ballPanel.top() - panel.height();
  // The smaller value wins: with headings ending at 120 and the ball panel at 350, a chart 300
  // high starts at 50, over the headings.
  return {left, std::max(0, std::min(belowHeadings, aboveBalls))};
}

QPoint planPanelStart(const QSize& panel, const PanelLandmarks& landmarks) {
  const int left = std::max(0, landmarks.slipList.left() - panel.width());
  const int top = landmarks.statsGrid.top() + landmarks.statsHeadingHeight;
  return {left, std::max(0, std::min(top, landmarks.client.height() - panel.height()))};
}

int chartPanelWidth(int designed, const PanelLandmarks& landmarks) {
  const int room = landmarks.statsGrid.width();
  // Designed 800 wide, the chart takes 600 in a grid of 600, but stays 800 in a grid of 900 or of
  // 470, which is below 0.6 of 800.
  if (room >= designed || room < designed * kChartNarrowest) return designed;
  return room;
}

QSize chartPanelSize(const QSize& designed, const PanelLandmarks& landmarks) {
  return {chartPanelWidth(designed.width(), landmarks), designed.height()};
}

QSize planPanelSize(const QSize& designed, const QSize& narrow, const PanelLandmarks& landmarks) {
  const int room = landmarks.statsGrid.width();
  if (room >= designed.width()) return designed;
  return {std::max(room, narrow.width()), narrow.height()};
}

QPoint keptInside(const QRect& panel, const QSize& area) {
  // The outer max comes last, so a panel larger than the area gets 0 and not a negative place.
  const int left = std::max(0, std::min(panel.left(), area.width() - panel.width()));
  const int top = std::max(0, std::min(panel.top(), area.height() - panel.height()));
  return {left, top};
}

PanelPlacer::PanelPlacer(QWidget& clientArea, std::function<PanelLandmarks()> landmarks)
    : QObject(&clientArea), client_(clientArea), landmarks_(std::move(landmarks)) {
  clientArea.installEventFilter(this);
}

void PanelPlacer::add(QWidget* panel, Start start, Size size) {
  // The current position becomes the mark of an unmoved panel. Were a restored place recorded
  // here, the next show would override it.
  panels_[panel] = {panel->pos(), panel->size(), start, std::move(size)};
  panel->installEventFilter(this);
}

PanelLandmarks PanelPlacer::landmarks() const {
  PanelLandmarks landmarks = landmarks_();
  // A ball panel not shown yet counts where it will start.
  for (const auto& [panel, entry] : panels_) {
    // The ball panel is recognised by its start function, so it must be added with exactly this
    // one.
    if (entry.start != &ballPanelStart) continue;
    const QPoint place =
        panel->pos() == entry.designed ? ballPanelStart(panel->size(), landmarks) : panel->pos();
    landmarks.ballPanel = QRect(place, panel->size());
  }
  return landmarks;
}

void PanelPlacer::keepInside(QWidget* panel) {
  const QPoint inside = keptInside(panel->geometry(), client_.size());
  if (inside != panel->pos()) panel->move(inside);
}

bool PanelPlacer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &client_ && event->type() == QEvent::Resize) {
    for (const auto& [panel, entry] : panels_) {
      if (panel->isVisible()) keepInside(panel);
    }
  } else if (event->type() == QEvent::Show) {
    const auto found = panels_.find(static_cast<QWidget*>(watched));
    if (found != panels_.end()) {
      QWidget* panel = found->first;
      const Entry& entry = found->second;
      const PanelLandmarks now = landmarks();
      // Resizing comes first because the starting place depends on the panel's size.
      if (entry.size) panel->resize(entry.size(entry.designedSize, now));
      // A panel never moved from its designed place starts where it covers
      // nothing needed with it; the designed places were made for a wider
      // screen than most players have.
      if (panel->pos() == entry.designed) panel->move(entry.start(panel->size(), now));
      keepInside(panel);
    }
  }
  // The base filter returns false, so the widget still receives the event.
  return QObject::eventFilter(watched, event);
}

}  // namespace tolvane
