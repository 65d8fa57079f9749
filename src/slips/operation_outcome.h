#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/write_result.h"

namespace tolvane {

// Sound cues the operations end with.
inline constexpr std::string_view kCueOk = "ok";
inline constexpr std::string_view kCueSuccess = "success";
inline constexpr std::string_view kCueError = "error";
inline constexpr std::string_view kCueCleared = "2";
inline constexpr std::string_view kCueVerified = "3";
inline constexpr std::string_view kCueWin = "haha";

// What an operation of the slip list or the plan panel tells the user: the
// message box text (empty for none), the sound cue (empty for none) and
// whether it was refused. A failed file write is a refusal with cue "error"
// and the write's message.
struct OperationOutcome {
  bool refused = false;
  std::string message;
  std::string cue;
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
    outcome.cue = kCueError;
    return outcome;
  }
  static OperationOutcome done(std::string_view cue) {
    OperationOutcome outcome;
    outcome.cue = cue;
    return outcome;
  }
  static OperationOutcome ok() { return done(kCueOk); }
  static OperationOutcome failedWrite(const WriteResult& written) {
    return refusal(written.message());
  }
};

}  // namespace tolvane
