// Starts the window on a program folder, as a user would see it, and saves a
// picture of it. Used to keep the README's screenshot current.
//
//   tolvane_screenshot <program folder> <picture.png> [width height] [--statistics]
//                      [--parameters]
//
// --statistics runs the statistics first; --parameters shows the parameter
// panel as well; --slips marks the first rows, saves them as slips, shows one
// slip and checks the slips for prizes (the report window, when no other
// viewer opens it, is saved beside the picture as <picture>-report.png).
#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <iostream>

#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/main_window.h"
#include "app/sound_cues.h"
#include "view/slip_list_model.h"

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
  void play(const std::string&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  bool showParameters = false;
  bool runStatistics = false;
  bool makeSlips = false;
  while (argc > 1 && std::string(argv[argc - 1]).starts_with("--")) {
    const std::string option = argv[--argc];
    if (option == "--parameters") {
      showParameters = true;
    } else if (option == "--slips") {
      makeSlips = true;
    } else if (option == "--statistics") {
      runStatistics = true;
    } else {
      std::cerr << "unknown option " << option << "\n";
      return 2;
    }
  }
  if (argc != 3 && argc != 5) {
    std::cerr << "usage: tolvane_screenshot <program folder> <picture.png> [width height] "
                 "[--statistics] [--parameters]\n";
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
    window.resize(std::atoi(argv[3]), std::atoi(argv[4]));
  }
  if (runStatistics) window.runCommand(tolvane::Command::StatisticsRun);
  if (showParameters) window.runCommand(tolvane::Command::ParameterPanel);
  const QString output = QString::fromLocal8Bit(argv[2]);
  if (makeSlips) {
    auto& grid = window.statsGrid();
    for (size_t row = 0; row < grid.rowCount() && row < 6; ++row) grid.row(row).cells[0] = "√";
    window.refreshStatsGrid();
    window.runCommand(tolvane::Command::SaveSelectionAsSlips);
    window.runCommand(tolvane::Command::PrizeCheck);
    window.runCommand(tolvane::Command::CheckAllSlips);
    // A click on the second slip shows it in the viewer.
    QListView* list = window.slipListView();
    const QPoint centre = list->visualRect(list->model()->index(1, 0)).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent click(type, centre, list->viewport()->mapToGlobal(centre), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(list->viewport(), &click);
    }
  }
  int status = 1;
  QTimer::singleShot(1500, [&] {
    if (QWidget* report = window.reports().lastReportWindow()) {
      report->grab().save(
          QString(output).replace(QStringLiteral(".png"), QStringLiteral("-report.png")));
    }
    status = window.grab().save(output) ? 0 : 1;
    window.close();
  });
  QApplication::exec();
  return status;
}
