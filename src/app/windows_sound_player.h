#pragma once

#include "app/sound_cues.h"
#include "files/program_folder.h"

namespace tolvane {

// Plays music\<cue>.wav with Windows' own PlaySound, which needs nothing
// from Qt Multimedia and its media back ends. A new cue cuts off the one
// still playing, as PlaySound does by itself; a missing file plays nothing.
class WindowsSoundPlayer : public SoundPlayer {
 public:
  explicit WindowsSoundPlayer(ProgramFolder folder);
  ~WindowsSoundPlayer() override;

  void play(SoundCue cue) override;

 private:
  ProgramFolder folder_;
};

}  // namespace tolvane
