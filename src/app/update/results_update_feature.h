#pragma once

#include <QObject>
#include <cstddef>

#include "app/task_runner.h"
#include "history/results_update.h"

namespace tolvane {

class CommandHandlers;
class HistoryDisplay;
class ProgramFolder;
class Settings;
class UserDialogue;

// "更新数据": fetches the draws after the latest one off the window thread;
// each draw appears in CPhistory as soon as it is confirmed, and one box
// tells the report at the end.
class ResultsUpdateFeature : public QObject {
  Q_OBJECT

 public:
  ResultsUpdateFeature(QObject* parent, CommandHandlers& commands, UserDialogue& user,
                       HistoryDisplay& history, TaskRunner& runner, const ProgramFolder& folder,
                       Settings& settings);

  void startUpdate();

 private:
  void finish(const TaskOutcome<ResultsUpdateResult>& outcome);

  UserDialogue& user_;
  HistoryDisplay& history_;
  TaskRunner& runner_;
  const ProgramFolder& folder_;
  Settings& settings_;
  size_t rowsBefore_ = 0;
};

}  // namespace tolvane
