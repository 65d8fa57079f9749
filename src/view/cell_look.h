#pragma once

#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QHelpEvent;
class QPainter;

namespace tolvane {

// A cell with a colour of its own keeps it when selected: the colours of the
// grids carry meaning that the selection fill would hide. Such a cell is
// drawn unselected and then outlined (drawSelectionOutline), which still
// shows the keyboard where it is. Returns the option to draw the cell with.
QStyleOptionViewItem keepOwnColour(const QStyleOptionViewItem& option, const QModelIndex& index,
                                   bool& outline);
void drawSelectionOutline(QPainter* painter, const QStyleOptionViewItem& option);

// Whether a cell's text is too long for the room its cell leaves (the option
// as the delegate initialised it).
bool textIsCut(const QStyleOptionViewItem& cell);

// Shows a cut cell's whole text as its tool tip; false (the widget's own tip
// then shows) when the text fits. Screen readers read the model's text,
// which is always whole.
bool showWholeTextWhenCut(QHelpEvent* event, QAbstractItemView* view,
                          const QStyleOptionViewItem& cell);

// The look of a plain cell of the program's grids and lists: own colours
// kept under the selection, and a text too long for its column cut in the
// middle, so that the ends that tell similar names apart stay in sight
// ("●随机9分组…2-2"), with the whole text as its tool tip.
class CellLookDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit CellLookDelegate(QObject* parent, Qt::TextElideMode elide = Qt::ElideMiddle)
      : QStyledItemDelegate(parent), elide_(elide) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
  // No wider than the view shows: a list would otherwise lay a long name
  // out at its whole width and the view would clip it, uncut and untold.
  // (A list view sizes its entries anew when it is resized only with
  // QListView::Adjust.)
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  Qt::TextElideMode elide_;
};

}  // namespace tolvane
