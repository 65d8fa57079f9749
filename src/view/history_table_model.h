#pragma once

#include <QAbstractTableModel>
#include <QPixmap>
#include <array>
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

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  DrawHistory history_;
  std::unique_ptr<HistoryGridCells> cells_;
  std::array<QPixmap, 3> balls_;  // ball.jpg, ball1.jpg, ball2.jpg
};

}  // namespace tolvane
