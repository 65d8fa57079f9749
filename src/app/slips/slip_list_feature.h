#pragma once

#include <QObject>
#include <string>

#include "slips/slip_conversion.h"

namespace tolvane {

class MainWindow;

// The slip list Listtzd and its viewer tzh: viewing a slip on a click, the
// "投单操作" commands (全选, 反选, 清除未选, 投单优选, 直选->组选, 组选->直选,
// 投单兑奖). Checks and the current entry live in the window's core SlipList.
class SlipListFeature : public QObject {
  Q_OBJECT

 public:
  explicit SlipListFeature(MainWindow& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void viewCurrentSlip();
  void showHint();
  void checkAll();
  void invertChecks();
  void removeUnchecked();
  void optimise();
  void convert(SlipConversion conversion);
  void checkPrizes();
  void openResultsPage();

  MainWindow& window_;
};

}  // namespace tolvane
