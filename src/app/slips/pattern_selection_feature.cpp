/*
 * Carries out the commands that mark, filter, save and verify rows of the statistics grid. The
 * constructor registers one handler per command; those that change rows call a core function on
 * the shared grid and then refresh the table model. Saving works differently: it runs on the
 * worker thread with copies, and its finisher brings the new slip names back into the window's
 * list.
 */
#include "app/slips/pattern_selection_feature.h"

#include "app/dialogs.h"
#include "app/feature_services.h"
#include "app/slips/outcome_display.h"
#include "app/task_runner.h"
#include "calendar/calendar_date.h"
#include "grid/stats_grid_selection.h"
#include "slips/pattern_slip.h"
#include "slips/verification.h"
#include "stats/regrouping_settings.h"
#include "view/slip_list_model.h"
#include "view/stats_table_model.h"

namespace tolvane {

// The services, grid and model are kept as references, so they must outlive this object. The
// handlers capture this, so they may run only while it exists.
PatternSelectionFeature::PatternSelectionFeature(
    QObject* parent, CommandHandlers& commands, const SlipServices& services, StatsGrid& grid,
    StatsTableModel& statsModel, std::function<std::optional<PositionDigits>()> ballPanelDigits)
    : QObject(parent),
      user_(services.user),
      status_(services.status),
      history_(services.history),
      folder_(services.folder),
      settings_(services.settings),
      slips_(services.slips),
      slipListModel_(services.slipListModel),
      runner_(services.runner),
      userName_(services.userName),
      grid_(grid),
      statsModel_(statsModel),
      ballPanelDigits_(std::move(ballPanelDigits)) {
  commands.setCommandHandler(Command::SelectAllPatterns, [this] { selectAll(); });
  commands.setCommandHandler(Command::InvertPatternSelection, [this] { invertSelection(); });
  commands.setCommandHandler(Command::QuickSelect, [this] { quickSelect(); });
  commands.setCommandHandler(Command::ClearUnselectedPatterns, [this] { clearUnselected(); });
  commands.setCommandHandler(Command::SaveSelectionAsSlips, [this] { saveAsSlips(); });
  commands.setCommandHandler(Command::VerifyCombinations, [this] { verify(); });
}

void PatternSelectionFeature::selectAll() {
  selectAllRows(grid_);
  statsModel_.refresh();
}

void PatternSelectionFeature::invertSelection() {
  invertRowSelection(grid_);
  statsModel_.refresh();
}

void PatternSelectionFeature::quickSelect() {
  // The question is built once, so every repeat offers the same default answer.
  const QuickSelectQuestion question = quickSelectQuestion(settings_);
  for (;;) {
    const std::optional<std::string> answer =
        user_.dialogs().input(question.prompt, question.title, question.defaultAnswer);
    // An empty optional is not handled here but passed on; applyQuickSelect decides whether to ask
    // again, change the grid or stop.
    const QuickSelectOutcome result = applyQuickSelect(grid_, answer, settings_);
    if (result.askAgain) {
      tellOutcome(user_, result.outcome);
      continue;
    }
    // No change ends the command without a refresh, a cue or a box.
    if (!result.changed) return;
    statsModel_.refresh();
    tellOutcome(user_, result.outcome);
    tellSkippedSteps(user_, result.outcome, "快选名次未能保存：");
    return;
  }
}

void PatternSelectionFeature::clearUnselected() {
  const Outcome outcome = clearUnselectedRows(grid_);
  statsModel_.refresh();
  // The table and the status panel are updated before tellOutcome, so both are current by the time
  // a box can appear.
  status_.setPanelText(3, outcome.statusText);
  tellOutcome(user_, outcome);
}

void PatternSelectionFeature::saveAsSlips() {
  TaskRunner& runner = runner_;
  // The runner would refuse a second job anyway; leaving first avoids gathering a request for
  // nothing.
  if (runner.running()) return;
  SaveSlipsRequest request;
  // Whatever the work needs from the panel, the clock and the settings is collected here on the
  // window thread, because the worker must not reach back for it.
  request.ballPanel = ballPanelDigits_();
  // The date is read once, so the request's year and the author's date agree even around midnight.
  const CalendarDate today = localToday();
  request.currentYear = today.year;
  request.author = {userName_, shortDateText(today)};
  request.groupings = readRandomGroupings(settings_);

  // The slips are made from the grid and listed in a copy of the list as
  // they are now; the list itself takes the new names when they are written.
  runner.start<Outcome>(
      this,
      [grid = grid_, history = history_.history(), slips = slips_, folder = folder_,
       request = std::move(request)](const TaskControl& control) mutable {
        // The control exists only once the job runs, so it joins the request here. The lambda is
        // mutable for this, and changes to its captured copies never reach the window's own list.
        request.control = control;
        return saveSelectedAsSlips(grid, history, slips, folder, request);
      },
      [this](TaskOutcome<Outcome> ended) {
        if (ended.failed()) {
          if (!ended.closing) tellOutcome(user_, Outcome::refusal(ended.failure));
          return;
        }
        const Outcome& outcome = *ended.value;
        // The job added names only to its own copy, so they are entered again in the live list.
        for (const std::string& name : outcome.newSlips) slips_.addOrSelect(name);
        slipListModel_.refresh();
        if (!outcome.statusText.empty()) status_.setPanelText(1, outcome.statusText);
        // The list and panel are already updated at this point; a closing window only skips the
        // boxes.
        if (ended.closing) return;
        tellOutcome(user_, outcome);
        // When no slip was made, the main message stands alone and the skipped items are not
        // listed.
        if (!outcome.newSlips.empty()) {
          tellSkippedSteps(user_, outcome, "以下勾选的组合项目未能生成投注单：");
        }
      },
      {.grid = true, .slips = true});
}

void PatternSelectionFeature::verify() {
  // Unlike saving, this works on the live grid and in the window thread, with the groupings read
  // afresh from the settings on each call.
  const VerificationOutcome result =
      verifyRows(grid_, history_.history(), readRandomGroupings(settings_));
  statsModel_.refresh();
  tellOutcome(user_, result.outcome);
}

}  // namespace tolvane
