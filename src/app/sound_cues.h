#pragma once

#include "base/sound_cue.h"

namespace tolvane {

// Plays a short wave file in the background; a new cue replaces one that is
// still playing. The off switch is the window's business, not the player's.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void play(SoundCue cue) = 0;
};

}  // namespace tolvane
