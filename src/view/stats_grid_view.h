#pragma once

#include "view/frozen_column_table_view.h"

namespace tolvane {

// The statistics grid; its columns "选" and "组合形态" stay in place while the
// others scroll sideways. While it has the keyboard focus one wheel notch with
// no key or button held pages it by a screen (Page Down towards the user,
// Page Up away); a turn with a key or button held does nothing, and other
// wheel deltas (fine-grained wheels) scroll as usual.
class StatsGridView : public FrozenColumnTableView {
  Q_OBJECT

 public:
  explicit StatsGridView(QWidget* parent = nullptr);
  ~StatsGridView() override;

  bool wheelPagingActive() const { return pager_ != nullptr; }

 signals:
  // The right button was released over a data row.
  void rightReleasedOnRow(const QPoint& globalPos);
  // A button was pressed over a data row (the frozen columns included).
  void rowPressed(int row, Qt::KeyboardModifiers modifiers);
  // A button other than the right one was released over a data cell.
  void cellReleased(int row, int column, Qt::MouseButton button);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void removePager();

  QObject* pager_ = nullptr;
};

}  // namespace tolvane
