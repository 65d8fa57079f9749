#pragma once

#include <QStyledItemDelegate>

namespace tolvane {

// Draws a digit cell's ball picture across the cell, with the digit on top.
class BallCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace tolvane
