#include "app/update/results_update_feature.h"

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/web/site_address_prompt.h"
#include "history/history_file.h"
#include "net/site_settings.h"
#include "plans/calendar_date.h"
#include "view/history_table_model.h"

namespace tolvane {

ResultsUpdateFeature::ResultsUpdateFeature(MainWindow& window)
    : QObject(&window), window_(window), job_(window) {
  window.setCommandHandler(Command::UpdateResults, [this] { startUpdate(); });
}

void ResultsUpdateFeature::startUpdate() {
  if (job_.running()) return;
  if (!siteAddressOrAsk(window_.dialogs(), window_.folder(), kResultsSiteKey)) return;

  // The update continues from the history file as it is on disk; a grid
  // that missed draws added meanwhile (by the command-line tool) is brought
  // level with it first, so that the new rows land after the right ones.
  HistoryTableModel& model = *window_.historyModel();
  HistoryFileRead read = readHistoryFile(window_.folder().historyFile());
  if (!read.ok()) {
    window_.playCue("error");
    window_.dialogs().information(read.failure);
    return;
  }
  DrawHistory onDisk = std::move(read.history);
  if (onDisk.count() != model.history().count()) {
    model.setHistory(std::move(onDisk), window_.folder());
    window_.refreshCaption();
  }
  rowsBefore_ = model.history().count();
  result_ = {};

  const ProgramFolder folder = window_.folder();
  const int currentYear = localToday().year;
  job_.start(
      [this, folder, currentYear](const DownloadHooks& hooks) {
        ResultsUpdateOptions options;
        options.currentYear = currentYear;
        options.hooks = hooks;
        options.onDrawFound = [this](const DrawRecord& draw) {
          job_.post([this, draw] {
            window_.historyModel()->appendDraw(draw, NewRowLook::Update);
            window_.scrollHistoryToLatest();
          });
        };
        result_ = runResultsUpdate(folder, options);
      },
      [this] { finish(); });
}

void ResultsUpdateFeature::finish() {
  // Rows whose year could not be written are not in the file: the grid
  // drops them so that it shows what the file holds.
  window_.historyModel()->truncate(rowsBefore_ + result_.newRows.size());
  if (!result_.newRows.empty()) {
    window_.setHistoryWidthTwips(MainWindow::kHistoryWideWidth);
    window_.playCue("3");
  }
  if (result_.failed) window_.playCue("error");
  if (result_.message && !job_.closing()) window_.dialogs().information(*result_.message);
  window_.scrollHistoryToLatest();
  window_.refreshCaption();
}

}  // namespace tolvane
