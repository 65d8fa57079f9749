#pragma once

#include <QObject>

class QWidget;

#include "app/task_runner.h"
#include "net/online_upgrade.h"

namespace tolvane {

class CommandHandlers;
class ProgramFolder;
class Settings;
class UserDialogue;

// "访问网站" and "在线升级": the product site's home page, and the verified
// upgrade that hands over to the updater and closes the window.
class OnlineUpgradeFeature : public QObject {
  Q_OBJECT

 public:
  // A verified upgrade closes the window.
  OnlineUpgradeFeature(QWidget& window, CommandHandlers& commands, UserDialogue& user,
                       TaskRunner& runner, const ProgramFolder& folder, Settings& settings);

  void visitWebSite();
  void startUpgrade();
  // Starts the updater; tests lend one that records instead.
  ProgramLauncher launch = startProgramFile;

 private:
  void finish(const TaskOutcome<UpgradeResult>& outcome);

  QWidget& window_;
  UserDialogue& user_;
  TaskRunner& runner_;
  const ProgramFolder& folder_;
  Settings& settings_;
};

}  // namespace tolvane
