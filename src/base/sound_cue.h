#pragma once

#include <string_view>

namespace tolvane {

// The sound cues an operation can end with, one a wave file music/<name>.wav
// of the program folder (app/generator makes them).
enum class SoundCue {
  None,     // nothing is played
  Ok,       // ok: a view or a step done
  Success,  // success: a long operation done
  Error,    // error: refused or failed
  Start,    // start: a statistics run begins
  Notice,   // 1: a setting changed, the window minimised, an upgrade ready
  Cleared,  // 2: entries removed
  Found,    // 3: draws added, combinations verified
  Win,      // haha: a slip won
};

// The cue's file name in music/ without ".wav"; empty for None.
constexpr std::string_view soundCueName(SoundCue cue) {
  switch (cue) {
    case SoundCue::None:
      return {};
    case SoundCue::Ok:
      return "ok";
    case SoundCue::Success:
      return "success";
    case SoundCue::Error:
      return "error";
    case SoundCue::Start:
      return "start";
    case SoundCue::Notice:
      return "1";
    case SoundCue::Cleared:
      return "2";
    case SoundCue::Found:
      return "3";
    case SoundCue::Win:
      return "haha";
  }
  return {};
}

}  // namespace tolvane
