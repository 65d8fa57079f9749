/*
 * Places the plan panel's controls by hand in one of two arrangements, chosen from the frame's
 * current width. An event filter on the frame reruns the placement at each resize, and the
 * constructor runs it once for the size the frame already has. The outer controls get new geometry
 * each time, but the grid inside the parameter frame is rebuilt only when its number of cells per
 * row changes. Constants are in twips, and the frame's width and height are in pixels, so they
 * meet only after scaling.
 */
#include "app/plans/plan_panel_arranger.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTableView>

#include "app/floating_panel.h"

namespace tolvane {

namespace {

// Places in twips inside Framejh (15045 x 7545). A title strip across the
// top is the panel's own background: it shows where to grab the panel and
// holds its close button.
constexpr int kDesignedWidth = 15045;
constexpr int kMargin = 120;
constexpr int kTitleHeight = 360;
constexpr int kLeftWidth = 2835;
constexpr int kListHeight = 3120;
// 120 + 2835 + 120 = 3075, one margin past the left column.
constexpr int kRightLeft = kMargin + kLeftWidth + kMargin;
constexpr int kRightWidth = kDesignedWidth - kRightLeft - kMargin;
constexpr int kTableHeight = 4020;
constexpr int kParametersTop = kTitleHeight + kTableHeight + kMargin;

// The narrow layout. The table's width is that of its columns
// (PlanTableModel's) with its vertical scroll bar and frame.
constexpr int kTableColumnsWidth = 9460;
constexpr int kTableScrollBarWidth = 330;
// 240 + 9460 + 330 = 10030 twips.
constexpr int kNarrowWidth = 2 * kMargin + kTableColumnsWidth + kTableScrollBarWidth;
constexpr int kNarrowTableHeight = 3450;
constexpr int kNarrowListHeight = 1800;
constexpr int kNarrowLowerHeight = 4800;
// 360 + 3450 + 120 + 4800 + 120 = 8850 twips.
constexpr int kNarrowHeight =
    kTitleHeight + kNarrowTableHeight + kMargin + kNarrowLowerHeight + kMargin;

}  // namespace

QSize planPanelNarrowSize(const TwipScale& scale) {
  return {scale.toPixels(kNarrowWidth), scale.toPixels(kNarrowHeight)};
}

// As a child of the frame the arranger is deleted with it, so callers need not keep a pointer. The
// controls and cells must already exist, because arrange() uses them at once.
PlanPanelArranger::PlanPanelArranger(FloatingPanel& frame, const PlanPanelControls& controls,
                                     std::vector<PlanParameterCell> cells, QLabel& orderCaption,
                                     TwipScale scale)
    : QObject(&frame),
      frame_(frame),
      controls_(controls),
      cells_(std::move(cells)),
      orderCaption_(orderCaption),
      scale_(scale) {
  frame.installEventFilter(this);
  arrange();
}

bool PlanPanelArranger::eventFilter(QObject* watched, QEvent* event) {
  // The frame already has its new size when this event arrives. The event is then passed on, so
  // the frame still handles it itself.
  if (watched == &frame_ && event->type() == QEvent::Resize) arrange();
  return QObject::eventFilter(watched, event);
}

void PlanPanelArranger::arrange() {
  const int margin = scale_.toPixels(kMargin);
  const int width = frame_.width();
  const int height = frame_.height();
  // A frame exactly at the designed width takes the wide arrangement; one pixel less takes the
  // narrow one.
  if (width >= scale_.toPixels(kDesignedWidth)) {
    controls_.list->setGeometry(scale_.toPixels(kMargin, kTitleHeight, kLeftWidth, kListHeight));
    const int numbersTop = scale_.toPixels(kTitleHeight + kListHeight + kMargin);
    // The numbers grid takes whatever height is left: at the designed 7545 twips, 7545 - 3600 -
    // 120 = 3825.
    controls_.numbers->setGeometry(margin, numbersTop, scale_.toPixels(kLeftWidth),
                                   height - numbersTop - margin);
    const int right = scale_.toPixels(kRightLeft);
    const int rightWidth = width - right - margin;
    controls_.table->setGeometry(right, scale_.toPixels(kTitleHeight), rightWidth,
                                 scale_.toPixels(kTableHeight));
    const int parametersTop = scale_.toPixels(kParametersTop);
    controls_.parameters->setGeometry(right, parametersTop, rightWidth,
                                      height - parametersTop - margin);
    arrangeParameters(4);
    return;
  }
  const int title = scale_.toPixels(kTitleHeight);
  const int tableHeight = scale_.toPixels(kNarrowTableHeight);
  controls_.table->setGeometry(margin, title, width - 2 * margin, tableHeight);
  const int lowerTop = title + tableHeight + margin;
  // At the narrow height of 8850 twips the lower part starts at 3930 and is 8850 - 3930 - 120 =
  // 4800 high. The numbers grid gets 4800 - 1800 - 120 = 2880 of that.
  const int lowerHeight = height - lowerTop - margin;
  const int left = scale_.toPixels(kLeftWidth);
  const int listHeight = scale_.toPixels(kNarrowListHeight);
  controls_.list->setGeometry(margin, lowerTop, left, listHeight);
  controls_.numbers->setGeometry(margin, lowerTop + listHeight + margin, left,
                                 lowerHeight - listHeight - margin);
  const int parametersLeft = margin + left + margin;
  controls_.parameters->setGeometry(parametersLeft, lowerTop, width - parametersLeft - margin,
                                    lowerHeight);
  arrangeParameters(2);
}

void PlanPanelArranger::arrangeParameters(int perRow) {
  // perRow_ starts at 0, so the first call always builds the grid. Later resizes that stay on the
  // same side of the threshold stop here.
  if (perRow == perRow_) return;
  perRow_ = perRow;
  // A new layout over the same controls: deleting the old one leaves its
  // widgets where they are, children of the frame.
  delete controls_.parameters->layout();
  // A widget holds one layout at a time, so the old one has to be gone before this one is
  // installed.
  auto* grid = new QGridLayout(controls_.parameters);
  grid->setContentsMargins(scale_.toPixels(120), scale_.toPixels(150), scale_.toPixels(120),
                           scale_.toPixels(90));
  grid->setHorizontalSpacing(scale_.toPixels(90));
  grid->setVerticalSpacing(scale_.toPixels(60));
  int row = 0;
  int column = 0;
  for (const PlanParameterCell& cell : cells_) {
    // Each parameter owns two grid columns, caption and field; a check box without a field spans
    // both.
    if (cell.field == nullptr) {
      grid->addWidget(cell.caption, row, column * 2, 1, 2);
    } else {
      // A caption that is not a label is a check box. It is pushed right to sit against its field,
      // while a label fills its cell and aligns its own text.
      const bool box = qobject_cast<QLabel*>(cell.caption) == nullptr;
      grid->addWidget(cell.caption, row, column * 2, box ? Qt::AlignRight : Qt::Alignment());
      grid->addWidget(cell.field, row, column * 2 + 1);
    }
    if (++column == perRow) {
      column = 0;
      ++row;
    }
  }
  // Steps past a partly filled last row so the buttons get their own. Eleven cells at four per row
  // end with three in row 2, so the buttons go to row 3; a full last row has already advanced the
  // counter.
  if (column != 0) ++row;
  auto* buttons = new QHBoxLayout;
  // The stretch takes the spare width and keeps the buttons at the right.
  buttons->addStretch(1);
  buttons->addWidget(controls_.make);
  buttons->addSpacing(scale_.toPixels(240));
  buttons->addWidget(&orderCaption_);
  buttons->addWidget(controls_.currentOrder);
  buttons->addWidget(controls_.allOrder);
  grid->addLayout(buttons, row, 0, 1, perRow * 2);
}

}  // namespace tolvane
