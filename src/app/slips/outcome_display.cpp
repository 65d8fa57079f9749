#include "app/slips/outcome_display.h"

#include "app/dialogs.h"
#include "app/main_window.h"

namespace tolvane {

void tellOutcome(MainWindow& window, const Outcome& outcome) {
  window.playCue(outcome.cue);
  if (!outcome.message.empty()) window.dialogs().information(outcome.message);
}

void tellSkippedSteps(MainWindow& window, const Outcome& outcome, const std::string& heading) {
  if (outcome.notes.empty()) return;
  std::string text = heading;
  for (const std::string& note : outcome.notes) text += "\r\n" + note;
  window.dialogs().information(text);
}

}  // namespace tolvane
