#pragma once

#include <QObject>

#include "app/task_runner.h"
#include "net/online_upgrade.h"

namespace tolvane {

class MainWindow;

// "访问网站" and "在线升级": the product site's home page, and the verified
// upgrade that hands over to the updater and closes the window.
class OnlineUpgradeFeature : public QObject {
  Q_OBJECT

 public:
  explicit OnlineUpgradeFeature(MainWindow& window);

  void visitWebSite();
  void startUpgrade();
  // Starts the updater; tests lend one that records instead.
  std::function<bool(const std::filesystem::path&)> launch = startProgramFile;

 private:
  void finish(const TaskOutcome<UpgradeResult>& outcome);

  MainWindow& window_;
};

}  // namespace tolvane
