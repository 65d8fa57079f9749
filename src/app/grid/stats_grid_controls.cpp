#include "app/grid/stats_grid_controls.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "app/feature_services.h"
#include "view/cell_look.h"
#include "view/number_column_fitter.h"
#include "view/qt_text.h"
#include "view/stats_grid_view.h"
#include "view/stats_table_model.h"

namespace tolvane {

namespace {

constexpr int kStatsRowHeight = 270;

// Draws a cell with its own colours whether or not it is selected: the
// chart row's and the standard colours carry meaning, and the selection fill
// would hide them. The current cell shows as an outline instead, so that the
// keyboard still shows where it is.
// A pattern or item name too long for its column keeps both ends and shows
// whole as its tool tip.
class StatsCellDelegate : public QStyledItemDelegate {
 public:
  StatsCellDelegate(Qt::TextElideMode elide, QObject* parent)
      : QStyledItemDelegate(parent), elide_(elide) {}

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    // The legend's tip tells how to open its chart; its figures are the chart's.
    if (index.isValid() && index.column() != static_cast<int>(kStatsLegendColumn)) {
      QStyleOptionViewItem cell = option;
      initStyleOption(&cell, index);
      if (showWholeTextWhenCut(event, view, cell)) return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    if (!(option.state & (QStyle::State_Selected | QStyle::State_HasFocus))) return;
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    painter->restore();
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = elide_;
    // Neither the selection, the pointer nor the focus tints a cell (the
    // focus frame of some styles is filled).
    option->state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
  }

 private:
  Qt::TextElideMode elide_;
};

}  // namespace

StatsGridView* createStatsGrid(ControlLayout& layout, StatsTableModel* model) {
  const TwipScale scale = layout.twipScale();
  auto* grid = new StatsGridView(layout.clientArea());
  grid->setObjectName(QStringLiteral("CPtjsj"));
  grid->setAccessibleName(qtText("统计结果表格"));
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
  grid->setItemDelegate(new StatsCellDelegate(Qt::ElideRight, grid));
  grid->setItemDelegateForColumn(static_cast<int>(kStatsLegendColumn),
                                 new StatsCellDelegate(Qt::ElideLeft, grid));
  for (const int column : {1, 2}) {
    grid->setItemDelegateForColumn(column, new StatsCellDelegate(Qt::ElideMiddle, grid));
  }
  for (int column = 0; column < static_cast<int>(kStatsColumnCount); ++column) {
    grid->setColumnWidth(column, scale.toPixels(StatsTableModel::columnWidthTwips(column)));
  }
  // The figures are never cut: a long due index at a large omission count
  // widens its column, and the legend gives the room up.
  auto* fitter = new NumberColumnFitter(grid, {3, 4, 5, 6}, static_cast<int>(kStatsLegendColumn));
  fitter->setObjectName(QStringLiteral("numberColumns"));
  // Tab leaves the grid (the arrows move between cells).
  grid->setTabKeyNavigation(false);
  grid->setColumnHidden(static_cast<int>(kStatsOrderKeyColumn), true);
  // The right button's release opens the window's own menu (rightReleasedOnRow);
  // no other menu may come up from the grid or its headings.
  grid->setContextMenuPolicy(Qt::PreventContextMenu);
  layout.setDesignedTip(grid, qtText("点击列标执行排序，点击出现图例列查看该形态历史遗漏走势图"));
  layout.placeTwips(grid, 4470, 900, 10785, 9855);
  return grid;
}

void setStatsLegendWidth(StatsGridView* grid, int pixels) {
  if (auto* fitter = grid->findChild<NumberColumnFitter*>(QStringLiteral("numberColumns"))) {
    fitter->setSlackWidth(pixels);
  } else {
    grid->setColumnWidth(static_cast<int>(kStatsLegendColumn), pixels);
  }
}

}  // namespace tolvane
