/*
 * Starts jobs on the task runner of a real window and checks what comes back: values, failures,
 * cancellation, progress and posted steps. The work runs on another thread, while posted steps and
 * the finisher arrive through the event loop of the test's thread, which the QTRY macros and
 * deliverPostedEvents keep turning. Hence plain locals suffice for what steps and finishers write,
 * and atomics carry what the worker itself signals. Those locals are captured by reference and
 * mostly die before the window, so a test lets its job end before it returns.
 */
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/main_window.h"
#include "app/task_runner.h"
#include "view/history_table_model.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::deliverPostedEvents;
using tolvane::testing::historyModelOf;
using tolvane::testing::StartedWindow;
using tolvane::testing::WindowFolder;

namespace {

// Work that keeps going until it is told to stop, and says how often it
// was asked.
int untilCancelled(const TaskControl& control) {
  int asked = 0;
  while (!control.isCancelled()) {
    // Counts the checks answered with no, so a result above 0 proves the work was under way before
    // the cancel came.
    ++asked;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return asked;
}

}  // namespace

class TaskRunnerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs the test of the same name once per row. Row 1 throws an int, which a handler for
  // std::exception alone would miss.
  void anExceptionInTheWorkIsAFailureAndTheWindowCarriesOn_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("standard exception") << 0;
    QTest::newRow("anything else") << 1;
  }
  void anExceptionInTheWorkIsAFailureAndTheWindowCarriesOn() {
    QFETCH(int, kind);
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    // A list rather than an optional, so that a finisher called twice for one job would show in
    // the size.
    std::vector<TaskOutcome<int>> outcomes;

    QVERIFY(run.window.taskRunner().start<int>(
        &run.window,
        [kind](const TaskControl&) -> int {
          if (kind == 0) throw std::runtime_error("disk on fire");
          throw 42;
        },
        [&outcomes](TaskOutcome<int> outcome) { outcomes.push_back(std::move(outcome)); }));
    // The work may already have thrown, but no events have been processed since the start, so the
    // window must still count as busy.
    QVERIFY(run.window.historyBusy());
    QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), size_t{1}, 10000);

    QVERIFY(outcomes[0].failed());
    // Both rows expect the same fixed text; "disk on fire" does not appear in the failure.
    QCOMPARE(outcomes[0].failure, std::string(kTaskFailedText));
    QVERIFY(!outcomes[0].cancelled);
    QVERIFY(!outcomes[0].closing);
    QVERIFY(!run.window.historyBusy());
    QVERIFY(run.window.commandEnabled(Command::UpdateResults));
    QVERIFY(!run.child<QPushButton>("cancelTask")->isVisible());
    // The runner takes the next job.
    QVERIFY(run.window.taskRunner().start<int>(
        &run.window, [](const TaskControl&) { return 7; },
        [&outcomes](TaskOutcome<int> outcome) { outcomes.push_back(std::move(outcome)); }));
    QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), size_t{2}, 10000);
    QCOMPARE(outcomes[1].value, std::optional<int>(7));
    QVERIFY(outcomes[1].failure.empty());
  }

  void theCancelButtonAndEscStopTheOneRunningJob_data() {
    QTest::addColumn<bool>("byButton");
    QTest::newRow("取消") << true;
    QTest::newRow("Esc") << false;
  }
  void theCancelButtonAndEscStopTheOneRunningJob() {
    QFETCH(bool, byButton);
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    TaskRunner& runner = run.window.taskRunner();
    std::optional<TaskOutcome<int>> outcome;
    // Can stay a plain bool because the refused job must never run; it is read at the end, when a
    // wrongly queued job would have had its chance.
    bool secondRan = false;
    std::atomic<bool> working{false};

    QVERIFY(runner.start<int>(
        &run.window,
        [&working](const TaskControl& control) {
          working = true;
          return untilCancelled(control);
        },
        [&outcome](TaskOutcome<int> ended) { outcome = std::move(ended); }));
    // While one job runs, a second start returns false instead of queueing the work.
    QVERIFY(!runner.start<int>(
        &run.window,
        [&secondRan](const TaskControl&) {
          secondRan = true;
          return 0;
        },
        [](TaskOutcome<int>) {}));
    auto* cancel = run.child<QPushButton>("cancelTask");
    QVERIFY(cancel->isVisible());
    QCOMPARE(cancel->text(), QString::fromUtf8("取消"));
    // The job runs and nothing but the user ends it.
    QTRY_VERIFY_WITH_TIMEOUT(working.load(), 10000);
    // Gives a finisher that was posted too early the chance to run, so the empty outcome below
    // means something.
    deliverPostedEvents();
    QVERIFY(!outcome);

    if (byButton) {
      QTest::mouseClick(cancel, Qt::LeftButton);
    } else {
      // Esc is a shortcut of the window, which takes it only once active:
      // on a busy machine that may come after the job has started.
      QVERIFY(QTest::qWaitForWindowActive(&run.window));
      QTest::keyClick(&run.window, Qt::Key_Escape);
    }
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 10000);
    QVERIFY(outcome->cancelled);
    // Cancelling is not a failure: the work returned normally, and its value is kept beside the
    // cancelled flag.
    QVERIFY(!outcome->failed());
    QVERIFY(*outcome->value > 0);
    QVERIFY(!secondRan);
    QVERIFY(!cancel->isVisible());
    QVERIFY(!run.window.historyBusy());
  }

  void progressAndPostedStepsReachTheWindowInOrderBeforeTheFinisher() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    TaskRunner& runner = run.window.taskRunner();
    std::vector<int> seen;
    auto* bar = run.child<QProgressBar>("jdt");

    QVERIFY(runner.start<int>(
        &run.window,
        [context = &run.window, &seen](const TaskControl& control) {
          for (int step = 1; step <= 3; ++step)
            TaskRunner::post(context, [&seen, step] { seen.push_back(step); });
          // Reported after the three posts, so once the bar shows 5 the steps must have been
          // delivered too. That is why the list is compared below without another wait.
          control.report(5, 20);
          return untilCancelled(control);
        },
        [&seen](TaskOutcome<int>) { seen.push_back(0); }));
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 5, 10000);
    QCOMPARE(bar->maximum(), 20);
    QCOMPARE(seen, (std::vector<int>{1, 2, 3}));

    runner.cancel();
    // The finisher adds 0, a value no step uses, so its place at the end of 1, 2, 3, 0 shows it
    // ran last.
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), size_t{4}, 10000);
    QCOMPARE(seen, (std::vector<int>{1, 2, 3, 0}));
    QCOMPARE(bar->value(), bar->maximum());
  }

  void aFinisherAndStepsWhoseContextIsGoneAreNotRun() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    TaskRunner& runner = run.window.taskRunner();
    auto* context = new QObject;
    std::atomic<bool> posted{false};
    int steps = 0;
    bool finished = false;

    QVERIFY(runner.start<int>(
        context,
        [context, &posted, &steps](const TaskControl& control) {
          TaskRunner::post(context, [&steps] { ++steps; });
          // Set after post has returned: whoever sees true knows that the step is queued and that
          // the worker is done with the context.
          posted = true;
          return untilCancelled(control);
        },
        [&finished](TaskOutcome<int>) { finished = true; }));
    // The step is queued and not yet delivered when its context goes.
    while (!posted.load()) std::this_thread::yield();
    // The wait above yields instead of using a QTRY macro, which would process events and deliver
    // the step while the context still lives.
    delete context;
    runner.cancel();
    // The finisher will not run here, so the end of the job has to be read from the runner.
    QTRY_VERIFY_WITH_TIMEOUT(!runner.running(), 10000);
    deliverPostedEvents();
    QCOMPARE(steps, 0);
    QVERIFY(!finished);
    QVERIFY(!run.window.historyBusy());
    QVERIFY(!run.child<QPushButton>("cancelTask")->isVisible());
  }

  void theCancelButtonFollowsTheBarWhenTheWindowIsResized() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    run.window.showNormal();
    run.window.resize(900, 640);
    QVERIFY(QTest::qWaitForWindowExposed(&run.window));
    auto* bar = run.child<QProgressBar>("jdt");
    auto* cancel = run.child<QPushButton>("cancelTask");
    // The empty finisher is allowed; the end of this job is seen through running().
    QVERIFY(run.window.taskRunner().start<int>(&run.window, untilCancelled, {}));
    const auto atTheBar = [bar, cancel] {
      return cancel->geometry().right() == bar->geometry().right() &&
             cancel->geometry().bottom() == bar->geometry().bottom();
    };
    QVERIFY(atTheBar());
    const QRect barBefore = bar->geometry();

    run.window.resize(1200, 860);
    // The new layout may come after resize returns. Once the bar has moved, the button must
    // already be with it, so that check does not wait.
    QTRY_VERIFY_WITH_TIMEOUT(bar->geometry() != barBefore, 10000);
    QVERIFY(atTheBar());
    QVERIFY(cancel->isVisible());
    run.window.taskRunner().cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!run.window.taskRunner().running(), 10000);
  }

  void closingTheWindowCancelsTheJobAndClosesOnceItHasEnded() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    QSignalSpy closed(&run.window, &MainWindow::closedForGood);
    std::optional<TaskOutcome<int>> outcome;

    QVERIFY(run.window.taskRunner().start<int>(
        &run.window, untilCancelled,
        [&outcome](TaskOutcome<int> ended) { outcome = std::move(ended); }));
    run.window.close();
    // Closing is put off while the worker runs: close() has returned, but the window still shows.
    QVERIFY(run.window.isVisible());

    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 10000);
    // Checked without a wait, so the finisher must have run by the time closedForGood is emitted.
    QVERIFY(outcome.has_value());
    QVERIFY(outcome->cancelled);
    QVERIFY(outcome->closing);
    QVERIFY(!run.window.isVisible());
  }

  void destroyingTheWindowStopsTheWorkerAndDropsWhatItPosted() {
    WindowFolder prepared;
    // Held in an optional so that the window can be destroyed in mid-test; the runner reference
    // must not be used after the reset.
    std::optional<StartedWindow> run(std::in_place, prepared.folder);
    TaskRunner& runner = run->window.taskRunner();
    std::atomic<bool> posting{false};
    std::atomic<bool> stopped{false};
    int postedRuns = 0;
    bool finished = false;

    QVERIFY(runner.start<int>(
        &run->window,
        [context = &run->window, &posting, &stopped, &postedRuns](const TaskControl& control) {
          // Posts as fast as it can until told to stop, and once more after.
          while (!control.isCancelled()) {
            TaskRunner::post(context, [&postedRuns] { ++postedRuns; });
            posting = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
          // Posted after the cancel, when the window is already being destroyed, so its context
          // must outlive the worker's last call.
          TaskRunner::post(context, [&postedRuns] { ++postedRuns; });
          stopped = true;
          return 0;
        },
        [&finished](TaskOutcome<int>) { finished = true; }));
    QTRY_VERIFY_WITH_TIMEOUT(posting.load(), 10000);
    // At least one step must arrive first, or the unchanged count at the end would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(postedRuns > 0, 10000);
    const int runsBeforeDestroying = postedRuns;

    run.reset();
    // True straight after the reset, with no wait: the destructor returns only when the worker has
    // finished.
    QVERIFY(stopped.load());
    deliverPostedEvents();
    QCOMPARE(postedRuns, runsBeforeDestroying);
    QVERIFY(!finished);
    // The folder is free for the next window.
    StartedWindow next(prepared.folder);
    QCOMPARE(historyModelOf(next.window)->rowCount(), 120);
  }
};

QTEST_MAIN(TaskRunnerWindowTest)
#include "task_runner_window_test.moc"
