#pragma once

#include <string>

#include "base/outcome.h"

namespace tolvane {

class UserDialogue;

// Tells the user how a slip or selection operation ended: its sound cue, its
// message box, and one box listing the steps it had to skip.
void tellOutcome(UserDialogue& user, const Outcome& outcome);

// The skipped steps of an operation that otherwise went through, under a
// heading; nothing when there are none.
void tellSkippedSteps(UserDialogue& user, const Outcome& outcome, const std::string& heading);

}  // namespace tolvane
