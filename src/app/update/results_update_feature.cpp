#include "app/update/results_update_feature.h"

#include "app/dialogs.h"
#include "app/feature_services.h"
#include "app/web/site_address_prompt.h"
#include "calendar/calendar_date.h"
#include "history/history_file.h"
#include "net/site_settings.h"
#include "view/history_table_model.h"

namespace tolvane {

ResultsUpdateFeature::ResultsUpdateFeature(QObject* parent, CommandHandlers& commands,
                                           UserDialogue& user, HistoryDisplay& history,
                                           TaskRunner& runner, const ProgramFolder& folder,
                                           Settings& settings)
    : QObject(parent),
      user_(user),
      history_(history),
      runner_(runner),
      folder_(folder),
      settings_(settings) {
  commands.setCommandHandler(Command::UpdateResults, [this] { startUpdate(); });
}

void ResultsUpdateFeature::startUpdate() {
  TaskRunner& runner = runner_;
  if (runner.running()) return;
  // The built-in sources need no address; only with every source turned
  // off is the results site asked for.
  if (everyResultsSourceIsOff(settings_) &&
      !siteAddressOrAsk(user_.dialogs(), settings_, settings::kResultsSite))
    return;

  // The update continues from the history file as it is on disk; a grid
  // that missed draws added meanwhile (by the command-line tool) is brought
  // level with it first, so that the new rows land after the right ones.
  HistoryTableModel& model = history_.historyModel();
  HistoryFileRead read = readHistoryFile(folder_.historyFile());
  if (!read.ok()) {
    user_.playCue(SoundCue::Error);
    user_.dialogs().information(read.failure);
    return;
  }
  DrawHistory onDisk = std::move(read.history);
  if (onDisk.count() != model.history().count()) {
    model.setHistory(std::move(onDisk), folder_);
    history_.refreshCaption();
  }
  rowsBefore_ = model.history().count();

  const ProgramFolder folder = folder_;
  const int currentYear = localToday().year;
  // A draw found is shown at once, on the window thread, while this lives.
  auto showFound = [this](const DrawRecord& draw) {
    history_.historyModel().appendDraw(draw, NewRowLook::Update);
    history_.scrollHistoryToLatest();
  };
  runner.start<ResultsUpdateResult>(
      this,
      [context = this, showFound, folder, currentYear,
       settings = settings_](const TaskControl& control) {
        ResultsUpdateOptions options;
        options.currentYear = currentYear;
        options.hooks.control = control;
        options.onDrawFound = [context, showFound](const DrawRecord& draw) {
          TaskRunner::post(context, [showFound, draw] { showFound(draw); });
        };
        return runResultsUpdate(folder, settings, options);
      },
      [this](const TaskOutcome<ResultsUpdateResult>& outcome) { finish(outcome); });
}

void ResultsUpdateFeature::finish(const TaskOutcome<ResultsUpdateResult>& outcome) {
  // Rows that could not be written are not in the file: the grid drops them
  // so that it shows what the file holds (after a failure of the task the
  // grid shows the file again).
  if (outcome.failed()) {
    history_.historyModel().setHistory(loadHistoryFile(folder_.historyFile()), folder_);
    user_.playCue(SoundCue::Error);
    if (!outcome.closing) user_.dialogs().information(outcome.failure);
    history_.scrollHistoryToLatest();
    history_.refreshCaption();
    return;
  }
  const ResultsUpdateResult& result = *outcome.value;
  history_.historyModel().truncate(rowsBefore_ + result.newRows.size());
  if (!result.newRows.empty()) {
    history_.setHistoryWidthTwips(HistoryDisplay::kWideWidthTwips);
    // The draws before a disagreement of the sources were added all the same.
    if (result.outcome.refused) user_.playCue(SoundCue::Found);
  }
  user_.playCue(result.outcome.cue);
  if (!result.outcome.message.empty() && !outcome.closing)
    user_.dialogs().information(result.outcome.message);
  history_.scrollHistoryToLatest();
  history_.refreshCaption();
}

}  // namespace tolvane
