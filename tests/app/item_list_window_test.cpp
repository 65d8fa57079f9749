// The combination-item list Listxm in the real window: what the mouse, the
// keys and a statistics run select, what a click shows in the grid and what
// the settings keep of it.
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <thread>

#include "app/command_table.h"
#include "app/main_window.h"
#include "app/task_runner.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::deliverPostedEvents;
using tolvane::testing::StartedWindow;
using tolvane::testing::waitUntilIdle;

namespace {

// A folder whose last run left five items (the list shows six entries).
using ItemFolder = tolvane::testing::FiveItemsFolder;

QModelIndex entry(QListView* list, int row) { return list->model()->index(row, 0); }

// Scrolls before asking for the rectangle, because visualRect depends on the scroll position and
// the click needs a point inside the viewport.
void clickEntry(QListView* list, int row) {
  list->scrollTo(entry(list, row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualRect(entry(list, row)).center());
}

// The row the list shows selected; -1 when none.
int selectedRow(QListView* list) {
  // A failed QVERIFY returns without a value, which a function returning int cannot do, so a
  // broken single selection ends the run through qFatal instead.
  const QModelIndexList selected = list->selectionModel()->selectedIndexes();
  if (selected.size() > 1) qFatal("more than one entry selected");
  return selected.isEmpty() ? -1 : selected.front().row();
}

}  // namespace

// Tests that check the saved entry close the window and let it go out of scope before reading the
// setting back. The setting a test starts from is likewise written before the window is built.
class ItemListWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void theSavedEntryIsSelectedAtStartWithoutAView() {
    struct Case {
      const char* saved;
      int selected;
      const char* savedAgain;
    };
    // Six entries make rows 0 to 5 valid. An empty setting selects row 0, while 6, one past the
    // end, selects nothing and is saved as -1.
    for (const Case& c : {Case{"", 0, "0"}, Case{"3", 3, "3"}, Case{"5", 5, "5"},
                          Case{"-1", -1, "-1"}, Case{"6", -1, "-1"}}) {
      ItemFolder prepared;
      prepared.setting("xm", c.saved);
      {
        StartedWindow run(prepared.folder);
        auto* list = run.child<QListView>("Listxm");
        QCOMPARE(list->model()->rowCount(), 6);
        // Qt keeps the current index and the selection apart, so both are checked.
        QVERIFY2(list->currentIndex().row() == c.selected, c.saved);
        QVERIFY2(selectedRow(list) == c.selected, c.saved);
        // No view was built: the grid keeps what start restored.
        const std::vector<StatsRowCells> restored = run.window.statsGrid().cellTexts();
        const QString panel3 = run.window.panelText(3);
        // A view requested through a posted event would change the grid only now, so the
        // comparison is made after delivery.
        deliverPostedEvents();
        QVERIFY2(run.window.statsGrid().cellTexts() == restored, c.saved);
        QVERIFY2(run.window.panelText(3) == panel3, c.saved);
        run.window.close();
      }
      QCOMPARE(prepared.setting("xm"), std::string(c.savedAgain));
    }
  }

  void aClickShowsTheEntryAndTheKeysOnlySelect() {
    ItemFolder prepared;
    prepared.setting("xm", "-1");
    {
      StartedWindow run(prepared.folder);
      QVERIFY(QTest::qWaitForWindowExposed(&run.window));
      auto* list = run.child<QListView>("Listxm");
      QCOMPARE(list->accessibleName(), QString::fromUtf8("组合项目列表"));
      QCOMPARE(selectedRow(list), -1);

      clickEntry(list, 1);
      // The view arrives some time after the click, hence the retry. The ten rows agree with the
      // count in the panel text.
      QTRY_COMPARE(run.window.statsGrid().rowCount(), size_t{10});
      QCOMPARE(run.window.statsGrid().row(0).cells[1], std::string("●豹子"));
      QCOMPARE(run.window.panelText(3), QString::fromUtf8("▲当前显示项目：●豹子 共10条"));
      QCOMPARE(selectedRow(list), 1);

      // The keys move the selection; the view waits until they rest.
      QTest::keyClick(list, Qt::Key_Down);
      QTest::keyClick(list, Qt::Key_Down);
      QCOMPARE(selectedRow(list), 3);
      // Two Down keys lead from entry 1 to entry 3. Delivering the posted events shows that the
      // key presses queued no view of their own; the grid still holds entry 1.
      deliverPostedEvents();
      QCOMPARE(run.window.statsGrid().row(0).cells[1], std::string("●豹子"));

      // A click on the selected entry shows it.
      clickEntry(list, 3);
      // Entry 3 was already selected by the keys, so this view has to come from the click itself
      // and not from a change of selection.
      QTRY_COMPARE(run.window.statsGrid().row(0).cells[1], std::string("●大小分布"));
      QCOMPARE(run.window.statsGrid().rowCount(), size_t{8});
      run.window.close();
    }
    QCOMPARE(prepared.setting("xm"), std::string("3"));
  }

  void theViewIsAJobAndTheKeyPauseStartsNoneWhileAnotherJobRuns() {
    ItemFolder prepared;
    prepared.setting("xm", "-1");
    StartedWindow run(prepared.folder);
    QVERIFY(QTest::qWaitForWindowExposed(&run.window));
    auto* list = run.child<QListView>("Listxm");
    TaskRunner& runner = run.window.taskRunner();
    QSignalSpy jobs(&runner, &TaskRunner::runningChanged);

    clickEntry(list, 1);
    QTRY_COMPARE(run.window.statsGrid().rowCount(), size_t{10});
    QVERIFY(waitUntilIdle(run.window));
    // One job gives two signals, one when it starts and one when it ends. The wait for idle comes
    // first because the grid may be filled before the second signal.
    QCOMPARE(jobs.count(), 2);

    // While another job holds the runner, the pause after the keys shows
    // nothing; the selection moves all the same.
    QVERIFY(runner.start<int>(&run.window,
                              [](const TaskControl& control) {
                                // Keeps the runner busy until cancel is called below.
                                while (!control.isCancelled())
                                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                return 0;
                              },
                              {}));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(selectedRow(list), 2);
    // No events are processed between the key press and this spy, so the timeout cannot slip past
    // it. The 10000 ms are an upper limit, not the length of the pause.
    QSignalSpy paused(run.child<QTimer>("itemPause"), &QTimer::timeout);
    QVERIFY(paused.wait(10000));
    deliverPostedEvents();
    QCOMPARE(run.window.statsGrid().row(0).cells[1], std::string("●豹子"));
    // Two signals from the first view plus the start of the blocking job make 3; a view started by
    // the pause would have raised the count.
    QCOMPARE(jobs.count(), 3);
    runner.cancel();
    // Enter starts a job too, so the runner has to be free before the key is sent.
    QVERIFY(waitUntilIdle(run.window));

    // Once it has ended, Enter shows the entry.
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(run.window.statsGrid().row(0).cells[1], std::string("●奇偶分布"));
    run.window.close();
  }

  void aRunReplacesTheEntriesAndSelectsNone() {
    ItemFolder prepared;
    prepared.setting("xm", "2");
    {
      StartedWindow run(prepared.folder);
      auto* list = run.child<QListView>("Listxm");
      QCOMPARE(selectedRow(list), 2);
      run.window.runCommand(Command::StatisticsRun);
      QVERIFY(tolvane::testing::waitUntilIdle(run.window));
      // The list has one entry more than the grid has rows. Entry 0 has no row of its own, so
      // entry 1 matches grid row 0.
      QCOMPARE(static_cast<size_t>(list->model()->rowCount()),
               run.window.statsGrid().rowCount() + 1);
      QCOMPARE(entry(list, 1).data().toString(),
               QString::fromStdString(run.window.statsGrid().row(0).cells[1]));
      // The test started with entry 2 selected, so having none here, and -1 in the setting later,
      // is the work of the run.
      QCOMPARE(selectedRow(list), -1);
      QVERIFY(!list->currentIndex().isValid());
      run.window.close();
    }
    QCOMPARE(prepared.setting("xm"), std::string("-1"));
  }
};

QTEST_MAIN(ItemListWindowTest)
#include "item_list_window_test.moc"
