#pragma once

// Waits, in the programs that drive the real window from outside (the
// screenshot tool, the window benchmarks), for the job the last command
// started: an event loop that ends when the runner says it is idle, not a
// loop that pumps events by hand.
#include <QEventLoop>
#include <QObject>

#include "app/task_runner.h"

namespace tolvane {

inline void waitForTheJob(TaskRunner& runner) {
  if (!runner.running()) return;
  QEventLoop loop;
  QObject::connect(&runner, &TaskRunner::runningChanged, &loop, [&loop](bool running) {
    if (!running) loop.quit();
  });
  loop.exec();
}

}  // namespace tolvane
