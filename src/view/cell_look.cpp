/*
 * Decides how selected cells and texts too wide for their cell are shown. A selected cell with its
 * own background keeps that colour and gets an outline instead of the highlight, drawn after the
 * cell so that the background cannot cover it. A cut text can be read whole in a tooltip; that
 * test needs an option already filled by initStyleOption, since it measures the option's text and
 * font.
 */
#include "view/cell_look.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace tolvane {

QStyleOptionViewItem keepOwnColour(const QStyleOptionViewItem& option, const QModelIndex& index,
                                   bool& outline) {
  QStyleOptionViewItem cell = option;
  outline = false;
  if (!(option.state & QStyle::State_Selected) || !index.data(Qt::BackgroundRole).isValid()) {
    return cell;
  }
  cell.state &= ~QStyle::State_Selected;
  outline = true;
  return cell;
}

void drawSelectionOutline(QPainter* painter, const QStyleOptionViewItem& option) {
  painter->save();
  painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
  painter->setBrush(Qt::NoBrush);
  // The 2-pixel pen straddles the rectangle's edge, so the inset of 1 keeps the outline inside the
  // cell and off its neighbours.
  painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
  painter->restore();
}

bool textIsCut(const QStyleOptionViewItem& cell) {
  if (cell.text.isEmpty()) return false;
  const QStyle* style = cell.widget != nullptr ? cell.widget->style() : QApplication::style();
  const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, cell.widget);
  // The style keeps a small margin on each side of the text.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
  // With a frame margin of 2, each side gives up 3 pixels: in a text area 60 wide, 54 pixels of
  // text fit and 55 count as cut.
  return QFontMetrics(cell.font).horizontalAdvance(cell.text) > room.width() - 2 * margin;
}

bool showWholeTextWhenCut(QHelpEvent* event, QAbstractItemView* view,
                          const QStyleOptionViewItem& cell) {
  if (event->type() != QEvent::ToolTip || !textIsCut(cell)) return false;
  QToolTip::showText(event->globalPos(), cell.text, view->viewport(), cell.rect);
  return true;
}

void CellLookDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // The base class's paint and sizeHint call this override too, so the elide mode applies there as
  // well.
  option->textElideMode = elide_;
}

void CellLookDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  bool outline = false;
  const QStyleOptionViewItem cell = keepOwnColour(option, index, outline);
  QStyledItemDelegate::paint(painter, cell, index);
  if (outline) drawSelectionOutline(painter, cell);
}

QSize CellLookDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
    // Caps the hint at the visible width, so a long text cannot ask for more than the view shows:
    // 900 in a 640-pixel viewport becomes 640.
    size.setWidth(std::min(size.width(), view->viewport()->width()));
  }
  return size;
}

bool CellLookDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (index.isValid()) {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (showWholeTextWhenCut(event, view, cell)) return true;
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace tolvane
