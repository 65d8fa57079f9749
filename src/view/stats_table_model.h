#pragma once

#include <vector>

#include "grid/stats_grid.h"
#include "view/core_models.h"

namespace tolvane {

// The statistics grid's model over the core rows: texts, colours and bold
// flags come from the rows; headers and alignments are the grid's design.
class StatsTableModel : public CoreTableModel {
  Q_OBJECT

 public:
  explicit StatsTableModel(StatsGrid& grid, QObject* parent = nullptr);

  StatsGrid& grid() { return grid_; }

  // The rows were reordered in place: row i is the one that was at from[i].
  // The views keep their current cell and selection on the same rows.
  void rowsReordered(const std::vector<size_t>& from);
  // Cells of the rows first..last (inclusive), columns first..last, changed.
  void cellsChanged(int firstRow, int lastRow, int firstColumn = 0,
                    int lastColumn = static_cast<int>(kStatsColumnCount) - 1);

  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  static QString headerText(int column);
  static int columnWidthTwips(int column);  // column 7 is sized by the layout

 protected:
  size_t coreRowCount() const override { return grid_.rowCount(); }
  size_t coreColumnCount() const override { return kStatsColumnCount; }

 private:
  StatsGrid& grid_;
};

}  // namespace tolvane
