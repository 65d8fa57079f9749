#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/sound_cue.h"
#include "files/write_result.h"

namespace tolvane {

// What an operation of the slip list or the plan panel tells the user: the
// message box text (empty for none), the sound cue (None for none) and
// whether it was refused. A failed file write is a refusal with the cue
// Error and the write's message.
struct OperationOutcome {
  bool refused = false;
  std::string message;
  SoundCue cue = SoundCue::None;
  // A status-bar text the operation sets (empty for none).
  std::string statusText;
  // Names of slips written by the operation, in order.
  std::vector<std::string> newSlips;
  // Steps that were skipped on the way (a row that names no pattern, a file
  // that could not be written); the operation itself went on.
  std::vector<std::string> notes;

  static OperationOutcome refusal(std::string message) {
    OperationOutcome outcome;
    outcome.refused = true;
    outcome.message = std::move(message);
    outcome.cue = SoundCue::Error;
    return outcome;
  }
  static OperationOutcome done(SoundCue cue) {
    OperationOutcome outcome;
    outcome.cue = cue;
    return outcome;
  }
  static OperationOutcome ok() { return done(SoundCue::Ok); }
  static OperationOutcome failedWrite(const WriteResult& written) {
    return refusal(written.message());
  }
};

}  // namespace tolvane
