#include "view/ball_cell_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include "view/cell_look.h"
#include "view/history_table_model.h"

namespace tolvane {

namespace {

// Below this the digits would no longer be legible; such a cell clips.
constexpr double kSmallestPointSize = 5;
constexpr double kPointStep = 0.5;

}  // namespace

QStyleOptionViewItem BallCellDelegate::cellOption(const QStyleOptionViewItem& option,
                                                  const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  // A count cut to "1…" tells the player nothing; the grid clips instead.
  cell.textElideMode = Qt::ElideNone;
  const QStyle* style = cell.widget != nullptr ? cell.widget->style() : QApplication::style();
  const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, cell.widget).width();
  QFont font = cell.font;
  double size = font.pointSizeF();
  while (size - kPointStep >= kSmallestPointSize &&
         QFontMetrics(font).horizontalAdvance(cell.text) > room) {
    size -= kPointStep;
    font.setPointSizeF(size);
  }
  cell.font = font;
  cell.fontMetrics = QFontMetrics(font);
  return cell;
}

void BallCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  bool outline = false;
  const QStyleOptionViewItem kept = keepOwnColour(option, index, outline);
  const QVariant ball = index.data(HistoryTableModel::BallPictureRole);
  if (!ball.isValid()) {
    const QStyleOptionViewItem cell = cellOption(kept, index);
    const QStyle* style = cell.widget != nullptr ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    if (outline) drawSelectionOutline(painter, cell);
    return;
  }
  const QVariant background = index.data(Qt::BackgroundRole);
  if (background.isValid()) painter->fillRect(option.rect, background.value<QBrush>());
  // A ball cut by the right edge of the grid would show as half a ball; the
  // cell shows its colour only until it is scrolled into sight.
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  if (view != nullptr && option.rect.right() >= view->viewport()->width()) return;
  const QPixmap picture = ball.value<QPixmap>();
  const int side = std::min(option.rect.width(), option.rect.height()) - 1;
  const QRect target(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2, side,
                     side);
  painter->save();
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawPixmap(target, picture);
  painter->setPen(Qt::white);
  QFont font = option.font;
  font.setBold(true);
  painter->setFont(font);
  painter->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
  painter->restore();
  if (option.state & QStyle::State_Selected) drawSelectionOutline(painter, option);
}

}  // namespace tolvane
