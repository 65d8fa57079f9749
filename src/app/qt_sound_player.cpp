/*
 * Plays one cue at a time, creating the effect for a cue on its first use and keeping it in
 * effects_ for later plays.
 */
#include "app/qt_sound_player.h"
#include "platform/utf8_path.h"

#include <QSoundEffect>
#include <QUrl>
#include <filesystem>

namespace tolvane {

QtSoundPlayer::QtSoundPlayer(ProgramFolder folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play(SoundCue cue) {
  if (cue == SoundCue::None) return;
  const std::filesystem::path file = folder_.soundFile(soundCueName(cue));
  std::error_code error;
  // The error_code form does not throw; an unreadable path counts as missing.
  if (!std::filesystem::exists(file, error)) return;

  QSoundEffect*& effect = effects_[cue];
  if (effect == nullptr) {
    effect = new QSoundEffect(this);
    effect->setSource(QUrl::fromLocalFile(QString::fromStdString(platform::utf8Text(file))));
  }
  if (playing_ != nullptr && playing_ != effect) playing_->stop();
  // Stopping first makes a repeated cue start again from its beginning.
  effect->stop();
  effect->play();
  playing_ = effect;
}

}  // namespace tolvane
