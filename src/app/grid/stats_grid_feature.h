#pragma once

#include <QObject>

#include "app/grid/stats_grid_parts.h"

namespace tolvane {

class BallPanelView;
class BallPanel;
class ItemListModel;
class UserDialogue;
class TrendChartPanel;

// The statistics grid's mouse reactions: a release over a heading sorts the
// rows (any button); a press with Shift, Ctrl or Alt marks a range from the
// mark anchor; the release of any button but the right one acts on the cell
// by column: "选" toggles the mark, the item name selects its entry of the
// item list, the pattern label loads the ball panel while it is shown, the
// legend highlights the row and opens its chart. The frozen columns behave
// like the rest (the grid forwards their events).
// The keys do the same on the current cell: Space toggles the mark of the
// current row and makes it the mark anchor, Shift+Space marks from the
// anchor down to the current row, Enter acts as a click on the current cell
// (on the legend it opens the chart).
class StatsGridFeature : public QObject {
  Q_OBJECT

 public:
  StatsGridFeature(QObject* parent, const StatsGridParts& stats, ItemListModel& items,
                   BallPanel& ballPanel, UserDialogue& user, TrendChartPanel& chart,
                   BallPanelView& balls);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool pressKey(int key, Qt::KeyboardModifiers modifiers);
  void sortByHeading(int column);
  void pressRow(int row, Qt::KeyboardModifiers modifiers);
  void releaseOnCell(int row, int column);
  void selectItemOf(int row);
  void loadBallsFrom(int row);
  void openChart(int row);

  StatsGridParts stats_;
  ItemListModel& items_;
  BallPanel& ballPanel_;
  UserDialogue& user_;
  TrendChartPanel& chart_;
  BallPanelView& balls_;
};

}  // namespace tolvane
