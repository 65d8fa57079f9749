#pragma once

// TaskRunner: the window's one way to run long work off the window thread.
//
//   TaskRunner& runner = window.taskRunner();
//   if (runner.running()) return;
//   runner.start<Result>(
//       this,                                              // the context
//       [copies](const TaskControl& control) -> Result {   // on the worker thread
//         return coreOperation(copies, control);           // control.isCancelled(),
//       },                                                 // control.report(done, total)
//       [this](TaskOutcome<Result> outcome) {              // on the window thread
//         if (outcome.failed()) { ...show outcome.failure...; return; }
//         if (outcome.closing) ...tell and ask nothing...
//         ...show *outcome.value...
//       },
//       {.grid = true});                                   // what else it holds
//
// - One job at a time: start returns false (and does nothing) while one runs.
// - The work gets copies and the TaskControl only; it never touches widgets,
//   the window or a feature's members. Its result comes back by value.
//   Something to show while it runs (a row found) goes through
//   post(context, step): the step runs on the window thread, in order, before
//   the finisher, and never once its context is gone. The finisher, too, is
//   called only while the context given to start lives, so that a finisher or
//   step may use its context (a feature's `this`) and nothing else.
// - An exception out of the work is a failure: outcome.value is empty and
//   outcome.failure holds the Chinese text to show (kTaskFailedText).
// - The runner owns the task widget: the progress bar jdt shows
//   control.report (at most some 25 times a second, however fast the work
//   reports), the one "取消" button at the bar's right end (it follows the
//   bar when the layout moves it) and Esc cancel the job (outcome.cancelled
//   tells the finisher). While a job runs the commands that read or change
//   the draw history are unavailable, and so are those that change what the
//   job's scope names (MainWindow::setHistoryBusy).
// - Closing the window cancels the job and closes the window once it has
//   ended (outcome.closing is set then); destroying the window cancels the
//   job and waits for the worker, and the finisher is not called.

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/task_control.h"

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

// What a job works on besides the draw history (every job holds that): the
// commands that would change these wait until it has ended.
struct TaskScope {
  bool grid = false;   // the statistics grid and the item list
  bool slips = false;  // the slip list
};

class TaskRunner : public QObject {
  Q_OBJECT

 public:
  // The cancel button is placed at the progress bar, in the bar's parent;
  // Esc is a shortcut of the window.
  TaskRunner(QWidget& window, QProgressBar& progressBar);
  ~TaskRunner() override;

  bool running() const { return running_; }
  // The scope of the running job (empty while none runs).
  TaskScope scope() const { return running_ ? scope_ : TaskScope{}; }
  // The user asked the running (or just ended) job to stop.
  bool cancelled() const { return cancel_.load(); }

  template <class Result>
  bool start(QObject* context, std::function<Result(const TaskControl&)> work,
             std::function<void(TaskOutcome<Result>)> finished, TaskScope scope = {}) {
    auto outcome = std::make_shared<TaskOutcome<Result>>();
    return startJob(
        context,
        [work = std::move(work), outcome](const TaskControl& control) {
          outcome->value.emplace(work(control));
        },
        [finished = std::move(finished), outcome](const JobEnd& end) {
          outcome->failure = end.failure;
          outcome->cancelled = end.cancelled;
          outcome->closing = end.closing;
          if (finished) finished(std::move(*outcome));
        },
        scope);
  }

  void cancel();
  // Runs `preparation` on the worker thread before any job, at once and
  // without showing anything: what the work needs set up on its own thread.
  void prepareWorker(std::function<void()> preparation);
  // From the work: runs step on the window thread, after what was posted
  // before and before the finisher, unless context is gone by then.
  static void post(QObject* context, std::function<void()> step);

  // The window's close guard: false while a job runs (it is cancelled and
  // the window closed again once it has ended).
  bool mayClose();

 signals:
  void runningChanged(bool running);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct JobEnd {
    std::string failure;  // empty unless the work threw
    bool cancelled = false;
    bool closing = false;
  };

  bool startJob(QObject* context, std::function<void(const TaskControl&)> work,
                std::function<void(const JobEnd&)> finished, TaskScope scope);
  void placeCancelButton();
  void finish();

  QWidget& window_;
  QProgressBar& progressBar_;
  QPushButton* cancelButton_ = nullptr;
  QShortcut* escape_ = nullptr;
  // One worker thread of the runner's own: a job never waits behind other
  // users of Qt's global pool.
  QThreadPool pool_;
  QFutureWatcher<void> watcher_;
  bool running_ = false;
  bool closeAfter_ = false;
  TaskScope scope_;
  QPointer<QObject> context_;
  std::function<void(const JobEnd&)> finished_;
  std::shared_ptr<std::string> failure_;  // written by the worker before it ends
  std::atomic<bool> cancel_{false};
};

}  // namespace tolvane
