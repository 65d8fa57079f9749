/*
 * Turns a finished operation's outcome into what the user hears and sees: the cue first, then a
 * box if there is a message, with skipped steps gathered in a separate box.
 */
#include "app/slips/outcome_display.h"

#include "app/dialogs.h"
#include "app/feature_services.h"

namespace tolvane {

void tellOutcome(UserDialogue& user, const Outcome& outcome) {
  user.playCue(outcome.cue);
  if (!outcome.message.empty()) user.dialogs().information(outcome.message);
}

void tellSkippedSteps(UserDialogue& user, const Outcome& outcome, const std::string& heading) {
  if (outcome.notes.empty()) return;
  std::string text = heading;
  for (const std::string& note : outcome.notes) text += "\r\n" + note;
  user.dialogs().information(text);
}

}  // namespace tolvane
