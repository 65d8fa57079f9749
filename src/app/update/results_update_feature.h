#pragma once

#include <QObject>
#include <cstddef>

#include "app/update/network_job.h"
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
  NetworkJob& job() { return job_; }

 private:
  void finish();

  MainWindow& window_;
  NetworkJob job_;
  size_t rowsBefore_ = 0;
  ResultsUpdateResult result_;  // written by the job, read once it has ended
};

}  // namespace tolvane
