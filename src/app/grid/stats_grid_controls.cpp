#include "app/grid/stats_grid_controls.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

#include "app/main_window.h"
#include "view/qt_text.h"
#include "view/stats_grid_view.h"
#include "view/stats_table_model.h"

namespace tolvane {

namespace {

constexpr int kStatsRowHeight = 270;

// Cuts a text too long for its cell at the left.
class LeftElidingDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideLeft;
  }
};

}  // namespace

StatsGridView* createStatsGrid(MainWindow& window, StatsTableModel* model) {
  const TwipScale scale = window.twipScale();
  auto* grid = new StatsGridView(window.clientArea());
  grid->setObjectName(QStringLiteral("CPtjsj"));
  grid->setModel(model);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(scale.toPixels(kStatsRowHeight));
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->horizontalHeader()->setMinimumSectionSize(0);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A legend too long for its column keeps its end, the latest omissions;
  // every other column keeps its beginning.
  grid->setTextElideMode(Qt::ElideRight);
  grid->setItemDelegateForColumn(static_cast<int>(kStatsLegendColumn),
                                 new LeftElidingDelegate(grid));
  for (int column = 0; column < static_cast<int>(kStatsColumnCount); ++column) {
    grid->setColumnWidth(column, scale.toPixels(StatsTableModel::columnWidthTwips(column)));
  }
  grid->setColumnHidden(static_cast<int>(kStatsOrderKeyColumn), true);
  // The right button's release opens the window's own menu (rightReleasedOnRow);
  // no other menu may come up from the grid or its headings.
  grid->setContextMenuPolicy(Qt::PreventContextMenu);
  window.setDesignedTip(grid, qtText("点击列标执行排序，点击出现图例列查看该形态历史遗漏走势图"));
  window.placeTwips(grid, 4470, 900, 10785, 9855);
  return grid;
}

}  // namespace tolvane
