#pragma once

// TaskRunner: the window's one way to run long work off the window thread.
//
//   TaskRunner& runner = window.taskRunner();
//   if (runner.running()) return;
//   runner.start<Result>(
//       [copies](const TaskControl& control) -> Result {   // on the worker thread
//         return coreOperation(copies, control);           // control.isCancelled(),
//       },                                                 // control.report(done, total)
//       [this](TaskOutcome<Result> outcome) {              // on the window thread
//         if (outcome.failed()) { ...show outcome.failure...; return; }
//         if (outcome.closing) ...tell and ask nothing...
//         ...show *outcome.value...
//       });
//
// - One job at a time: start returns false (and does nothing) while one runs.
// - The work gets copies and the TaskControl only; it never touches widgets,
//   the window or a feature's members. Its result comes back by value.
//   Something to show while it runs (a row found) goes through post(fn): fn
//   runs on the window thread, in order, and never after the runner is gone.
// - An exception out of the work is a failure: outcome.value is empty and
//   outcome.failure holds the Chinese text to show (kTaskFailedText).
// - The runner owns the task widget: the progress bar jdt shows
//   control.report, the one "取消" button at the bar and Esc cancel the job
//   (outcome.cancelled tells the finisher). While a job runs the commands
//   that read or change the draw history are unavailable
//   (MainWindow::setHistoryBusy).
// - Closing the window cancels the job and closes the window once it has
//   ended (outcome.closing is set then); destroying the window cancels the
//   job and waits for the worker, and the finisher is not called.

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "files/task_control.h"

class QProgressBar;
class QPushButton;
class QShortcut;
class QWidget;

namespace tolvane {

template <class Result>
struct TaskOutcome {
  std::optional<Result> value;  // empty when the work failed
  std::string failure;          // the text to show when it failed
  bool cancelled = false;       // the user asked it to stop (the value is its own answer)
  bool closing = false;         // the window closes once the finisher is done

  bool failed() const { return !value.has_value(); }
};

class TaskRunner : public QObject {
  Q_OBJECT

 public:
  // The cancel button is placed at the progress bar, in the bar's parent;
  // Esc is a shortcut of the window.
  TaskRunner(QWidget& window, QProgressBar& progressBar);
  ~TaskRunner() override;

  bool running() const { return running_; }
  // The user asked the running (or just ended) job to stop.
  bool cancelled() const { return cancel_.load(); }

  template <class Result>
  bool start(std::function<Result(const TaskControl&)> work,
             std::function<void(TaskOutcome<Result>)> finished) {
    auto outcome = std::make_shared<TaskOutcome<Result>>();
    return startJob([work = std::move(work), outcome](
                        const TaskControl& control) { outcome->value.emplace(work(control)); },
                    [finished = std::move(finished), outcome](const JobEnd& end) {
                      outcome->failure = end.failure;
                      outcome->cancelled = end.cancelled;
                      outcome->closing = end.closing;
                      if (finished) finished(std::move(*outcome));
                    });
  }

  void cancel();
  // From the work: runs task on the window thread, after what was posted
  // before and before the finisher.
  void post(std::function<void()> task);

  // The window's close guard: false while a job runs (it is cancelled and
  // the window closed again once it has ended).
  bool mayClose();

 signals:
  void runningChanged(bool running);

 private:
  struct JobEnd {
    std::string failure;  // empty unless the work threw
    bool cancelled = false;
    bool closing = false;
  };

  bool startJob(std::function<void(const TaskControl&)> work,
                std::function<void(const JobEnd&)> finished);
  void showProgress();
  void finish(JobEnd end);

  QWidget& window_;
  QProgressBar& progressBar_;
  QPushButton* cancelButton_ = nullptr;
  QShortcut* escape_ = nullptr;
  std::thread worker_;
  bool running_ = false;
  bool closeAfter_ = false;
  std::function<void(const JobEnd&)> finished_;
  std::atomic<bool> cancel_{false};
  std::atomic<int> done_{0};
  std::atomic<int> total_{0};
  std::atomic<bool> progressPosted_{false};
};

}  // namespace tolvane
