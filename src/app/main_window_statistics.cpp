// The statistics run and the item view, as the window drives them.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <chrono>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "files/elapsed_text.h"
#include "stats/item_view.h"
#include "stats/omission_count.h"
#include "stats/statistics_run.h"
#include "view/history_table_model.h"
#include "view/stats_table_model.h"

namespace tolvane {

namespace {

// Lets the window repaint (the progress bar above all) while a computation
// runs on the window thread, at about the screen's pace: processing events
// after every one of the 1845 steps took longer than the computation itself.
// The bar's value is still set at every step; only the painting is paced.
class PaintPacer {
 public:
  explicit PaintPacer(QEventLoop::ProcessEventsFlags flags) : flags_(flags) { clock_.start(); }

  void operator()() {
    if (clock_.elapsed() < kFrameMilliseconds) return;
    QCoreApplication::processEvents(flags_);
    clock_.restart();
  }

  // Now, whatever the time since the last.
  void now() {
    QCoreApplication::processEvents(flags_);
    clock_.restart();
  }

 private:
  static constexpr qint64 kFrameMilliseconds = 16;
  QEventLoop::ProcessEventsFlags flags_;
  QElapsedTimer clock_;
};

// During a run the window is disabled, so input that arrives meanwhile is
// dropped, as on any disabled window.
PaintPacer duringRun() { return PaintPacer(QEventLoop::AllEvents); }

// The item view leaves the window enabled; input waits until it is done.
PaintPacer duringView() { return PaintPacer(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

void MainWindow::runStatistics() {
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
  running_ = true;
  setEnabled(false);
  setPanelText(2, "★统计截止期号：请稍等......");
  setPanelText(3, "▲当前显示项目：请稍等......");
  progress_->setRange(0, kRunProgressSteps);
  progress_->setValue(0);
  PaintPacer paint = duringRun();
  paint.now();

  StatisticsRunResult result =
      tolvane::runStatistics(folder_, history, omissionCount, [this, &paint](int step) {
        progress_->setValue(step);
        paint();
      });
  progress_->setValue(progress_->maximum());

  if (result.outcome.refused) {
    running_ = false;
    setEnabled(true);
    playCue(result.outcome.cue);
    dialogs_.information(result.outcome.message);
    return;
  }
  statsGrid_.setRows(std::move(result.rows));
  statsModel_->refresh();
  setItemList(result.itemList);
  setPanelText(2, result.issueStatus);
  setPanelText(3, result.itemStatus);
  running_ = false;
  setEnabled(true);
  setPanelText(1, "■统计用时：" + elapsedText(startTime, std::chrono::steady_clock::now()));
  playCue(result.outcome.cue);
  if (!result.outcome.message.empty()) dialogs_.information(result.outcome.message);
}

void MainWindow::showSelectedItem() {
  if (running_ || historyBusy_ || !isEnabled()) return;
  const std::string* selected = items_.currentName();
  if (selected == nullptr) return;
  const std::string name = *selected;
  const int omissionCount = parseOmissionCount(omissionDrawsBox_->text().toStdString());

  running_ = true;
  // A refused or unknown item leaves the bar as it was.
  const int progressMaximum = progress_->maximum();
  const int progressValue = progress_->value();
  progress_->setValue(0);
  // The view keeps only the order keys (column 8) of the grid's rows; the
  // rest of them, legends above all, need not be copied.
  std::vector<StatsRowCells> currentRows(statsGrid_.rowCount());
  for (size_t i = 0; i < currentRows.size(); ++i) currentRows[i][8] = statsGrid_.row(i).cells[8];
  PaintPacer paint = duringView();
  ItemViewResult result = showItem(folder_, historyModel_->history(), omissionCount, name,
                                   currentRows, [this, &paint](size_t written, size_t total) {
                                     progress_->setRange(0, static_cast<int>(total));
                                     progress_->setValue(static_cast<int>(written));
                                     paint();
                                   });
  running_ = false;

  if (result.outcome.refused) {
    progress_->setRange(0, progressMaximum);
    progress_->setValue(progressValue);
    playCue(result.outcome.cue);
    if (!result.outcome.message.empty()) dialogs_.information(result.outcome.message);
    return;
  }
  progress_->setValue(progress_->maximum());
  statsGrid_.setRows(std::move(result.rows));
  statsModel_->refresh();
  setPanelText(3, result.itemStatus);
  playCue(result.outcome.cue);
}

int MainWindow::omissionCount() const {
  return parseOmissionCount(omissionDrawsBox_->text().toStdString());
}

}  // namespace tolvane
