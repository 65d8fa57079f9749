/*
 * Turns clicks and key strokes on the statistics grid into sorting, marks, item selection, ball
 * loading and chart opening. The view's signals and the key presses caught by the event filter end
 * in the same private methods, so a key runs the same code as the mouse. Sort, mark and chart
 * changes go to stats_.interaction first and to stats_.model afterwards, so that the model
 * announces rows that have already changed.
 */
#include "app/grid/stats_grid_feature.h"

#include <QKeyEvent>

#include "app/balls/ball_panel_view.h"
#include "app/chart/trend_chart_panel.h"
#include "app/feature_services.h"
#include "grid/stats_grid.h"
#include "grid/stats_grid_interaction.h"
#include "view/item_list_model.h"
#include "view/stats_grid_view.h"
#include "view/stats_table_model.h"

namespace tolvane {

namespace {
constexpr int kMarkColumn = static_cast<int>(kStatsMarkColumn);
constexpr Qt::KeyboardModifiers kRangeKeys =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
}  // namespace

// The members are references, also those inside the copied StatsGridParts, so the grid, list,
// panels and dialogue passed in must outlive this object.
StatsGridFeature::StatsGridFeature(QObject* parent, const StatsGridParts& stats,
                                   ItemListModel& items, BallPanel& ballPanel, UserDialogue& user,
                                   TrendChartPanel& chart, BallPanelView& balls)
    : QObject(parent),
      stats_(stats),
      items_(items),
      ballPanel_(ballPanel),
      user_(user),
      chart_(chart),
      balls_(balls) {
  StatsGridView* view = &stats.view;
  connect(view, &FrozenColumnTableView::headingReleased, this,
          [this](int column, Qt::MouseButton) { sortByHeading(column); });
  connect(view, &StatsGridView::rowPressed, this, &StatsGridFeature::pressRow);
  connect(view, &StatsGridView::cellReleased, this,
          [this](int row, int column, Qt::MouseButton) { releaseOnCell(row, column); });
  view->installEventFilter(this);
}

bool StatsGridFeature::eventFilter(QObject* watched, QEvent* event) {
  // The type first: the filter also sees the events of the window's own
  // destruction, when the view must not be asked anything.
  if (event->type() == QEvent::KeyPress && watched == &stats_.view) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // A handled key is consumed before the view sees it; other keys go on to the view's own
    // handling, such as moving with the arrows.
    if (pressKey(key->key(), key->modifiers())) return true;
  }
  return QObject::eventFilter(watched, event);
}

bool StatsGridFeature::pressKey(int key, Qt::KeyboardModifiers modifiers) {
  const QModelIndex current = stats_.view.currentIndex();
  if (!current.isValid()) return false;
  const int row = current.row();
  // The keypad's Enter arrives with KeypadModifier set; with that bit dropped it matches
  // NoModifier below, as Return does.
  const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
  if (key == Qt::Key_Space && held == Qt::NoModifier) {
    // As a plain press and release on "选": the anchor, then the toggle.
    pressRow(row, Qt::NoModifier);
    releaseOnCell(row, kMarkColumn);
    return true;
  }
  // No release follows here, so the current row is not toggled after the range is marked.
  if (key == Qt::Key_Space && held == Qt::ShiftModifier) {
    pressRow(row, Qt::ShiftModifier);
    return true;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && held == Qt::NoModifier) {
    releaseOnCell(row, current.column());
    return true;
  }
  return false;
}

void StatsGridFeature::sortByHeading(int column) {
  // Has to come before the cast: -1 as size_t would be a huge column number.
  if (column < 0) return;
  const std::vector<size_t> from = stats_.interaction.sortByHeading(static_cast<size_t>(column));
  stats_.model.rowsReordered(from);
  user_.playCue(SoundCue::Ok);
}

void StatsGridFeature::pressRow(int row, Qt::KeyboardModifiers modifiers) {
  const bool rangeKeyHeld = (modifiers & kRangeKeys) != Qt::NoModifier;
  const auto marked = stats_.interaction.pressRow(static_cast<size_t>(row), rangeKeyHeld);
  // A plain press only informs the interaction, silently; with a range key the cue sounds even
  // when no range came back.
  if (!rangeKeyHeld) return;
  if (marked) {
    stats_.model.cellsChanged(static_cast<int>(marked->first), static_cast<int>(marked->last),
                              kMarkColumn, kMarkColumn);
  }
  user_.playCue(SoundCue::Ok);
}

void StatsGridFeature::releaseOnCell(int row, int column) {
  switch (column) {
    case kStatsMarkColumn:
      stats_.interaction.toggleMark(static_cast<size_t>(row));
      stats_.model.cellsChanged(row, row, kMarkColumn, kMarkColumn);
      break;
    case kStatsItemColumn:
      selectItemOf(row);
      break;
    case kStatsLabelColumn:
      loadBallsFrom(row);
      break;
    case kStatsLegendColumn:
      openChart(row);
      break;
    default:
      break;
  }
}

void StatsGridFeature::selectItemOf(int row) {
  const StatsGrid& grid = stats_.grid;
  // The cast makes one comparison enough: a row of -1 becomes the largest size_t and is turned
  // away too.
  if (static_cast<size_t>(row) >= grid.rowCount()) return;
  // Selecting an entry here builds no view: the view follows clicks on the
  // list itself.
  ItemListModel& items = items_;
  items.list().selectName(grid.row(static_cast<size_t>(row)).cells[kStatsItemColumn]);
  items.showCoreCurrent();
  user_.playCue(SoundCue::Ok);
}

void StatsGridFeature::loadBallsFrom(int row) {
  if (!balls_.shown()) return;
  const StatsGrid& grid = stats_.grid;
  if (static_cast<size_t>(row) >= grid.rowCount()) return;
  const StatsRowCells& cells = grid.row(static_cast<size_t>(row)).cells;
  // A label the panel does not load leaves the balls undrawn and the cue silent.
  if (!ballPanel_.loadPatternLabel(cells[kStatsItemColumn], cells[kStatsLabelColumn])) return;
  balls_.refresh();
  user_.playCue(SoundCue::Ok);
}

void StatsGridFeature::openChart(int row) {
  StatsGridInteraction& interaction = stats_.interaction;
  // Returns the row that lost the chart highlight, if there was one, so both it and the new row
  // are repainted. drawChartRow takes no row, so this call has to precede it.
  if (const auto restored = interaction.openChart(static_cast<size_t>(row))) {
    stats_.model.cellsChanged(static_cast<int>(*restored), static_cast<int>(*restored));
  }
  stats_.model.cellsChanged(row, row);
  chart_.drawChartRow();
}

}  // namespace tolvane
