#pragma once

#include <QAbstractTableModel>
#include <QPixmap>
#include <array>
#include <map>
#include <memory>

#include "files/program_folder.h"
#include "history/draw_history.h"
#include "history/history_grid_cells.h"

namespace tolvane {

// The history grid's model: every cell is computed from the draw history when
// the view asks for it, so a long history costs no per-cell storage.
class HistoryTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The ball picture a digit cell draws behind its digit (a QPixmap).
  static constexpr int BallPictureRole = Qt::UserRole + 1;

  explicit HistoryTableModel(QObject* parent = nullptr);

  // Replaces the history and loads the ball pictures from the program folder
  // (a missing picture leaves its cells with plain digits).
  void setHistory(DrawHistory history, const ProgramFolder& folder);
  const DrawHistory& history() const { return history_; }

  // Adds a draw found, typed in or imported while the program runs, with the
  // look of such a row. The other rows follow the grown history at once
  // (omission counts, ball window), as the next start will draw them.
  void appendDraw(const DrawRecord& draw, NewRowLook look);
  // Drops the rows after the first count (draws that could not be stored).
  void truncate(size_t count);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  DrawHistory history_;
  std::unique_ptr<HistoryGridCells> cells_;
  std::map<size_t, NewRowLook> newRows_;  // by row 1..count
  std::array<QPixmap, 3> balls_;          // ball.jpg, ball1.jpg, ball2.jpg
};

}  // namespace tolvane
