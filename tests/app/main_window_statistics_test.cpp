// The statistics run and the item list in the main window.
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/command_table.h"
#include "app/main_window.h"
#include "app/task_runner.h"
#include "files/text_file.h"
#include "main_window_fixture.h"
#include "stats/item_view.h"
#include "stats/statistics_run.h"
#include "support/temp_folder.h"

using namespace tolvane;
using tolvane::testing::ini;
using tolvane::testing::PreparedFolder;
using tolvane::testing::RunningWindow;
using tolvane::testing::waitUntilIdle;

// Runs the statistics command and the item list through the window, with scripted dialogs and
// recorded sound cues in place of a user. A run goes from refusal checks to the confirmation, then
// as a background job to the grid, the item list, the panels and the result file. The tests follow
// that path and stop it at different points: refused, declined, cancelled or finished. After each
// stop they compare the grid with what it held before. Results of a job may be read only after
// waitUntilIdle.
class MainWindowStatisticsTest : public QObject {
  Q_OBJECT

 private slots:
  // Walks through one window's life in order: a declined run, a confirmed one, then a close and a
  // second window on the same folder. Each stage takes the state left by the one before as its
  // expected value.
  void statisticsRunWithTheConfirmationAnswered() {
    PreparedFolder prepared(60);
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());

    // Cancel: nothing changes.
    run.dialogs.confirmAnswers = {false};
    run.player.cues.clear();
    run.window.runCommand(Command::StatisticsRun);
    QCOMPARE(run.dialogs.questions, std::vector<std::string>{std::string(kRunConfirmation)});
    // The grid must still hold the rows of the prepared snapshot, cell for cell.
    QCOMPARE(run.window.statsGrid().cellTexts(), prepared.snapshot.rows);
    QVERIFY(run.player.cues.empty());

    // OK: the run is a job of the task runner. The progress bar moves with
    // the worker's steps, the cancel button shows, the commands that would
    // change the grid wait, and the grid takes the rows once they are all
    // there.
    auto* bar = run.child<QProgressBar>("jdt");
    std::vector<int> steps;
    std::vector<size_t> gridRowsMeanwhile;
    // Records the progress values as they come, and beside them the grid's row count while the job
    // is still running. Connected before the command, so that no step is missed.
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
      steps.push_back(value);
      if (run.window.taskRunner().running())
        gridRowsMeanwhile.push_back(run.window.statsGrid().rowCount());
    });
    run.window.runCommand(Command::StatisticsRun);
    // The checks from here to waitUntilIdle look at the window right after runCommand has
    // returned, with the job still under way.
    QVERIFY(run.window.taskRunner().running());
    QVERIFY(run.child<QPushButton>("cancelTask")->isVisible());
    for (Command command : {Command::StatisticsRun, Command::SelectAllPatterns,
                            Command::QuickSelect, Command::ClearUnselectedPatterns}) {
      QVERIFY(!run.window.commandEnabled(command));
    }
    // Checking slips does not touch the statistics grid, so this command stays available during a
    // run.
    QVERIFY(run.window.commandEnabled(Command::CheckAllSlips));
    QCOMPARE(run.window.panelText(3), QString::fromUtf8("▲当前显示项目：请稍等......"));
    QVERIFY(waitUntilIdle(run.window));
    // At least one value strictly between empty and full shows that the bar really moved and did
    // not jump to its end.
    QVERIFY(std::any_of(steps.begin(), steps.end(),
                        [](int step) { return step > 0 && step < kRunProgressSteps; }));
    // The row count stays at that of the old snapshot for the whole run, which rules out a grid
    // filled piece by piece.
    QVERIFY(std::all_of(gridRowsMeanwhile.begin(), gridRowsMeanwhile.end(),
                        [&](size_t rows) { return rows == prepared.snapshot.rows.size(); }));
    QCOMPARE(bar->maximum(), kRunProgressSteps);
    QCOMPARE(bar->value(), kRunProgressSteps);
    QVERIFY(!run.child<QPushButton>("cancelTask")->isVisible());
    QVERIFY(run.window.commandEnabled(Command::SelectAllPatterns));
    // Just the first and last cue are compared, because the layout may play one of its own in
    // between.
    QCOMPARE(run.player.cues.front(), std::string("start"));
    QCOMPARE(run.player.cues.back(), std::string("success"));

    const std::vector<StatsRowCells> rows = run.window.statsGrid().cellTexts();
    QVERIFY(rows.size() > 1000);
    // The file must give back the grid exactly, because the ★全部形态 entry later shows the last run
    // from it.
    QCOMPARE(readAllPatternsRows(prepared.folder.allPatternsFile()), rows);
    QCOMPARE(run.window.statsGrid().row(0).styles[2], StatsGrid::standardStyle(2));
    QAbstractItemModel* items = run.child<QListView>("Listxm")->model();
    // The list has one entry for each grid row plus ★全部形态 in front, so entry 1 belongs to grid row
    // 0.
    QCOMPARE(static_cast<size_t>(items->rowCount()), rows.size() + 1);
    QCOMPARE(items->index(1, 0).data().toString(), QString::fromStdString(rows.front()[1]));
    QCOMPARE(run.window.panelText(2),
             QString::fromStdString("★统计截止期号：" + prepared.history.latest().issue));
    QCOMPARE(run.window.panelText(3), QString::fromStdString("▲当前显示项目：★全部形态 共" +
                                                             std::to_string(rows.size()) + "条"));
    // The time taken differs from run to run, so just the fixed beginning of the text is compared.
    QVERIFY(run.window.panelText(1).startsWith(QString::fromUtf8("■统计用时：")));

    // The next start shows the same view.
    run.window.close();
    // The second window has nothing but the folder to go by. The first is closed but still exists,
    // so its list model and panel texts can serve as expected values.
    RunningWindow again(prepared.folder);
    QVERIFY(again.window.start());
    QCOMPARE(again.window.statsGrid().cellTexts(), rows);
    QCOMPARE(again.child<QListView>("Listxm")->model()->rowCount(), items->rowCount());
    QCOMPARE(again.window.panelText(3), run.window.panelText(3));
  }

  void aRunStoppedByTheUserKeepsTheGridItHad() {
    // Long enough that the cancel, pressed right after the start, comes
    // while the worker is still at its first items.
    PreparedFolder prepared(10000);
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    // Takes down all that a finished run would replace: both panels, the number of list entries
    // and the content of the result file.
    const QString panel2 = run.window.panelText(2);
    const QString panel3 = run.window.panelText(3);
    const int entries = run.child<QListView>("Listxm")->model()->rowCount();
    const std::string lastRun = readWholeFile(prepared.folder.allPatternsFile());
    run.player.cues.clear();

    run.window.runCommand(Command::StatisticsRun);
    // The click follows in the same thread directly after the start, before the test itself waits
    // for any events.
    QTest::mouseClick(run.child<QPushButton>("cancelTask"), Qt::LeftButton);
    QVERIFY(waitUntilIdle(run.window));
    QCOMPARE(run.window.statsGrid().cellTexts(), prepared.snapshot.rows);
    QCOMPARE(run.child<QListView>("Listxm")->model()->rowCount(), entries);
    QCOMPARE(run.window.panelText(2), panel2);
    QCOMPARE(run.window.panelText(3), panel3);
    // The result file must be untouched as well, or ★全部形态 would later show rows that the grid
    // never had.
    QCOMPARE(readWholeFile(prepared.folder.allPatternsFile()), lastRun);
    // Stopping is the user's own wish and not a failure, so no message appears.
    QVERIFY(run.dialogs.messages.empty());
    // The start's cue, and silence at the end (the layout's own cue aside).
    const std::vector<std::string>& cues = run.player.cues;
    QCOMPARE(std::count(cues.begin(), cues.end(), std::string("start")), 1);
    QCOMPARE(std::count(cues.begin(), cues.end(), std::string("success")), 0);
    QCOMPARE(std::count(cues.begin(), cues.end(), std::string("error")), 0);
    QVERIFY(!run.child<QPushButton>("cancelTask")->isVisible());
    QVERIFY(run.window.commandEnabled(Command::StatisticsRun));
  }

  void aZeroOmissionCountIsRefusedBeforeTheQuestion() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.window.start());
    // Text that is not a number counts as zero, so it takes the same refusal as a typed 0.
    run.child<QLineEdit>("Text3")->setText(QStringLiteral("abc"));
    run.player.cues.clear();
    run.window.runCommand(Command::StatisticsRun);
    // No question was asked: the count is checked first, so the user is not made to confirm a run
    // that cannot start.
    QVERIFY(run.dialogs.questions.empty());
    QCOMPARE(run.dialogs.messages, std::vector<std::string>{std::string(kRunZeroCountRefusal)});
    QCOMPARE(run.player.cues, std::vector<std::string>{"error"});
    QCOMPARE(run.window.statsGrid().cellTexts(), prepared.snapshot.rows);
  }

  void aRunWithoutDrawsIsRefused() {
    tolvane::testing::TempFolder temp;
    // A bare folder without any history. The start still succeeds, with an empty view, and the
    // refusal comes with the command.
    const ProgramFolder folder(temp.path());
    RunningWindow run(folder);
    QVERIFY(run.window.start());
    run.player.cues.clear();
    run.window.runCommand(Command::StatisticsRun);
    QVERIFY(run.dialogs.questions.empty());
    QCOMPARE(run.dialogs.messages, std::vector<std::string>{std::string(kRunEmptyHistoryRefusal)});
    QCOMPARE(run.player.cues, std::vector<std::string>{"error"});
  }

  void clickingAnItemShowsAllItsPatterns() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    QVERIFY(QTest::qWaitForWindowExposed(&run.window));
    auto* items = run.child<QListView>("Listxm");
    // visualRect gives viewport coordinates, which is why the click goes to the viewport and not
    // to the list itself. The entry has to be laid out and visible, hence the wait for exposure
    // above.
    const auto click = [&](int row) {
      const QRect place = items->visualRect(items->model()->index(row, 0));
      QTest::mouseClick(items->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    };

    run.player.cues.clear();
    click(1);  // ●豹子: the ten triples
    // The grid is polled, as the new view need not be complete when the click returns. The ten
    // rows replace the three prepared ones.
    QTRY_COMPARE(run.window.statsGrid().rowCount(), size_t{10});
    QCOMPARE(run.window.statsGrid().row(0).cells[1], std::string("●豹子"));
    QCOMPARE(run.window.statsGrid().row(0).cells[2], std::string("000"));
    // The hidden order key of a row that existed before is kept.
    QCOMPARE(run.window.statsGrid().row(0).cells[8], prepared.snapshot.rows[0][8]);
    QCOMPARE(run.window.panelText(3), QString::fromUtf8("▲当前显示项目：●豹子 共10条"));
    // The whole list is compared: one click gives one cue.
    QCOMPARE(run.player.cues, std::vector<std::string>{"ok"});

    click(0);  // ★全部形态: the last run from its file
    // The three rows come from the prepared folder. The ten triples shown in between have not been
    // written over the last run.
    QTRY_COMPARE(run.window.statsGrid().rowCount(), size_t{3});
    QCOMPARE(run.window.statsGrid().row(2).cells[1], std::string("●大小分布"));
    QCOMPARE(run.window.panelText(3), QString::fromUtf8("▲当前显示项目：★全部形态 共3条"));

    run.child<QLineEdit>("Text3")->setText(QStringLiteral("0"));
    run.player.cues.clear();
    click(1);
    // Waiting for the cue marks the end of the refused click. The row count could not serve for
    // that, since it has to stay at three.
    QTRY_COMPARE(run.player.cues, std::vector<std::string>{"error"});
    QCOMPARE(run.dialogs.messages.back(), std::string(kViewZeroCountRefusal));
    // A refused view leaves the previous one in place instead of emptying the grid.
    QCOMPARE(run.window.statsGrid().rowCount(), size_t{3});
  }
};

QTEST_MAIN(MainWindowStatisticsTest)
#include "main_window_statistics_test.moc"
