#include "view/ball_cell_delegate.h"

#include <QPainter>
#include <QPixmap>

#include "view/history_table_model.h"

namespace tolvane {

void BallCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const QVariant ball = index.data(HistoryTableModel::BallPictureRole);
  if (!ball.isValid()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const QVariant background = index.data(Qt::BackgroundRole);
  if (background.isValid()) painter->fillRect(option.rect, background.value<QBrush>());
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
}

}  // namespace tolvane
