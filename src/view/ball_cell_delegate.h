#pragma once

#include <QStyledItemDelegate>

namespace tolvane {

// Draws a digit cell's ball picture across the cell, with the digit on top.
// Every other cell shows its text whole: never elided, and in a smaller font
// when the cell is too narrow for it (three-digit omission counts in the
// 300-twip digit columns).
class BallCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

  // The options a plain cell is drawn with: its text, its colours and a font
  // in which that text fits the cell.
  QStyleOptionViewItem cellOption(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const;
};

}  // namespace tolvane
