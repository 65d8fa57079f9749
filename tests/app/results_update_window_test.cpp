/*
 * Runs the results update in a real window against a loopback web server, then checks the grid,
 * the history file, the dialogs and the cues. A test prepares the folder and the pages, starts the
 * window and only then runs the command. The update works while the event loop turns, so a test
 * waits until the window is idle, or for a known number of requests when a page stalls, before it
 * compares. The prepared history has 120 draws ending at issue 2000120, from which the counts 121,
 * 122 and 124 follow.
 */
#include <QAbstractItemModel>
#include <QBrush>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <optional>

#include "app/main_window.h"
#include "files/folder_lock.h"
#include "history/results_update.h"
#include "net/site_settings.h"
#include "support/loopback_http_server.h"
#include "support/results_sources_stand_in.h"
#include "view/frozen_column_table_view.h"
#include "view/history_table_model.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::deliverPostedEvents;
using tolvane::testing::historyModelOf;
using tolvane::testing::historyViewOf;
using tolvane::testing::LoopbackHttpServer;
using tolvane::testing::resultsPage;
using tolvane::testing::StartedWindow;
using tolvane::testing::waitUntilIdle;
using tolvane::testing::WindowFolder;

namespace {

// Must match the path the update asks for below the site's address: 2000121 gives
// /kaijiang/3d/2000121.html.
std::string pagePath(const std::string& issue) { return "/kaijiang/3d/" + issue + ".html"; }

// Asks the model and not the painted pixels. A cell without a brush gives a default QBrush, whose
// colour is black, so it cannot pass for yellow.
QColor background(const MainWindow& window, int row, int column) {
  const QAbstractItemModel* model = historyModelOf(window);
  return model->data(model->index(row, column), Qt::BackgroundRole).value<QBrush>().color();
}

// The generated history and four draws after it.
std::vector<DrawRecord> withFourNewDraws(const DrawHistory& history) {
  std::vector<DrawRecord> draws = history.draws();
  // The size is read before each push, so the issues follow on without a gap: 120 draws give
  // 2000121, 121 give 2000122, and so on to 2000124.
  for (const char* number : {"456", "789", "012", "345"})
    draws.push_back(makeDrawRecord(std::to_string(2000001 + draws.size()), number));
  return draws;
}

QColor foreground(const MainWindow& window, int row, int column) {
  const QAbstractItemModel* model = historyModelOf(window);
  return model->data(model->index(row, column), Qt::ForegroundRole).value<QBrush>().color();
}

}  // namespace

class ResultsUpdateWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The path with a results site only: no page is served for 2000123, so the update ends with two
  // new draws.
  void updateShowsTheNewDrawsYellowAndGrowsTheFile() {
    LoopbackHttpServer server;
    WindowFolder prepared;
    prepared.setting(settings::kResultsSite.name, server.base());
    server.serve(pagePath("2000121"), resultsPage("456"));
    // The digits are split by markup and spaces here and must still be read as 789.
    server.serve(pagePath("2000122"), resultsPage("<b>7</b> 8 9"));
    StartedWindow run(prepared.folder);

    run.window.runCommand(Command::UpdateResults);
    QVERIFY(waitUntilIdle(run.window));

    const HistoryTableModel& model = *historyModelOf(run.window);
    QCOMPARE(model.rowCount(), 122);
    QCOMPARE(model.history().latest(), makeDrawRecord("2000122", "789"));
    for (int row : {120, 121}) {
      // A sample of columns from the left edge to far right, to show that the yellow covers the
      // row and not just the issue.
      for (int column : {0, 1, 2, 3, 20, 42})
        QCOMPARE(background(run.window, row, column), QColor(0xFFFF00));
      QCOMPARE(foreground(run.window, row, 1), QColor(0xFF0000));
      QCOMPARE(foreground(run.window, row, 2), QColor(0x0000FF));
    }
    // 456: position 1 digit 4 in column 7 on ball.jpg, position 2 digit 5 in column 18 on
    // ball1.jpg.
    QVERIFY(!model.data(model.index(120, 7), HistoryTableModel::BallPictureRole).isNull());
    QVERIFY(!model.data(model.index(120, 18), HistoryTableModel::BallPictureRole).isNull());
    // The cell next to the ball of the 4 must give a null value, so that no text appears where no
    // digit was drawn.
    QVERIFY(model.data(model.index(120, 8), Qt::DisplayRole).isNull());
    // An older row keeps its own look.
    QCOMPARE(background(run.window, 119, 0), QColor(0xC0FFC0));

    QCOMPARE(prepared.drawsOnDisk(), size_t{122});
    QCOMPARE(run.window.windowTitle(),
             QString::fromUtf8("3DTolvane V1.0.0.0--共有历史数据 122 期"));
    // New draws switch the history to its wide layout; a run that finds nothing leaves the design
    // width, as noNewDataIsTold checks. The width is kept in twips, so the widget's pixels are
    // compared after conversion.
    QCOMPARE(run.window.historyWidthTwips(), MainWindow::kHistoryWideWidth);
    QCOMPARE(historyViewOf(run.window)->width(),
             run.window.twipScale().toPixels(MainWindow::kHistoryWideWidth));
    QVERIFY(run.played("3"));
    QCOMPARE(run.dialogs.messages, std::vector<std::string>{"新增 2 期：仅开奖网站 2 期。"});
    // The download file is only an intermediate and must be gone once the history file has grown.
    QVERIFY(!std::filesystem::exists(prepared.folder.downloadFile()));
    QVERIFY(run.window.commandEnabled(Command::StatisticsRun));
  }

  // The two public sources on a loopback stand-in, the archive two draws
  // behind: the confirmed draws come in yellow at the end of the grid and
  // one box tells the report; no address is asked for.
  void updateReadsThePublicSourcesAndReports() {
    LoopbackHttpServer server;
    tolvane::testing::ResultsSourcesStandIn stand(server);
    WindowFolder prepared;
    prepared.setting(settings::kOfficialResults.name, stand.officialAddress());
    prepared.setting(settings::kResultsArchive.name, stand.archiveAddress());
    const std::vector<DrawRecord> draws = withFourNewDraws(prepared.history);
    // The official source gets the four new draws, 2000121 to 2000124. The archive gets all but
    // the last two, so it ends at 2000122. Two draws are therefore confirmed by both and two come
    // from the official source alone, which is the 2 + 2 in the report.
    stand.serveOfficial({draws.begin() + 120, draws.end()}, 2000121);
    stand.serveArchive({draws.begin(), draws.end() - 2});
    StartedWindow run(prepared.folder);

    run.window.runCommand(Command::UpdateResults);
    QVERIFY(waitUntilIdle(run.window));

    QVERIFY(run.dialogs.prompts.empty());
    QCOMPARE(run.dialogs.messages,
             std::vector<std::string>{"新增 4 期：两个来源一致 2 期，仅官方接口 2 期。"});
    const HistoryTableModel& model = *historyModelOf(run.window);
    QCOMPARE(model.rowCount(), 124);
    // Compares whole records in order, so a draw delivered by both sources must not be entered
    // twice.
    QCOMPARE(model.history().draws(), draws);
    for (int row = 120; row < 124; ++row)
      QCOMPARE(background(run.window, row, 0), QColor(0xFFFF00));
    QCOMPARE(loadHistoryFile(prepared.folder.historyFile()).draws(), draws);
    QVERIFY(run.played("3"));
  }

  // "取消" at the progress bar while the archive is silent: the interface's
  // draws, read whole by then, are written.
  void cancellingKeepsTheDrawsOfTheSourcesReadWhole() {
    LoopbackHttpServer server;
    tolvane::testing::ResultsSourcesStandIn stand(server);
    WindowFolder prepared;
    prepared.setting(settings::kOfficialResults.name, stand.officialAddress());
    prepared.setting(settings::kResultsArchive.name, stand.archiveAddress());
    const std::vector<DrawRecord> draws = withFourNewDraws(prepared.history);
    stand.serveOfficial({draws.begin() + 120, draws.end()}, 2000121);
    // The archive takes the request and never answers, so the update cannot end by itself.
    server.stallSilently(tolvane::testing::ResultsSourcesStandIn::kArchivePath);
    StartedWindow run(prepared.folder);

    run.window.runCommand(Command::UpdateResults);
    // Two requests mean that both sources have been asked. Cancelling sooner could end the update
    // before the official draws were read.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), size_t{2}, 10000);
    QVERIFY(run.window.historyBusy());
    auto* cancel = run.child<QPushButton>("cancelTask");
    QVERIFY(cancel->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(waitUntilIdle(run.window, 10000));

    // All four draws count as kept, although the archive confirmed none of them.
    QCOMPARE(run.dialogs.messages, std::vector<std::string>{updateCancelledText(4)});
    QCOMPARE(historyModelOf(run.window)->history().draws(), draws);
    QCOMPARE(loadHistoryFile(prepared.folder.historyFile()).draws(), draws);
  }

  // With no page for 2000121 the update must leave rows, file and width as they were and say so in
  // one message.
  void noNewDataIsTold() {
    LoopbackHttpServer server;
    WindowFolder prepared;
    prepared.setting(settings::kResultsSite.name, server.base());
    StartedWindow run(prepared.folder);

    run.window.runCommand(Command::UpdateResults);
    QVERIFY(waitUntilIdle(run.window));

    QCOMPARE(run.dialogs.messages, std::vector<std::string>{kNoNewDataText});
    QCOMPARE(historyModelOf(run.window)->rowCount(), 120);
    QCOMPARE(prepared.drawsOnDisk(), size_t{120});
    QCOMPARE(run.window.historyWidthTwips(), MainWindow::kHistoryDesignWidth);
  }

  void aStalledSiteIsCancelledWhileTheWindowStaysResponsive() {
    LoopbackHttpServer server;
    WindowFolder prepared;
    prepared.setting(settings::kResultsSite.name, server.base());
    server.serve(pagePath("2000121"), resultsPage("456"));
    server.stallSilently(pagePath("2000122"));
    StartedWindow run(prepared.folder);

    run.window.runCommand(Command::UpdateResults);
    // The draw found comes in at once, before its year is written.
    QTRY_COMPARE_WITH_TIMEOUT(historyModelOf(run.window)->rowCount(), 121, 10000);
    // The grid is ahead of the file at this point: 121 rows in memory, 120 draws on disk. The file
    // catches up when the update is cancelled below.
    QCOMPARE(prepared.drawsOnDisk(), size_t{120});
    QVERIFY(run.window.historyBusy());
    // Commands that are locked while the history is busy. Exit stays enabled, so the user can
    // leave during a stalled update.
    for (Command command : {Command::UpdateResults, Command::StatisticsRun, Command::ImportDraws,
                            Command::PrizeCheck, Command::OnlineUpgrade})
      QVERIFY(!run.window.commandEnabled(command));
    QVERIFY(run.window.commandEnabled(Command::Exit));
    // A second update cannot start meanwhile, nor can a draw be typed in.
    run.window.runCommand(Command::UpdateResults);
    FrozenColumnTableView* grid = historyViewOf(run.window);
    // The click needs a cell that is in view, because visualRect gives viewport coordinates.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier,
                      grid->visualRect(grid->model()->index(110, 1)).center());
    QVERIFY(run.dialogs.prompts.empty());
    // Two attempts give just one message: one of them is answered with the busy text and the other
    // is dropped silently.
    QCOMPARE(run.dialogs.messages, std::vector<std::string>{kBusyText});
    // Emptied so that the comparison after the cancel sees the cancel text alone.
    run.dialogs.messages.clear();

    // The window thread is free: a timer fires and the window paints while
    // the update still waits on the silent site.
    bool fired = false;
    QTimer::singleShot(50, [&fired] { fired = true; });
    QTRY_VERIFY_WITH_TIMEOUT(fired, 10000);
    QVERIFY(run.window.historyBusy());
    QVERIFY(!run.window.grab().isNull());

    // Escape cancels as the progress bar's button does in the test above.
    QTest::keyClick(&run.window, Qt::Key_Escape);
    QVERIFY(waitUntilIdle(run.window, 10000));

    QCOMPARE(run.dialogs.messages, std::vector<std::string>{updateCancelledText(1)});
    QCOMPARE(historyModelOf(run.window)->rowCount(), 121);
    const DrawHistory onDisk = loadHistoryFile(prepared.folder.historyFile());
    // Cancelling still writes the draw found before the stall, so 120 becomes 121 on disk.
    QCOMPARE(onDisk.count(), size_t{121});
    QCOMPARE(onDisk.latest(), makeDrawRecord("2000121", "456"));
    QVERIFY(run.window.commandEnabled(Command::StatisticsRun));
    QVERIFY(run.window.commandEnabled(Command::UpdateResults));
    // One request for each page. The update refused while busy sent none of its own.
    QCOMPARE(server.requests().size(), size_t{2});
  }

  void closingTheWindowCancelsTheUpdateFirst() {
    LoopbackHttpServer server;
    WindowFolder prepared;
    prepared.setting(settings::kResultsSite.name, server.base());
    // The first page already stalls, so nothing can be found and the file must stay at 120 draws.
    server.stallSilently(pagePath("2000121"));
    StartedWindow run(prepared.folder);
    QSignalSpy closed(&run.window, &MainWindow::closedForGood);

    run.window.runCommand(Command::UpdateResults);
    // Waits until the request is on its way; a close before that would not meet a running update.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), size_t{1}, 10000);
    run.window.close();
    // close() returns with the window still open: it asks the update to stop and the real closing
    // comes later, from the event loop. closedForGood, not the return of close(), marks the end.
    QVERIFY(run.window.isVisible());
    QCOMPARE(closed.count(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 10000);
    QVERIFY(!run.window.isVisible());
    // A cancel caused by closing is not reported, unlike one the user asked for.
    QVERIFY(run.dialogs.messages.empty());
    QCOMPARE(prepared.drawsOnDisk(), size_t{120});
  }

  void destroyingTheWindowDuringAnUpdateEndsItCleanly() {
    // A window can go away without being closed (a failing test, a crash of
    // its owner): the update stops, the worker is waited for, and what it
    // found so far is in the file whole.
    LoopbackHttpServer server;
    WindowFolder prepared;
    prepared.setting(settings::kResultsSite.name, server.base());
    server.serve(pagePath("2000121"), resultsPage("456"));
    server.stallSilently(pagePath("2000122"));
    // Held in an optional so that the destructor can be run in the middle of the test, while the
    // update is still waiting.
    std::optional<StartedWindow> run(std::in_place, prepared.folder);

    run->window.runCommand(Command::UpdateResults);
    // The second request shows that the first page has been dealt with, so draw 2000121 is known
    // before the window is destroyed.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), size_t{2}, 10000);
    run.reset();
    // What the worker posted to the window that is gone never runs.
    deliverPostedEvents();

    const DrawHistory onDisk = loadHistoryFile(prepared.folder.historyFile());
    QCOMPARE(onDisk.count(), size_t{121});
    QCOMPARE(onDisk.latest(), makeDrawRecord("2000121", "456"));
    QVERIFY(!std::filesystem::exists(prepared.folder.downloadFile()));
    // A new window on the same folder must start, which also shows that the old one let go of the
    // folder.
    StartedWindow next(prepared.folder);
    QCOMPARE(historyModelOf(next.window)->rowCount(), 121);
  }

  void theFirstUseAsksForTheResultsSite() {
    LoopbackHttpServer server;
    // No results site is set on purpose, which makes the command ask for one.
    WindowFolder prepared;
    server.serve(pagePath("2000121"), resultsPage("456"));
    StartedWindow run(prepared.folder);

    // Cancelled: nothing happens.
    run.dialogs.inputAnswers = {std::nullopt};
    run.window.runCommand(Command::UpdateResults);
    // A cancelled box starts no work, so this can be checked at once without waiting.
    QVERIFY(!run.window.historyBusy());
    QCOMPARE(run.dialogs.prompts.size(), size_t{1});
    QVERIFY(run.dialogs.messages.empty());
    QVERIFY(server.requests().empty());

    // A path is not a site; the box asks again and takes the address.
    run.dialogs.inputAnswers = {server.base() + "/kaijiang", server.base()};
    run.window.runCommand(Command::UpdateResults);
    QVERIFY(waitUntilIdle(run.window));
    // One prompt from the cancelled try and two from this one, the refused path and the accepted
    // address. The prompts are counted over the whole test.
    QCOMPARE(run.dialogs.prompts.size(), size_t{3});
    QVERIFY(run.dialogs.prompts.back().find("https://www.example.com") != std::string::npos);
    // What is stored is the accepted address, not the refused one.
    QCOMPARE(prepared.setting(settings::kResultsSite.name), server.base());
    QCOMPARE(historyModelOf(run.window)->rowCount(), 121);
  }
};

QTEST_MAIN(ResultsUpdateWindowTest)
#include "results_update_window_test.moc"
