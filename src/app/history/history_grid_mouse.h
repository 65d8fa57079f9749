#pragma once

#include <QObject>

namespace tolvane {

class MainWindow;

// The history grid's mouse rules that belong to the draw data: hovering the
// newest issues widens CPhistory to show every column and hovering older
// ones (or the statistics grid) narrows it; the right button in the
// straight-number column types a draw in, anywhere else it opens the chart
// page.
class HistoryGridMouse : public QObject {
  Q_OBJECT

 public:
  explicit HistoryGridMouse(MainWindow& window);

  void enterDrawManually();
  void openChartPage();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void hoverHistory(const QPoint& viewportPos);

  MainWindow& window_;
};

}  // namespace tolvane
