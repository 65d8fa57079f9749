#pragma once

#include <QObject>

namespace tolvane {

class MainWindow;

// "导入开奖数据…": draws from a text or CSV file, appended after the latest
// one and shown in CPhistory like an update's new rows.
class DrawImportFeature : public QObject {
  Q_OBJECT

 public:
  explicit DrawImportFeature(MainWindow& window);

  void importDraws();

 private:
  MainWindow& window_;
};

}  // namespace tolvane
