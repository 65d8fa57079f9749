#pragma once

#include <QObject>
#include <cstddef>

#include "app/task_runner.h"
#include "history/results_update.h"

namespace tolvane {

class MainWindow;

// "更新数据": fetches the draws after the latest one off the window thread;
// each draw found appears in CPhistory at once.
class ResultsUpdateFeature : public QObject {
  Q_OBJECT

 public:
  explicit ResultsUpdateFeature(MainWindow& window);

  void startUpdate();

 private:
  void finish(const TaskOutcome<ResultsUpdateResult>& outcome);

  MainWindow& window_;
  size_t rowsBefore_ = 0;
};

}  // namespace tolvane
