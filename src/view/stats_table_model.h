#pragma once

#include <QAbstractTableModel>

#include "slips/stats_grid.h"

namespace tolvane {

// The statistics grid's model over the core rows: texts, colours and bold
// flags come from the rows; headers and alignments are the grid's design.
class StatsTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit StatsTableModel(StatsGrid& grid, QObject* parent = nullptr);

  StatsGrid& grid() { return grid_; }

  // Call after the rows were replaced or edited outside the model.
  void refresh();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  static QString headerText(int column);
  static int columnWidthTwips(int column);  // column 7 is sized by the layout

 private:
  StatsGrid& grid_;
};

}  // namespace tolvane
