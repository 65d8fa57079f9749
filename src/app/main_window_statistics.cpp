// The statistics run and the item view, as the window drives them: each is
// a job of the task runner on copies of what it reads; the grid takes the
// finished rows at once, in one model reset.
#include <QLineEdit>
#include <QProgressBar>
#include <chrono>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/task_runner.h"
#include "files/elapsed_text.h"
#include "stats/item_view.h"
#include "stats/omission_count.h"
#include "stats/regrouping_settings.h"
#include "stats/statistics_run.h"
#include "view/history_table_model.h"
#include "view/stats_table_model.h"

namespace tolvane {

namespace {

// A run replaces the grid and the item list; a view replaces the grid.
constexpr TaskScope kReplacesTheGrid{.grid = true, .slips = false};

}  // namespace

void MainWindow::runStatistics() {
  TaskRunner& runner = *taskRunner_;
  if (runner.running()) return;
  const DrawHistory& history = historyModel_->history();
  const std::string omissionText = omissionDrawsBox_->text().toStdString();
  if (const Outcome refusal = omissionCountRangeRefusal(omissionText); refusal.refused) {
    playCue(refusal.cue);
    dialogs_.information(refusal.message);
    return;
  }
  const int omissionCount = parseOmissionCount(omissionText);
  if (const Outcome refusal = statisticsRunRefusal(history, omissionCount); refusal.refused) {
    playCue(refusal.cue);
    dialogs_.information(refusal.message);
    return;
  }
  if (!dialogs_.confirm(std::string(kRunConfirmation))) return;

  playCue(SoundCue::Start);
  const auto startTime = std::chrono::steady_clock::now();
  // A run that is stopped or fails leaves the grid, the item list and these
  // as they were.
  const std::array<std::string, 2> before{panelText(2).toStdString(), panelText(3).toStdString()};
  setPanelText(2, "★统计截止期号：请稍等......");
  setPanelText(3, "▲当前显示项目：请稍等......");
  runner.start<StatisticsRunResult>(
      this,
      [folder = folder_, history, omissionCount,
       groupings = readRandomGroupings(settings_)](const TaskControl& control) {
        return tolvane::runStatistics(folder, history, omissionCount, groupings, control);
      },
      [this, startTime, before](TaskOutcome<StatisticsRunResult> outcome) {
        if (outcome.failed() || outcome.value->outcome.refused) {
          setPanelText(2, before[0]);
          setPanelText(3, before[1]);
        }
        if (outcome.failed()) {
          playCue(SoundCue::Error);
          if (!outcome.closing) dialogs_.information(outcome.failure);
          return;
        }
        showRun(std::move(*outcome.value), startTime, outcome.closing);
      },
      kReplacesTheGrid);
}

void MainWindow::showRun(StatisticsRunResult result,
                         std::chrono::steady_clock::time_point startTime, bool closing) {
  if (!result.outcome.refused) {
    statsGrid_.setRows(std::move(result.rows));
    statsModel_->refresh();
    setItemList(std::move(result.itemList));
    setPanelText(2, result.issueStatus);
    setPanelText(3, result.itemStatus);
    setPanelText(1, "■统计用时：" + elapsedText(startTime, std::chrono::steady_clock::now()));
  }
  playCue(result.outcome.cue);
  if (!result.outcome.message.empty() && !closing) dialogs_.information(result.outcome.message);
}

void MainWindow::showSelectedItem() {
  TaskRunner& runner = *taskRunner_;
  // Also what the item list's key pause asks for while a job runs: the
  // selection moved, the view waits for the next click, Enter or pause.
  if (runner.running() || !isEnabled()) return;
  const std::string* selected = items_.currentName();
  if (selected == nullptr) return;
  const int omissionCount = parseOmissionCount(omissionDrawsBox_->text().toStdString());

  // A refused or unknown item leaves the bar as it was.
  const int progressMaximum = progress_->maximum();
  const int progressValue = progress_->value();
  // The view keeps only the order keys (column 8) of the grid's rows; the
  // rest of them, legends above all, need not be copied.
  std::vector<StatsRowCells> currentRows(statsGrid_.rowCount());
  for (size_t i = 0; i < currentRows.size(); ++i) currentRows[i][8] = statsGrid_.row(i).cells[8];
  runner.start<ItemViewResult>(
      this,
      [folder = folder_, history = historyModel_->history(), omissionCount, name = *selected,
       currentRows = std::move(currentRows),
       groupings = readRandomGroupings(settings_)](const TaskControl& control) {
        return showItem(folder, history, omissionCount, groupings, name, currentRows, control);
      },
      [this, progressMaximum, progressValue](TaskOutcome<ItemViewResult> outcome) {
        if (outcome.failed() || outcome.value->outcome.refused) {
          progress_->setRange(0, progressMaximum);
          progress_->setValue(progressValue);
        }
        if (outcome.failed()) {
          playCue(SoundCue::Error);
          if (!outcome.closing) dialogs_.information(outcome.failure);
          return;
        }
        ItemViewResult& result = *outcome.value;
        if (!result.outcome.refused) {
          statsGrid_.setRows(std::move(result.rows));
          statsModel_->refresh();
          setPanelText(3, result.itemStatus);
        }
        playCue(result.outcome.cue);
        if (!result.outcome.message.empty() && !outcome.closing)
          dialogs_.information(result.outcome.message);
      },
      kReplacesTheGrid);
}

int MainWindow::omissionCount() const {
  return parseOmissionCount(omissionDrawsBox_->text().toStdString());
}

}  // namespace tolvane
