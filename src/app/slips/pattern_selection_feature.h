#pragma once

#include <QObject>

namespace tolvane {

class MainWindow;

// The statistics grid's selection commands ("组合操作": 全选, 反选, 快选,
// 清除未选, 另存选定组合为投注单) and "验证组合". The row marks and colours
// live in the window's core StatsGrid; each command changes it through one
// core operation and refreshes the grid.
class PatternSelectionFeature : public QObject {
  Q_OBJECT

 public:
  explicit PatternSelectionFeature(MainWindow& window);

 private:
  void selectAll();
  void invertSelection();
  void quickSelect();
  void clearUnselected();
  void saveAsSlips();
  void verify();

  MainWindow& window_;
};

}  // namespace tolvane
