#pragma once

#include <QObject>
#include <map>
#include <memory>

#include "app/sound_cues.h"
#include "files/program_folder.h"

class QSoundEffect;

namespace tolvane {

// Plays music\<cue>.wav with Qt Multimedia. A cue whose file is missing plays
// nothing.
class QtSoundPlayer : public QObject, public SoundPlayer {
 public:
  explicit QtSoundPlayer(ProgramFolder folder, QObject* parent = nullptr);
  ~QtSoundPlayer() override;

  void play(SoundCue cue) override;

 private:
  ProgramFolder folder_;
  std::map<SoundCue, QSoundEffect*> effects_;
  QSoundEffect* playing_ = nullptr;
};

}  // namespace tolvane
