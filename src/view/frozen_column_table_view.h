#pragma once

#include <QTableView>

class QHeaderView;
#include <vector>

namespace tolvane {

// A table whose first columns stay in place while the others scroll
// sideways. A second table over the same model and selection draws those
// columns over the left edge of the viewport; the scrolled columns slide
// under it. Everything the user does on the frozen part reaches this view
// as if it had happened here, so handlers connected to this view, its
// viewport or its header see the whole grid; indexAt() and visualRect()
// answer for the frozen columns where they are seen. The frozen columns
// cannot be resized by dragging their header (set their widths in code) and
// the columns are taken in model order, left to right (no right-to-left
// layout, no moved sections).
class FrozenColumnTableView : public QTableView {
  Q_OBJECT

 public:
  explicit FrozenColumnTableView(int frozenColumns, QWidget* parent = nullptr);
  ~FrozenColumnTableView() override;

  int frozenColumnCount() const { return frozenColumns_; }
  // The table that draws the frozen columns.
  QTableView* frozenPart() const { return frozen_; }
  // The width the frozen columns take at the left of the viewport.
  int frozenWidth() const;

  void setModel(QAbstractItemModel* model) override;
  void setSelectionModel(QItemSelectionModel* selectionModel) override;
  void setRootIndex(const QModelIndex& index) override;
  QModelIndex indexAt(const QPoint& point) const override;
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 signals:
  // A mouse button was released over the heading of `column`, in the frozen
  // part or in the rest (any button; the press may have been elsewhere).
  void headingReleased(int column, Qt::MouseButton button);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void hideScrollingColumnsInFrozenPart();
  void followLook();
  void placeFrozenPart();
  bool forwardToViewport(QEvent* event);
  void reportHeadingRelease(QHeaderView* header, QEvent* event);

  int frozenColumns_;
  std::vector<QMetaObject::Connection> modelConnections_;
  QTableView* frozen_;
};

}  // namespace tolvane
