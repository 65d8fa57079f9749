#pragma once

#include <QObject>
#include <vector>

class QTableView;

namespace tolvane {

// Widens number columns of a grid so that their longest number shows whole
// (never below the designed widths they have when the fitter is made), and
// lets a slack column give up what they took, so that a grid sized to fill
// its width still does. Fitted again whenever the model is reset; rows added
// or changed can only widen the columns.
class NumberColumnFitter : public QObject {
  Q_OBJECT

 public:
  NumberColumnFitter(QTableView* grid, std::vector<int> columns, int slackColumn = -1);

  // The width the slack column would have without the widened columns.
  void setSlackWidth(int pixels);
  void fit();

 private:
  void widen(int firstRow, int lastRow);
  int needed(int row, int column) const;
  void applyWidths();

  QTableView* grid_;
  std::vector<int> columns_;
  std::vector<int> designed_;
  std::vector<int> widths_;
  int slackColumn_;
  int slackWidth_ = -1;
};

}  // namespace tolvane
