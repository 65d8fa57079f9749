#include "app/grid/stats_grid_feature.h"

#include <QKeyEvent>

#include "app/balls/ball_panel_view.h"
#include "app/chart/trend_chart_panel.h"
#include "app/main_window.h"
#include "view/item_list_model.h"
#include "view/stats_grid_view.h"
#include "view/stats_table_model.h"

namespace tolvane {

namespace {
constexpr int kMarkColumn = static_cast<int>(kStatsMarkColumn);
constexpr Qt::KeyboardModifiers kRangeKeys =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
}  // namespace

StatsGridFeature::StatsGridFeature(MainWindow& window, TrendChartPanel& chart, BallPanelView& balls)
    : QObject(&window), window_(window), chart_(chart), balls_(balls) {
  StatsGridView* view = window.statsView();
  connect(view, &FrozenColumnTableView::headingReleased, this,
          [this](int column, Qt::MouseButton) { sortByHeading(column); });
  connect(view, &StatsGridView::rowPressed, this, &StatsGridFeature::pressRow);
  connect(view, &StatsGridView::cellReleased, this,
          [this](int row, int column, Qt::MouseButton) { releaseOnCell(row, column); });
  view->installEventFilter(this);
}

bool StatsGridFeature::eventFilter(QObject* watched, QEvent* event) {
  // The type first: the filter also sees the events of the window's own
  // destruction, when its accessors must not be called.
  if (event->type() == QEvent::KeyPress && watched == window_.statsView()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (pressKey(key->key(), key->modifiers())) return true;
  }
  return QObject::eventFilter(watched, event);
}

bool StatsGridFeature::pressKey(int key, Qt::KeyboardModifiers modifiers) {
  const QModelIndex current = window_.statsView()->currentIndex();
  if (!current.isValid()) return false;
  const int row = current.row();
  const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
  if (key == Qt::Key_Space && held == Qt::NoModifier) {
    // As a plain press and release on "选": the anchor, then the toggle.
    pressRow(row, Qt::NoModifier);
    releaseOnCell(row, kMarkColumn);
    return true;
  }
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
  if (column < 0) return;
  const std::vector<size_t> from =
      window_.gridInteraction().sortByHeading(static_cast<size_t>(column));
  window_.statsModel()->rowsReordered(from);
  window_.playCue(SoundCue::Ok);
}

void StatsGridFeature::pressRow(int row, Qt::KeyboardModifiers modifiers) {
  const bool rangeKeyHeld = (modifiers & kRangeKeys) != Qt::NoModifier;
  const auto marked = window_.gridInteraction().pressRow(static_cast<size_t>(row), rangeKeyHeld);
  if (!rangeKeyHeld) return;
  if (marked) {
    window_.statsModel()->cellsChanged(static_cast<int>(marked->first),
                                       static_cast<int>(marked->last), kMarkColumn, kMarkColumn);
  }
  window_.playCue(SoundCue::Ok);
}

void StatsGridFeature::releaseOnCell(int row, int column) {
  switch (column) {
    case kStatsMarkColumn:
      window_.gridInteraction().toggleMark(static_cast<size_t>(row));
      window_.statsModel()->cellsChanged(row, row, kMarkColumn, kMarkColumn);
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
  const StatsGrid& grid = window_.statsGrid();
  if (static_cast<size_t>(row) >= grid.rowCount()) return;
  // Selecting an entry here builds no view: the view follows clicks on the
  // list itself.
  ItemListModel& items = window_.itemListModel();
  items.list().selectName(grid.row(static_cast<size_t>(row)).cells[kStatsItemColumn]);
  items.showCoreCurrent();
  window_.playCue(SoundCue::Ok);
}

void StatsGridFeature::loadBallsFrom(int row) {
  if (!window_.ballPanelShown()) return;
  const StatsGrid& grid = window_.statsGrid();
  if (static_cast<size_t>(row) >= grid.rowCount()) return;
  const StatsRowCells& cells = grid.row(static_cast<size_t>(row)).cells;
  if (!window_.ballPanel().loadPatternLabel(cells[kStatsItemColumn], cells[kStatsLabelColumn]))
    return;
  balls_.refresh();
  window_.playCue(SoundCue::Ok);
}

void StatsGridFeature::openChart(int row) {
  StatsGridInteraction& interaction = window_.gridInteraction();
  if (const auto restored = interaction.openChart(static_cast<size_t>(row))) {
    window_.statsModel()->cellsChanged(static_cast<int>(*restored), static_cast<int>(*restored));
  }
  window_.statsModel()->cellsChanged(row, row);
  chart_.drawChartRow();
}

}  // namespace tolvane
