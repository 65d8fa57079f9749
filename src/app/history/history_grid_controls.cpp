/*
 * Builds the history table and fixes its look: row height, column widths, font, colours, tip and
 * place. The model is set before the widths, because a header ignores widths for columns it does
 * not have yet.
 */
#include "app/history/history_grid_controls.h"

#include <QHeaderView>

#include "app/feature_services.h"
#include "view/ball_cell_delegate.h"
#include "view/fonts.h"
#include "view/frozen_column_table_view.h"
#include "view/history_table_model.h"
#include "view/qt_text.h"

namespace tolvane {

namespace {

// In twips: at 15 twips a pixel, 255 gives rows of 17 pixels.
constexpr int kHistoryRowHeight = 255;

}  // namespace

// The client area owns the grid as its parent; the grid does not take ownership of the model.
FrozenColumnTableView* createHistoryGrid(ControlLayout& layout, HistoryTableModel* model) {
  const TwipScale scale = layout.twipScale();
  // The issue column stays in place while the digits scroll sideways.
  auto* grid = new FrozenColumnTableView(1, layout.clientArea());
  grid->setObjectName(QStringLiteral("CPhistory"));
  grid->setAccessibleName(qtText("历史开奖数据"));
  grid->setModel(model);
  grid->setItemDelegate(new BallCellDelegate(grid));
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(scale.toPixels(kHistoryRowHeight));
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Set before the widths below, which the header would otherwise raise to the style's own
  // minimum.
  grid->horizontalHeader()->setMinimumSectionSize(1);
  grid->horizontalHeader()->setHighlightSections(false);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the grid (the arrows move between cells).
  grid->setTabKeyNavigation(false);
  // The grid's own smaller font lets a seven-digit issue fit its 900 twips.
  QFont gridFont = windowFont();
  gridFont.setPointSizeF(9);
  grid->setFont(gridFont);
  // The selectors depend on the object name set above; the descendant form carries the same look
  // to a table view nested in the grid.
  grid->setStyleSheet(
      QStringLiteral("QTableView#CPhistory, QTableView#CPhistory QTableView"
                     " { background-color: #FFFFC0; gridline-color: #C0C0C0; }"
                     "QTableView#CPhistory::item, QTableView#CPhistory QTableView::item"
                     " { padding: 0px; }"));
  for (int column = 0; column < static_cast<int>(kHistoryColumnCount); ++column) {
    grid->setColumnWidth(
        column, scale.toPixels(HistoryGridCells::columnWidthTwips(static_cast<size_t>(column))));
  }
  layout.setDesignedTip(grid, qtText("鼠标停在最近期号，可查看奖号分布图，停在最远期号关闭显示；"
                                     "右击奖号区域手工输入最新数据；右击其他区域查看更多形态"));
  layout.placeTwips(grid, 45, 900, HistoryDisplay::kDesignWidthTwips, 12585);
  return grid;
}

}  // namespace tolvane
