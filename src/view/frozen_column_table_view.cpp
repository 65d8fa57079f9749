#include "view/frozen_column_table_view.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace tolvane {

namespace {

// The frozen columns' table: it draws with its owner's delegates and leaves
// all scrolling to its owner, which it follows row for row.
class FrozenPart : public QTableView {
 public:
  explicit FrozenPart(QTableView* owner) : QTableView(owner), owner_(owner) {}

  QAbstractItemDelegate* itemDelegateForIndex(const QModelIndex& index) const override {
    return owner_->itemDelegateForIndex(index);
  }

  void scrollTo(const QModelIndex& /*index*/, ScrollHint /*hint*/) override {}

 protected:
  void updateGeometries() override {
    QTableView::updateGeometries();
    // A new scroll range may have clamped the row the owner shows.
    verticalScrollBar()->setValue(owner_->verticalScrollBar()->value());
  }

 private:
  QTableView* owner_;
};

}  // namespace

FrozenColumnTableView::FrozenColumnTableView(int frozenColumns, QWidget* parent)
    : QTableView(parent),
      frozenColumns_(std::max(0, frozenColumns)),
      frozen_(new FrozenPart(this)) {
  frozen_->setObjectName(QStringLiteral("frozenColumns"));
  frozen_->setFocusPolicy(Qt::NoFocus);
  frozen_->setFrameShape(QFrame::NoFrame);
  frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setEditTriggers(NoEditTriggers);
  frozen_->verticalHeader()->hide();
  // The frozen columns take their widths from this view's header only.
  frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  frozen_->viewport()->installEventFilter(this);
  frozen_->hide();
  frozen_->raise();
  viewport()->stackUnder(frozen_);
  // Scrolled columns slide under the frozen ones a pixel at a time; scrolled
  // by whole columns, the first scrolled column would go straight under them
  // and never be seen.
  setHorizontalScrollMode(ScrollPerPixel);

  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int /*oldSize*/, int size) {
            if (column >= frozenColumns_) return;
            frozen_->setColumnWidth(column, size);
            placeFrozenPart();
          });
  connect(verticalHeader(), &QHeaderView::sectionResized, this,
          [this](int row, int /*oldSize*/, int size) { frozen_->setRowHeight(row, size); });
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
          &QAbstractSlider::setValue);
  // Back the other way only while both scroll over the same range: a value
  // the frozen part clamps while its layout lags behind must not pull this
  // view back (it catches up in its updateGeometries()).
  connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int value) {
    QScrollBar* own = verticalScrollBar();
    const QScrollBar* frozenBar = frozen_->verticalScrollBar();
    if (frozenBar->minimum() == own->minimum() && frozenBar->maximum() == own->maximum()) {
      own->setValue(value);
    }
  });

  // The frozen part's header sections are this view's sections: presses
  // select through this view alone, or a Ctrl press would toggle twice.
  QHeaderView* frozenHeader = frozen_->horizontalHeader();
  QHeaderView* header = horizontalHeader();
  disconnect(frozenHeader, &QHeaderView::sectionPressed, frozen_, nullptr);
  disconnect(frozenHeader, &QHeaderView::sectionEntered, frozen_, nullptr);
  connect(frozenHeader, &QHeaderView::sectionPressed, header, &QHeaderView::sectionPressed);
  connect(frozenHeader, &QHeaderView::sectionClicked, header, &QHeaderView::sectionClicked);
  connect(frozenHeader, &QHeaderView::sectionDoubleClicked, header,
          &QHeaderView::sectionDoubleClicked);
  connect(frozenHeader, &QHeaderView::sectionEntered, header, &QHeaderView::sectionEntered);
  header->viewport()->installEventFilter(this);
  frozenHeader->viewport()->installEventFilter(this);
}

// The frozen part reads this view's scroll bar as it goes; it goes first,
// while this view is still whole.
FrozenColumnTableView::~FrozenColumnTableView() {
  frozen_->viewport()->removeEventFilter(this);
  frozen_->horizontalHeader()->viewport()->removeEventFilter(this);
  horizontalHeader()->viewport()->removeEventFilter(this);
  delete frozen_;
  frozen_ = nullptr;
}

int FrozenColumnTableView::frozenWidth() const {
  if (model() == nullptr) return 0;
  const int columns = std::min(frozenColumns_, model()->columnCount(rootIndex()));
  int width = 0;
  for (int column = 0; column < columns; ++column) {
    if (!isColumnHidden(column)) width += columnWidth(column);
  }
  return width;
}

void FrozenColumnTableView::setModel(QAbstractItemModel* model) {
  for (const QMetaObject::Connection& connection : modelConnections_) disconnect(connection);
  modelConnections_.clear();
  QTableView::setModel(model);
  frozen_->setModel(model);
  if (model != nullptr) {
    frozen_->setSelectionModel(selectionModel());
    // Connected after the frozen part's header, so this runs once the
    // header has rebuilt its sections.
    const auto rehide = [this] { hideScrollingColumnsInFrozenPart(); };
    modelConnections_ = {
        connect(model, &QAbstractItemModel::modelReset, this, rehide),
        connect(model, &QAbstractItemModel::columnsInserted, this, rehide),
        connect(model, &QAbstractItemModel::columnsRemoved, this, rehide),
        connect(model, &QAbstractItemModel::columnsMoved, this, rehide),
        connect(model, &QAbstractItemModel::layoutChanged, this, rehide),
    };
  }
  hideScrollingColumnsInFrozenPart();
  followLook();
  placeFrozenPart();
}

void FrozenColumnTableView::setSelectionModel(QItemSelectionModel* selectionModel) {
  QTableView::setSelectionModel(selectionModel);
  // While the models are being swapped the frozen part may still show the
  // old one; setModel() hands the selection over once both agree.
  if (selectionModel != nullptr && frozen_ != nullptr &&
      frozen_->model() == selectionModel->model()) {
    frozen_->setSelectionModel(selectionModel);
  }
}

void FrozenColumnTableView::setRootIndex(const QModelIndex& index) {
  QTableView::setRootIndex(index);
  frozen_->setRootIndex(index);
  hideScrollingColumnsInFrozenPart();
}

QModelIndex FrozenColumnTableView::indexAt(const QPoint& point) const {
  if (model() == nullptr || point.x() < 0 || point.x() >= frozenWidth()) {
    return QTableView::indexAt(point);
  }
  const int row = rowAt(point.y());
  if (row < 0) return {};
  // Where the frozen columns lie before any scrolling is where they are seen.
  const QHeaderView* header = horizontalHeader();
  for (int column = 0; column < frozenColumns_; ++column) {
    if (isColumnHidden(column)) continue;
    const int left = header->sectionPosition(column);
    if (point.x() >= left && point.x() < left + columnWidth(column)) {
      return model()->index(row, column, rootIndex());
    }
  }
  return {};
}

QRect FrozenColumnTableView::visualRect(const QModelIndex& index) const {
  QRect rect = QTableView::visualRect(index);
  if (index.isValid() && index.column() < frozenColumns_ && !rect.isEmpty()) {
    rect.translate(horizontalHeader()->offset(), 0);
  }
  return rect;
}

void FrozenColumnTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // Rows just added reach the scroll range only at the next layout, and a
  // row beyond the range could not be scrolled to.
  executeDelayedItemsLayout();
  QScrollBar* bar = horizontalScrollBar();
  const int sideways = bar->value();
  QTableView::scrollTo(index, hint);
  if (!index.isValid() || isColumnHidden(index.column())) return;
  if (index.column() < frozenColumns_) {
    // Frozen columns are always in view; only the row needs scrolling to.
    bar->setValue(sideways);
    return;
  }
  // A column scrolled to must not end up under the frozen ones.
  const int covered = frozenWidth() - columnViewportPosition(index.column());
  if (covered > 0) bar->setValue(bar->value() - covered);
}

void FrozenColumnTableView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  placeFrozenPart();
}

void FrozenColumnTableView::updateGeometries() {
  QTableView::updateGeometries();
  followLook();
  placeFrozenPart();
}

bool FrozenColumnTableView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == frozen_->viewport() && forwardToViewport(event)) return true;
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == horizontalHeader()->viewport()) {
      reportHeadingRelease(horizontalHeader(), event);
    } else if (watched == frozen_->horizontalHeader()->viewport()) {
      reportHeadingRelease(frozen_->horizontalHeader(), event);
    }
  }
  return QTableView::eventFilter(watched, event);
}

void FrozenColumnTableView::reportHeadingRelease(QHeaderView* header, QEvent* event) {
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint point = mouse->position().toPoint();
  if (!header->viewport()->rect().contains(point)) return;
  const int column = header->logicalIndexAt(point);
  if (column >= 0) emit headingReleased(column, mouse->button());
}

void FrozenColumnTableView::hideScrollingColumnsInFrozenPart() {
  if (model() == nullptr) return;
  const int columns = model()->columnCount(rootIndex());
  for (int column = 0; column < columns; ++column) {
    const bool hidden = column >= frozenColumns_ || isColumnHidden(column);
    if (frozen_->isColumnHidden(column) != hidden) frozen_->setColumnHidden(column, hidden);
  }
}

void FrozenColumnTableView::followLook() {
  QHeaderView* header = horizontalHeader();
  QHeaderView* frozenHeader = frozen_->horizontalHeader();
  if (frozenHeader->minimumSectionSize() != header->minimumSectionSize()) {
    frozenHeader->setMinimumSectionSize(header->minimumSectionSize());
  }
  if (frozenHeader->sectionsClickable() != header->sectionsClickable()) {
    frozenHeader->setSectionsClickable(header->sectionsClickable());
  }
  if (frozenHeader->highlightSections() != header->highlightSections()) {
    frozenHeader->setHighlightSections(header->highlightSections());
  }
  if (frozenHeader->defaultAlignment() != header->defaultAlignment()) {
    frozenHeader->setDefaultAlignment(header->defaultAlignment());
  }
  frozenHeader->setHidden(header->isHidden());
  if (frozenHeader->height() != header->height()) frozenHeader->setFixedHeight(header->height());

  QHeaderView* rows = verticalHeader();
  QHeaderView* frozenRows = frozen_->verticalHeader();
  if (frozenRows->minimumSectionSize() != rows->minimumSectionSize()) {
    frozenRows->setMinimumSectionSize(rows->minimumSectionSize());
  }
  if (frozenRows->defaultSectionSize() != rows->defaultSectionSize()) {
    frozenRows->setDefaultSectionSize(rows->defaultSectionSize());
  }
  if (frozenRows->sectionResizeMode(0) != rows->sectionResizeMode(0) && rows->count() > 0) {
    frozenRows->setSectionResizeMode(rows->sectionResizeMode(0));
  }
  if (frozen_->verticalScrollMode() != verticalScrollMode()) {
    frozen_->setVerticalScrollMode(verticalScrollMode());
  }

  if (frozen_->textElideMode() != textElideMode()) frozen_->setTextElideMode(textElideMode());
  if (frozen_->showGrid() != showGrid()) frozen_->setShowGrid(showGrid());
  if (frozen_->gridStyle() != gridStyle()) frozen_->setGridStyle(gridStyle());
  if (frozen_->wordWrap() != wordWrap()) frozen_->setWordWrap(wordWrap());
  if (frozen_->alternatingRowColors() != alternatingRowColors()) {
    frozen_->setAlternatingRowColors(alternatingRowColors());
  }
  if (frozen_->iconSize() != iconSize()) frozen_->setIconSize(iconSize());
  if (frozen_->selectionBehavior() != selectionBehavior()) {
    frozen_->setSelectionBehavior(selectionBehavior());
  }
  if (frozen_->viewport()->hasMouseTracking() != viewport()->hasMouseTracking()) {
    frozen_->viewport()->setMouseTracking(viewport()->hasMouseTracking());
  }

  hideScrollingColumnsInFrozenPart();
  if (model() == nullptr) return;
  const int columns = std::min(frozenColumns_, model()->columnCount(rootIndex()));
  for (int column = 0; column < columns; ++column) {
    if (frozen_->columnWidth(column) != columnWidth(column) && !isColumnHidden(column)) {
      frozen_->setColumnWidth(column, columnWidth(column));
    }
  }
}

void FrozenColumnTableView::placeFrozenPart() {
  const int width = std::min(frozenWidth(), viewport()->width());
  if (width <= 0) {
    frozen_->hide();
    return;
  }
  const QRect area = viewport()->geometry();
  const int headerHeight = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
  frozen_->setGeometry(area.left(), area.top() - headerHeight, width, area.height() + headerHeight);
  frozen_->show();
}

bool FrozenColumnTableView::forwardToViewport(QEvent* event) {
  // The frozen part lies over this view's viewport, so a point on it is the
  // same point of the viewport shifted by where the two begin.
  const QPoint shift =
      frozen_->viewport()->mapTo(this, QPoint()) - viewport()->mapTo(this, QPoint());
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      QMouseEvent moved(mouse->type(), mouse->position() + shift, mouse->scenePosition(),
                        mouse->globalPosition(), mouse->button(), mouse->buttons(),
                        mouse->modifiers(), mouse->pointingDevice());
      QCoreApplication::sendEvent(viewport(), &moved);
      event->setAccepted(moved.isAccepted());
      return true;
    }
    case QEvent::Wheel: {
      const auto* wheel = static_cast<QWheelEvent*>(event);
      QWheelEvent moved(wheel->position() + shift, wheel->globalPosition(), wheel->pixelDelta(),
                        wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                        wheel->inverted(), wheel->source(), wheel->pointingDevice());
      QCoreApplication::sendEvent(viewport(), &moved);
      event->setAccepted(moved.isAccepted());
      return true;
    }
    case QEvent::ContextMenu: {
      const auto* menu = static_cast<QContextMenuEvent*>(event);
      QContextMenuEvent moved(menu->reason(), menu->pos() + shift, menu->globalPos(),
                              menu->modifiers());
      QCoreApplication::sendEvent(viewport(), &moved);
      event->setAccepted(moved.isAccepted());
      return true;
    }
    case QEvent::ToolTip:
    case QEvent::WhatsThis: {
      const auto* help = static_cast<QHelpEvent*>(event);
      QHelpEvent moved(help->type(), help->pos() + shift, help->globalPos());
      QCoreApplication::sendEvent(viewport(), &moved);
      event->setAccepted(moved.isAccepted());
      return true;
    }
    default:
      return false;
  }
}

}  // namespace tolvane
