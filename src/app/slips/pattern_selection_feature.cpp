#include "app/slips/pattern_selection_feature.h"

#include <QCoreApplication>
#include <QProgressBar>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/slips/outcome_display.h"
#include "base/calendar_date.h"
#include "grid/stats_grid_selection.h"
#include "slips/pattern_slip.h"
#include "slips/verification.h"
#include "stats/regrouping_settings.h"
#include "view/slip_list_model.h"

namespace tolvane {

namespace {

// The ball panel's digits for the position slip while the panel is shown.
std::optional<PositionDigits> ballPanelForSlips(const MainWindow& window) {
  if (!window.ballPanelShown()) return std::nullopt;
  return window.ballPanel().litDigits();
}

}  // namespace

PatternSelectionFeature::PatternSelectionFeature(MainWindow& window)
    : QObject(&window), window_(window) {
  window.setCommandHandler(Command::SelectAllPatterns, [this] { selectAll(); });
  window.setCommandHandler(Command::InvertPatternSelection, [this] { invertSelection(); });
  window.setCommandHandler(Command::QuickSelect, [this] { quickSelect(); });
  window.setCommandHandler(Command::ClearUnselectedPatterns, [this] { clearUnselected(); });
  window.setCommandHandler(Command::SaveSelectionAsSlips, [this] { saveAsSlips(); });
  window.setCommandHandler(Command::VerifyCombinations, [this] { verify(); });
}

void PatternSelectionFeature::selectAll() {
  selectAllRows(window_.statsGrid());
  window_.refreshStatsGrid();
}

void PatternSelectionFeature::invertSelection() {
  invertRowSelection(window_.statsGrid());
  window_.refreshStatsGrid();
}

void PatternSelectionFeature::quickSelect() {
  const auto& settings = window_.folder().settingsFile();
  const QuickSelectQuestion question = quickSelectQuestion(settings);
  for (;;) {
    const std::optional<std::string> answer =
        window_.dialogs().input(question.prompt, question.title, question.defaultAnswer);
    const QuickSelectOutcome result = applyQuickSelect(window_.statsGrid(), answer, settings);
    if (result.askAgain) {
      tellOutcome(window_, result.outcome);
      continue;
    }
    if (!result.changed) return;
    window_.refreshStatsGrid();
    tellOutcome(window_, result.outcome);
    tellSkippedSteps(window_, result.outcome, "快选名次未能保存：");
    return;
  }
}

void PatternSelectionFeature::clearUnselected() {
  const OperationOutcome outcome = clearUnselectedRows(window_.statsGrid());
  window_.refreshStatsGrid();
  window_.setPanelText(3, outcome.statusText);
  tellOutcome(window_, outcome);
}

void PatternSelectionFeature::saveAsSlips() {
  SaveSlipsRequest request;
  request.ballPanel = ballPanelForSlips(window_);
  const CalendarDate today = localToday();
  request.currentYear = today.year;
  request.author = {window_.userName(), shortDateText(today)};
  request.groupings = readRandomGroupings(window_.folder().settingsFile());
  QProgressBar* progress = window_.progressBar();
  request.progress = [progress](size_t done, size_t total) {
    progress->setRange(0, static_cast<int>(total));
    progress->setValue(static_cast<int>(done));
    // The window is disabled meanwhile: only painting gets through.
    QCoreApplication::processEvents();
  };

  window_.setLongOperationRunning(true);
  progress->setValue(progress->minimum());
  QCoreApplication::processEvents();
  const OperationOutcome outcome = saveSelectedAsSlips(window_.statsGrid(), window_.history(),
                                                       window_.slips(), window_.folder(), request);
  window_.slipListModel().refresh();
  progress->setValue(progress->maximum());
  window_.setLongOperationRunning(false);

  window_.setPanelText(1, outcome.statusText);
  tellOutcome(window_, outcome);
  if (!outcome.newSlips.empty()) {
    tellSkippedSteps(window_, outcome, "以下勾选的组合项目未能生成投注单：");
  }
}

void PatternSelectionFeature::verify() {
  const VerificationOutcome result = verifyRows(
      window_.statsGrid(), window_.history(), readRandomGroupings(window_.folder().settingsFile()));
  window_.refreshStatsGrid();
  tellOutcome(window_, result.outcome);
}

}  // namespace tolvane
