#include "app/update/results_update_feature.h"

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/web/site_address_prompt.h"
#include "base/calendar_date.h"
#include "history/history_file.h"
#include "net/site_settings.h"
#include "view/history_table_model.h"

namespace tolvane {

ResultsUpdateFeature::ResultsUpdateFeature(MainWindow& window) : QObject(&window), window_(window) {
  window.setCommandHandler(Command::UpdateResults, [this] { startUpdate(); });
}

void ResultsUpdateFeature::startUpdate() {
  TaskRunner& runner = window_.taskRunner();
  if (runner.running()) return;
  if (!siteAddressOrAsk(window_.dialogs(), window_.folder(), kResultsSiteKey)) return;

  // The update continues from the history file as it is on disk; a grid
  // that missed draws added meanwhile (by the command-line tool) is brought
  // level with it first, so that the new rows land after the right ones.
  HistoryTableModel& model = *window_.historyModel();
  HistoryFileRead read = readHistoryFile(window_.folder().historyFile());
  if (!read.ok()) {
    window_.playCue(SoundCue::Error);
    window_.dialogs().information(read.failure);
    return;
  }
  DrawHistory onDisk = std::move(read.history);
  if (onDisk.count() != model.history().count()) {
    model.setHistory(std::move(onDisk), window_.folder());
    window_.refreshCaption();
  }
  rowsBefore_ = model.history().count();

  const ProgramFolder folder = window_.folder();
  const int currentYear = localToday().year;
  runner.start<ResultsUpdateResult>(
      [&runner, this, folder, currentYear](const TaskControl& control) {
        ResultsUpdateOptions options;
        options.currentYear = currentYear;
        options.hooks = downloadHooksFor(control);
        options.onDrawFound = [&runner, this](const DrawRecord& draw) {
          runner.post([this, draw] {
            window_.historyModel()->appendDraw(draw, NewRowLook::Update);
            window_.scrollHistoryToLatest();
          });
        };
        return runResultsUpdate(folder, options);
      },
      [this](const TaskOutcome<ResultsUpdateResult>& outcome) { finish(outcome); });
}

void ResultsUpdateFeature::finish(const TaskOutcome<ResultsUpdateResult>& outcome) {
  // Rows whose year could not be written are not in the file: the grid
  // drops them so that it shows what the file holds (after a failure it may
  // hold some of them: the grid shows the file again).
  if (outcome.failed()) {
    window_.historyModel()->setHistory(loadHistoryFile(window_.folder().historyFile()),
                                       window_.folder());
    window_.playCue(SoundCue::Error);
    if (!outcome.closing) window_.dialogs().information(outcome.failure);
    window_.scrollHistoryToLatest();
    window_.refreshCaption();
    return;
  }
  const ResultsUpdateResult& result = *outcome.value;
  window_.historyModel()->truncate(rowsBefore_ + result.newRows.size());
  if (!result.newRows.empty()) {
    window_.setHistoryWidthTwips(MainWindow::kHistoryWideWidth);
    window_.playCue(SoundCue::Found);
  }
  if (result.failed) window_.playCue(SoundCue::Error);
  if (result.message && !outcome.closing) window_.dialogs().information(*result.message);
  window_.scrollHistoryToLatest();
  window_.refreshCaption();
}

}  // namespace tolvane
