// Starts the window on a program folder, as a user would see it, and saves a
// picture of it. Used to keep the README's screenshot current.
//
//   tolvane_screenshot <program folder> <picture.png> [width height] [--statistics]
//                      [--parameters] [--update] [--upgrade] [--balls] [--chart]
//                      [--plans] [--slips] [--wide] [--backtest]
//
// --statistics runs the statistics first; --parameters shows the parameter
// panel as well; --update fetches new draws from the results site and takes
// the picture when they are in (or after four seconds, while it still runs);
// --upgrade runs the online upgrade, which may hand over to the updater;
// --balls shows the ball panel loaded from the first row whose pattern has
// three parts; --chart sorts by "欲出概率" and opens the chart of the top row;
// --plans opens the plan panel and makes a plan for a slip;
// --slips marks the first rows, saves them as slips, checks the slips for
// prizes and shows one (the report window is saved beside the picture as
// <picture>-report.png); --wide widens the history grid to its digit
// distribution, as hovering the newest issues does; --backtest marks the
// first six rows, opens "策略回测…", runs it over the last 300 draws and saves
// the panel beside the picture as <picture>-backtest.png when it is done.
#include <QApplication>
#include <QCheckBox>
#include <QListView>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <iostream>

#include "app/backtest/backtest_panel.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/sound_cues.h"
#include "app/task_runner.h"
#include "app/tools/control_lookup.h"
#include "app/tools/job_wait.h"
#include "files/number_text.h"
#include "stats/run_memory.h"
#include "view/fonts.h"
#include "view/stats_grid_view.h"

namespace {

// Answers every box as a user going along would.
class AgreeingDialogs : public tolvane::Dialogs {
 public:
  void information(const std::string&) override {}
  bool confirm(const std::string&) override { return true; }
  std::optional<std::string> input(const std::string&, const std::string&,
                                   const std::string&) override {
    return "演示";
  }
};

class SilentPlayer : public tolvane::SoundPlayer {
 public:
  void play(tolvane::SoundCue) override {}
};

// Marks the first `count` rows as the mouse does: a press on the first row,
// then a press with Shift held on the last.
void markFirstRows(tolvane::StatsGridView& grid, int count) {
  const int last = std::min(count, grid.model()->rowCount()) - 1;
  if (last < 0) return;
  emit grid.rowPressed(0, Qt::NoModifier);
  emit grid.rowPressed(last, Qt::ShiftModifier);
}

}  // namespace

int main(int argc, char** argv) {
  // As the program itself does before its first run.
  tolvane::prepareMemoryForStatisticsRuns();
  bool showParameters = false;
  bool runStatistics = false;
  bool showPlans = false;
  bool runUpdate = false;
  bool runUpgrade = false;
  bool showBalls = false;
  bool showChart = false;
  bool makeSlips = false;
  bool wide = false;
  bool runBacktest = false;
  while (argc > 1 && std::string(argv[argc - 1]).starts_with("--")) {
    const std::string option = argv[--argc];
    if (option == "--parameters") {
      showParameters = true;
    } else if (option == "--plans") {
      showPlans = true;
    } else if (option == "--upgrade") {
      runUpgrade = true;
    } else if (option == "--update") {
      runUpdate = true;
    } else if (option == "--statistics") {
      runStatistics = true;
    } else if (option == "--balls") {
      showBalls = true;
    } else if (option == "--chart") {
      showChart = true;
    } else if (option == "--slips") {
      makeSlips = true;
    } else if (option == "--wide") {
      wide = true;
    } else if (option == "--backtest") {
      runBacktest = true;
    } else {
      std::cerr << "unknown option " << option << "\n";
      return 2;
    }
  }
  if (argc != 3 && argc != 5) {
    std::cerr << "usage: tolvane_screenshot <program folder> <picture.png> [width height] "
                 "[--statistics] [--parameters] [--update] [--upgrade] [--balls] [--chart] "
                 "[--plans] [--slips] [--wide] [--backtest]\n";
    return 2;
  }
  QApplication application(argc, argv);
  QApplication::setFont(tolvane::windowFont());
  AgreeingDialogs dialogs;
  SilentPlayer player;
  tolvane::MainWindow window(tolvane::ProgramFolder(argv[1]), dialogs, player);
  if (!window.start()) return 1;
  window.showStarted();
  if (argc == 5) {
    window.setWindowState(Qt::WindowNoState);
    window.resize(static_cast<int>(tolvane::readWholeNumber(argv[3]).value),
                  static_cast<int>(tolvane::readWholeNumber(argv[4]).value));
  }
  // The statistics run and slip saving are jobs of the task runner; what
  // follows them here needs their results.
  const auto waitForTheJob = [&window] { tolvane::waitForTheJob(window.taskRunner()); };
  if (runStatistics) {
    window.runCommand(tolvane::Command::StatisticsRun);
    waitForTheJob();
  }
  if (showParameters) window.runCommand(tolvane::Command::ParameterPanel);
  if (runUpdate) window.runCommand(tolvane::Command::UpdateResults);
  if (runUpgrade) window.runCommand(tolvane::Command::OnlineUpgrade);
  // The grid's reactions, as the clicks on it would start them.
  tolvane::StatsGridView* grid = tolvane::statsGridOf(window);
  if (showBalls) {
    window.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
    const auto& rows = window.statsGrid().rows();
    for (size_t row = 0; row < rows.size(); ++row) {
      const std::string& label = rows[row].cells[2];
      if (std::count(label.begin(), label.end(), '-') == 2) {
        emit grid->cellReleased(static_cast<int>(row), 2, Qt::LeftButton);
        break;
      }
    }
  }
  if (showChart && !window.statsGrid().empty()) {
    emit grid->headingReleased(3, Qt::LeftButton);
    // The clicked cell becomes the current one, as with the mouse.
    grid->setCurrentIndex(grid->model()->index(0, 7));
    emit grid->cellReleased(0, 7, Qt::LeftButton);
  }
  if (showPlans) {
    // A slip as the slip list hands it over, then "制作".
    window.runCommand(tolvane::Command::InvestmentPlans);
    emit window.slipViewed(QString::fromUtf8("2026340期●和值→12"),
                           QString::fromUtf8("中国福利彩票3D投注单\r\n投注金额：7注×2元/注=14元\r\n"
                                             "==============================\r\n"
                                             "039 048 057 066 075 084 093\r\n"));
    if (auto* make = window.findChild<QPushButton*>(QStringLiteral("Command8"))) make->click();
  }
  if (makeSlips) {
    markFirstRows(*grid, 6);
    window.runCommand(tolvane::Command::SaveSelectionAsSlips);
    waitForTheJob();
    window.runCommand(tolvane::Command::PrizeCheck);
    window.runCommand(tolvane::Command::CheckAllSlips);
    // A click on the second slip shows it in the viewer.
    QListView* list = tolvane::slipListOf(window);
    const QPoint centre = list->visualRect(list->model()->index(1, 0)).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent click(type, centre, list->viewport()->mapToGlobal(centre), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(list->viewport(), &click);
    }
  }
  tolvane::BacktestPanel* backtest = nullptr;
  if (runBacktest) {
    markFirstRows(*grid, 6);
    window.runCommand(tolvane::Command::Backtest);
    backtest = window.findChild<tolvane::BacktestPanel*>(QStringLiteral("backtestPanel"));
    if (backtest != nullptr) {
      backtest->findChild<QSpinBox*>(QStringLiteral("backtestLast"))->setValue(300);
      backtest->start();
    }
  }
  if (wide) window.setHistoryWidthTwips(tolvane::MainWindow::kHistoryWideWidth);
  const QString output = QString::fromLocal8Bit(argv[2]);
  int status = 1;
  int waited = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    waited += 100;
    if (waited < 1500 || (window.historyBusy() && waited < 4000)) return;
    if (backtest != nullptr && backtest->running() && waited < 120000) return;
    poll.stop();
    if (backtest != nullptr) {
      backtest->grab().save(
          QString(output).replace(QStringLiteral(".png"), QStringLiteral("-backtest.png")));
    }
    if (QWidget* report = window.reports().lastReportWindow()) {
      report->grab().save(
          QString(output).replace(QStringLiteral(".png"), QStringLiteral("-report.png")));
    }
    status = window.grab().save(output) ? 0 : 1;
    window.close();
  });
  poll.start(100);
  QObject::connect(&window, &tolvane::MainWindow::closedForGood, &application,
                   &QCoreApplication::quit, Qt::QueuedConnection);
  QApplication::exec();
  return status;
}
