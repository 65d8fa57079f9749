#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <deque>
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
  struct Measure {
    QFont font;
    QFontMetrics metrics;
    int widestFigure;
  };
  void widen(int firstRow, int lastRow);
  static bool isNumberText(const QString& text);
  const Measure& measureFor(const QFont& font);
  void applyWidths();

  QTableView* grid_;
  std::vector<int> columns_;
  std::vector<int> designed_;
  std::vector<int> widths_;
  int slackColumn_;
  int slackWidth_ = -1;
  // The fonts the cells were shown in, each measured once (a deque keeps
  // the references it hands out).
  std::deque<Measure> measures_;
};

}  // namespace tolvane
